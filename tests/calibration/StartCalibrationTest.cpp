/*
 * Checks what the start menu shows and plays when it is entered, while a calibration runs and
 * after it is left. The fixture registers a scene builder, so loading the menu scene builds a
 * fresh menu and points `start` at it, while two process-wide flags, MenuFullLoad and MenuLoaded,
 * carry over between entries. No sensor or pose takes part: the tests raise the static events of
 * TPoseCalibration by hand, then read the menu objects, the audio source and the flags. The mode
 * and MenuFullLoad must be set before the load, because they decide how the entry turns out.
 */
#include "calibration/StartCalibration.h"

#include <gtest/gtest.h>

#include "calibration/TPoseCalibration.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;

constexpr float kFrame = 1.0f / 50;  // one physics step a frame
// Away from the origin, so a menu wrongly put back at zero would be about 2.24 units off and fail
// the distance checks.
constexpr glm::vec3 kMenuPlace{0.0f, 1.0f, 2.0f};

// Only the length matters to the tests: 0.5 s gives 4000 zero samples in one channel, which last
// 25 frames of kFrame.
std::shared_ptr<const AudioClip> silence(const char* name, float seconds) {
  const int rate = 8000;
  return std::make_shared<AudioClip>(name, rate, 1,
                                     std::vector<int16_t>(static_cast<size_t>(rate * seconds)));
}

// The start menu scene, entered as often as a test likes; the settings asset lives for the
// process in front of it.
class StartCalibrationTest : public ::testing::Test {
 protected:
  StartCalibrationTest() {
    // As at process start (spelled out: nothing else in this program links their resets).
    ORBEKData::MenuFullLoad(true);
    LoadControl::MenuLoaded(false);
    // Chosen before the audio system is first requested, so the tests need no sound hardware.
    AudioSystem::useNullDevice();
    engine.system<AudioSystem>();
    engine.createObject("Settings").addComponent<ORBEKSittings>()->Inicializate();
    engine.scenes().registerScene(LoadControl::kMenuScene,
                                  [this](Engine& e, Scene& s) { buildMenu(e, s); });
  }

  void buildMenu(Engine& e, Scene& s) {
    SceneObject& menu = e.createObject("Menu", &s);
    menu.node().setPosition(kMenuPlace);
    auto* intro = menu.addComponent<Animator>();
    // Starts disabled, so introRuns() can only become true once something enables the animator
    // after the build.
    intro->setEnabled(false);
    auto* source = menu.addComponent<AudioSource>();
    source->setClip(introSound);
    // Looping at first, so that the sensor test can see the completion turn it off.
    source->setLoop(true);
    start = menu.addComponent<StartCalibration>();
    start->ani = intro;
    start->MenuElements = &e.createObject("MenuElements", &s);
    start->TargetElement = &e.createObject("TargetElement", &s);
    start->LoadText = &e.createObject("LoadText", &s);
    start->LoadText->setActive(false);
    start->BodyPers = &e.createObject("Body", &s);
    start->Source = source;
    start->Main_Theme = theme;
  }

  // The frame after the load gives the new menu a chance to start before a test reads it. A failed
  // ASSERT_TRUE leaves only this helper, not the test that called it.
  void enterMenu(Mode mode) {
    ORBEKSittings::modeGame(mode);
    ASSERT_TRUE(engine.scenes().loadScene(LoadControl::kMenuScene));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.advanceFrame(kFrame);
  }
  // Plays on until the source holds `clip`, at most `seconds`.
  bool playsWithin(const std::shared_ptr<const AudioClip>& clip, float seconds) {
    // Looks before it advances, so a clip that is already playing costs no frame; 2 s allow about
    // 100 frames.
    for (float t = 0.0f; t < seconds; t += kFrame) {
      if (start->Source->isPlaying() && start->Source->clip() == clip)
        return true;
      frames(1);
    }
    return false;
  }
  bool menuShown() const { return start->MenuElements->activeSelf(); }
  bool bodyShown() const { return start->BodyPers->activeSelf(); }
  bool targetShown() const { return start->TargetElement->activeSelf(); }
  bool introRuns() const { return start->ani->enabled() && start->ani->GetBool("Run"); }
  bool introSkipped() const { return start->ani->GetBool("Empty"); }

  Engine engine;
  std::shared_ptr<const AudioClip> introSound = silence("Intro", 0.5f);
  std::shared_ptr<const AudioClip> theme = silence("Theme", 1.0f);
  // Not owned. Each buildMenu overwrites it, so after a second entry the helpers above read the
  // newer menu.
  StartCalibration* start = nullptr;
};

struct EntryCase {
  const char* name;
  Mode mode;
  // False stands for the first entry since process start, which is MenuFullLoad(true); the flags
  // on the next line are the expected results.
  bool laterEntry;
  bool introRuns, introSkipped, menuShown, targetShown, menuLoaded;
};

TEST_F(StartCalibrationTest, WhatEachMenuEntryShowsAtStart) {
  const EntryCase cases[] = {
      {"sensor, first entry: waits for the calibration", Mode::Sensor, false, false, false, false,
       false, false},
      {"phone, first entry: the intro at once", Mode::Phone, false, true, false, false, false,
       true},
      {"sensor, later entry: the menu at once", Mode::Sensor, true, false, true, true, false,
       false},
      {"phone, later entry: the menu at once", Mode::Phone, true, false, true, true, true, false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine and each entry leaves MenuFullLoad false, so both flags are set
    // again before every load.
    ORBEKData::MenuFullLoad(!c.laterEntry);
    LoadControl::MenuLoaded(false);
    enterMenu(c.mode);
    EXPECT_EQ(introRuns(), c.introRuns);
    EXPECT_EQ(introSkipped(), c.introSkipped);
    EXPECT_EQ(menuShown(), c.menuShown);
    // The body has no column of its own: it is expected to appear and hide together with the menu
    // elements.
    EXPECT_EQ(bodyShown(), c.menuShown);
    EXPECT_EQ(targetShown(), c.targetShown);
    EXPECT_EQ(LoadControl::MenuLoaded(), c.menuLoaded);
    EXPECT_FALSE(start->ani->GetBool("CardBoard"));
    EXPECT_FALSE(ORBEKData::MenuFullLoad());
    EXPECT_EQ(start->_check, c.introRuns);
    EXPECT_NEAR(glm::distance(start->node().position(), kMenuPlace), 0.0f, 1e-6f);
  }
}

TEST_F(StartCalibrationTest, SensorModeWaitsThroughHoldAndFailAndStartsTheIntroOnSuccess) {
  enterMenu(Mode::Sensor);
  EXPECT_EQ(start->OldPosition, kMenuPlace);

  // A hold that breaks off: nothing of the menu moves.
  TPoseCalibration::onStart.raise();
  for (float p : {0.0f, 0.2f, 0.4f})
    TPoseCalibration::onProgress.raise(p);
  TPoseCalibration::onFail.raise();
  frames(10);
  EXPECT_FALSE(introRuns());
  EXPECT_FALSE(menuShown());
  EXPECT_FALSE(LoadControl::MenuLoaded());

  // The next hold succeeds.
  TPoseCalibration::onStart.raise();
  for (float p : {0.0f, 0.5f, 1.0f})
    TPoseCalibration::onProgress.raise(p);
  // The identity rotation (w first). Success is raised before completion, the order in which the
  // calibration itself raises them.
  TPoseCalibration::onSuccess.raise(glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(introRuns()) << "the intro waits for the completion";
  TPoseCalibration::Complate.raise();
  EXPECT_TRUE(introRuns());
  EXPECT_TRUE(LoadControl::MenuLoaded());
  EXPECT_FALSE(start->Source->loop());
  EXPECT_FALSE(menuShown()) << "hidden until the intro ends";

  // The intro sound plays out, then the menu music takes over.
  EXPECT_TRUE(playsWithin(theme, 2.0f));

  // The intro moved the menu about; its end puts it back and shows it.
  start->node().setPosition({0.0f, 5.0f, 9.0f});
  start->EndAnimation();
  EXPECT_NEAR(glm::distance(start->node().position(), kMenuPlace), 0.0f, 1e-6f);
  EXPECT_TRUE(menuShown());
  EXPECT_TRUE(bodyShown());
  EXPECT_FALSE(targetShown()) << "the target element is for phone mode";
}

TEST_F(StartCalibrationTest, TheMenuMusicStartsAgainEachTimeItEnds) {
  enterMenu(Mode::Phone);
  ASSERT_TRUE(start->Source->isPlaying());
  EXPECT_EQ(start->Source->clip(), theme);
  frames(60);  // past the end of the theme
  EXPECT_TRUE(start->Source->isPlaying()) << "restarted";
  EXPECT_EQ(start->Source->clip(), theme);
}

TEST_F(StartCalibrationTest, ReturningInPhoneModePlaysTheMusicOnce) {
  enterMenu(Mode::Phone);
  // The first entry cleared MenuFullLoad, so this one counts as a return, and `start` now belongs
  // to the second menu.
  enterMenu(Mode::Phone);
  EXPECT_TRUE(start->Source->isPlaying());
  // 60 frames of 1/50 s make 1.2 s, past the 1 s theme; after a first entry the music would be
  // playing again by now.
  frames(60);
  EXPECT_FALSE(start->Source->isPlaying());
}

TEST_F(StartCalibrationTest, ReturningInSensorModeShowsTheMenuAndStillListens) {
  enterMenu(Mode::Sensor);
  TPoseCalibration::Complate.raise();
  start->EndAnimation();
  enterMenu(Mode::Sensor);
  EXPECT_TRUE(menuShown());
  EXPECT_TRUE(bodyShown());
  EXPECT_FALSE(introRuns());

  // The first completion left this true; cleared here, it can only be set again by the second one.
  LoadControl::MenuLoaded(false);
  TPoseCalibration::Complate.raise();  // a new calibration on the menu
  EXPECT_TRUE(introRuns());
  EXPECT_TRUE(start->_check);
  EXPECT_TRUE(LoadControl::MenuLoaded());
}

TEST_F(StartCalibrationTest, TheLoadingNoticeReplacesTheMenu) {
  // Makes this count as a later entry, so the menu and, in phone mode, the target element are
  // visible and HighElements has both to hide.
  ORBEKData::MenuFullLoad(false);
  enterMenu(Mode::Phone);
  ASSERT_TRUE(menuShown());
  start->HighElements();
  EXPECT_FALSE(menuShown());
  EXPECT_FALSE(targetShown());
  EXPECT_TRUE(start->LoadText->activeSelf());
}

TEST_F(StartCalibrationTest, ALeftMenuNoLongerHearsTheCalibration) {
  enterMenu(Mode::Sensor);
  engine.scenes().registerScene("Game", [](Engine&, Scene&) {});
  ASSERT_TRUE(engine.scenes().loadScene("Game"));
  EXPECT_NO_THROW(TPoseCalibration::Complate.raise());
  // In sensor mode a listening menu would set this flag on completion, so it staying false shows
  // that nobody heard the event. `start` is not read here, as its scene has been left.
  EXPECT_FALSE(LoadControl::MenuLoaded());
}

}  // namespace
}  // namespace orbek
