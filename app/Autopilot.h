#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "GameTally.h"

namespace orbek {

class City_Block_Settings;
class CrashObj;
class Engine;
class SceneObject;
namespace bt {
class SimulatedSensor;
}

// Plays the game the way a player does, frame by frame, for `orbek --autopilot` and for the
// whole-game tests: it accepts the consent, calibrates with the simulated person's T-pose
// (sensor mode) or gazes at the menu's start button (phone mode), and rides the run, aiming at
// helicopters and street objects, leaning to keep its line or to ride for a bonus or (sensor
// mode) for a crate to punch, and punching what comes within reach. It only touches what a player
// touches: the phone's motion sensors, its button, and the simulated person's body; it reads the
// scene only to choose where to look and where to go, and the HUD to learn how the run ended.
class Autopilot {
 public:
  // What the autopilot does in a run. The defaults play to win; tests switch parts off to steer
  // a run toward one end.
  struct Style {
    // Looks (phone) or points the right arm (sensor) at the nearest target ahead.
    bool aims = true;
    // Sways from side to side across the street so the helicopters' guns lag behind.
    bool dodges = true;
    // Leans into line with the nearest solid street object ahead and rides into it.
    bool rams = false;
  };

  // How a run ended: at the finish, in a crash, arrested, or left by the Back key.
  enum class Outcome { None, Escaped, Crashed, Wanted, Back };

  // `sensor` is the simulated person of `--tracker sim`, or nullptr (phone mode, or a tracker
  // the autopilot cannot move).
  Autopilot(Engine& engine, bt::SimulatedSensor* sensor, Style style);
  Autopilot(Engine& engine, bt::SimulatedSensor* sensor) : Autopilot(engine, sensor, Style{}) {}
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // How the next frames are played (a test may play one run to lose and the next to win).
  void setStyle(const Style& style) { style_ = style; }

  // Plays `runs` runs as a player who goes back to the menu after each: odd runs are played
  // to their end (after a crash or an arrest the restarted ride is left by Back), even runs are
  // left by Back 20 s into the ride; back in the menu it waits 10 s without input, says where
  // it is, and presses START. Without a number of runs it plays on from one run into the next
  // without waiting, as the game's own reloads lead it.
  void playRuns(int runs);
  // Every run asked for by playRuns has ended (without playRuns: the first run has).
  bool finishedRuns() const;
  // The lines to report since the last call: each run's summary when it ends, and where the
  // autopilot found itself after waiting in the menu.
  std::vector<std::string> takeReport();

  // The player's input for the coming frame of `seconds` (real time).
  void beforeFrame(float seconds);
  // What the frame showed: the scene it ended in, the end of a run.
  void afterFrame();

  // The first end of a run seen (None while no run has ended).
  Outcome outcome() const { return outcome_; }
  // Every end seen, in order (a restarted game can end again).
  const std::vector<Outcome>& endings() const { return endings_; }
  // The HUD's score when the first run ended.
  int32_t score() const { return score_; }
  // The runs begun so far (with playRuns, a restart after a loss belongs to the run that was
  // lost), and whether the one begun last has ended.
  int runsBegun() const { return runsBegun_; }
  int runsEnded() const { return runsEnded_; }
  bool runOver() const { return runOver_; }
  // The scenes in the order they were loaded (a restart of the game shows it twice).
  const std::vector<std::string>& scenes() const { return *scenes_; }

  static const char* outcomeName(Outcome outcome);
  // What the game reported while the autopilot played, over every run (GameTally).
  using Tally = GameTally::Figures;
  Tally tally() const;

  // Where the latest calibration placed the sensor: its height above the floor (metres) and
  // its downward pitch (degrees); empty while none has completed.
  struct Placement {
    float floorHeight = 0.0f;
    float pitch = 0.0f;
  };
  const std::optional<Placement>& calibrated() const { return calibrated_; }

  // The summary lines of the last run ended, or of the run in play when none has (no wall
  // time: that is the caller's to measure): the outcome, the score and the record, the five
  // counters, the tally, the physics steps and the game time; with the simulated sensor, where
  // the calibration placed it.
  std::vector<std::string> summary() const;

  // The scenes the autopilot plays through, as the build names them.
  static constexpr const char* kConsentScene = "PrivacyPolicy";
  static constexpr const char* kMenuScene = "StartMenu";
  static constexpr const char* kGameScene = "Game";
  // The even runs are left by Back this far into the ride, in seconds of game time.
  static constexpr double kBackIntoTheRideSeconds = 20.0;
  // Back in the menu after a run, the autopilot keeps still this long (game time).
  static constexpr double kMenuWaitSeconds = 10.0;

 private:
  void noticeLoads();
  void beginScene();
  void beginRunOrRestart(const std::string& scene);
  void endRun(Outcome outcome, int32_t score);
  bool moreRunsAhead() const { return runsWanted_ > 0 && runsEnded_ < runsWanted_; }
  bool waitingInTheMenu();
  bool leavingTheRide();
  void pressBack();
  void giveConsent();
  void startFromMenu();
  void calibrateAndPress();
  void pressWithFingertip(SceneObject& button);
  const SceneObject* fingertip() const;
  void ride();
  void punchWithinReach(const glm::vec3& player);
  const CrashObj* nearestPunchableAhead(const glm::vec3& player) const;
  const SceneObject* nearestBonusAhead(const glm::vec3& player) const;
  std::optional<float> goalLineX(const glm::vec3& player) const;
  void watchForTheEnd();
  void noteTheCalibration();

  // Phone and headset.
  void lookToward(const glm::vec3& direction, float rollDegrees);
  void lookAt(const SceneObject& target) { lookToward(pointOf(target) - eyePosition(), 0.0f); }
  bool gazeRestsOn(const SceneObject& target) const;
  void clickWhenGazeRests(SceneObject& target);
  void pressPrimary(bool down);
  void feedPhoneSensors();
  glm::vec3 eyePosition() const;
  static glm::vec3 pointOf(const SceneObject& target);

  // The run.
  const SceneObject* playerObject() const;
  SceneObject* nearestTargetAhead(const glm::vec3& from) const;
  SceneObject* nearestSolidObstacleAhead(const glm::vec3& from) const;
  std::optional<glm::vec3> obstacleInTheWay(const glm::vec3& player) const;
  float streetCentreX(const glm::vec3& from) const;
  std::vector<float> secondsToTheShots();
  static bool safeToTurnTheWeave(const std::vector<float>& shots);
  float chooseSideways(const glm::vec3& player);
  void steer(float sideways);
  // `rider` is the player's capsule object, standing at `player`.
  void aimAt(const SceneObject& rider, const glm::vec3& player, const SceneObject* target);
  void lookAlongTheRoad(const glm::vec3& player, const glm::vec3& eye);
  glm::vec3 sightedDirection(const glm::vec3& eye, const glm::vec3& target) const;

  Engine& engine_;
  bt::SimulatedSensor* sensor_;
  Style style_;
  float frameSeconds_ = 0.0f;

  // The scenes loaded, as the engine's handler lists them (shared: the handler may outlive
  // this), and how many of them the autopilot has begun.
  std::shared_ptr<std::vector<std::string>> scenes_ = std::make_shared<std::vector<std::string>>();
  size_t scenesBegun_ = 0;
  std::vector<Outcome> endings_;
  Outcome outcome_ = Outcome::None;
  int32_t score_ = 0;
  bool runEnded_ = false;  // the game scene showing now has ended its run
  // A calibration completed in this frame; its placement is read once the frame is over, when
  // every listener of the completion has set its part.
  bool calibrationCompleted_ = false;
  std::optional<Placement> calibrated_;

  // The runs as a player plays them one after another (playRuns).
  int runsWanted_ = 0;  // 0: no number asked for
  int runsBegun_ = 0;
  int runsEnded_ = 0;
  bool runOver_ = false;  // the run begun last has ended (its restart may still be showing)
  Outcome lastOutcome_ = Outcome::None;
  int32_t lastScore_ = 0;
  std::string previousScene_;
  double sceneBeganAt_ = 0.0;  // game time
  // Back: pressed in this scene (held for one frame), and the score the ride had then.
  bool backPressed_ = false;
  bool backDown_ = false;
  int32_t scoreAtBack_ = 0;
  // Waiting in the menu after a run, until this game time.
  bool waiting_ = false;
  double waitEndsAt_ = 0.0;
  std::vector<std::string> report_;

  // The pretend phone on the player's head (game axes), as last reported.
  glm::quat head_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat previousHead_{1.0f, 0.0f, 0.0f, 0.0f};
  float roll_ = 0.0f;  // the phone's roll that steers, degrees
  bool primaryDown_ = false;
  int framesInScene_ = 0;
  int clicks_ = 0;  // consent: the controls clicked so far

  // Sensor mode in the menu.
  bool reaching_ = false;
  bool touched_ = false;  // the fingertip has come onto the button's face
  glm::vec3 aimCorrection_{0.0f};
  float yaw_ = 0.0f;  // the person's turn toward the sensor, degrees

  // The ride: the way the weave is heading (+1 right, -1 left), the frames ridden, the
  // helicopters' reloads as their indicators show them.
  float weave_ = 1.0f;
  int rideFrames_ = 0;
  struct ReloadWatch {
    int frame = -1;           // the indicator frame last seen
    float sinceStep = 0.0f;   // seconds since it stepped on to that frame
    bool phaseKnown = false;  // that step was seen
  };
  std::vector<ReloadWatch> reloads_;
  // What the ride's frame sees: the street objects and helicopters, the city blocks.
  std::vector<CrashObj*> crashObjects_;
  std::vector<City_Block_Settings*> blocks_;

  GameTally tally_;
};

}  // namespace orbek
