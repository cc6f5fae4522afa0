/*
 * Raises the calibration's completion event and checks which package's recentre gets called and
 * what is logged. The packages are replaced by functions registered under the same names, which
 * record the call and can throw. A completion tries Oculus first and goes on to Google VR only if
 * that is absent or throws. The mode must be set before the component's first frame, because that
 * decides whether it listens at all.
 */
#include "calibration/RecenterOnCalibration_Gvr_OVR.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "calibration/TPoseCalibration.h"
#include "platform/app/OptionalPackages.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;
using Recenter = RecenterOnCalibration_Gvr_OVR;

class RecenterOnCalibrationTest : public ::testing::Test {
 protected:
  void makeRecenter(Mode mode) {
    // The settings object and the mode come before the component, which reads the mode when it
    // starts in the frame below. A mode set after that frame would come too late for its
    // subscription.
    engine.createObject("Settings").addComponent<ORBEKSittings>()->Inicializate();
    ORBEKSittings::modeGame(mode);
    recenter = engine.createObject("Recenter").addComponent<Recenter>();
    engine.advanceFrame(1.0f / 60);  // start
  }
  // A package's recentre that records its calls, or fails as a broken package would.
  void providePackage(const char* name, bool fails = false) {
    OptionalPackages::provide(name, [this, name, fails] {
      // Recorded before the throw, so a failed attempt still shows up in calls.
      calls.push_back(name);
      if (fails)
        throw std::runtime_error("display lost");
    });
  }
  // Keeps only the component's own lines by the phrase they share, so other messages in the log do
  // not disturb the counts.
  std::vector<std::string> recenterLines() const {
    std::vector<std::string> found;
    for (const std::string& line : log.lines())
      if (line.find("Recenter on calibration") != std::string::npos)
        found.push_back(line);
    return found;
  }

  testing::LogCapture log;
  Engine engine;
  Recenter* recenter = nullptr;
  std::vector<std::string> calls;
};

TEST_F(RecenterOnCalibrationTest, WithoutAnyPackageItLogsThreeLinesAndGoesOn) {
  makeRecenter(Mode::Sensor);
  EXPECT_NO_THROW(TPoseCalibration::Complate.raise());
  EXPECT_EQ(recenterLines(), (std::vector<std::string>{
                                 std::string("info: ") + Recenter::kSearchLine,
                                 std::string("info: ") + Recenter::kNoOculusLine,
                                 std::string("info: ") + Recenter::kNoGoogleVRLine,
                             }));
}

struct PackageCase {
  const char* name;
  bool oculus, oculusFails, googleVR;
  std::vector<std::string> calls;
  // One line for the search plus one for each package that was missing or failed: 1 when Oculus
  // works, 2 when Google VR has to step in, 3 when neither does.
  size_t lines;
};

TEST_F(RecenterOnCalibrationTest, TheOculusPackageFirstThenGoogleVR) {
  const PackageCase cases[] = {
      {"oculus present", true, false, true, {Recenter::kOculusRecenter}, 1},
      {"only google vr", false, false, true, {Recenter::kGoogleVRRecenter}, 2},
      {"oculus fails, google vr takes over",
       true,
       true,
       true,
       {Recenter::kOculusRecenter, Recenter::kGoogleVRRecenter},
       2},
      {"oculus fails and no google vr", true, true, false, {Recenter::kOculusRecenter}, 3},
  };
  // One component serves all the rows although the packages change between them, so it has to look
  // them up at each completion and not once at its start.
  makeRecenter(Mode::Sensor);
  for (const PackageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The registry is static, so both names are withdrawn first; otherwise a package from the row
    // before would still answer.
    OptionalPackages::withdraw(Recenter::kOculusRecenter);
    OptionalPackages::withdraw(Recenter::kGoogleVRRecenter);
    if (c.oculus)
      providePackage(Recenter::kOculusRecenter, c.oculusFails);
    if (c.googleVR)
      providePackage(Recenter::kGoogleVRRecenter);
    calls.clear();
    log.clear();
    EXPECT_NO_THROW(TPoseCalibration::Complate.raise());
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(recenterLines().size(), c.lines);
  }
}

TEST_F(RecenterOnCalibrationTest, AFailingPackageIsNamedInTheLog) {
  providePackage(Recenter::kOculusRecenter, /*fails=*/true);
  makeRecenter(Mode::Sensor);
  TPoseCalibration::Complate.raise();
  const auto lines = recenterLines();
  // Has to stop the test if it fails, as the next line reads the second entry, the one about
  // Oculus.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("display lost"), std::string::npos) << lines[1];
}

TEST_F(RecenterOnCalibrationTest, EachCompletionTriesOnceAndOnlyInSensorMode) {
  providePackage(Recenter::kOculusRecenter);
  makeRecenter(Mode::Sensor);
  TPoseCalibration::onSuccess.raise(glm::quat(1, 0, 0, 0));  // not this component's event
  EXPECT_TRUE(calls.empty());
  TPoseCalibration::Complate.raise();
  TPoseCalibration::Complate.raise();
  EXPECT_EQ(calls.size(), 2u);

  // Once the destroyed component is flushed, a third completion must leave the count at 2.
  engine.destroy(recenter->object());
  engine.flushDestroyed();
  TPoseCalibration::Complate.raise();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RecenterOnCalibrationTest, InPhoneModeNothingListens) {
  providePackage(Recenter::kOculusRecenter);
  makeRecenter(Mode::Phone);
  TPoseCalibration::Complate.raise();
  EXPECT_TRUE(calls.empty());
  // Not even the search line is there, so the event was not acted on at all; an empty call list
  // alone would not show that.
  EXPECT_TRUE(recenterLines().empty());
}

}  // namespace
}  // namespace orbek
