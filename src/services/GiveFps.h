#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Text3D;

// A developer's frame-rate read-out in a 3D text: the frames drawn during the last 50 physics
// steps, which is the last second at the game's 50 steps per second.
class GiveFps : public Component {
 public:
  // Physics steps of one reading.
  static constexpr int32_t kStepsPerReading = 50;

  const char* typeName() const override { return "GiveFps"; }
  static void reflect(TypeBuilder<GiveFps>& t);

  int32_t counter = 0;  // physics steps since the last reading
  float frames = 0.0f;  // frames since the last reading
  int32_t fps = 0;      // the last reading
  Text3D* outText = nullptr;
  std::string textOut;  // written before "FPS: "

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // Whether placed read-outs show: a developer turns them on for the run (the game's --fps);
  // when off, a read-out switches itself off at start and its text stays empty.
  static inline bool ShowReadings = true;

  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
};

}  // namespace orbek
