#pragma once

#include <vector>

#include "platform/render/Sprite.h"

namespace orbek {

class Texture;

// A texture cut into a grid of equal frames. Frames are numbered in reading order: left to
// right along the top row, then the rows below. The texture is not owned.
class SpriteSheet {
 public:
  // Columns and rows below 1 count as 1.
  SpriteSheet(const Texture& texture, int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int frameCount() const { return columns_ * rows_; }
  // The frame's sprite; an index outside [0, frameCount) is clamped to the nearest frame.
  Sprite frame(int index) const;
  // Every frame in order (an array of sprites, as an indicator's frames).
  std::vector<Sprite> frames() const;
  const Texture& texture() const { return *texture_; }

 private:
  const Texture* texture_;
  int columns_;
  int rows_;
};

}  // namespace orbek
