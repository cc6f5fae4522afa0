/*
 * Checks a camera's mapping between world points and screen pixels against numbers worked out by
 * hand. The fixture places a camera in an engine that draws nothing; the tests then change its
 * field of view, viewport, target or screen size and project points again. The last test goes the
 * other way, turning projected pixels back into rays.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Maths.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

// Projection under the null renderer (1280 x 720 screen): pure maths, no device.
class CameraTest : public ::testing::Test {
 protected:
  Camera& makeCamera(const glm::vec3& position, const glm::vec3& euler = {0, 0, 0}) {
    SceneObject& object = engine.createObject("Camera");
    object.node().setPosition(position);
    object.node().setRotation(math::euler(euler));
    return *object.addComponent<Camera>();
  }
  Engine engine;
};

TEST_F(CameraTest, ProjectsToHandComputedPixels) {
  Camera& camera = makeCamera({0, 0, 0});
  camera.setFieldOfView(90.0f);  // tan(45) = 1: a point at depth d and height d/2 is at ndc 0.5
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  };
  // Screen y grows upwards from the bottom, so ndc 0.5 is 360 + 0.5 * 360 = 540. The third value
  // is the depth in world units, not a 0 to 1 range.
  const Case cases[] = {
      {{0, 0, 5}, {640, 360, 5}},
      {{0, 1, 2}, {640, 540, 2}},                   // ndc y 0.5
      {{1, 0, 2}, {640 + 0.28125f * 640, 360, 2}},  // ndc x 0.5 / (16/9)
      {{-2, -2, 2}, {640 - 0.5625f * 640, 0, 2}},   // the bottom edge
  };
  for (const Case& c : cases) {
    const glm::vec3 s = camera.worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
}

TEST_F(CameraTest, FollowsTheCamerasPlacementAndTurn) {
  // Yawed 90 degrees the camera looks along +x and its right is -z.
  Camera& camera = makeCamera({1, 2, 3}, {0, 90, 0});
  // 10 ahead along +x lands in the centre. As right is -z, a point at z = 4 falls left of it.
  const glm::vec3 ahead = camera.worldToScreenPoint({11, 2, 3});
  EXPECT_NEAR(ahead.x, 640.0f, 1e-2f);
  EXPECT_NEAR(ahead.y, 360.0f, 1e-2f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_LT(camera.worldToScreenPoint({11, 2, 4}).x, 640.0f);
  EXPECT_GT(camera.worldToScreenPoint({11, 3, 3}).y, 360.0f);
  EXPECT_NEAR(camera.worldToScreenPoint({-4, 2, 3}).z, -5.0f, 1e-4f);  // behind
}

TEST_F(CameraTest, ViewportAndTargetSetThePixelRectangle) {
  Camera& camera = makeCamera({0, 0, 0});
  camera.setRect({0.5f, 0.0f, 0.5f, 1.0f});  // the right eye's half
  EXPECT_EQ(camera.pixelRect(), (PixelRect{640, 0, 640, 720}));
  EXPECT_NEAR(camera.aspect(), 640.0f / 720.0f, 1e-6f);
  // The centre of the right half is 640 + 320 = 960: pixels count from the screen's edge, not the
  // viewport's.
  EXPECT_NEAR(camera.worldToScreenPoint({0, 0, 5}).x, 960.0f, 1e-2f);

  RenderTexture target(200, 100);
  camera.setTargetTexture(&target);
  EXPECT_EQ(camera.pixelRect(), (PixelRect{100, 0, 100, 100}));
  // Across, -1 to 2 is cut to 0 to 1; upwards, 0.5 to 3.5 is cut to 0.5 to 1, the upper 50 rows.
  camera.setRect({-1.0f, 0.5f, 3.0f, 3.0f});  // clamped to the target
  EXPECT_EQ(camera.pixelRect(), (PixelRect{0, 50, 200, 50}));
}

TEST_F(CameraTest, FollowsTheScreenSizeOfTheNullRenderer) {
  Camera& camera = makeCamera({0, 0, 0});
  // The size changes after the camera was made, so it can't rely on one stored at creation.
  engine.system<RenderSystem>().setScreenSize(800, 600);
  EXPECT_EQ(camera.pixelWidth(), 800);
  EXPECT_NEAR(camera.worldToScreenPoint({0, 0, 1}).y, 300.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenRaysPassThroughTheProjectedPoint) {
  Camera& camera = makeCamera({3, 1, -2}, {10, 30, 0});
  const glm::vec3 points[] = {{5, 2, 10}, {-1, 0, 6}, {3, 4, 20}};
  for (const glm::vec3& p : points) {
    const glm::vec3 s = camera.worldToScreenPoint(p);
    const Ray ray = camera.screenPointToRay({s.x, s.y});
    const glm::vec3 toPoint = p - ray.origin;
    // Dropping a perpendicular onto the ray this way needs a direction of unit length, which is
    // checked below.
    const glm::vec3 closest = ray.origin + ray.direction * glm::dot(toPoint, ray.direction);
    EXPECT_LT(glm::distance(closest, p), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace orbek
