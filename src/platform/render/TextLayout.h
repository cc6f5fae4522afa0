#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/TextAnchor.h"

namespace orbek {

class FontAtlas;

struct TextLayoutSettings {
  // Height from the font's descender to its ascender, in layout units.
  float fontSize = 14.0f;
  // Distance between baselines as a multiple of the font's line height.
  float lineSpacing = 1.0f;
  // Where the block sits in the rectangle.
  TextAnchor anchor = TextAnchor::UpperLeft;
  // How lines line up within the block (the block is as wide as its widest line).
  TextAlignment alignment = TextAlignment::Left;
  // Break lines that would pass the rectangle's width: at the last blank of the line, or
  // inside a word longer than the width. Off: lines break only at '\n'.
  bool wrap = false;
};

// A glyph placed by the layout, in layout units (y up), with its atlas coordinates.
struct LaidGlyph {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

struct TextLine {
  size_t firstGlyph = 0;  // into TextLayout::glyphs()
  size_t glyphCount = 0;
  float left = 0.0f;      // x of the pen at the line's start
  float width = 0.0f;     // pen advance over the line, trailing blanks left out
  float baseline = 0.0f;  // y of the baseline
};

// Lays a UTF-8 string out with a font in a rectangle: line breaks, wrapping, alignment and
// kerning. Buffers are kept between builds, so re-laying a text of similar length does not
// allocate.
class TextLayout {
 public:
  void build(const FontAtlas& font, std::string_view text, const TextLayoutSettings& settings,
             const glm::vec2& rectMin, const glm::vec2& rectMax);

  // Visible glyphs in reading order (blanks leave none).
  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  // The block: as wide as the widest line, from the first line's ascender to the last
  // line's descender.
  glm::vec2 blockMin() const { return blockMin_; }
  glm::vec2 blockMax() const { return blockMax_; }
  glm::vec2 size() const { return blockMax_ - blockMin_; }

 private:
  struct Span {
    size_t begin;
    size_t end;
  };
  void breakLines(const FontAtlas& font, float scale, bool wrap, float maxWidth);
  float spanWidth(const FontAtlas& font, const Span& span, float scale) const;

  std::vector<char32_t> points_;
  std::vector<Span> spans_;
  std::vector<LaidGlyph> glyphs_;
  std::vector<TextLine> lines_;
  glm::vec2 blockMin_{0.0f};
  glm::vec2 blockMax_{0.0f};
};

}  // namespace orbek
