/*
 * Turns a UTF-8 string into glyph rectangles placed in a y-up space. A build decodes the text,
 * cuts it into spans, measures the spans to find the block's width, and only then anchors the
 * block and walks the spans again to place glyphs. Spans are index pairs into the decoded code
 * points, so both are refilled together on every build.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/FontAtlas.h"

namespace orbek {
namespace {

// Absolute slack in layout units, so that rounding in the summed advances does not wrap a line
// that just fits.
constexpr float kFitTolerance = 1e-4f;

// Only U+0020 counts: build() has already turned tabs into spaces, and a no-break space is no
// place to break.
bool isBlank(char32_t c) {
  return c == U' ';
}

}  // namespace

void TextLayout::build(const FontAtlas& font, std::string_view text,
                       const TextLayoutSettings& settings, const glm::vec2& rectMin,
                       const glm::vec2& rectMax) {
  points_.clear();
  FontAtlas::decodeUtf8(text, points_);
  std::erase(points_, U'\r');
  std::replace(points_.begin(), points_.end(), U'\t', U' ');

  // Font metrics are in font pixels; this factor takes them to layout units.
  const float scale = settings.fontSize / font.pixelHeight();
  breakLines(font, scale, settings.wrap, rectMax.x - rectMin.x);

  lines_.clear();
  glyphs_.clear();
  float blockWidth = 0.0f;
  for (const Span& span : spans_) {
    TextLine line;
    line.width = spanWidth(font, span, scale);
    blockWidth = std::max(blockWidth, line.width);
    lines_.push_back(line);
  }

  const float ascent = font.ascent() * scale;
  const float descent = font.descent() * scale;
  const float lineAdvance = font.lineHeight() * scale * settings.lineSpacing;
  // breakLines() yields at least one span, even for empty text, so the subtraction cannot
  // underflow. The descent is subtracted because it lies below the baseline as a negative number.
  const float height = ascent - descent + static_cast<float>(lines_.size() - 1) * lineAdvance;
  // The anchors are numbered row by row, three to a row: MiddleRight is 5, so row 1 and column 2.
  const int row = static_cast<int>(settings.anchor) / 3;
  const int column = static_cast<int>(settings.anchor) % 3;
  // For the middle row, a rectangle from 0 to 100 and a block 40 high give a top of 70, leaving 30
  // above and below.
  const float top = row == 0   ? rectMax.y
                    : row == 1 ? (rectMin.y + rectMax.y + height) * 0.5f
                               : rectMin.y + height;
  const float blockLeft = column == 0   ? rectMin.x
                          : column == 1 ? (rectMin.x + rectMax.x - blockWidth) * 0.5f
                                        : rectMax.x - blockWidth;

  for (size_t i = 0; i < lines_.size(); ++i) {
    TextLine& line = lines_[i];
    const float slack = blockWidth - line.width;
    line.left = blockLeft + (settings.alignment == TextAlignment::Left     ? 0.0f
                             : settings.alignment == TextAlignment::Center ? slack * 0.5f
                                                                           : slack);
    line.baseline = top - ascent - static_cast<float>(i) * lineAdvance;
    line.firstGlyph = glyphs_.size();
    float pen = line.left;
    char32_t previous = 0;
    for (size_t k = spans_[i].begin; k < spans_[i].end; ++k) {
      const char32_t c = points_[k];
      pen += font.kerning(previous, c) * scale;
      const GlyphInfo& g = font.glyph(c);
      if (g.visible) {
        const glm::vec2 origin(pen, line.baseline);
        glyphs_.push_back({origin + g.boxMin * scale, origin + g.boxMax * scale, g.uvMin, g.uvMax});
      }
      // Blanks emit no rectangle but still move the pen.
      pen += g.advance * scale;
      previous = c;
    }
    line.glyphCount = glyphs_.size() - line.firstGlyph;
  }
  blockMin_ = {blockLeft, top - height};
  blockMax_ = {blockLeft + blockWidth, top};
}

// Greedy breaking: a line ends at '\n'; with wrapping also before the glyph that would pass
// the width, at the line's last blank (dropped) or, in a word wider than the line, right
// there. Every line keeps at least one glyph, so a narrow rectangle cannot loop forever.
void TextLayout::breakLines(const FontAtlas& font, float scale, bool wrap, float maxWidth) {
  spans_.clear();
  // A rectangle without width turns wrapping off instead of putting each glyph on its own line.
  wrap = wrap && maxWidth > 0.0f;
  const size_t npos = points_.size();
  size_t lineBegin = 0;
  size_t lastBlank = npos;
  float pen = 0.0f;
  char32_t previous = 0;
  size_t i = 0;
  auto startLine = [&](size_t begin) {
    lineBegin = begin;
    lastBlank = npos;
    pen = 0.0f;
    previous = 0;
    i = begin;
  };
  while (i < points_.size()) {
    const char32_t c = points_[i];
    if (c == U'\n') {
      spans_.push_back({lineBegin, i});
      startLine(i + 1);
      continue;
    }
    const float after = pen + (font.kerning(previous, c) + font.glyph(c).advance) * scale;
    // Blanks never cause a break; they hang past the edge, and spanWidth() leaves them out of the
    // width.
    if (wrap && !isBlank(c) && i > lineBegin && after > maxWidth + kFitTolerance) {
      // With advances of 10 and a width of 35, "ab cd" overflows at 'c' (40), so the line ends at
      // the blank and the next starts at 'c'. A blank that opens the line is no break point, as it
      // would leave an empty line.
      if (lastBlank != npos && lastBlank > lineBegin) {
        spans_.push_back({lineBegin, lastBlank});
        size_t next = lastBlank + 1;
        while (next < points_.size() && isBlank(points_[next]))
          ++next;
        startLine(next);
      } else {
        spans_.push_back({lineBegin, i});
        startLine(i);
      }
      continue;
    }
    if (isBlank(c))
      lastBlank = i;
    pen = after;
    previous = c;
    ++i;
  }
  // The last line is added even when empty, so "a\n" makes two lines.
  spans_.push_back({lineBegin, points_.size()});
}

float TextLayout::spanWidth(const FontAtlas& font, const Span& span, float scale) const {
  size_t end = span.end;
  while (end > span.begin && isBlank(points_[end - 1]))
    --end;
  float pen = 0.0f;
  char32_t previous = 0;
  for (size_t k = span.begin; k < end; ++k) {
    pen += font.kerning(previous, points_[k]) + font.glyph(points_[k]).advance;
    previous = points_[k];
  }
  return pen * scale;
}

}  // namespace orbek
