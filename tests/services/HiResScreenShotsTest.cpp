/*
 * Runs the screenshot component on a camera in a bare engine with a 320 by 200 screen, and checks
 * the file names it builds, its time-scale key and the pictures it writes. A request, by the End
 * key or a direct call, only takes effect as the engine advances frames, so the tests step the
 * engine before they look at the disk or the log. Key state, time scale and data folder are static
 * and outlive a test's engine, so a test sets the ones it depends on.
 */
#include "services/HiResScreenShots.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

class HiResScreenShotsTest : public ::testing::Test {
 protected:
  HiResScreenShotsTest() {
    engine.system<InputSystem>();
    engine.system<RenderSystem>().setScreenSize(320, 200);
    SceneObject& object = engine.createObject("Camera");
    object.addComponent<Camera>()->setBackgroundColor(Color::green());
    shots = object.addComponent<HiResScreenShots>();
  }
  void press(KeyCode key) {
    // Down and up get a frame each, so repeated presses of one key count as separate presses.
    Input::injectKey(key, true);
    engine.advanceFrame(0.016f);
    Input::injectKey(key, false);
    engine.advanceFrame(0.016f);
  }
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbek-shots-" + std::to_string(::getpid()));
  Engine engine;
  HiResScreenShots* shots = nullptr;
};

TEST_F(HiResScreenShotsTest, NamesTheFileFromThePattern) {
  std::tm at{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 comes out as 03.
  at.tm_year = 2024 - 1900;
  at.tm_mon = 2;
  at.tm_mday = 2;
  at.tm_hour = 13;
  at.tm_min = 5;
  at.tm_sec = 9;
  Application::setDataFolder("/tmp/orbek-data");
  EXPECT_EQ(shots->ScreenShotName(5200, 2550, at),
            "/tmp/orbek-data/ScreenShots/screen_5200x2550_2024-03-02_13-05-09.png");
  // Placeholders 0 to 3 are data folder, width, height and time; {4} has no value and stays in the
  // name as written.
  shots->path = "{0}/shot_{1}_{2}_{3}_{4}.png";
  EXPECT_EQ(shots->ScreenShotName(8, 4, at),
            "/tmp/orbek-data/shot_8_4_2024-03-02_13-05-09_{4}.png");
}

TEST_F(HiResScreenShotsTest, HomeStepsTheTimeScaleDownAndBackToOne) {
  struct Case {
    float before, after;
  };
  // A step takes off 0.1; from 0.1 or less it would reach zero or below, so the scale returns to
  // 1.
  const Case cases[] = {{1.0f, 0.9f}, {0.5f, 0.4f}, {0.1f, 1.0f}, {0.05f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Time::setTimeScale(c.before);
    press(KeyCode::Home);
    EXPECT_NEAR(Time::timeScale(), c.after, 1e-6f);
  }
  Time::setTimeScale(1.0f);
  for (int i = 0; i < 9; ++i)
    press(KeyCode::Home);
  EXPECT_LT(Time::timeScale(), 0.1f);  // the float sums end just below 0.1
  press(KeyCode::Home);
  // Exact equality holds because the wrap sets 1 itself, which drops the rounding error of the
  // earlier steps.
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HiResScreenShotsTest, EndWritesAPictureOfTheCameraAtTheAskedSize) {
  shots->resWidth = 64;
  shots->resHeight = 32;
  // Without the time placeholder the file name is known beforehand.
  shots->path = (folder / "shot_{1}x{2}.png").string();
  testing::LogCapture log;
  press(KeyCode::End);
  const auto file = folder / "shot_64x32.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(log.contains("info: Took screenshot to: " + file.string()));
  EXPECT_FALSE(shots->takeHiResShot);
  std::filesystem::remove_all(folder);
}

TEST_F(HiResScreenShotsTest, AFileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
  shots->resWidth = 8;
  shots->resHeight = 8;
  const auto blocker = folder / "not-a-folder";
  std::filesystem::create_directories(folder);
  { std::ofstream(blocker) << "x"; }
  // The parent of this path is a regular file, so the picture cannot be created there.
  shots->path = (blocker / "shot.png").string();
  testing::LogCapture log;
  shots->TakeHiResShot();
  engine.advanceFrame(0.016f);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("error: Could not write screenshot " + shots->path, 0), 0u)
      << log.lines()[0];
  EXPECT_FALSE(shots->takeHiResShot);  // asked once, reported once
  engine.advanceFrame(0.016f);
  EXPECT_EQ(log.lines().size(), 1u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbek
