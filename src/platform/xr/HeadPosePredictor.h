#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace orbek {

// Tells where the head will point a few milliseconds from now, so that the picture reaching
// the eyes shows the head where it is when the screen lights up rather than where it was when
// the frame began. It keeps the newest timestamped head orientation with its angular velocity
// (as measured by a gyroscope, or taken from the last two orientations) and turns it on at that
// velocity up to the time asked for.
//
// Times are seconds on one clock (the frame clock's real time); orientations are head to
// world; angular velocities are in the head's own (body) frame, radians per second.
class HeadPosePredictor {
 public:
  // Slower than this the head counts as still: a resting gyroscope's noise and a slow drift
  // must not make a still picture creep.
  static constexpr float kStillRadiansPerSecond = 0.5f * 0.017453292f;
  // Never predicted further than this past the newest orientation: beyond a few frames the
  // head has changed its turn, and a stall must not fling the view.
  static constexpr double kMaxLeadSeconds = 0.05;

  // An orientation whose angular velocity is taken from the previous one (zero for the first).
  void add(double seconds, const glm::quat& orientation);
  // An orientation with its measured angular velocity.
  void add(double seconds, const glm::quat& orientation, const glm::vec3& bodyRate);

  // The orientation at `seconds`; a time before the newest orientation gives that orientation.
  // Identity while nothing has been added.
  glm::quat orientationAt(double seconds) const;

  bool empty() const { return !hasSample_; }
  double newestSeconds() const { return seconds_; }
  const glm::vec3& bodyRate() const { return bodyRate_; }
  void reset() { *this = HeadPosePredictor{}; }

 private:
  bool hasSample_ = false;
  double seconds_ = 0.0;
  glm::quat orientation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 bodyRate_{0.0f};
};

}  // namespace orbek
