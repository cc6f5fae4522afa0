#include "platform/bodytracking/SceneRaster.h"

#include <vector>

#include <gtest/gtest.h>

namespace orbek::bt {
namespace {

struct Images {
  DepthFrame depth;
  UserFrame user;
  ColorFrame color;

  bool same(const Images& other) const {
    return depth.samePixels(other.depth) && user.samePixels(other.user) &&
           color.samePixels(other.color);
  }
};

SimulatedPerson::Body posed(glm::vec2 floorPosition) {
  SimulatedPerson person(floorPosition);
  SimulatedPerson::Body body;
  std::vector<GestureType> gestures;
  person.evaluate(0.0, body, gestures);
  return body;
}

Images draw(SceneRaster& raster, const SensorGeometry& geometry,
            const SimulatedPerson::Body& body) {
  const SceneRaster::Person people[] = {{&body, 1, SimulatedPerson::kDefaultHeight, {10, 20, 30}}};
  Images images;
  raster.render(geometry, people, 1000, &images.depth, &images.user, &images.color);
  return images;
}

// The room kept from an earlier frame gives the same pictures as one cast afresh, however the
// person moves and whenever the sensor is moved.
TEST(SceneRasterTest, TheKeptRoomDrawsAsACastFromScratch) {
  const SensorGeometry level(1.0f, 0.0f, 160, 120, 58.0f);
  const SensorGeometry lower(0.6f, 10.0f, 160, 120, 58.0f);
  const SensorGeometry wider(1.0f, 0.0f, 200, 100, 70.0f);
  const struct {
    const char* name;
    const SensorGeometry* geometry;
    glm::vec2 standing;
  } frames[] = {
      {"first", &level, {0.0f, 3.0f}},
      {"person moved", &level, {0.8f, 2.2f}},
      {"sensor lowered", &lower, {0.8f, 2.2f}},
      {"back up", &level, {0.0f, 3.0f}},
      {"another image size", &wider, {-0.5f, 2.5f}},
  };
  SceneRaster kept;
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    const SimulatedPerson::Body body = posed(f.standing);
    SceneRaster fresh;
    const Images expected = draw(fresh, *f.geometry, body);
    const Images got = draw(kept, *f.geometry, body);
    EXPECT_TRUE(got.same(expected));
  }
  // The person's pixels show the person, the others the room.
  const Images images = draw(kept, level, posed({0.0f, 3.0f}));
  EXPECT_EQ(images.user(60, 80), 1);
  EXPECT_EQ(images.user(0, 0), 0);
  EXPECT_GT(images.depth(0, 0), 0);
}

}  // namespace
}  // namespace orbek::bt
