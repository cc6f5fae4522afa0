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

// What the people in front of the sensor do from one frame to the next: most of the body
// holds still while an arm or the lean moves, someone comes or goes, or nothing changes.
struct People {
  SimulatedPerson first;
  SimulatedPerson second{{1.0f, 3.4f}};
  bool secondThere = false;
  uint16_t firstUserId = 1;
  Color3 firstShirt{10, 20, 30};
};

// A frame kept from the last one, with only what moved cast again, draws as a cast from scratch.
TEST(SceneRasterTest, AFrameCastOnlyWhereThePeopleMovedDrawsAsACastFromScratch) {
  const SensorGeometry geometry(0.9f, 5.0f, 160, 120, 60.0f);
  const struct {
    const char* name;
    void (*change)(People&);
  } frames[] = {
      {"first", [](People&) {}},
      {"nothing moved", [](People&) {}},
      {"the right arm aims",
       [](People& s) {
         s.first.aimRightArm({0.3f, 0.1f, -1.0f});
       }},
      {"the aim moves a little",
       [](People& s) {
         s.first.aimRightArm({0.31f, 0.1f, -1.0f});
       }},
      {"the arm points across the body",
       [](People& s) {
         s.first.aimRightArm({-1.0f, 0.2f, -0.3f});
       }},
      {"a lean", [](People& s) { s.first.setLean(20.0f); }},
      {"leaning the other way", [](People& s) { s.first.setLean(-20.0f); }},
      {"a second person comes", [](People& s) { s.secondThere = true; }},
      {"the second person raises an arm", [](People& s) { s.second.setPose(SimPose::RightArm90); }},
      {"the first is tracked under another id", [](People& s) { s.firstUserId = 2; }},
      {"another shirt",
       [](People& s) {
         s.firstShirt = {200, 40, 40};
       }},
      {"the second person goes", [](People& s) { s.secondThere = false; }},
      {"the first steps nearer",
       [](People& s) {
         s.first.setFloorPosition({0.2f, 1.2f});
       }},
      {"and grows taller", [](People& s) { s.first.setHeight(1.95f); }},
  };
  People scene;
  SceneRaster kept;
  std::vector<GestureType> gestures;
  SimulatedPerson::Body firstBody, secondBody;
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    f.change(scene);
    scene.first.evaluate(0.0, firstBody, gestures);
    scene.second.evaluate(0.0, secondBody, gestures);
    std::vector<SceneRaster::Person> people{
        {&firstBody, scene.firstUserId, scene.first.height(), scene.firstShirt}};
    if (scene.secondThere)
      people.push_back({&secondBody, 3, scene.second.height(), {60, 160, 70}});
    Images expected, got;
    SceneRaster fresh;
    fresh.render(geometry, people, 1000, &expected.depth, &expected.user, &expected.color);
    kept.render(geometry, people, 1000, &got.depth, &got.user, &got.color);
    EXPECT_TRUE(got.same(expected));
  }
}

// A frame that asks for some of the pictures only still keeps all of them for the next.
TEST(SceneRasterTest, AFrameWithoutSomePicturesKeepsThemForTheNext) {
  const SensorGeometry geometry(0.9f, 5.0f, 160, 120, 60.0f);
  SimulatedPerson person;
  SimulatedPerson::Body body;
  std::vector<GestureType> gestures;
  person.evaluate(0.0, body, gestures);
  const SceneRaster::Person people[] = {{&body, 1, person.height(), {10, 20, 30}}};
  SceneRaster kept;
  Images first;
  kept.render(geometry, people, 1000, &first.depth, nullptr, nullptr);
  person.aimRightArm({0.0f, 0.0f, -1.0f});
  person.evaluate(0.0, body, gestures);
  Images expected, got;
  SceneRaster fresh;
  fresh.render(geometry, people, 2000, &expected.depth, &expected.user, &expected.color);
  kept.render(geometry, people, 2000, &got.depth, &got.user, &got.color);
  EXPECT_TRUE(got.same(expected));
}

}  // namespace
}  // namespace orbek::bt
