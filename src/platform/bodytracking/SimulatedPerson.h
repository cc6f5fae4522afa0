#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/bodytracking/Color3.h"
#include "platform/bodytracking/GestureData.h"
#include "platform/bodytracking/JointType.h"

namespace orbek::bt {

// Held poses of the simulated person.
enum class SimPose {
  // Upright, arms hanging at the sides.
  Standing,
  // Both arms stretched out sideways, horizontal, in one line through the shoulders.
  TPose,
  // The T-pose as people really hold it: arms a little below level and forward, elbows
  // slightly bent, wrists dropped, the upper body swaying a little.
  NaturalTPose,
  // The right upper arm raised sideways to the horizontal, the forearm bent straight up
  // (a right angle at the elbow); the left arm hangs.
  RightArm90,
};

enum class SimHand { Left, Right };

// Directions of a hand sweep, the person's own.
enum class SimSweep { Left, Right, Up, Down };

// A person in front of the simulated sensor: a 25-joint body with human proportions, driven
// by held poses and timed motions. Everything is in the room frame of SensorGeometry
// (metres; +x is the sensor's right, so the left of a person facing the sensor).
//
// The body's rest pose is the T-pose facing the sensor, in which every joint's rotation is
// the identity; a pose or motion turns bones from there, so positions and joint orientations
// always agree (a bone's direction is its joint's rotation applied to its rest direction).
//
// Timed motions (punch, sweep, stepping out and in) begin at the next evaluation and run on
// the evaluation times, so a script that advances the tracker's clock drives them exactly.
class SimulatedPerson {
 public:
  static constexpr float kDefaultHeight = 1.75f;
  // Durations of the timed motions, seconds.
  static constexpr double kPunchSeconds = 0.3;
  static constexpr double kSweepSeconds = 0.5;
  // Walking speed when stepping out and in, metres per second.
  static constexpr float kWalkSpeed = 1.5f;
  // How far to the side (room +x) stepping out walks.
  static constexpr float kStepOutDistance = 3.5f;

  // The posed body: per JointType slot, position and rotation in the room frame (slot 0,
  // None, unused).
  struct Body {
    std::array<glm::vec3, 25> position{};
    std::array<glm::quat, 25> rotation{};
    const glm::vec3& at(JointType type) const { return position[static_cast<size_t>(type)]; }
    const glm::quat& turn(JointType type) const { return rotation[static_cast<size_t>(type)]; }
  };

  // Standing at `floorPosition` (room x, z), facing the sensor.
  explicit SimulatedPerson(glm::vec2 floorPosition = {0.0f, 3.0f}, float height = kDefaultHeight);

  // ---- Held state ----
  // Takes a pose; also ends aiming.
  void setPose(SimPose pose);
  SimPose pose() const { return pose_; }
  // Bends the upper body sideways at the waist: positive towards the person's right,
  // negative towards the left, degrees.
  void setLean(float degrees) { lean_ = degrees; }
  float lean() const { return lean_; }
  // Points the straight right arm along `direction` (room frame; need not be unit) until
  // stopAiming() or setPose(). A zero direction stops aiming.
  void aimRightArm(const glm::vec3& direction);
  void stopAiming() { aim_.reset(); }
  // Turns the whole person about the vertical; 0 faces the sensor, positive turns to the
  // person's right.
  void setYaw(float degrees) { yaw_ = degrees; }
  float yaw() const { return yaw_; }
  // Moves the person (and their home, where stepIn returns) at once.
  void setFloorPosition(glm::vec2 floorPosition);
  glm::vec2 floorPosition() const { return position_; }
  void setHeight(float metres) { height_ = metres; }
  float height() const { return height_; }
  void setShirtColor(Color3 color) { shirt_ = color; }
  Color3 shirtColor() const { return shirt_; }

  // ---- Timed motions ----
  // A straight punch towards the sensor and back (kPunchSeconds); recognised as a push
  // when the arm is fully out. A new motion of the same hand replaces the old one.
  void punch(SimHand hand);
  // The straight arm sweeps in front of the body (kSweepSeconds); recognised as a swipe in
  // that direction when it ends.
  void sweep(SimHand hand, SimSweep direction);
  // Walks sideways (room +x) out of the sensor's view, and back home.
  void stepOut();
  void stepIn();
  // A timed motion or a walk is under way.
  bool busy() const;

  // Poses the body at time `t` (seconds on the tracker's clock), running the motions up to
  // that time. Gestures completed since the last evaluation are appended to `gestures`.
  void evaluate(double t, Body& body, std::vector<GestureType>& gestures);

 private:
  struct ArmMotion {
    enum class Kind { Punch, Sweep } kind;
    SimSweep direction = SimSweep::Left;
    std::optional<double> start;
  };

  void poseArms(std::array<glm::quat, 25>& local) const;
  // The upper body's sway at time t for the poses that sway (identity for the others).
  glm::quat sway(double t) const;
  void applyMotion(SimHand hand, ArmMotion& motion, double t, const glm::quat& collar,
                   std::array<glm::quat, 25>& local, std::vector<GestureType>& gestures,
                   bool& finished) const;
  void walk(double t);

  glm::vec2 home_;
  glm::vec2 position_;
  float height_;
  float yaw_ = 0.0f;
  float lean_ = 0.0f;
  SimPose pose_ = SimPose::Standing;
  std::optional<glm::vec3> aim_;
  std::array<std::optional<ArmMotion>, 2> arms_;
  std::optional<float> walkTargetX_;
  std::optional<double> lastEvaluation_;
  Color3 shirt_{40, 90, 200};
};

}  // namespace orbek::bt
