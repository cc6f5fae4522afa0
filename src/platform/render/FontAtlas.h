#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace orbek {

class Texture;

// One baked glyph. Boxes are in pixels of the baked size, relative to the pen on the
// baseline, y up; texture coordinates follow Texture's convention ((0, 0) bottom-left).
struct GlyphInfo {
  glm::vec2 boxMin{0.0f};
  glm::vec2 boxMax{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  float advance = 0.0f;  // pen step to the next glyph, pixels
  bool visible = false;  // false for blanks: nothing to draw
};

// A TrueType font rasterised once (stb_truetype) into a white texture whose alpha is the
// glyph coverage, with the metrics to lay text out. Pure CPU: the texture is uploaded by the
// renderer when first drawn, so layout and measuring work headless.
//
// Baked: printable ASCII, Latin-1, typographic dashes, quotes, bullet and ellipsis, and the
// replacement character. A code point that is not baked is drawn as the replacement
// character (or '?' if the font lacks it).
class FontAtlas {
 public:
  // Where the game's font (DejaVu Sans, Debian's fonts-dejavu-core) is looked for, in order.
  static const std::vector<std::string>& knownFontPaths();
  // The first known path that exists; throws std::runtime_error naming every path tried.
  static std::string findDefaultFontFile();
  // The game's font, baked on first use and shared (dropped between tests). Throws like
  // findDefaultFontFile when the font is not installed.
  static std::shared_ptr<FontAtlas> defaultFont();
  // Bakes the font file at `pixelHeight` (ascender to descender, in texture pixels). Throws
  // std::runtime_error when the file cannot be read or is not a font.
  static std::unique_ptr<FontAtlas> fromFile(const std::string& path, float pixelHeight = 48.0f);

  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Metrics in pixels of the baked size: ascent above the baseline (positive), descent
  // below it (negative), and the distance between baselines of consecutive lines.
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }

  bool hasGlyph(char32_t codePoint) const;
  // The glyph of a code point; a code point not baked gives the fallback glyph.
  const GlyphInfo& glyph(char32_t codePoint) const;
  const GlyphInfo& fallbackGlyph() const { return *fallback_; }
  // The pen adjustment between two neighbours (negative: closer), pixels.
  float kerning(char32_t left, char32_t right) const;

  // Width of the widest line of `text` (UTF-8, lines split at '\n', trailing blanks not
  // counted) at the given font size (the ascender-to-descender height in layout units).
  float measureWidth(std::string_view text, float fontSize) const;

  const Texture& texture() const { return *texture_; }

  // UTF-8 to code points, appended to `out`; malformed bytes become U+FFFD.
  static void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  struct Font;
  FontAtlas();
  void bake(float pixelHeight);

  std::unique_ptr<Font> font_;
  std::unique_ptr<Texture> texture_;
  std::unordered_map<char32_t, GlyphInfo> glyphs_;
  const GlyphInfo* fallback_ = nullptr;
  float pixelHeight_ = 0.0f;
  float scale_ = 0.0f;  // font units to pixels
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineHeight_ = 0.0f;
};

}  // namespace orbek
