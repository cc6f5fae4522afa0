// The arming zone in sensor mode: the gun is live exactly while the hand is inside the radius,
// armed (with its sound) once per approach and disarmed quietly while the hand is away.
#include "world/TriggerActivate.h"

#include <gtest/gtest.h>

#include "../player/GunRig.h"

namespace orbek {
namespace {

// A squared radius a float holds exactly, so that a hand on the boundary is exactly on it.
constexpr float kRadiusSqr = 0.25f;

struct ZoneRig {
  explicit ZoneRig(GunRig::Mode mode) : rig(mode, GunRig::Platform::CardBoard) {
    SceneObject& zoneObject = rig.engine.createObject("ArmingZone");
    zoneObject.setActive(false);
    zoneObject.node().setPosition(kZone);
    hand = &rig.engine.createObject("RightHand");
    zone = zoneObject.addComponent<TriggerActivate>();
    zone->target = hand;
    zone->HG = rig.gun;
    zone->dist_Work = kRadiusSqr;
    zoneObject.setActive(true);
    placeHand(1.0f);
    rig.start();
  }
  // The hand this far to the right of the zone's centre, seen by the next frame.
  void placeHand(float offset) { hand->node().setPosition(kZone + glm::vec3(offset, 0, 0)); }
  // One frame; counts the arming when the gun goes live in it.
  void frame() {
    const bool before = rig.gun->Act;
    rig.engine.advanceFrame(1.0f / 60.0f);
    if (!before && rig.gun->Act)
      ++armings;
  }

  static constexpr glm::vec3 kZone{0.2f, 1.4f, 0.5f};
  GunRig rig;
  SceneObject* hand = nullptr;
  TriggerActivate* zone = nullptr;
  int armings = 0;
};

TEST(TriggerActivate, ArmsStrictlyInsideTheRadiusOnly) {
  struct Case {
    float offset;  // hand from the zone's centre
    bool armed;
  };
  const Case cases[] = {{0.0f, true}, {0.49f, true}, {0.5f, false}, {0.51f, false}, {2.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    ZoneRig zone(GunRig::Mode::Sensor);
    zone.placeHand(c.offset);
    zone.frame();
    EXPECT_EQ(zone.rig.gun->Act, c.armed);
    EXPECT_EQ(zone.rig.hud->BaseTarget_L->object().activeSelf(), c.armed) << "the HUD's gun mark";
  }
}

TEST(TriggerActivate, EachApproachArmsOnceWithItsSoundAndLeavingDisarms) {
  ZoneRig zone(GunRig::Mode::Sensor);
  SimpleGun& gun = *zone.rig.gun;
  zone.frame();
  EXPECT_FALSE(gun.Act);
  for (int approach = 1; approach <= 2; ++approach) {
    SCOPED_TRACE(approach);
    zone.placeHand(0.1f);
    for (int i = 0; i < 10; ++i)  // the hand rests in the zone
      zone.frame();
    EXPECT_EQ(zone.armings, approach) << "armed once per approach";
    EXPECT_TRUE(gun.Act);
    EXPECT_TRUE(gun.Source->isPlaying()) << "the arming sound";
    gun.Scale = 0.5f;  // a lock-on under way
    zone.placeHand(0.8f);
    zone.frame();
    EXPECT_FALSE(gun.Act);
    EXPECT_EQ(gun.Scale, 1.0f);
    EXPECT_FALSE(zone.rig.hud->BaseTarget_L->object().activeSelf());
  }
}

// With the phone alone the gun arms itself; the zone steps aside at start.
TEST(TriggerActivate, StepsAsideInPhoneMode) {
  ZoneRig zone(GunRig::Mode::Phone);
  EXPECT_FALSE(zone.zone->enabled());
}

}  // namespace
}  // namespace orbek
