/*
 * Draws text in the world as one quad per laid glyph, placed by the node's matrix. Text, font,
 * size, spacing, anchor and alignment feed a cached layout, and their setters mark it dirty for
 * layout() to rebuild. Colour, draw state and the node's transform are read at each submitQuads,
 * so changing them costs no new layout.
 */
#include "platform/render/Text3D.h"

#include <utility>

#include "platform/render/FontAtlas.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

Text3D::Text3D() = default;
Text3D::~Text3D() = default;

// Copied into the buffer the text already has, so a read-out redrawn in play does not allocate.
void Text3D::setText(const std::string& text) {
  // Setting the same text again keeps the layout, so a caller may do it every frame.
  if (text == text_)
    return;
  text_.assign(text);
  dirty_ = true;
}

void Text3D::setCharacterSize(float size) {
  characterSize_ = size;
  dirty_ = true;
}

void Text3D::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  dirty_ = true;
}

void Text3D::setAnchor(TextAnchor anchor) {
  anchor_ = anchor;
  dirty_ = true;
}

void Text3D::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  dirty_ = true;
}

// Gathers the separate fields into the form the layout takes; settings not assigned here, such as
// wrap, keep their defaults.
TextLayoutSettings Text3D::layoutSettings() const {
  TextLayoutSettings settings;
  settings.fontSize = characterSize_;
  settings.lineSpacing = lineSpacing_;
  settings.anchor = anchor_;
  settings.alignment = alignment_;
  return settings;
}

const std::shared_ptr<FontAtlas>& Text3D::font() const {
  // Filled on first use even though the method is const; a null font passed to setFont also ends
  // up here.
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
    // Both corners are the node's origin, so the anchor has a point rather than an area to work
    // with. With no rectangle that can change, the dirty flag alone decides when to rebuild.
    layout_.build(*font(), text_, layoutSettings(), {0.0f, 0.0f}, {0.0f, 0.0f});
    dirty_ = false;
  }
  return layout_;
}

void Text3D::submitQuads(QuadBatch& batch, const QuadView& /*view*/) {
  if (text_.empty() || color_.a <= 0.0f)
    return;
  QuadState state = state_;
  // The glyph coordinates refer to the font's atlas, so its texture must replace whatever state_
  // holds.
  state.texture = &font()->texture();
  // Fetched once for all glyphs, whose corners are in the node's local space.
  const glm::mat4 world = node().localToWorld();
  for (const LaidGlyph& g : layout().glyphs())
    batch.addRect(world, g.min, g.max, color_, state, g.uvMin, g.uvMax);
}

void Text3D::reflect(TypeBuilder<Text3D>& t) {
  t.field("text", &Text3D::text_);
  t.field("characterSize", &Text3D::characterSize_);
  t.field("lineSpacing", &Text3D::lineSpacing_);
  t.field("anchor", &Text3D::anchor_);
  t.field("alignment", &Text3D::alignment_);
  t.field("color", &Text3D::color_);
  t.operation("setText", &Text3D::setText);
}

}  // namespace orbek
