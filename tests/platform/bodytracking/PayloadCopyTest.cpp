/*
 * Runs one copy test over seven payload types, then checks indexing and bounds on the image
 * frames. The fill and same overloads give the payloads a common way to be loaded from a seed and
 * compared, so the typed test needs no payload's own setters. They must be declared above that
 * test: they sit in an unnamed namespace, where argument-dependent lookup from a template does not
 * find later ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/bodytracking/ColorFrame.h"
#include "platform/bodytracking/DepthFrame.h"
#include "platform/bodytracking/GestureData.h"
#include "platform/bodytracking/HandTrackerData.h"
#include "platform/bodytracking/IssuesData.h"
#include "platform/bodytracking/SkeletonData.h"
#include "platform/bodytracking/UserFrame.h"

namespace orbek::bt {
namespace {

// Per payload: fill it with recognisable content (`seed` varies it) and compare contents.
void fill(SkeletonData& d, int seed) {
  d.reset(100);
  Skeleton s;
  s.ID = seed;
  // The seed goes into the ID and the position, so data from two seeds differs in both.
  s.joint(JointType::RightHand).Real = {float(seed), 2.0f, 3.0f};
  s.joint(JointType::RightHand).Confidence = 0.9f;
  d.addSkeleton(s);
}
bool same(const SkeletonData& a, const SkeletonData& b) {
  return a.sameContent(b);
}
void fill(HandTrackerData& d, int seed) {
  d.reset(100);
  d.addUser({seed, Hand{0.5f, 0.25f, true, 40, {1, 2, 3}}, std::nullopt});
}
bool same(const HandTrackerData& a, const HandTrackerData& b) {
  return a.sameContent(b);
}
void fill(GestureData& d, int seed) {
  d.reset(100);
  d.addGesture({seed, GestureType::GestureSwipeLeft});
}
bool same(const GestureData& a, const GestureData& b) {
  return a.sameContent(b);
}
void fill(IssuesData& d, int seed) {
  d.reset(100);
  d.setSensorIssue(SensorIssue{float(seed)});
}
bool same(const IssuesData& a, const IssuesData& b) {
  return a.sameContent(b);
}
// A 3 x 4 image of zeros with the seed at row 1, column 2.
template <typename Frame>
void fillImage(Frame& f, int seed) {
  f.assign(3, 4, 100);
  // Writes all 3 * 4 = 12 pixels, so the contents do not depend on what assign leaves in the
  // buffer.
  std::fill_n(f.mutableData(), 12, uint16_t{0});
  f.at(1, 2) = static_cast<uint16_t>(seed);
}
void fill(DepthFrame& f, int seed) {
  fillImage(f, seed);
}
bool same(const DepthFrame& a, const DepthFrame& b) {
  return a.samePixels(b);
}
void fill(UserFrame& f, int seed) {
  fillImage(f, seed);
  // The floor is the same for every seed; two fills differ by the one seeded pixel.
  f.setFloor({0, -1000, 2000}, {0, 1, 0});
}
bool same(const UserFrame& a, const UserFrame& b) {
  return a.sameContent(b);
}
void fill(ColorFrame& f, int seed) {
  f.assign(3, 4, 100);
  for (int i = 0; i < 12; ++i)
    f.mutableData()[i] = {};
  // The cast keeps the low 8 bits, so seeds stay distinct from 0 to 255.
  f.at(1, 2) = {static_cast<uint8_t>(seed), 20, 30};
}
bool same(const ColorFrame& a, const ColorFrame& b) {
  return a.samePixels(b);
}

template <typename Payload>
class PayloadCopyTest : public ::testing::Test {};

using Payloads = ::testing::Types<SkeletonData, HandTrackerData, GestureData, IssuesData,
                                  DepthFrame, UserFrame, ColorFrame>;
TYPED_TEST_SUITE(PayloadCopyTest, Payloads);

TYPED_TEST(PayloadCopyTest, ACloneIsIndependentOfTheOriginalAndOfItsDispose) {
  TypeParam original;
  fill(original, 5);
  TypeParam clone = original.Clone();
  EXPECT_TRUE(same(original, clone));
  EXPECT_FALSE(clone.IsDisposed());

  // The runtime reuses its payload for the next frame, then disposes it.
  fill(original, 6);
  // Built afresh from seed 5, because the original now holds seed 6 and can no longer serve as the
  // reference. A clone that shared storage with it would show the 6.
  TypeParam expected;
  fill(expected, 5);
  EXPECT_TRUE(same(clone, expected));
  original.Dispose();
  EXPECT_TRUE(original.IsDisposed());
  EXPECT_TRUE(same(clone, expected));

  // Disposing the clone leaves another clone of the same data alone.
  TypeParam second = clone.Clone();
  clone.Dispose();
  EXPECT_TRUE(clone.IsDisposed());
  EXPECT_TRUE(same(second, expected));
}

TEST(ImageFrameTest, ItemsAreReadByRowAndColumnAndOutsideTheFrameIsRefused) {
  DepthFrame frame;
  frame.assign(2, 3, 0);
  // Each item holds its own flat index, row * 3 + column, so (1, 0) reads 3 and (0, 2) reads 2.
  // Column order would give 1 and 4 instead.
  for (int i = 0; i < 6; ++i)
    frame.mutableData()[i] = static_cast<uint16_t>(i);
  EXPECT_EQ(frame.Rows(), 2);
  EXPECT_EQ(frame.Cols(), 3);
  // The size is in bytes: 6 items of 2 bytes here, 6 of 3 bytes for the colour frame below.
  EXPECT_EQ(frame.DataSize(), 12u);
  EXPECT_EQ(frame(1, 0), 3);
  EXPECT_EQ(frame(0, 2), 2);
  EXPECT_THROW(frame(2, 0), std::out_of_range);
  // Flat index 3 lies inside the buffer, so this throws only if the column is checked by itself.
  EXPECT_THROW(frame(0, 3), std::out_of_range);
  EXPECT_THROW(frame(-1, 0), std::out_of_range);
  ColorFrame colour;
  colour.assign(2, 3, 0);
  EXPECT_EQ(colour.DataSize(), 18u);
}

}  // namespace
}  // namespace orbek::bt
