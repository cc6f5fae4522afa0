/*
 * Turns a TrueType font into one texture of glyph coverage and a table that gives each baked code
 * point its box, texture coordinates and advance. fromFile reads and checks the font, then bake
 * must run before any look-up, since it sets the scale, the glyph table and the fallback. Look-ups
 * after that read only the finished table, apart from kerning, which goes back to the font's own
 * bytes. One default atlas is loaded on first use and shared by its callers.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb/stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"

namespace orbek {
namespace {

std::shared_ptr<FontAtlas> sharedDefaultFont;

constexpr char32_t kReplacement = 0xFFFD;

// The code points every atlas bakes (when the font has them).
std::vector<int> bakedCodePoints() {
  std::vector<int> points;
  for (int c = 0x20; c <= 0x7E; ++c)
    points.push_back(c);
  // Starts at 0xA0 because 0x7F to 0x9F are control codes with nothing to draw.
  for (int c = 0xA0; c <= 0xFF; ++c)
    points.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0xFFFD})
    points.push_back(c);
  return points;
}

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("Font file cannot be read: " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Drops only the reference held here: an atlas still held elsewhere lives on, and the next
// defaultFont() loads a new one.
void FontAtlas::resetClassState() {
  sharedDefaultFont.reset();
}

// The font file's bytes and stb's view of them, kept for kerning look-ups.
struct FontAtlas::Font {
  // info points into these bytes, so they must stay unchanged for as long as info is used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() : font_(std::make_unique<Font>()) {}
FontAtlas::~FontAtlas() = default;

const std::vector<std::string>& FontAtlas::knownFontPaths() {
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
      "/system/fonts/DejaVuSans.ttf",
  };
  return paths;
}

std::string FontAtlas::findDefaultFontFile() {
  // With an error code passed, a path that cannot be examined counts as not found and the search
  // goes on instead of throwing.
  std::error_code ignored;
  for (const std::string& path : knownFontPaths())
    if (std::filesystem::is_regular_file(path, ignored))
      return path;
  std::string tried;
  for (const std::string& path : knownFontPaths())
    tried += (tried.empty() ? "" : ", ") + path;
  throw std::runtime_error("DejaVu Sans not found (install fonts-dejavu-core); tried: " + tried);
}

std::shared_ptr<FontAtlas> FontAtlas::defaultFont() {
  if (!sharedDefaultFont) {
    // A failed load leaves the shared pointer empty, so the next call searches again.
    try {
      sharedDefaultFont = fromFile(findDefaultFontFile());
    } catch (const std::exception& e) {
      log::error(e.what());
      throw;
    }
  }
  return sharedDefaultFont;
}

std::unique_ptr<FontAtlas> FontAtlas::fromFile(const std::string& path, float pixelHeight) {
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->font_->bytes = readFile(path);
  const unsigned char* data = atlas->font_->bytes.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (atlas->font_->bytes.empty() || offset < 0 ||
      !stbtt_InitFont(&atlas->font_->info, data, offset))
    throw std::runtime_error("Not a TrueType font: " + path);
  atlas->bake(std::max(pixelHeight, 4.0f));
  return atlas;
}

void FontAtlas::bake(float pixelHeight) {
  const stbtt_fontinfo& info = font_->info;
  pixelHeight_ = pixelHeight;
  scale_ = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * scale_;
  descent_ = static_cast<float>(descent) * scale_;
  // descent is negative below the baseline, so subtracting it adds its depth. With ascent 1900,
  // descent -500, no gap and a scale of 0.02, the line height is 48 pixels.
  lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale_;

  std::vector<int> points = bakedCodePoints();
  // Glyph 0 is the font's missing-glyph box; dropping those points lets glyph() use the fallback
  // instead. This comes before the range below takes raw pointers into the vectors.
  std::erase_if(points, [&](int c) { return stbtt_FindGlyphIndex(&info, c) == 0; });
  std::vector<stbtt_packedchar> packed(points.size());
  stbtt_pack_range range{};
  range.font_size = pixelHeight;
  range.array_of_unicode_codepoints = points.data();
  range.num_chars = static_cast<int>(points.size());
  range.chardata_for_range = packed.data();

  // Grow the sheet until every glyph fits (a 48-pixel font takes 1024 x 512).
  int width = 512;
  int height = 256;
  std::vector<unsigned char> coverage;
  for (;;) {
    // Each try starts on a cleared sheet, as a failed one may have drawn some glyphs. The sizes
    // run 512 x 256, 512 x 512, 1024 x 512 and so on to 4096 x 2048, the last one tried.
    coverage.assign(static_cast<size_t>(width) * height, 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, coverage.data(), width, height, 0, 1, nullptr))
      throw std::runtime_error("Font atlas: out of memory");
    stbtt_PackSetOversampling(&context, 2, 2);
    const bool fitted = stbtt_PackFontRanges(&context, font_->bytes.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&context);
    if (fitted)
      break;
    if (width >= 4096)
      throw std::runtime_error("Font atlas: glyphs do not fit in 4096 pixels");
    if (height < width)
      height *= 2;
    else
      width *= 2;
  }

  // stb's rows run top first; the texture's bottom first.
  texture_ = std::make_unique<Texture>(width, height);
  auto pixels = texture_->pixels32();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(height - 1 - y) * width + x] =
          Color32{255, 255, 255, coverage[static_cast<size_t>(y) * width + x]};
  texture_->setWrapMode(WrapMode::Clamp);
  texture_->setFilterMode(FilterMode::Bilinear);
  texture_->apply();

  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  for (size_t i = 0; i < points.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    GlyphInfo g;
    // stb measures y downwards from the baseline, so negating it swaps top and bottom: yoff -30
    // and yoff2 2 give a box from -2 to 30.
    g.boxMin = {p.xoff, -p.yoff2};
    g.boxMax = {p.xoff2, -p.yoff};
    // The same flip as the rows above: on a sheet 512 high, y0 128 and y1 256 become v 0.75 and
    // 0.5.
    g.uvMin = {p.x0 / w, 1.0f - p.y1 / h};
    g.uvMax = {p.x1 / w, 1.0f - p.y0 / h};
    g.advance = p.xadvance;
    // The packer pads even blank glyphs with a pixel of sheet; only outlines leave ink.
    g.visible = p.x1 > p.x0 && p.y1 > p.y0 &&
                !stbtt_IsGlyphEmpty(&info, stbtt_FindGlyphIndex(&info, points[i]));
    glyphs_[static_cast<char32_t>(points[i])] = g;
  }
  // Without U+FFFD or a question mark, a blank entry is added under U+FFFD, so the fallback is
  // never null, and hasGlyph(U+FFFD) then answers true.
  auto fallback = glyphs_.find(kReplacement);
  if (fallback == glyphs_.end())
    fallback = glyphs_.find(U'?');
  if (fallback == glyphs_.end())
    fallback = glyphs_.emplace(kReplacement, GlyphInfo{}).first;
  fallback_ = &fallback->second;
}

bool FontAtlas::hasGlyph(char32_t codePoint) const {
  return glyphs_.contains(codePoint);
}

const GlyphInfo& FontAtlas::glyph(char32_t codePoint) const {
  auto found = glyphs_.find(codePoint);
  return found == glyphs_.end() ? *fallback_ : found->second;
}

// In pixels at the baked height, not at the size of the text being laid out. A zero on either side
// means there is no pair to kern.
float FontAtlas::kerning(char32_t left, char32_t right) const {
  if (left == 0 || right == 0)
    return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         scale_;
}

float FontAtlas::measureWidth(std::string_view text, float fontSize) const {
  TextLayout layout;
  TextLayoutSettings settings;
  settings.fontSize = fontSize;
  layout.build(*this, text, settings, {0.0f, 0.0f}, {0.0f, 0.0f});
  return layout.size().x;
}

// Appends to out without clearing it. The lead byte gives the length and top bits, and each
// following byte adds six: E2 82 AC builds 2, then 130, then 0x20AC.
void FontAtlas::decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t point = 0;
    if (lead < 0x80) {
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      point = lead & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + k >= text.size()) {
        valid = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      point = (point << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      // Skips only the bad lead byte, so what follows is decoded afresh: C3 41 gives U+FFFD and
      // then A.
      ++i;
      continue;
    }
    out.push_back(point);
    i += static_cast<size_t>(extra) + 1;
  }
}

}  // namespace orbek
