#pragma once

#include <cstdint>

#include "platform/core/Gradient.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Image;
class Text;

// The small score pop-up beside the HUD: it fades in with its icon whenever points are
// scored, counts its number up toward the points of the current burst of scoring, stays
// while scoring goes on and, after a quiet spell, fades out and starts again from zero. The
// run's total is the HUD's; this only sums one burst.
class BattelfealInfoMini : public Component {
 public:
  const char* typeName() const override { return "BattelfealInfoMini"; }
  static void reflect(TypeBuilder<BattelfealInfoMini>& t);

  // Physics steps the pop-up stays after the last addition before fading out.
  int32_t Time_Look = 100;
  int32_t t = 0;
  Text* ScoreText = nullptr;
  Image* _ico1 = nullptr;
  // Fade phase step per physics step: a fade takes about 20 steps.
  float Speed_in_out = 0.05f;
  float t_in_out = 0.0f;
  Gradient _on;
  Gradient _off;
  // Count-up step of the displayed number per physics step.
  int32_t delta_add_Score = 100;
  int32_t score = 0;
  int32_t localScore = 0;
  bool Added = false;
  bool end = false;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  static inline BattelfealInfoMini* localBF = nullptr;

  static void AddScore(int32_t count);
  void Add_Score(int32_t count);
  void Zero();

  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void show();
  void fadeOut();
  void setLook(bool shown);
  void colour(const Color& color);
};

}  // namespace orbek
