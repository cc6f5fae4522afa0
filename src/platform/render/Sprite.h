#pragma once

#include <glm/vec2.hpp>

namespace orbek {

class Texture;
template <class T>
class TypeBuilder;

// A picture to draw: a texture, or a sub-rectangle of one (a frame of a sprite sheet), in
// texture coordinates ((0, 0) bottom-left). The texture is not owned and must outlive the
// sprite's use. No texture: a plain colour.
struct Sprite {
  const Texture* texture = nullptr;
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{1.0f};

  static Sprite whole(const Texture& texture) { return {&texture, {0.0f, 0.0f}, {1.0f, 1.0f}}; }
  bool operator==(const Sprite&) const = default;

  // Scene data: {"texture": a generated texture by name or null, "uvMin", "uvMax"}.
  static void reflect(TypeBuilder<Sprite>& t);
};

}  // namespace orbek
