#pragma once

#include <cstdint>

namespace orbek {

// Engine time as the game sees it. The engine's loop writes it; components read it.
// Game time = real time x time scale.
class Time {
 public:
  // Duration of the current frame in game time (scaled), seconds.
  static float deltaTime() { return deltaTime_; }
  // Duration of the current frame in real time (unscaled), seconds.
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  // Length of one physics step in game time, seconds (an engine setting, 1/50 by default).
  // With a time scale below 1 the steps come less often in real time.
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  // Game time since the engine started, seconds.
  static double time() { return time_; }
  // Real time since the engine started, seconds.
  static double realtimeSinceStartup() { return realTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  static uint64_t frameCount() { return frameCount_; }
  static uint64_t physicsStepCount() { return physicsStepCount_; }

  // Written by the engine's loop only.
  static void beginFrame(float realDt);
  static void countPhysicsStep() { ++physicsStepCount_; }
  static void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  static void reset();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float timeScale_ = 1.0f;
  static inline double time_ = 0.0;
  static inline double realTime_ = 0.0;
  static inline uint64_t frameCount_ = 0;
  static inline uint64_t physicsStepCount_ = 0;
};

}  // namespace orbek
