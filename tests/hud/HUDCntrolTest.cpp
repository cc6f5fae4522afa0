/*
 * Checks the HUD through a whole engine: a test loads the game scene, calls the HUD's static
 * methods as the game does, and reads the result from the widgets and cues of HUDCntrol::localHUD.
 * The fixture registers two scenes, so cues that end a run can really load the menu or the game
 * again. Scores belong to one HUD, while the records in ORBEKData are static and carry over from
 * one load to the next. Cues advance with physics steps, scene changes with frames, so the tests
 * drive the two separately.
 */
#include "hud/HUDCntrol.h"

#include <limits>

#include <gtest/gtest.h>

#include "HudRig.h"
#include "platform/app/Preferences.h"
#include "player/SimpleGun.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

// Exact comparison, alpha included; it suits colours that are set from constants, not ones that
// were blended.
bool sameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The game scene (a loader and the HUD) and the menu, with the settings asset in sensor mode.
class HUDCntrolTest : public ::testing::Test {
 protected:
  HUDCntrolTest() {
    ORBEKSittings* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
    settings->Inicializate();
    ORBEKSittings::modeGame(ORBEKSittings::modesGame::Sensor);
    // The builders run at each load, so loading "Game" again gives a new loader and a new HUD.
    engine.scenes().registerScene("Game", [](Engine& e, Scene& s) {
      e.createObject("Loader", &s).addComponent<LoadControl>();
      buildHud(e, &s);
    });
    engine.scenes().registerScene("StartMenu", [](Engine& e, Scene& s) {
      e.createObject("Loader", &s).addComponent<LoadControl>();
    });
  }
  // The reference is good until another scene load replaces the HUD, so a test that loads again
  // must fetch it again.
  HUDCntrol& loadGame() {
    engine.scenes().loadScene("Game");
    engine.advanceFrame(1.0f / 60);  // the start hooks
    return *HUDCntrol::localHUD;
  }
  std::string scene() { return engine.scenes().activeSceneName(); }
  Engine engine;
};

TEST_F(HUDCntrolTest, ScoresAddUpOnTheScoreDisplay) {
  HUDCntrol& hud = loadGame();
  HUDCntrol::AddScore(500);
  EXPECT_EQ(hud.Score_L->text(), "SCORE: 500");
  HUDCntrol::AddScore(250);
  EXPECT_EQ(hud.Score, 750);
  EXPECT_EQ(hud.Score_L->text(), "SCORE: 750");
}

TEST_F(HUDCntrolTest, AFinishKeepsTheBetterRecordCountsTheRunAndShowsTheScore) {
  struct Case {
    int32_t score, recordBefore, recordAfter;
  } cases[] = {{750, 1000, 1000}, {1200, 1000, 1200}, {0, 0, 0}};
  // Loading per case starts the score from 0 again. The finish counter is static and goes on
  // rising, so it is compared with its value before the call. A score of 750 leaves the record at
  // 1000, while 1200 replaces it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    HUDCntrol& hud = loadGame();
    ORBEKData::MyScoreRecord = c.recordBefore;
    const int32_t finals = ORBEKData::Final_Game;
    HUDCntrol::AddScore(c.score);
    HUDCntrol::FinalPlay();
    EXPECT_EQ(ORBEKData::RecordScore(), c.recordAfter);
    EXPECT_EQ(ORBEKData::Final_Game, finals + 1);
    EXPECT_EQ(ORBEKData::Fatal_Game, 0);
    EXPECT_EQ(hud.Left->text(), "ESCAPED\nYOUR SCORE: " + std::to_string(c.score));
    EXPECT_TRUE(hud.Final.Active);
    EXPECT_TRUE(hud.MoreText.Active);
    EXPECT_FALSE(hud.L_Eye->activeSelf());
  }
}

TEST_F(HUDCntrolTest, ACrashThenAnArrestCountsTwoLostRunsAndRestartsTheEndCue) {
  HUDCntrol& hud = loadGame();
  ORBEKData::MyScoreRecord = 300;
  HUDCntrol::AddScore(900);
  HUDCntrol::FatalPlay();
  EXPECT_EQ(hud.Left->text(), "CRASHED");
  // Five steps of about 0.05 bring the cue to roughly 0.25, well short of the end that would
  // reload the game and leave `hud` dangling.
  engine.runPhysicsSteps(5);
  EXPECT_GT(hud.FatalEnd.Get_T(), 0.0f);

  HUDCntrol::WantedPlay();
  EXPECT_EQ(ORBEKData::Fatal_Game, 2);
  EXPECT_EQ(hud.Left->text(), "WANTED");
  // Back at 0 although the cue was already under way: the arrest starts it afresh instead of
  // letting it run on.
  EXPECT_EQ(hud.FatalEnd.Get_T(), 0.0f);
  EXPECT_TRUE(hud.FatalEnd.Active);
  EXPECT_EQ(ORBEKData::RecordScore(), 300);  // a lost run sets no record
  EXPECT_EQ(ORBEKData::Final_Game, 0);
}

TEST_F(HUDCntrolTest, TheRecordsAreStoredAtTheEndOfEveryRunAndReadBackByTheNextProcess) {
  loadGame();
  HUDCntrol::AddScore(400);
  HUDCntrol::FinalPlay();
  HUDCntrol::FatalPlay();
  // Reading the file again drops values that were set but not saved, so the checks below hold only
  // if the end of the run wrote them.
  Preferences::load();  // what a restarted game would find
  EXPECT_EQ(Preferences::getInt("MyScoreRecord"), 400);
  EXPECT_EQ(Preferences::getInt("Final_Game"), 1);
  EXPECT_EQ(Preferences::getInt("Fatal_Game"), 1);
}

TEST_F(HUDCntrolTest, CountersAtTheirLargestAreStoredAtTheirLargest) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  loadGame();
  // One more than 2147483647 does not fit an int32_t, so both counters must stay where they are
  // when a run is counted.
  ORBEKData::Final_Game = ORBEKData::Fatal_Game = kLargest;
  HUDCntrol::FinalPlay();
  HUDCntrol::FatalPlay();
  Preferences::load();
  EXPECT_EQ(Preferences::getInt("Final_Game"), kLargest);
  EXPECT_EQ(Preferences::getInt("Fatal_Game"), kLargest);
}

// The start-up reads the stored records; the game's HUD keeps what this process holds.
TEST_F(HUDCntrolTest, TheHudLeavesTheRecordsOfTheProcessAsTheyAre) {
  Preferences::setInt("MyScoreRecord", 900);
  Preferences::setInt("Crash_Trash", 7);
  Preferences::save();
  ORBEKData::Crash_Trash = 8;  // read at start-up and raised in this run, not yet stored
  loadGame();
  // A HUD that read the stored records would bring back 7 here and lose the crash counted in this
  // run; likewise the record below would turn from 0 into 900.
  EXPECT_EQ(ORBEKData::Crash_Trash, 8);
  EXPECT_EQ(ORBEKData::RecordScore(), 0);
}

// The fill is the energy over 100, so 20 shows as 0.2. Being unable to pay takes precedence over
// the mode; only a shot that can be paid is red in automatic mode and blue otherwise.
TEST_F(HUDCntrolTest, TheEnergyBarShowsTheShareAndWhetherTheShotCanBePaid) {
  struct Case {
    float energy, cost;
    bool automatic;
    Color expected;
  } cases[] = {
      {20.0f, 27.0f, true, Color::yellow()},  // cannot pay, even in automatic mode
      {20.0f, 27.0f, false, Color::yellow()},
      {100.0f, 27.0f, true, Color::red()},
      {100.0f, 27.0f, false, Color::blue()},
      {27.0f, 27.0f, false, Color::blue()},  // exactly enough
  };
  HUDCntrol& hud = loadGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.energy << " automatic " << c.automatic);
    SimpleGun::Automatic = c.automatic;
    HUDCntrol::UpdateEnergy(c.energy, c.cost);
    EXPECT_FLOAT_EQ(hud.Energy_L->fillAmount(), c.energy / 100.0f);
    EXPECT_FLOAT_EQ(hud.imaEnergy_L->fillAmount(), c.energy / 100.0f);
    EXPECT_TRUE(sameColor(hud.imaEnergy_L->color(), c.expected));
    EXPECT_TRUE(sameColor(hud.Energy_L->color(), c.expected));
  }
}

// The expected sizes follow from a goal of 0.5 + scale / 2, halved in phone mode, approached from
// the current size by the factor. Scale 0 with factor 0.5 gives 2 + (0.5 - 2) * 0.5 = 1.25; factor
// 3 counts as 1 and reaches 0.5, and factor -1 counts as 0 and stays at 2.
TEST_F(HUDCntrolTest, TheTargetMarkEasesTowardItsLockOnSize) {
  struct Case {
    ORBEKSittings::modesGame mode;
    float scale, smooth, expected;
  } cases[] = {
      {ORBEKSittings::modesGame::Sensor, 1.0f, 1.0f, 1.0f},
      {ORBEKSittings::modesGame::Sensor, 0.5f, 1.0f, 0.75f},
      {ORBEKSittings::modesGame::Sensor, 0.0f, 1.0f, 0.5f},
      {ORBEKSittings::modesGame::Phone, 1.0f, 1.0f, 0.5f},    // halved in phone mode
      {ORBEKSittings::modesGame::Sensor, 0.0f, 0.5f, 1.25f},  // half-way from 2
      {ORBEKSittings::modesGame::Sensor, 0.0f, 3.0f, 0.5f},   // the factor is clamped
      {ORBEKSittings::modesGame::Sensor, 0.0f, -1.0f, 2.0f},
  };
  HUDCntrol& hud = loadGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " by " << c.smooth);
    ORBEKSittings::modeGame(c.mode);
    // Each call eases from the size it finds, so every case must start from 2 again.
    hud.BaseTarget_L->setLocalScale(glm::vec3(2.0f));
    HUDCntrol::UpdateTargetMarkScale(c.scale, c.smooth);
    EXPECT_FLOAT_EQ(hud.BaseTarget_L->localScale().x, c.expected);
    EXPECT_FLOAT_EQ(hud.BaseTarget_L->localScale().z, c.expected);
  }
  HUDCntrol::UpdateTargetMarkNative({1.0f, 2.0f, 3.0f}, 1.0f, 1.0f);
  EXPECT_EQ(hud.BaseTarget_L->position(), glm::vec3(1.0f, 2.0f, 3.0f));
  HUDCntrol::On_off_GUN(false);
  EXPECT_FALSE(hud.BaseTarget_L->object().activeSelf());
  HUDCntrol::On_off_GUN(true);
  EXPECT_TRUE(hud.BaseTarget_L->object().activeSelf());
}

TEST_F(HUDCntrolTest, EachBonusRecoloursTheBonusCueAndStartsIt) {
  HUDCntrol& hud = loadGame();
  struct Case {
    // The lambdas capture nothing and so fit a plain function pointer, which lets calls with and
    // without an argument share one table.
    void (*call)();
    Color key, energy;
  } cases[] = {
      {[] { HUDCntrol::MAX_SPEED(); }, Color::blue(), Color::white()},
      {[] { HUDCntrol::POLICE_DES(); }, Color::yellow(), Color::white()},
      {[] { HUDCntrol::HARD_CORE(true); }, Color::red(), Color::red()},
      {[] { HUDCntrol::HARD_CORE(false); }, Color::white(), Color::blue()},
  };
  for (const Case& c : cases) {
    hud.Bonuses.Active = false;
    // White beforehand tells apart the bonuses that leave the energy bar alone from the two
    // HARD_CORE calls, which recolour it.
    hud.imaEnergy_L->setColor(Color::white());
    c.call();
    EXPECT_TRUE(hud.Bonuses.Active);
    EXPECT_TRUE(sameColor(hud.Bonuses.KeyColor.colorKeys()[1].color, c.key));
    EXPECT_TRUE(sameColor(hud.imaEnergy_L->color(), c.energy));
  }
}

TEST_F(HUDCntrolTest, SideHitsAndTheHelicoptersShotStartTheirCues) {
  HUDCntrol& hud = loadGame();
  HUDCntrol::LeftRight_Damage(true);
  EXPECT_TRUE(hud.OnRight.Active);
  // Checked before the second call, since afterwards both sides may be running at once.
  EXPECT_FALSE(hud.OnLeft.Active);
  HUDCntrol::LeftRight_Damage(false);
  EXPECT_TRUE(hud.OnLeft.Active);
  HUDCntrol::CrashGunPlay();
  EXPECT_TRUE(hud.CopterFire.Active);
  engine.runPhysicsSteps(20);  // about 1 / 0.05 steps
  EXPECT_FALSE(hud.OnRight.Active || hud.OnLeft.Active || hud.CopterFire.Active);
}

TEST_F(HUDCntrolTest, TheMusicFollowsTheOpeningCue) {
  engine.scenes().registerScene(
      "Opening", [](Engine& e, Scene& s) { buildHud(e, &s).bleuStart.Active = true; });
  // Loaded without loadGame, whose extra frame could move the cue on before the steps are counted.
  // Four steps of 0.05 give a volume of 0.2, and sixteen more bring it to 1.
  engine.scenes().loadScene("Opening");
  HUDCntrol& hud = *HUDCntrol::localHUD;
  engine.runPhysicsSteps(4);
  EXPECT_FLOAT_EQ(hud.MusicGame->volume(), 0.2f);
  engine.runPhysicsSteps(16);
  EXPECT_FLOAT_EQ(hud.MusicGame->volume(), 1.0f);
}

TEST_F(HUDCntrolTest, TheFinishCueEndsByLoadingTheMenu) {
  loadGame();
  HUDCntrol::FinalPlay();
  // One step short of the twenty the cue takes. The frame of zero length lets a requested load
  // happen without adding time, so still being in "Game" shows that nothing was requested early.
  engine.runPhysicsSteps(19);
  engine.advanceFrame(0.0f);
  EXPECT_EQ(scene(), "Game");
  engine.runPhysicsSteps(1);
  engine.advanceFrame(0.0f);
  EXPECT_EQ(scene(), "StartMenu");
  // The menu scene has no HUD, so the pointer must be cleared when the old one goes.
  EXPECT_EQ(HUDCntrol::localHUD, nullptr);
}

TEST_F(HUDCntrolTest, TheFatalCueEndsByReloadingTheGameWithAFreshScore) {
  HUDCntrol& first = loadGame();
  LoadControl::localLC()->LookLoadedScene();  // the menu's go for the first game load
  HUDCntrol::AddScore(500);
  HUDCntrol::FatalPlay();
  engine.runPhysicsSteps(20);
  ASSERT_NE(LoadControl::localLC()->asyncOer, nullptr);
  EXPECT_EQ(LoadControl::localLC()->asyncOer->sceneName, "Game");
  // The load finishes over some frames, so this waits for the pointer to change, at most 20
  // frames. The old HUD may be gone by then: from here on `first` serves only for its address and
  // must not be read.
  for (int frame = 0; frame < 20 && HUDCntrol::localHUD == &first; ++frame)
    engine.advanceFrame(1.0f / 60);
  ASSERT_NE(HUDCntrol::localHUD, nullptr);
  EXPECT_NE(HUDCntrol::localHUD, &first);
  EXPECT_EQ(HUDCntrol::localHUD->Score, 0);
  EXPECT_EQ(scene(), "Game");
}

}  // namespace
}  // namespace orbek
