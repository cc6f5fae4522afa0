/*
 * Feeds quads into a batch and inspects the result without drawing anything. Quads are added
 * first, then sortForView picks and orders them for one eye position and layer mask, and drawOrder
 * and runs are read after that. The rectangle and billboard tests skip the sorting and look
 * straight at the stored corners.
 */
#include "platform/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Maths.h"
#include "platform/render/Texture.h"

namespace orbek {
namespace {

// A small square quad centred at `centre`, facing -z.
std::array<QuadVertex, 4> squareAt(const glm::vec3& centre) {
  // Corners go round from bottom left to bottom right, top right and top left, with the uv
  // matching.
  return {QuadVertex{centre + glm::vec3(-0.5f, -0.5f, 0), {0, 0}},
          QuadVertex{centre + glm::vec3(0.5f, -0.5f, 0), {1, 0}},
          QuadVertex{centre + glm::vec3(0.5f, 0.5f, 0), {1, 1}},
          QuadVertex{centre + glm::vec3(-0.5f, 0.5f, 0), {0, 1}}};
}

TEST(QuadBatchTest, DrawsBySortOrderThenFarthestFirstThenSubmission) {
  struct Case {
    float z;
    int sortOrder;
  };
  // Submission index -> drawing position expected below.
  const Case cases[] = {{5, 0}, {10, 0}, {1, 1}, {20, -1}, {10, 0}};
  QuadBatch batch;
  for (const Case& c : cases) {
    QuadState state;
    state.sortOrder = c.sortOrder;
    batch.add(squareAt({0, 0, c.z}), state);
  }
  batch.sortForView(glm::vec3(0.0f));
  // Sort order -1 puts quad 3 first. Among those of order 0, quads 1 and 4 tie at z = 10 and keep
  // their submission order, then comes quad 0 at z = 5. Quad 2 is the nearest, but its order of 1
  // alone would put it last.
  const std::vector<uint32_t> expected{3, 1, 4, 0, 2};
  EXPECT_EQ(batch.drawOrder(), expected);
}

TEST(QuadBatchTest, MergesConsecutiveQuadsOfOneStateIntoOneRun) {
  Texture atlas(4, 4);
  Texture glow(4, 4);
  QuadState text;
  text.texture = &atlas;
  QuadState spark;
  spark.texture = &glow;
  spark.blend = BlendMode::Additive;
  QuadState overlay = text;
  overlay.depthTest = false;

  QuadBatch batch;
  // Same distance for all, so the submission order decides.
  for (const QuadState* state : {&text, &text, &text, &spark, &spark, &overlay, &text})
    batch.add(squareAt({0, 0, 5}), *state);
  batch.sortForView(glm::vec3(0.0f));

  // The last text quad has the state of the first three but cannot join them, as the overlay is
  // drawn in between. It starts after 3 + 2 + 1 = 6 quads.
  ASSERT_EQ(batch.runs().size(), 4u);
  const size_t counts[] = {3, 2, 1, 1};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(batch.runs()[i].quadCount, counts[i]) << i;
  EXPECT_EQ(batch.runs()[1].state.blend, BlendMode::Additive);
  EXPECT_FALSE(batch.runs()[2].state.depthTest);
  EXPECT_EQ(batch.runs()[3].firstQuad, 6u);
}

TEST(QuadBatchTest, LeavesOutQuadsOnLayersTheCameraDoesNotDraw) {
  QuadBatch batch;
  QuadState world;
  QuadState hud;
  hud.layers = 1u << 5;
  batch.add(squareAt({0, 0, 5}), world);
  batch.add(squareAt({0, 0, 6}), hud);
  batch.sortForView(glm::vec3(0.0f), 1u << 5);
  // The entries are submission indices, so the one quad left is 1, not 0.
  EXPECT_EQ(batch.drawOrder(), std::vector<uint32_t>{1});
  // Sorting again without a mask brings the world quad back: a sort chooses from all the quads
  // added, not from the previous result.
  batch.sortForView(glm::vec3(0.0f));
  EXPECT_EQ(batch.drawOrder().size(), 2u);
}

TEST(QuadBatchTest, RectanglesFollowTheirTransformAndUvRange) {
  QuadBatch batch;
  const glm::mat4 transform = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
  batch.addRect(transform, {0, 0}, {2, 1}, Color::red(), QuadState{}, {0.5f, 0}, {1, 0.25f});
  const auto& c = batch.corners(0);
  EXPECT_EQ(c[0].position, glm::vec3(1, 2, 3));
  // Corner 2 is the far one: (2, 1) moved by (1, 2, 3) gives (3, 3, 3).
  EXPECT_EQ(c[2].position, glm::vec3(3, 3, 3));
  EXPECT_EQ(c[1].uv, glm::vec2(1, 0));
  EXPECT_EQ(c[3].uv, glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(c[2].color, Color::red());
}

TEST(QuadBatchTest, BillboardsFaceTheViewAndRoll) {
  QuadView view;
  view.rotation = math::euler(0, 90, 0);  // looking along +x
  QuadBatch batch;
  batch.addBillboard(view, {10, 0, 0}, {2, 1}, 0.0f, Color::white(), QuadState{});
  batch.addBillboard(view, {10, 0, 0}, {2, 1}, 90.0f, Color::white(), QuadState{});
  const auto& flat = batch.corners(0);
  // The quad lies in the plane x = 10, two wide along the view's right (-z) and one high.
  for (const QuadVertex& v : flat)
    EXPECT_NEAR(v.position.x, 10.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(flat[0].position, flat[1].position), 2.0f, 1e-5f);
  // The sign matters here: corner 1 lies on the view's right, so a mirrored billboard would give
  // +2.
  EXPECT_NEAR(flat[1].position.z - flat[0].position.z, -2.0f, 1e-5f);
  EXPECT_NEAR(flat[3].position.y - flat[0].position.y, 1.0f, 1e-5f);
  // Rolled a quarter turn, its width runs up and down.
  const auto& rolled = batch.corners(1);
  // The absolute value leaves the direction of the roll open.
  EXPECT_NEAR(std::abs(rolled[1].position.y - rolled[0].position.y), 2.0f, 1e-5f);
}

}  // namespace
}  // namespace orbek
