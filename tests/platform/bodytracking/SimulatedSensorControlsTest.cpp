/*
 * Feeds key and mouse events to the controls of a simulated sensor, then reads the effect back
 * from the person, the sensor or the controls. The boolean results matter as much: they tell
 * whether an event was taken or left for other controls.
 */
#include "platform/bodytracking/SimulatedSensorControls.h"

#include <gtest/gtest.h>

#include <functional>

namespace orbek::bt {
namespace {

TEST(SimulatedSensorControlsTest, KeysDriveThePersonAndTheSensor) {
  SimulatedSensor sensor;
  SimulatedSensorControls controls(sensor);
  SimulatedPerson& person = sensor.person();
  // The rows run in order on one sensor and build on each other. 'q' is still down when 'e' is
  // pressed, so the two leans cancel, and the second 'p' and 'k' undo the first.
  const struct {
    int key;
    std::function<bool()> done;
  } cases[] = {
      {'2', [&] { return person.pose() == SimPose::TPose; }},
      {'3', [&] { return person.pose() == SimPose::RightArm90; }},
      {'4', [&] { return person.pose() == SimPose::NaturalTPose; }},
      {'1', [&] { return person.pose() == SimPose::Standing; }},
      {'q', [&] { return person.lean() < 0.0f; }},
      {'e', [&] { return person.lean() == 0.0f; }},  // both lean keys held: upright
      {'f', [&] { return person.busy(); }},
      {'p', [&] { return sensor.peopleCount() == 2; }},
      {'p', [&] { return sensor.peopleCount() == 1; }},
      {'k', [&] { return !sensor.connected(); }},
      {'k', [&] { return sensor.connected(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    EXPECT_TRUE(controls.keyDown(c.key));
    EXPECT_TRUE(c.done());
  }
  // With 'q' released the held 'e' leans alone; releasing it too brings the person upright.
  EXPECT_TRUE(controls.keyUp('q'));
  EXPECT_GT(person.lean(), 0.0f) << "E still held";
  EXPECT_TRUE(controls.keyUp('e'));
  EXPECT_EQ(person.lean(), 0.0f);
  // Keys of the other desktop controls are left alone.
  for (int other : {int{'g'}, int{'j'}, int{'\t'}, 27, int{'\r'}})
    EXPECT_FALSE(controls.keyDown(other)) << other;
  EXPECT_NE(SimulatedSensorControls::helpText().find("T-pose"), std::string_view::npos);
}

TEST(SimulatedSensorControlsTest, TheRightButtonAimsAndTheMouseThenTurnsTheArm) {
  SimulatedSensor sensor;
  SimulatedSensorControls controls(sensor);
  EXPECT_FALSE(controls.mouseMoved(10.0f, 0.0f)) << "not aiming: the mouse is not ours";
  EXPECT_FALSE(controls.mouseButtonDown(SimulatedSensorControls::MouseButton::Left));
  EXPECT_TRUE(controls.mouseButtonDown(SimulatedSensorControls::MouseButton::Right));
  EXPECT_TRUE(controls.aiming());
  // A quarter of a degree per unit: 40 gives a yaw of 10, and -20 a pitch of +5. Had the refused
  // move of 10 above counted, the yaw would be 12.5.
  EXPECT_TRUE(controls.mouseMoved(40.0f, -20.0f));
  EXPECT_FLOAT_EQ(controls.aimYaw(), 10.0f);
  EXPECT_FLOAT_EQ(controls.aimPitch(), 5.0f);
  // At that rate this would be 2500 degrees, so the yaw stops at its limit.
  EXPECT_TRUE(controls.mouseMoved(10000.0f, 0.0f));
  EXPECT_FLOAT_EQ(controls.aimYaw(), SimulatedSensorControls::kMaxAimYawDegrees);
  EXPECT_NE(controls.status().find("aiming"), std::string::npos);
  controls.mouseButtonDown(SimulatedSensorControls::MouseButton::Right);
  EXPECT_FALSE(controls.aiming());
}

}  // namespace
}  // namespace orbek::bt
