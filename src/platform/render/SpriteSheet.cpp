/*
 * Cuts a texture into grid cells and returns each as a sprite that points at the shared texture.
 */
#include "platform/render/SpriteSheet.h"

#include <algorithm>

namespace orbek {

SpriteSheet::SpriteSheet(const Texture& texture, int columns, int rows)
    : texture_(&texture), columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {}

Sprite SpriteSheet::frame(int index) const {
  // The constructor keeps both counts at 1 or more, which this clamp and the divisions below rely
  // on.
  index = std::clamp(index, 0, frameCount() - 1);
  const int column = index % columns_;
  const int rowFromTop = index / columns_;
  const glm::vec2 cell(1.0f / static_cast<float>(columns_), 1.0f / static_cast<float>(rows_));
  // Texture rows count from the bottom, frames from the top.
  const glm::vec2 min(static_cast<float>(column) * cell.x,
                      1.0f - static_cast<float>(rowFromTop + 1) * cell.y);
  // With 4 columns and 2 rows, index 5 is column 1, row 1 from the top: min (0.25, 0), max (0.5,
  // 0.5).
  return {texture_, min, min + cell};
}

std::vector<Sprite> SpriteSheet::frames() const {
  std::vector<Sprite> all;
  all.reserve(static_cast<size_t>(frameCount()));
  for (int i = 0; i < frameCount(); ++i)
    all.push_back(frame(i));
  return all;
}

}  // namespace orbek
