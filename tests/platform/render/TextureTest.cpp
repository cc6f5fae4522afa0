/*
 * Covers textures from single pixels up to files: reading and writing, whole buffers, version
 * changes, PNG output and generated patterns. Pixel rows run from the bottom up in a texture but
 * from the top down in a PNG, so the file tests read back through PngImage, which addresses both
 * the same way. Generated textures are compared by exact 8-bit colours.
 */
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PngImage.h"
#include "platform/render/PngWriter.h"
#include "platform/render/TextureGenerator.h"

namespace orbek {
namespace {

TEST(TextureTest, StartsTransparentAndKeepsPixelsByBottomLeftOrigin) {
  Texture texture(3, 2);
  EXPECT_EQ(texture.getPixel32(2, 1), (Color32{0, 0, 0, 0}));
  texture.setPixel32(2, 1, {10, 20, 30, 40});
  // Row-major with the first row at the bottom: (2, 1) is the last index.
  EXPECT_EQ(texture.pixels32()[5], (Color32{10, 20, 30, 40}));
  texture.setPixel(0, 0, Color{1.5f, 0.5f, -1.0f, 1.0f});
  // Channels are clamped to 0..1 and then rounded: 1.5 gives 255, -1 gives 0, and 0.5 x 255 =
  // 127.5 goes up to 128.
  EXPECT_EQ(texture.getPixel32(0, 0), (Color32{255, 128, 0, 255}));
  // The stored byte is what comes back, so 0.5 returns as 128 / 255, about 0.502.
  EXPECT_NEAR(texture.getPixel(0, 0).g, 128 / 255.0f, 1e-6f);
}

TEST(TextureTest, OutOfRangeWritesAreIgnoredAndReadsClampToTheEdge) {
  Texture texture(2, 2);
  texture.setPixel32(1, 1, {9, 9, 9, 9});
  texture.setPixel32(2, 0, {1, 1, 1, 1});
  texture.setPixel32(-1, 0, {1, 1, 1, 1});
  // Looks at the whole buffer because a missing range check would hit another pixel: x = 2 in row
  // 0 has the flat index 2, which is (0, 1).
  for (Color32 c : texture.pixels32())
    EXPECT_TRUE(c == (Color32{0, 0, 0, 0}) || c == (Color32{9, 9, 9, 9}));
  // Both coordinates clamp to 1, the pixel set above.
  EXPECT_EQ(texture.getPixel32(5, 7), (Color32{9, 9, 9, 9}));
}

TEST(TextureTest, WholeBuffersMustMatchTheSize) {
  Texture texture(2, 2);
  const std::vector<Color32> three(3, Color32{1, 2, 3, 4});
  EXPECT_FALSE(texture.setPixels32(three));
  // A buffer of 3 for 4 pixels is refused as a whole; no part of it is copied.
  EXPECT_EQ(texture.getPixel32(0, 0), (Color32{0, 0, 0, 0}));
  const std::vector<Color> four(4, Color::red());
  EXPECT_TRUE(texture.setPixels(four));
  EXPECT_EQ(texture.getPixels()[3], Color::red());
}

TEST(TextureTest, ApplyAndSamplerChangesRaiseTheVersion) {
  Texture texture(1, 1);
  const uint64_t first = texture.version();
  texture.apply();
  EXPECT_GT(texture.version(), first);
  const uint64_t applied = texture.version();
  texture.setFilterMode(FilterMode::Point);
  EXPECT_GT(texture.version(), applied);
  texture.reinitialize(4, 3);
  // The buffer follows the new size, 4 x 3 = 12.
  EXPECT_EQ(texture.pixels32().size(), 12u);
}

TEST(TextureTest, PngRoundTripKeepsPixelsTheRightWayUp) {
  Texture texture(5, 3);
  // Every pixel gets its own value, so a flip or a swap of rows and columns cannot go unnoticed.
  // The largest products, 4 x 50 and 2 x 100, still fit in a byte.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      texture.setPixel32(x, y,
                         {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                          static_cast<uint8_t>(255 - x)});
  const auto png = texture.encodeToPng();
  // Ends the test here if encoding failed, before the empty result is decoded.
  ASSERT_FALSE(png.empty());
  const auto image = testing::PngImage::decode(png);
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(image.at(x, y), texture.getPixel32(x, y)) << x << y;
  // The bottom row (y = 0) is the last row of the file.
  EXPECT_EQ(image.topDown.back(), texture.getPixel32(4, 0));
}

TEST(TextureTest, PngWriterWritesFilesAndReportsFailures) {
  const auto dir = std::filesystem::temp_directory_path() / "orbek_texture_test";
  std::filesystem::create_directories(dir);
  Texture texture(2, 2);
  texture.fill({200, 100, 50, 255});
  const std::string path = (dir / "fill.png").string();
  // The returned value is the error, so having none means success.
  EXPECT_FALSE(PngWriter::write(path, texture).has_value());
  EXPECT_EQ(testing::PngImage::load(path).at(1, 1), (Color32{200, 100, 50, 255}));
  // A folder cannot be replaced by a file.
  EXPECT_TRUE(PngWriter::write(dir.string(), texture).has_value());
  std::filesystem::remove_all(dir);
}

TEST(TextureTest, GeneratedWindowsAreRepeatableAndRespectTheLitShare) {
  const Color wall{0.5f, 0.5f, 0.5f, 1.0f};
  auto a = TextureGenerator::windows(64, 64, 4, 8, wall, Color::yellow(), Color::black(), 0.5f, 3);
  auto b = TextureGenerator::windows(64, 64, 4, 8, wall, Color::yellow(), Color::black(), 0.5f, 3);
  // Equal arguments, including the final 3, must give equal pixels.
  EXPECT_TRUE(std::equal(a->pixels32().begin(), a->pixels32().end(), b->pixels32().begin()));
  auto none = TextureGenerator::windows(64, 64, 4, 8, wall, Color::yellow(), Color::black(), 0.0f);
  auto all = TextureGenerator::windows(64, 64, 4, 8, wall, Color::yellow(), Color::black(), 1.0f);
  const Color32 yellow = Color32::fromColor(Color::yellow());
  auto countLit = [&](const Texture& t) {
    return std::count(t.pixels32().begin(), t.pixels32().end(), yellow);
  };
  EXPECT_EQ(countLit(*none), 0);
  // The walls between the windows keep the count well below 4096; more than a fifth, 819 pixels,
  // has to be lit.
  EXPECT_GT(countLit(*all), 64 * 64 / 5);
  // A window cell's corner is wall.
  EXPECT_EQ(all->getPixel32(0, 0), Color32::fromColor(wall));
}

TEST(TextureTest, StripesAlternateAcrossTheWidth) {
  auto stripes = TextureGenerator::stripes(8, 2, 4, Color::white(), Color::red());
  const Color32 white = Color32::fromColor(Color::white());
  const Color32 red = Color32::fromColor(Color::red());
  // Four bands of two pixels, starting with the first colour. They are read in row 1, so the
  // pattern must reach above the bottom row.
  const Color32 expected[] = {white, white, red, red, white, white, red, red};
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(stripes->getPixel32(x, 1), expected[x]) << x;
}

}  // namespace
}  // namespace orbek
