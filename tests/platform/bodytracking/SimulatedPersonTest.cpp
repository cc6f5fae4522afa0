#include "platform/bodytracking/SimulatedPerson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Maths.h"

namespace orbek::bt {
namespace {

using J = JointType;

SimulatedPerson::Body posed(SimulatedPerson& person, double t) {
  SimulatedPerson::Body body;
  std::vector<GestureType> gestures;
  person.evaluate(t, body, gestures);
  return body;
}

// The person faces the sensor (room -z); its left is room +x.
struct ArmShape {
  float belowLevel;  // upper arm below the horizontal, degrees
  float forward;     // upper arm swung to the front, degrees
  float elbowBend;   // forearm off the upper arm's line, degrees
  float wristDrop;   // hand off the forearm's line, degrees
  bool handBelowWrist;
};

ArmShape armShape(const SimulatedPerson::Body& b, J shoulder, J elbow, J wrist, J hand) {
  const glm::vec3 upper = b.at(elbow) - b.at(shoulder);
  const glm::vec3 fore = b.at(wrist) - b.at(elbow);
  const glm::vec3 palm = b.at(hand) - b.at(wrist);
  const float horizontal = glm::length(glm::vec2(upper.x, upper.z));
  return {std::atan2(-upper.y, horizontal) * math::kRad2Deg,
          std::atan2(-upper.z, std::fabs(upper.x)) * math::kRad2Deg, math::angle(upper, fore),
          math::angle(fore, palm), palm.y < 0.0f};
}

TEST(SimulatedPersonTest, NaturalTPoseHoldsTheArmsLikeAPerson) {
  struct Case {
    std::string name;
    SimPose pose;
    ArmShape least, most;
  };
  const Case cases[] = {
      {"exact", SimPose::TPose, {0, 0, 0, 0, false}, {0.01f, 0.01f, 0.01f, 0.01f, false}},
      {"natural", SimPose::NaturalTPose, {5, 5, 8, 10, true}, {15, 15, 20, 30, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPerson person;
    person.setPose(c.pose);
    const SimulatedPerson::Body body = posed(person, 0.0);
    const struct {
      const char* side;
      ArmShape shape;
    } arms[] = {
        {"left", armShape(body, J::LeftShoulder, J::LeftElbow, J::LeftWrist, J::LeftHand)},
        {"right", armShape(body, J::RightShoulder, J::RightElbow, J::RightWrist, J::RightHand)},
    };
    for (const auto& arm : arms) {
      SCOPED_TRACE(arm.side);
      EXPECT_GE(arm.shape.belowLevel, c.least.belowLevel - 0.01f);
      EXPECT_LE(arm.shape.belowLevel, c.most.belowLevel);
      EXPECT_GE(arm.shape.forward, c.least.forward - 0.01f);
      EXPECT_LE(arm.shape.forward, c.most.forward);
      EXPECT_GE(arm.shape.elbowBend, c.least.elbowBend);
      EXPECT_LE(arm.shape.elbowBend, c.most.elbowBend);
      EXPECT_GE(arm.shape.wristDrop, c.least.wristDrop);
      EXPECT_LE(arm.shape.wristDrop, c.most.wristDrop);
      EXPECT_EQ(arm.shape.handBelowWrist, c.pose == SimPose::NaturalTPose);
    }
    // Bones follow their joints' turns: the forearm lies along the elbow's turned rest axis.
    EXPECT_LT(math::angle(body.turn(J::LeftElbow) * math::kRight,
                          body.at(J::LeftWrist) - body.at(J::LeftElbow)),
              0.01f);
    EXPECT_LT(math::angle(body.turn(J::RightElbow) * -math::kRight,
                          body.at(J::RightWrist) - body.at(J::RightElbow)),
              0.01f);
  }
}

// The natural T-pose sways a few centimetres at most, the feet stay put; the exact one is
// still.
TEST(SimulatedPersonTest, NaturalTPoseSwaysALittle) {
  struct Case {
    SimPose pose;
    float leastHeadTravel, mostHeadTravel;  // metres, from where the head was at t = 0
  };
  const Case cases[] = {{SimPose::TPose, 0.0f, 0.0f}, {SimPose::NaturalTPose, 0.005f, 0.03f}};
  for (const Case& c : cases) {
    SimulatedPerson person;
    person.setPose(c.pose);
    const SimulatedPerson::Body start = posed(person, 0.0);
    float headTravel = 0.0f;
    float wristTravel = 0.0f;
    for (double t = 0.0; t < 10.0; t += 1.0 / 30.0) {
      const SimulatedPerson::Body body = posed(person, t);
      headTravel = std::max(headTravel, glm::distance(body.at(J::Head), start.at(J::Head)));
      wristTravel =
          std::max(wristTravel, glm::distance(body.at(J::LeftWrist), start.at(J::LeftWrist)));
      EXPECT_EQ(body.at(J::LeftFoot), start.at(J::LeftFoot));
    }
    EXPECT_GE(headTravel, c.leastHeadTravel);
    EXPECT_LE(headTravel, c.mostHeadTravel);
    EXPECT_LE(wristTravel, 0.05f);
  }
}

}  // namespace
}  // namespace orbek::bt
