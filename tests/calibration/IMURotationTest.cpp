#include "calibration/IMURotation.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/bodytracking/ConfigStore.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/Base64.h"
#include "platform/core/Maths.h"
#include "platform/input/DesktopStandIns.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kKey = "Cookies.RoomBaseRotation";

float yawOf(const glm::quat& q) {
  return math::eulerAngles(q).y;
}
// The shortest way from one angle to another, in degrees.
float yawDifference(float a, float b) {
  return std::abs(math::deltaAngle(a, b));
}

// A phone worn on the head in a headless game: each frame it reports gyroscope and compass
// readings that agree with its orientation, plus an optional gyroscope drift.
class IMURotationTest : public ::testing::Test {
 protected:
  IMURotationTest() { engine.system<InputSystem>(); }

  void setMode(Mode mode) {
    auto* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
    settings->mode = mode;
    settings->Inicializate();
  }
  IMURotation& addService() {
    imu = engine.createObject("Head").addComponent<IMURotation>();
    return *imu;
  }
  // Runs frames while the head turns (degrees per second of yaw) and the gyroscope's yaw
  // drifts (degrees per second it reports on top of the true rate).
  void run(float seconds, float turnRate = 0.0f, float drift = 0.0f) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i)
      step(kFrame, turnRate, drift);
  }
  void step(float dt, float turnRate = 0.0f, float drift = 0.0f) {
    const glm::quat previous = head;
    head = math::euler(0.0f, turnRate * dt, 0.0f) * head;
    GyroscopeReading reading = DeviceAxes::gyroscopeFor(head, previous, dt, glm::vec3(0.0f));
    reading.rotationRateUnbiased +=
        DeviceAxes::deviceRateFromHead(glm::vec3(0.0f, drift * math::kDeg2Rad, 0.0f));
    Input::injectGyroscope(reading);
    Input::injectCompass(DeviceAxes::compassFor(head));
    engine.advanceFrame(dt);
  }

  // The compass heading the service pulls towards, and how far its estimate is from it.
  glm::quat compassTarget() const {
    return math::inverse(math::lookRotation(imu->crossProd, -imu->gyroGravity));
  }
  float headingError() const { return math::angle(imu->rotation, compassTarget()); }
  // How far gravity, seen through the estimate, is from straight down.
  float tilt() const {
    return math::angle(math::rotate(imu->rotation, imu->gyroGravity), DeviceAxes::kWorldDown);
  }

  testing::LogCapture log;
  Engine engine;
  IMURotation* imu = nullptr;
  glm::quat head = math::kIdentity;
};

TEST_F(IMURotationTest, StartSwitchesTheSensorsOnAndKeepsTheScreenAwake) {
  addService();
  engine.advanceFrame(kFrame);
  EXPECT_TRUE(Input::gyro().enabled());
  EXPECT_TRUE(Input::compass().enabled());
  EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
  EXPECT_EQ(&IMURotation::Instance(), imu);
}

TEST_F(IMURotationTest, PhoneModeStartsWithZeroYawAndLevelsAgainstGravity) {
  setMode(Mode::Phone);
  head = math::euler(15.0f, 40.0f, -10.0f);
  addService();
  run(3 * kFrame);
  EXPECT_EQ(log.count("info: Not a sensor box"), 1u);
  EXPECT_LT(yawDifference(yawOf(imu->Rotation()), 0.0f), 0.01f);  // the start heading is gone
  EXPECT_LT(tilt(), 0.01f);

  // A gyroscope error tips the estimate; held still, the levelling brings it back.
  imu->rotation = imu->rotation * math::euler(20.0f, 0.0f, 10.0f);
  run(kFrame);
  const float tipped = tilt();
  EXPECT_GT(tipped, 15.0f);
  run(2.0f);
  EXPECT_LT(tilt(), tipped * 0.5f);
  run(13.0f);
  EXPECT_LT(tilt(), 0.5f);
}

// On the desktop the mouse turns the pretend phone: the estimate follows it, starting from
// straight ahead in phone mode.
TEST_F(IMURotationTest, MouseLookDrivesTheEstimateInPhoneMode) {
  setMode(Mode::Phone);
  DesktopStandIns standIns;
  standIns.look(-80.0f, 0.0f);  // looking somewhat to the left at start
  const auto frame = [&] {
    standIns.update(kFrame);
    engine.advanceFrame(kFrame);
  };
  frame();
  addService();
  for (int i = 0; i < 3; ++i)
    frame();
  const float startYaw = standIns.yawDegrees();
  EXPECT_LT(yawDifference(yawOf(imu->Rotation()), 0.0f), 0.01f);
  for (int i = 0; i < 60; ++i) {
    standIns.look(4.0f, 0.0f);
    frame();
  }
  const float turned = standIns.yawDegrees() - startYaw;
  ASSERT_GT(std::abs(turned), 10.0f);
  EXPECT_LT(yawDifference(yawOf(imu->Rotation()), turned), 0.5f);
}

TEST_F(IMURotationTest, CompassCorrectionHasHysteresisAndNeedsAFastTurn) {
  struct Case {
    const char* name;
    float startError;  // degrees of heading error set after the start
    float turnRate;    // degrees per second
    float seconds;
    bool correctionOn;
    float endErrorMin;
    float endErrorMax;
  };
  const Case cases[] = {
      {"large error, fast turn: pulled in, then off", 25.0f, 30.0f, 8.0f, false, 0.0f, 3.0f},
      {"below the switch-on angle: left alone", 15.0f, 30.0f, 4.0f, false, 13.0f, 17.0f},
      {"large error, head still: no pull", 25.0f, 0.0f, 4.0f, true, 24.5f, 25.5f},
      {"large error, slow turn: no pull", 25.0f, 5.0f, 4.0f, true, 23.0f, 27.0f},
  };
  setMode(Mode::Sensor);
  addService();
  run(0.2f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(0.5f, c.turnRate);  // the smoothed compass settles into the turn
    imu->rotation = compassTarget() * math::euler(0.0f, c.startError, 0.0f);
    imu->correctionOn = false;
    run(c.seconds, c.turnRate);
    EXPECT_EQ(imu->correctionOn, c.correctionOn);
    EXPECT_GE(headingError(), c.endErrorMin);
    EXPECT_LE(headingError(), c.endErrorMax);
  }
}

// A gyroscope that drifts one degree a second: the heading is corrected only once the error
// has passed 20 degrees, and only while the head turns; the pull stops below 3 degrees.
TEST_F(IMURotationTest, SlowGyroscopeDriftIsRemovedOnlyPastTheSwitchOnAngleWhileTurning) {
  struct Case {
    const char* name;
    float turnRate;
    size_t switchings;  // on, off, on, ... in this order
    float endErrorMax;
  };
  const Case cases[] = {
      {"turning", 30.0f, 2, 10.0f},
      {"still", 0.0f, 1, 40.0f},
  };
  constexpr float kDrift = 1.0f;
  constexpr float kSeconds = 30.0f;
  setMode(Mode::Sensor);
  addService();
  run(0.2f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imu->rotation = compassTarget();
    imu->correctionOn = false;
    std::vector<std::pair<bool, float>> switchings;  // new state, error in that frame
    for (int i = 0; i < static_cast<int>(kSeconds / kFrame); ++i) {
      const bool before = imu->correctionOn;
      step(kFrame, c.turnRate, kDrift);
      if (imu->correctionOn != before)
        switchings.emplace_back(imu->correctionOn, headingError());
    }
    ASSERT_EQ(switchings.size(), c.switchings);
    for (size_t k = 0; k < switchings.size(); ++k) {
      EXPECT_EQ(switchings[k].first, k % 2 == 0);
      if (switchings[k].first)
        EXPECT_GT(switchings[k].second, 19.0f);  // measured after the frame's pull
      else
        EXPECT_LT(switchings[k].second, 3.0f);
    }
    EXPECT_LT(headingError(), c.endErrorMax);
  }
}

TEST_F(IMURotationTest, ALargeFrameTakesThisFramesReadingsWhole) {
  setMode(Mode::Phone);
  addService();
  run(0.2f);
  head = math::euler(30.0f, 60.0f, 0.0f);
  step(0.1f);  // slerpVectorsCoeff x dt = 2
  EXPECT_LT(glm::distance(imu->smoothedGravity, imu->gyroGravity), 1e-5f);
  EXPECT_LT(glm::distance(imu->smoothedMagneticHeading, imu->magneticHeading), 1e-4f);
}

TEST_F(IMURotationTest, OneInstancePerProcess) {
  IMURotation& made = IMURotation::Instance();
  EXPECT_EQ(made.object().name(), "IMURotation");
  EXPECT_EQ(&IMURotation::Instance(), &made);
  engine.advanceFrame(kFrame);

  addService();  // a later one removes itself at the end of its first frame
  engine.advanceFrame(kFrame);
  engine.advanceFrame(kFrame);
  EXPECT_EQ(engine.findComponents<IMURotation>(), std::vector<IMURotation*>{&made});
  EXPECT_EQ(&IMURotation::Instance(), &made);

  // The allocator may hand the freed one's memory to the next: its creation serial tells them apart.
  const uint64_t madeSerial = made.creationSerial();
  engine.destroy(made.object());
  engine.flushDestroyed();
  IMURotation& next = IMURotation::Instance();
  EXPECT_NE(next.creationSerial(), madeSerial);
}

// The stored base rotation lives in the tracker's configuration, in a data folder of its own.
class StoredBaseRotationTest : public IMURotationTest {
 protected:
  StoredBaseRotationTest()
      : folder(std::filesystem::temp_directory_path() /
               ("orbek-imu-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Application::setDataFolder(folder);
    bt::ConfigStore::reload();
  }
  ~StoredBaseRotationTest() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
};

TEST_F(StoredBaseRotationTest, IdentityIsStoredAsZeroZeroZeroOne) {
  setMode(Mode::Sensor);
  addService();
  run(0.1f);
  imu->SetBaseRotation(imu->rotation);
  const std::string text = bt::Tracker::GetConfigValue(kKey);
  EXPECT_EQ(text, "AAAAAAAAAAAAAAAAAACAPw==");
  EXPECT_EQ(Base64::decodeFloats(text).value, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(StoredBaseRotationTest, ABaseYawSavedIsLoadedInTheNextRunWithoutPitchOrRoll) {
  setMode(Mode::Sensor);
  addService();
  run(0.1f);
  EXPECT_TRUE(log.contains("info: Config value: "));  // nothing stored yet
  imu->SetBaseRotation(math::euler(20.0f, 90.0f, 10.0f) * imu->rotation);
  EXPECT_TRUE(log.contains(
      "info: Saving baseRotation (tracking.Tracker.SetConfigValue(ROOM_BASE_ROTATION, val))"));
  EXPECT_LT(math::angle(imu->baseRotation, math::euler(0.0f, 90.0f, 0.0f)), 0.01f);
  const std::string text = bt::Tracker::GetConfigValue(kKey);
  ASSERT_EQ(text.size(), 24u);
  EXPECT_EQ(text.substr(22), "==");
  const std::vector<float> stored = Base64::decodeFloats(text).value;
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0], imu->baseRotation.x);
  EXPECT_EQ(stored[3], imu->baseRotation.w);

  // The next run reads the file again.
  engine.destroy(imu->object());
  engine.flushDestroyed();
  bt::ConfigStore::reload();
  log.clear();
  addService();
  run(0.1f);
  EXPECT_TRUE(log.contains(
      "info: Loading baseRotation (tracking.Tracker.GetConfigValue(ROOM_BASE_ROTATION))"));
  EXPECT_TRUE(log.contains("info: Config value: " + text));
  EXPECT_TRUE(log.contains("info: baseRotation: (0.0, 0.7, 0.0, 0.7)"));
  EXPECT_LT(yawDifference(yawOf(imu->baseRotation), 90.0f), 0.01f);
  EXPECT_LT(math::angle(imu->Rotation(), imu->baseRotation * imu->rotation), 0.01f);
}

TEST_F(StoredBaseRotationTest, PhoneModeNeitherLoadsNorSaves) {
  bt::Tracker::SetConfigValue(
      kKey, Base64::encodeFloats(std::array<float, 4>{0, 0.7071068f, 0, 0.7071068f}));
  setMode(Mode::Phone);
  addService();
  run(0.1f);
  EXPECT_EQ(imu->baseRotation, math::kIdentity);
  imu->SetBaseRotation(math::euler(0.0f, 45.0f, 0.0f) * imu->rotation);
  EXPECT_EQ(log.count("info: Not a sensor box"), 2u);
  EXPECT_LT(yawDifference(yawOf(imu->baseRotation), 45.0f), 0.01f);  // for this run only
  EXPECT_EQ(Base64::decodeFloats(bt::Tracker::GetConfigValue(kKey)).value[1], 0.7071068f);
}

TEST_F(StoredBaseRotationTest, StoredTextsThatAreNoRotationAreIgnoredWithOneErrorLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // the error line, or empty when the text is a rotation
    float yaw;
  };
  const Case cases[] = {
      {"not base64", "not a rotation!", "error: Stored baseRotation ignored: not base64", 0.0f},
      {"broken padding",
       "AAAAAAAAAAAAAAAAAACAP===", "error: Stored baseRotation ignored: not base64", 0.0f},
      {"three bytes", "AAAA", "error: Stored baseRotation ignored: 3 bytes instead of 16", 0.0f},
      {"twelve bytes", Base64::encodeFloats(std::array<float, 3>{0, 0, 1}),
       "error: Stored baseRotation ignored: 12 bytes instead of 16", 0.0f},
      {"twenty bytes", Base64::encodeFloats(std::array<float, 5>{0, 0, 0, 1, 0}),
       "error: Stored baseRotation ignored: 20 bytes instead of 16", 0.0f},
      {"all zero", "AAAAAAAAAAAAAAAAAAAAAA==", "error: Stored baseRotation ignored: not a rotation",
       0.0f},
      {"not a number", Base64::encodeFloats(std::array<float, 4>{nan, 0, 0, 1}),
       "error: Stored baseRotation ignored: not a rotation", 0.0f},
      {"a yaw of -90", Base64::encodeFloats(std::array<float, 4>{0, -0.7071068f, 0, 0.7071068f}),
       "", 270.0f},
      {"pitch and yaw, only the yaw kept", "", "", 30.0f},
  };
  setMode(Mode::Sensor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    if (text.empty()) {
      const glm::quat q = math::euler(25.0f, 30.0f, 0.0f);
      text = Base64::encodeFloats(std::array<float, 4>{q.x, q.y, q.z, q.w});
    }
    bt::Tracker::SetConfigValue(kKey, text);
    log.clear();
    addService();
    run(0.1f);
    size_t errors = 0;
    for (const std::string& line : log.lines())
      errors += line.rfind("error: ", 0) == 0 ? 1 : 0;
    if (c.error.empty()) {
      EXPECT_EQ(errors, 0u);
    } else {
      EXPECT_EQ(errors, 1u);
      bool found = false;
      for (const std::string& line : log.lines())
        found = found || line.rfind(c.error, 0) == 0;
      EXPECT_TRUE(found) << c.error;
    }
    EXPECT_LT(yawDifference(yawOf(imu->baseRotation), c.yaw), 0.01f);
    EXPECT_LT(math::angle(imu->baseRotation, math::euler(0.0f, c.yaw, 0.0f)), 0.01f);
    // The start went on to the initialisation all the same.
    EXPECT_NEAR(glm::length(imu->offsetComp), 1.0f, 1e-5f);
    EXPECT_NE(imu->smoothedGravity, glm::vec3(0.0f));
    engine.destroy(imu->object());
    engine.flushDestroyed();
  }
}

}  // namespace
}  // namespace orbek
