/*
 * Advances scaled and real clocks once per beginFrame call; reset restores their starting values.
 */
#include "platform/core/Time.h"

namespace orbek {

void Time::resetClassState() {
  reset();
}

void Time::beginFrame(float realDt) {
  unscaledDeltaTime_ = realDt;
  // At scale 0.5, 0.02 real seconds become 0.01.
  deltaTime_ = realDt * timeScale_;
  realTime_ += realDt;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::reset() {
  deltaTime_ = 0.0f;
  unscaledDeltaTime_ = 0.0f;
  fixedDeltaTime_ = 0.02f;
  timeScale_ = 1.0f;
  time_ = 0.0;
  realTime_ = 0.0;
  frameCount_ = 0;
  physicsStepCount_ = 0;
}

}  // namespace orbek
