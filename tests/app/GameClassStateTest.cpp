// The class-wide state of every module is reset through the one list the harness uses, without
// any component being registered first.
#include <string>

#include <gtest/gtest.h>

#include "hud/HUDCntrol.h"
#include "platform/core/ClassState.h"
#include "platform/core/Random.h"
#include "platform/xr/XRSettings.h"
#include "sandbox/ControlsHint.h"
#include "services/GiveFps.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

TEST(GameClassState, OneResetReturnsEngineAndGameStateToAFreshStart) {
  const float firstDraw = Random::value();
  Random::setSeed(99);
  XRSettings::setEnabled(false);
  ControlsHint::setHintText("changed");
  GiveFps::ShowReadings = false;
  WorldMoover::ToMower = glm::vec3(1.0f, 2.0f, 3.0f);
  HUDCntrol::Police_t = 5.0f;

  ClassState::resetAll();

  EXPECT_EQ(Random::value(), firstDraw);
  EXPECT_TRUE(XRSettings::enabled());
  EXPECT_EQ(ControlsHint::hintText(), std::string(ControlsHint::kDefaultText));
  EXPECT_TRUE(GiveFps::ShowReadings);
  EXPECT_EQ(WorldMoover::ToMower, glm::vec3(0.0f));
  EXPECT_EQ(HUDCntrol::Police_t, 0.0f);
}

}  // namespace
}  // namespace orbek
