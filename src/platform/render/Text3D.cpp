#include "platform/render/Text3D.h"

#include <utility>

#include "platform/render/FontAtlas.h"
#include "platform/scene/Node.h"

namespace orbek {

Text3D::Text3D() {
  settings_.fontSize = 0.1f;
}
Text3D::~Text3D() = default;

void Text3D::setText(std::string text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text3D::setCharacterSize(float size) {
  settings_.fontSize = size;
  dirty_ = true;
}

void Text3D::setLineSpacing(float spacing) {
  settings_.lineSpacing = spacing;
  dirty_ = true;
}

void Text3D::setAnchor(TextAnchor anchor) {
  settings_.anchor = anchor;
  dirty_ = true;
}

void Text3D::setAlignment(TextAlignment alignment) {
  settings_.alignment = alignment;
  dirty_ = true;
}

const std::shared_ptr<FontAtlas>& Text3D::font() const {
  if (!font_)
    font_ = FontAtlas::defaultFont();
  return font_;
}

void Text3D::setFont(std::shared_ptr<FontAtlas> font) {
  font_ = std::move(font);
  dirty_ = true;
}

const TextLayout& Text3D::layout() {
  if (dirty_) {
    layout_.build(*font(), text_, settings_, {0.0f, 0.0f}, {0.0f, 0.0f});
    dirty_ = false;
  }
  return layout_;
}

void Text3D::submitQuads(QuadBatch& batch, const QuadView& /*view*/) {
  if (text_.empty() || color_.a <= 0.0f)
    return;
  QuadState state = state_;
  state.texture = &font()->texture();
  const glm::mat4 world = node().localToWorld();
  for (const LaidGlyph& g : layout().glyphs())
    batch.addRect(world, g.min, g.max, color_, state, g.uvMin, g.uvMax);
}

}  // namespace orbek
