#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Gradient.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Graphic;

// One visual cue of the HUD (a side-hit flash, a bonus flash, an end message): a short colour
// animation over a few UI graphics, stepped by the HUD each physics step, that tells its
// subscribers when it has run its course. Configured per cue in the scene.
class HUDMananger {
 public:
  static void reflect(TypeBuilder<HUDMananger>& t);

  bool Active = false;
  // The graphics stay visible in their last colour after the cue ends.
  bool Ends = false;
  std::vector<Graphic*> image;
  Gradient KeyColor;
  float t = 0.0f;
  // Phase step per physics step: a cue lasts about 20 steps.
  float d_t = 0.05f;
  // Raised once each time the phase reaches 1.
  Event<> complate;

  // Shows the graphics and starts the cue from the beginning (a running cue restarts).
  void SetActive();
  // One physics step of the cue.
  void UpdateM();
  // Recolours one colour key of the cue (keeping its time and the fade of the alpha keys).
  void SetColor(const Color& Col, int numb);
  float Get_T() const { return t; }

 private:
  void showGraphics(bool shown);
};

}  // namespace orbek
