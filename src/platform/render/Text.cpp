/*
 * Keeps a laid-out copy of a text and turns it into one quad per laid glyph. Setters that affect
 * the layout only mark it dirty; layout() rebuilds it on the next request, so several changes cost
 * one build. addQuads takes colour and transform at draw time, outside that cache.
 */
#include "platform/render/Text.h"

#include <utility>

#include "platform/render/FontAtlas.h"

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
  settings_.fontSize = size;
  dirty_ = true;
}

void Text::setLineSpacing(float spacing) {
  settings_.lineSpacing = spacing;
  dirty_ = true;
}

void Text::setAlignment(TextAnchor anchor) {
  settings_.anchor = anchor;
  // Derived from the anchor, so the two settings change together.
  settings_.alignment = alignmentOf(anchor);
  dirty_ = true;
}

void Text::setWrap(bool wrap) {
  settings_.wrap = wrap;
  dirty_ = true;
}

const std::shared_ptr<FontAtlas>& Text::font() const {
  // The default font is fetched on first need, and again after setFont is given null.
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
    // Records the rectangle used, or the comparison above would force a rebuild on every call.
    laidMin_ = localMin();
    laidMax_ = localMax();
    layout_.build(*font(), text_, settings_, laidMin_, laidMax_);
    dirty_ = false;
  }
  return layout_;
}

float Text::preferredWidth() {
  // Measures the string directly, so neither the wrap setting nor the rectangle is passed in.
  return font()->measureWidth(text_, settings_.fontSize);
}

void Text::addQuads(QuadBatch& batch, const GraphicDrawContext& context) {
  // Fully transparent or empty text leaves before layout(), so a pending rebuild waits until there
  // is something to draw.
  const Color color = drawColor(context.groupAlpha);
  if (color.a <= 0.0f || text_.empty())
    return;
  QuadState state = context.state;
  state.texture = &font()->texture();
  for (const LaidGlyph& g : layout().glyphs())
    batch.addRect(context.localToWorld, g.min, g.max, color, state, g.uvMin, g.uvMax);
}

}  // namespace orbek
