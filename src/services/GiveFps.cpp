/*
 * Counts frames in onFrame and turns the count into a reading every 50 physics steps. The text is
 * rewritten on each step, so it shows 0 until the first reading is complete.
 */
#include "services/GiveFps.h"

#include "platform/render/Text3D.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void GiveFps::resetClassState() {
  ShowReadings = true;
}

void GiveFps::onStart() {
  if (!ShowReadings)
    setEnabled(false);
}

void GiveFps::onFrame() {
  frames += 1.0f;
}

void GiveFps::onPhysicsStep() {
  if (++counter >= kStepsPerReading) {
    fps = static_cast<int32_t>(frames);
    counter = 0;
    frames = 0.0f;
  }
  outText->setText(textOut + "FPS: " + std::to_string(fps));
}

void GiveFps::reflect(TypeBuilder<GiveFps>& t) {
  t.field("textOut", &GiveFps::textOut);
  t.field("outText", &GiveFps::outText).required();
}

}  // namespace orbek
