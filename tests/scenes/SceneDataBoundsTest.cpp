// Counts, sizes and rates in scene data have bounds: a value past one is refused at load with
// the field and the bound named, before anything is allocated, looped over or divided by.
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"

namespace orbek {
namespace {

using testing::Launch;

// One row of scene data to load. The refusal test reads all four members; the acceptance test
// reads only component and fields.
struct Bound {
  const char* component;
  const char* fields;  // the component entry's "fields"
  const char* named;   // the field as the message names it
  // Matched as a substring, so it holds the range and the offending value but not the whole
  // message.
  const char* refusal;
};

// Loads a scene of one object with one component in a fresh launch, so no row sees another's scene
// or error. Returns the loader's message, or "loaded" on success, which matches no expected
// refusal and so fails a row whose bad value got through.
std::string refusalOf(const Bound& b) {
  Launch game;
  // The strings are spliced in unescaped, so fields must be a complete JSON object: SimpleGun with
  // {"max_SimEnergy": 101} becomes {"type": "SimpleGun", "fields": {"max_SimEnergy": 101}}.
  SceneLoader::registerSceneText(game.engine->scenes(), "Bounds",
                                 std::string(R"({"objects": [{"name": "Alone", "components": [)") +
                                     R"({"type": ")" + b.component + R"(", "fields": )" + b.fields +
                                     "}]}]}",
                                 "bounds.json");
  if (game.engine->scenes().loadScene("Bounds"))
    return "loaded";
  // Returned by value, so the text outlives the launch destroyed here.
  return game.engine->scenes().lastError();
}

TEST(SceneDataBounds, ACountSizeOrRatePastItsBoundIsRefusedNamingTheField) {
  // 2147483647 still fits a 32-bit int, so only the bound can refuse it. Infinity is a quoted
  // string because JSON has no literal for it.
  const Bound bounds[] = {
      {"ParticleEmitter", R"({"settings": {"maxParticles": 2147483647}})", "maxParticles",
       "out of range: expected 0 to 10000, got number 2147483647"},
      {"ParticleEmitter", R"({"settings": {"rateOverTime": "Infinity"}})", "rateOverTime",
       "out of range: expected 0 to 10000, got string \"Infinity\""},
      {"WorldMoover", R"({"WorldStepCount": 2147483647})", "WorldStepCount",
       "out of range: expected 0 to 10000, got number 2147483647"},
      {"WorldMoover", R"({"Aceleration": "Infinity"})", "Aceleration",
       "out of range: expected 0.01 to 1000, got string \"Infinity\""},
      {"WorldMoover", R"({"Aceleration": 0})", "Aceleration",
       "out of range: expected 0.01 to 1000, got number 0"},
      {"SimpleGun", R"({"max_SimEnergy": 101})", "max_SimEnergy",
       "out of range: expected 1 to 100, got number 101"},
      {"SimpleGun", R"({"TimeAutomatick": -1})", "TimeAutomatick",
       "out of range: expected 0 to 1000000, got number -1"},
      {"GranateControl", R"({"BlastParticles": 2147483647})", "BlastParticles",
       "out of range: expected 0 to 10000, got number 2147483647"},
      {"PoliceHopterControl", R"({"ReloadTime": 2147483647})", "ReloadTime",
       "out of range: expected 0 to 1000000, got number 2147483647"},
      {"HiResScreenShots", R"({"resWidth": 100000})", "resWidth",
       "out of range: expected 1 to 8192, got number 100000"},
  };
  for (const Bound& b : bounds) {
    // Components repeat between rows, so the trace needs the fields too.
    SCOPED_TRACE(std::string(b.component) + " " + b.fields);
    const std::string refusal = refusalOf(b);
    EXPECT_NE(refusal.find(b.named), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(b.refusal), std::string::npos) << refusal;
  }
}

TEST(SceneDataBounds, TheBoundsThemselvesAreAccepted) {
  // Ranges include both ends: 1 and 100 both pass for max_SimEnergy, while 101 is refused above.
  const Bound edges[] = {
      {"ParticleEmitter", R"({"settings": {"maxParticles": 10000, "rateOverTime": 0}})", "", ""},
      {"SimpleGun", R"({"max_SimEnergy": 100})", "", ""},
      {"SimpleGun", R"({"max_SimEnergy": 1})", "", ""},
  };
  for (const Bound& b : edges) {
    SCOPED_TRACE(b.fields);
    const std::string refusal = refusalOf(b);
    // Only a range message fails the row; "loaded" passes, as would a refusal on other grounds.
    EXPECT_EQ(refusal.find("out of range"), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace orbek
