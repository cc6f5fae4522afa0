/*
 * Paints patterns pixel by pixel into new textures that the caller owns. The generators read the
 * size back from the texture, because it raises sizes below 1, and raise their own counts to at
 * least 1 so that no division is by zero. The result depends on the arguments alone, and each
 * texture is applied before it is returned.
 */
#include "platform/render/TextureGenerator.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace orbek {
namespace {

// A small integer hash (lowbias32): the same windows every run for one seed.
uint32_t hash(uint32_t x) {
  // Each step can be undone (the multipliers are odd), so different inputs never collide. Unsigned
  // overflow simply wraps.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Maps a cell to a number from 0 up to but not including 1. The low 24 bits fit a float exactly,
// so the largest value stays below 1: a share of 1 lights every window and a share of 0 lights
// none.
float unitHash(uint32_t seed, int column, int row) {
  const uint32_t h = hash(seed ^ hash(static_cast<uint32_t>(column) * 73856093U ^
                                      static_cast<uint32_t>(row) * 19349663U));
  return static_cast<float>(h & 0xFFFFFFU) / static_cast<float>(0x1000000);
}

}  // namespace

std::unique_ptr<Texture> TextureGenerator::windows(int width, int height, int columns, int rows,
                                                   const Color& wall, const Color& lit,
                                                   const Color& dark, float litShare,
                                                   uint32_t seed) {
  auto texture = std::make_unique<Texture>(width, height);
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  const Color32 wall32 = Color32::fromColor(wall);
  const Color32 lit32 = Color32::fromColor(lit);
  const Color32 dark32 = Color32::fromColor(dark);
  // Cells may have a fractional size, so a width that columns does not divide is still covered
  // evenly.
  const float cellWidth = static_cast<float>(texture->width()) / columns;
  const float cellHeight = static_cast<float>(texture->height()) / rows;
  for (int y = 0; y < texture->height(); ++y) {
    // The min keeps a rounded-up quotient from naming a row past the last.
    const int row = std::min(static_cast<int>(y / cellHeight), rows - 1);
    const float inCellY = (y - row * cellHeight) / cellHeight;
    for (int x = 0; x < texture->width(); ++x) {
      // With 128 pixels and 4 columns a cell is 32 wide: x = 40 lies in column 1 at 0.25, inside
      // the window, which covers pixels 7 to 25 of the cell.
      const int column = std::min(static_cast<int>(x / cellWidth), columns - 1);
      const float inCellX = (x - column * cellWidth) / cellWidth;
      // The window fills the middle of its cell; the rest is wall.
      const bool inWindow = inCellX > 0.2f && inCellX < 0.8f && inCellY > 0.25f && inCellY < 0.8f;
      // The hash takes the cell and not the pixel, so a window has one colour throughout.
      Color32 pixel = wall32;
      if (inWindow)
        pixel = unitHash(seed, column, row) < litShare ? lit32 : dark32;
      texture->setPixel32(x, y, pixel);
    }
  }
  texture->apply();
  return texture;
}

std::unique_ptr<Texture> TextureGenerator::stripes(int width, int height, int count, const Color& a,
                                                   const Color& b) {
  auto texture = std::make_unique<Texture>(width, height);
  count = std::max(count, 1);
  const Color32 a32 = Color32::fromColor(a);
  const Color32 b32 = Color32::fromColor(b);
  for (int y = 0; y < texture->height(); ++y)
    for (int x = 0; x < texture->width(); ++x) {
      // Multiplying first keeps the bands even: with 64 pixels and 8 stripes, x = 7 gives 0 and x
      // = 8 gives 1. An odd count starts and ends on the same colour, which shows as a double band
      // when the texture repeats.
      const int stripe = x * count / texture->width();
      texture->setPixel32(x, y, stripe % 2 == 0 ? a32 : b32);
    }
  texture->apply();
  return texture;
}

std::unique_ptr<Texture> TextureGenerator::checker(int size, int cells, const Color& a,
                                                   const Color& b) {
  auto texture = std::make_unique<Texture>(size, size);
  cells = std::max(cells, 1);
  const Color32 a32 = Color32::fromColor(a);
  const Color32 b32 = Color32::fromColor(b);
  // The parity of cell column plus cell row picks the colour: with 64 pixels and 8 cells, pixel
  // (10, 3) is in cell (1, 0), an odd sum, so it takes b.
  const int n = texture->width();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      texture->setPixel32(x, y, ((x * cells / n) + (y * cells / n)) % 2 == 0 ? a32 : b32);
  texture->apply();
  return texture;
}

std::unique_ptr<Texture> TextureGenerator::radialGlow(int size) {
  auto texture = std::make_unique<Texture>(size, size);
  const int n = texture->width();
  const float half = n * 0.5f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The half pixel measures from pixel centres, which keeps the spot symmetric.
      const float dx = (x + 0.5f - half) / half;
      const float dy = (y + 0.5f - half) / half;
      // The corners lie further than 1 from the centre, so the clamp holds them at zero instead of
      // letting the square below make them visible again.
      const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Squaring softens the falloff: halfway out the alpha is 0.25. The colour stays white even
      // at zero alpha, so filtering brings in no dark fringe.
      texture->setPixel(x, y, Color{1.0f, 1.0f, 1.0f, fade * fade});
    }
  // With repeat, filtering at one edge would blend in texels from the opposite edge.
  texture->setWrapMode(WrapMode::Clamp);
  texture->apply();
  return texture;
}

}  // namespace orbek
