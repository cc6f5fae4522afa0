/*
 * Keeps a string with its style and turns it into glyph quads, doing the layout work lazily.
 * Setters only store and mark the layout dirty; layout() rebuilds when that flag is set or the
 * rectangle has moved, and addQuads draws from the result. A new setter that affects layout must
 * set the flag too, or the old glyphs stay on screen.
 */
#include "platform/ui/Text.h"

#include <utility>

#include "platform/render/FontAtlas.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

Text::Text() = default;
Text::~Text() = default;

void Text::setText(std::string text) {
  if (text == text_)
    return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  dirty_ = true;
}

void Text::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  dirty_ = true;
}

void Text::setAlignment(TextAnchor anchor) {
  alignment_ = anchor;
  dirty_ = true;
}

void Text::setWrap(bool wrap) {
  wrap_ = wrap;
  dirty_ = true;
}

TextLayoutSettings Text::layoutSettings() const {
  TextLayoutSettings settings;
  settings.fontSize = fontSize_;
  settings.lineSpacing = lineSpacing_;
  settings.anchor = alignment_;
  settings.alignment = alignmentOf(alignment_);
  settings.wrap = wrap_;
  return settings;
}

const std::shared_ptr<FontAtlas>& Text::font() const {
  // Resolved at first use, so setFont(nullptr) brings the default font back at the next call.
  if (!font_)
    font_ = FontAtlas::defaultFont();
  return font_;
}

void Text::setFont(std::shared_ptr<FontAtlas> font) {
  font_ = std::move(font);
  dirty_ = true;
}

const TextLayout& Text::layout() {
  // The rectangle may have been resized or re-pivoted since (hover animations do).
  if (dirty_ || laidMin_ != localMin() || laidMax_ != localMax()) {
    // The bounds used are remembered for the next comparison: moving the pivot of a 100 x 100
    // rectangle from the centre to (0, 0) shifts its minimum from (-50, -50) to (0, 0) and forces
    // a rebuild.
    laidMin_ = localMin();
    laidMax_ = localMax();
    layout_.build(*font(), text_, layoutSettings(), laidMin_, laidMax_);
    dirty_ = false;
  }
  return layout_;
}

float Text::preferredWidth() {
  return font()->measureWidth(text_, fontSize_);
}

void Text::addQuads(QuadBatch& batch, const GraphicDrawContext& context) {
  const Color color = drawColor(context.groupAlpha);
  // Leaving here also spares an invisible or empty text its layout, which stays dirty until it is
  // needed.
  if (color.a <= 0.0f || text_.empty())
    return;
  QuadState state = context.state;
  state.texture = &font()->texture();
  for (const LaidGlyph& g : layout().glyphs())
    batch.addRect(context.localToWorld, g.min, g.max, color, state, g.uvMin, g.uvMax);
}

void Text::reflect(TypeBuilder<Text>& t) {
  t.base<Graphic>();
  t.field("text", &Text::text_);
  t.field("fontSize", &Text::fontSize_);
  t.field("lineSpacing", &Text::lineSpacing_);
  t.field("alignment", &Text::alignment_);
  t.field("wrap", &Text::wrap_);
  t.operation("setText", &Text::setText);
}

}  // namespace orbek
