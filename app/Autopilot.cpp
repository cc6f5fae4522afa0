#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>

#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "hud/HUDCntrol.h"
#include "menu/MenuUrbanControl.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/PointerSystem.h"
#include "platform/ui/Text.h"
#include "player/CrashObj.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "world/City_Block_Settings.h"
#include "world/PoliceHopterControl.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

// The consent window's controls, clicked in this order: the consent box's line, then accept.
constexpr const char* kConsentControls[] = {"Window/ConsentLine", "Window/Accept"};
constexpr const char* kConsentWindow = "Window";
// The menu once its intro has ended, and its start button.
constexpr const char* kMenuShown = "Menu/CenterMM";
constexpr const char* kStartButton = "Menu/CenterMM/Panel/Buttons/Start";
// A lost run's ride starts again by itself; the player leaves it by Back after this long
// (seconds of game time).
constexpr double kBackAfterTheRestartSeconds = 1.0;
// Slack on game-time deadlines: game time sums float frame lengths.
constexpr double kDeadlineSlackSeconds = 1e-6;
// The player's capsule in the game scene.
constexpr const char* kPlayerTag = "Player";
// Street objects the player may run into without a fatal crash.
constexpr const char* kHarmlessTag = "DinamicObject";

// How fast a player turns the head, degrees per second.
constexpr float kHeadTurnDegreesPerSecond = 150.0f;
// Frames the consent screen is given to fade in before the first look.
constexpr int kConsentSettleFrames = 30;
// Frames the gaze rests on a control before the button is pressed, and how long it is held.
constexpr int kPressAfterFrames = 3;

// The sensor-mode press: the avatar's right shoulder and fingertip in the menu, the share of the
// fingertip's miss corrected each frame, where the fingertip first touches the face (a little
// in front of it, and how near that it has to come), how far behind the face it then pushes
// (the plate is 4 cm behind), and how the shoulders turn to reach it (degrees per metre short,
// at most).
constexpr const char* kMenuShoulder = "Player/Avatar/Hips/Spine/Chest/RightUpperArm";
constexpr const char* kMenuFingertip =
    "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/RightFingertip";
constexpr float kAimFollow = 0.1f;
constexpr float kTouchDepth = -0.005f;
constexpr float kTouchSlack = 0.008f;
constexpr float kPressDepth = 0.05f;
constexpr float kTurnPerMetre = 20.0f;
constexpr float kMostTurn = 40.0f;

// Targets are sought this much short of the gun's reach, so the lock-on holds on to them.
constexpr float kTargetReachMargin = 0.5f;
// Targets nearer than this have passed the point where the gun can still lock on.
constexpr float kTargetTooNear = 2.0f;
// Obstacles worth ramming lie within this many units ahead.
constexpr float kRamReach = 40.0f;
// The gaze rides this far ahead and this far down when there is nothing to aim at.
constexpr float kLookAhead = 20.0f;
constexpr float kLookDown = 2.0f;

// The weave across the street: how far to either side of its middle, the least lean (degrees
// of roll or of bend) that carries the player across, and the frames before the first sway
// (half the helicopters' first reload).
constexpr float kWeaveHalfWidth = 2.0f;
constexpr float kSwayDegrees = 20.0f;
constexpr int kFirstSwayFrames = 120;
// Past its edge the weave runs on while a turn is unsafe, but never past this far out.
constexpr float kWeaveFarEdge = 4.0f;
// A turn is safe with a shot this near (seconds), before the lean has slowed the player, or
// this far off, once the guns have fallen behind again.
constexpr float kTurnSafeUntilShot = 0.4f;
constexpr float kTurnCatchUpSeconds = 2.8f;
// A solid thing this near ahead and this near the player's line sideways is in the way.
constexpr float kObstacleLookAhead = 16.0f;
constexpr float kObstacleClearance = 2.0f;
// How far past the weave's edge the player may drift before the aim waits for the ride.
constexpr float kLineSlack = 1.0f;
// How strongly the lean follows the way to the wanted line, degrees per unit off it, and the
// most a player leans.
constexpr float kLineDegreesPerUnit = 10.0f;
constexpr float kMostLeanDegrees = 25.0f;

// Bonuses and street objects to punch are ridden for from this far ahead.
constexpr float kGoalLookAhead = 30.0f;
// ... when they stand no farther to the side of the street's middle than this.
constexpr float kGoalMostAside = 4.0f;
// The pickups along the road.
constexpr const char* kBonusTag = "Bonus";
// The punch: the hand that punches (the right one holds the gun), how far it stands to the
// side of the player's middle, how far ahead of the body it reaches at full stretch, the
// seconds a punch takes to get there, and how near the hand's line a street object has to
// stand to be met (beyond half its width).
constexpr float kPunchHandSide = -0.2f;
constexpr float kPunchReach = 0.6f;
constexpr float kPunchPeakSeconds = 0.15f;
constexpr float kPunchSlack = 0.1f;
// Street objects lower than this are passed over by a punch at shoulder height.
constexpr float kPunchableHeight = 1.3f;

// A phone roll of this sign steers right (the lean reads the roll clockwise as a lean left).
constexpr float kRollRight = -1.0f;
// A bend of the simulated person of this sign steers right (they face the sensor).
constexpr float kBendRight = 1.0f;
// The rider's right shoulder, from the capsule's foot, where the avatar does not show it.
constexpr glm::vec3 kRightShoulder{0.2f, 1.4f, 0.0f};
// The avatar's gun arm in the game, below the player's capsule.
constexpr const char* kGunShoulder = "Avatar/Hips/Spine/Chest/RightUpperArm";

bool startsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.rfind(prefix, 0) == 0;
}

// A world direction as the simulated person in front of the sensor points it: the room is the
// world turned half round about the vertical (the person faces the sensor, the player faces
// the street).
glm::vec3 roomDirection(const glm::vec3& world) {
  return {-world.x, world.y, -world.z};
}

}  // namespace

Autopilot::Autopilot(Engine& engine, bt::SimulatedSensor* sensor, Style style)
    : engine_(engine), sensor_(sensor), style_(style) {
  // A player in the headset points with the gaze, whatever the view.
  engine_.system<PointerSystem>().usePointersForView(true);
  if (engine_.scenes().hasScene(engine_.scenes().activeSceneName()))
    scenes_->push_back(engine_.scenes().activeSceneName());
  engine_.scenes().addLoadedHandler(
      [scenes = scenes_](Scene& loaded) { scenes->push_back(loaded.name()); });
  TPoseCalibration::Complate.subscribe(this, [this] { calibrationCompleted_ = true; });
}

Autopilot::~Autopilot() {
  TPoseCalibration::Complate.unsubscribeAll(this);
}

Autopilot::Tally Autopilot::tally() const {
  return tally_.figures();
}

const char* Autopilot::outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Escaped:
      return "escaped";
    case Outcome::Crashed:
      return "crashed";
    case Outcome::Wanted:
      return "wanted";
    case Outcome::Back:
      return "back to the menu";
    case Outcome::None:
      break;
  }
  return "no end";
}

void Autopilot::playRuns(int runs) {
  runsWanted_ = std::max(runs, 1);
}

bool Autopilot::finishedRuns() const {
  return runsWanted_ > 0 ? runsEnded_ >= runsWanted_ : outcome_ != Outcome::None;
}

std::vector<std::string> Autopilot::takeReport() {
  std::vector<std::string> lines;
  lines.swap(report_);
  return lines;
}

void Autopilot::beforeFrame(float seconds) {
  frameSeconds_ = seconds;
  if (backDown_) {  // Back was held for one frame: it comes up now, whatever scene showed
    backDown_ = false;
    Input::injectKey(KeyCode::Escape, false);
    Input::injectHeadsetButton(HeadsetButton::Back, false);
  }
  noticeLoads();
  const std::string& scene = engine_.scenes().activeSceneName();
  ++framesInScene_;
  if (waitingInTheMenu()) {
    feedPhoneSensors();  // the phone lies still on the head
    return;
  }
  if (scene == kConsentScene)
    giveConsent();
  else if (scene == kMenuScene)
    startFromMenu();
  else if (scene == kGameScene)
    ride();
  feedPhoneSensors();
}

// After a run, the menu (or whatever came instead) is left alone for a while; then the
// autopilot says where that left it.
bool Autopilot::waitingInTheMenu() {
  if (!waiting_)
    return false;
  if (Time::time() + kDeadlineSlackSeconds < waitEndsAt_)
    return true;
  waiting_ = false;
  std::ostringstream line;
  line << "in " << engine_.scenes().activeSceneName() << " after " << kMenuWaitSeconds
       << " s without input";
  report_.push_back(line.str());
  return false;
}

void Autopilot::afterFrame() {
  noticeLoads();
  noteTheCalibration();
  if (engine_.scenes().activeSceneName() == kGameScene)
    watchForTheEnd();
}

void Autopilot::noticeLoads() {
  if (scenesBegun_ != scenes_->size()) {
    scenesBegun_ = scenes_->size();
    beginScene();
  }
}

void Autopilot::beginScene() {
  const bool leftByBack = backPressed_ && !runOver_;
  backPressed_ = false;
  framesInScene_ = 0;
  clicks_ = 0;
  reaching_ = false;
  touched_ = false;
  rideFrames_ = 0;
  runEnded_ = false;
  reloads_.clear();
  tally_.sceneLeft();
  pressPrimary(false);
  if (sensor_ != nullptr) {
    bt::SimulatedPerson& person = sensor_->person();
    person.setLean(0.0f);
    person.setPose(bt::SimPose::Standing);
  }
  sceneBeganAt_ = Time::time();
  if (leftByBack)
    endRun(Outcome::Back, scoreAtBack_);
  beginRunOrRestart(engine_.scenes().activeSceneName());
}

// A ride entered from another scene begins a run; with runs to play, the restart after a loss
// belongs to the run that was lost (the player leaves it by Back). A menu reached after a run
// with more runs to play is where the autopilot waits.
void Autopilot::beginRunOrRestart(const std::string& scene) {
  const bool restart = scene == kGameScene && previousScene_ == kGameScene;
  previousScene_ = scene;
  if (scene == kGameScene && !(restart && runsWanted_ > 0)) {
    ++runsBegun_;
    runOver_ = false;
    return;
  }
  if (scene == kMenuScene && runOver_ && moreRunsAhead()) {
    waiting_ = true;
    waitEndsAt_ = Time::time() + kMenuWaitSeconds;
  }
}

void Autopilot::endRun(Outcome outcome, int32_t score) {
  runOver_ = true;
  ++runsEnded_;
  lastOutcome_ = outcome;
  lastScore_ = score;
  if (runsWanted_ == 0)
    return;
  for (std::string& line : summary())
    report_.push_back(std::move(line));
}

// ---- The consent screen: look at each control and press the headset's button.

void Autopilot::giveConsent() {
  SceneObject* window = engine_.activeScene().find(kConsentWindow);
  if (window == nullptr || !window->activeInHierarchy() || framesInScene_ < kConsentSettleFrames)
    return;
  if (clicks_ >= static_cast<int>(std::size(kConsentControls)))
    return;
  if (SceneObject* control = engine_.activeScene().find(kConsentControls[clicks_]))
    clickWhenGazeRests(*control);
}

void Autopilot::clickWhenGazeRests(SceneObject& target) {
  lookAt(target);
  if (primaryDown_) {  // held for one frame: the click happens as it comes up
    pressPrimary(false);
    ++clicks_;
    framesInScene_ = kConsentSettleFrames - kPressAfterFrames;
    return;
  }
  if (gazeRestsOn(target) && framesInScene_ >= kConsentSettleFrames + kPressAfterFrames)
    pressPrimary(true);
}

bool Autopilot::gazeRestsOn(const SceneObject& target) const {
  const auto* pointers = engine_.findSystem<PointerSystem>();
  const SceneObject* hovered = pointers ? pointers->hovered(PointerKind::Gaze) : nullptr;
  if (hovered == nullptr)
    return false;
  return hovered == &target || hovered->node().isChildOf(target.node()) ||
         target.node().isChildOf(hovered->node());
}

void Autopilot::pressPrimary(bool down) {
  primaryDown_ = down;
  Input::injectHeadsetButton(HeadsetButton::Primary, down);
}

// ---- The menu: the sensor's person calibrates and presses start by hand; the phone gazes.

void Autopilot::startFromMenu() {
  SceneObject* menu = engine_.activeScene().find(kMenuShown);
  const bool menuShown = menu != nullptr && menu->activeInHierarchy();
  if (sensor_ != nullptr) {
    if (!menuShown) {
      sensor_->person().setPose(bt::SimPose::NaturalTPose);  // held until it calibrates
      return;
    }
    calibrateAndPress();
    return;
  }
  if (!menuShown)
    return;
  SceneObject* start = engine_.activeScene().find(kStartButton);
  if (start == nullptr)
    return;
  // As a player does, it turns to START once the menu has come: a button the gaze already
  // rests on as the menu comes fills no ring.
  if (const auto* menu = engine_.findComponent<MenuUrbanControl>(); menu && !menu->settled())
    return;
  lookAt(*start);               // on a cardboard holder the dwell ring fills and the button runs
  if (ORBEKSittings::Oculus())  // the Oculus headset's button selects what the gaze rests on
    pressPrimary(!primaryDown_ && gazeRestsOn(*start));
}

void Autopilot::calibrateAndPress() {
  if (SceneObject* start = engine_.activeScene().find(kStartButton))
    pressWithFingertip(*start);
}

// The person points the straight right arm at a spot just in front of the button's face, then
// at one behind it, and watches the avatar's fingertip: the aim is corrected until the
// fingertip covers the spot, and since a
// straight arm reaches only so far, the shoulders turn a little to bring the fingertip through
// the face. The avatar stands where the player does: walking about would not bring it nearer.
void Autopilot::pressWithFingertip(SceneObject& button) {
  bt::SimulatedPerson& person = sensor_->person();
  const SceneObject* shoulder = engine_.activeScene().find(kMenuShoulder);
  const SceneObject* tip = fingertip();
  if (shoulder == nullptr || tip == nullptr)
    return;
  if (!reaching_) {
    person.setPose(bt::SimPose::Standing);
    aimCorrection_ = glm::vec3(0.0f);
    yaw_ = 0.0f;
    reaching_ = true;
  }
  // As a hand does, the fingertip comes onto the face first and then pushes it in: a button
  // does not take a finger that arrives from the side already behind its face.
  const glm::vec3 inward = button.node().forward();
  const glm::vec3 spot = pointOf(button) + (touched_ ? kPressDepth : kTouchDepth) * inward;
  const glm::vec3 miss = spot - pointOf(*tip);
  touched_ = touched_ || glm::length(miss) < kTouchSlack;
  const glm::vec3 arm = math::normalize(pointOf(*tip) - shoulder->node().position());
  // The aim moves the fingertip across the arm; the shoulders' turn moves it in.
  aimCorrection_ += kAimFollow * (miss - glm::dot(miss, arm) * arm);
  yaw_ = std::clamp(yaw_ - kTurnPerMetre * glm::dot(miss, inward), -kMostTurn, kMostTurn);
  person.setYaw(yaw_);
  person.aimRightArm(roomDirection(spot + aimCorrection_ - shoulder->node().position()));
}

const SceneObject* Autopilot::fingertip() const {
  return engine_.activeScene().find(kMenuFingertip);
}

// ---- The ride.

void Autopilot::ride() {
  ++rideFrames_;
  if (runsWanted_ > 0 && leavingTheRide())
    return;
  const SceneObject* player = playerObject();
  if (player == nullptr || runEnded_)
    return;
  crashObjects_ = engine_.findComponents<CrashObj>();
  tally_.watchExplosionsOf(crashObjects_);
  if (const WorldMoover* mover = WorldMoover::localWM)
    tally_.noteSpeed(mover->forwardSpeed());
  blocks_ = engine_.findComponents<City_Block_Settings>();
  const glm::vec3 at = player->node().position();
  const float sw = chooseSideways(at);
  // Out of line or with something solid in the way, the ride comes before the aim.
  const bool keepingClear =
      !style_.rams && (std::abs(at.x - streetCentreX(at)) > kWeaveHalfWidth + kLineSlack ||
                       obstacleInTheWay(at).has_value());
  const SceneObject* target = style_.aims && !keepingClear ? nearestTargetAhead(at) : nullptr;
  steer(sw);
  aimAt(*player, at, target);
  if (sensor_ != nullptr)
    punchWithinReach(at);
}

// The player leaves the ride by Back 20 s into an even run, and soon after a lost run's ride
// has started again. True from the restart or the press on: the autopilot rides no more.
bool Autopilot::leavingTheRide() {
  if (backPressed_)
    return true;
  const double inRide = Time::time() - sceneBeganAt_ + kDeadlineSlackSeconds;
  // The run ended in an earlier ride scene: this one is its restart.
  const bool restartedAfterALoss = runOver_ && !runEnded_;
  const bool due = restartedAfterALoss
                       ? inRide >= kBackAfterTheRestartSeconds
                       : runsBegun_ % 2 == 0 && !runEnded_ && inRide >= kBackIntoTheRideSeconds;
  if (due && (!restartedAfterALoss || moreRunsAhead())) {
    scoreAtBack_ = HUDCntrol::localHUD != nullptr ? HUDCntrol::localHUD->Score : 0;
    pressBack();
    return true;
  }
  return restartedAfterALoss;
}

// Back as the desktop gives it: the phone's Back key (Escape), which is also the headset's
// Back button; held for one frame.
void Autopilot::pressBack() {
  backPressed_ = true;
  backDown_ = true;
  pressPrimary(false);
  Input::injectKey(KeyCode::Escape, true);
  Input::injectHeadsetButton(HeadsetButton::Back, true);
  if (sensor_ != nullptr) {
    sensor_->person().setLean(0.0f);
    sensor_->person().stopAiming();
  }
  roll_ = 0.0f;
}

const SceneObject* Autopilot::playerObject() const {
  for (SceneObject* object : engine_.findObjectsWithTag(kPlayerTag))
    if (object->node().parent() == nullptr)
      return object;
  return nullptr;
}

// A flying helicopter first (it is the danger, and worth the most), else the nearest street
// object ahead that is still whole.
SceneObject* Autopilot::nearestTargetAhead(const glm::vec3& from) const {
  const SimpleGun* gun = SimpleGun::_localGun;
  if (gun == nullptr)
    return nullptr;
  const float reach = gun->node().position().z - from.z + gun->DistWork - kTargetReachMargin;
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (CrashObj* candidate : crashObjects_) {
    if (candidate->Used())
      continue;
    const float ahead = candidate->node().position().z - from.z;
    if (!(ahead > kTargetTooNear && ahead < reach))
      continue;
    const float rank = candidate->IsHopter ? ahead - reach : ahead;
    if (rank < best) {
      best = rank;
      nearest = &candidate->object();
    }
  }
  return nearest;
}

SceneObject* Autopilot::nearestSolidObstacleAhead(const glm::vec3& from) const {
  SceneObject* nearest = nullptr;
  float best = kRamReach;
  for (CrashObj* candidate : crashObjects_) {
    if (candidate->Used() || candidate->IsHopter || candidate->object().tag() == kHarmlessTag)
      continue;
    const float ahead = candidate->node().position().z - from.z;
    if (ahead > 0.0f && ahead < best) {
      best = ahead;
      nearest = &candidate->object();
    }
  }
  return nearest;
}

// The x of the middle of the block the player is riding through.
float Autopilot::streetCentreX(const glm::vec3& from) const {
  float best = std::numeric_limits<float>::max();
  float centre = from.x;
  for (City_Block_Settings* block : blocks_) {
    const glm::vec3 at = block->node().position();
    const float half = block->LenghtBlock * 0.5f;
    const float along = std::abs(at.z - from.z);
    if (along <= half && along < best) {
      best = along;
      centre = at.x;
    }
  }
  return centre;
}

// Each flying helicopter's next shot, in seconds from now, as its reload indicator shows it:
// the indicator fills a frame at a time, so the moment it steps on to a frame gives the
// reload's exact phase; until one such step has been seen, the soonest the frame allows.
std::vector<float> Autopilot::secondsToTheShots() {
  std::vector<float> shots;
  const auto units = engine_.findComponents<PoliceHopterControl>();
  reloads_.resize(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const PoliceHopterControl& unit = *units[i];
    ReloadWatch& watch = reloads_[i];
    const int frames = static_cast<int>(unit.Indications.size());
    if (unit.indicator == nullptr || frames < 2 || !unit.indicator->isActiveAndEnabled()) {
      watch = ReloadWatch{};
      continue;
    }
    const auto shown =
        std::find(unit.Indications.begin(), unit.Indications.end(), unit.indicator->sprite());
    const int frame = static_cast<int>(shown - unit.Indications.begin());
    if (frame != watch.frame) {
      watch.phaseKnown = watch.frame >= 0 && (frame == watch.frame + 1 || frame < watch.frame);
      watch.frame = frame;
      watch.sinceStep = 0.0f;
    } else {
      watch.sinceStep += frameSeconds_;
    }
    const float perFrame = static_cast<float>(unit.ReloadTime) / static_cast<float>(frames - 1) /
                           WorldMoover::kStepsPerSecond;
    const float framesLeft = static_cast<float>(frames - 1 - frame) - (watch.phaseKnown ? 0 : 1);
    shots.push_back(std::max(0.0f, framesLeft * perFrame - watch.sinceStep));
  }
  return shots;
}

// Turning the weave round slows the player across the street for a while, and the guns catch
// up: no shot may fall in that while.
bool Autopilot::safeToTurnTheWeave(const std::vector<float>& shots) {
  return std::all_of(shots.begin(), shots.end(),
                     [](float t) { return t < kTurnSafeUntilShot || t > kTurnCatchUpSeconds; });
}

// The nearest solid thing close ahead in the player's way: a street object, or a piece of one
// or of a helicopter's wreck once it has come apart; a piece still falling counts already, as
// it will be on the road by the time the player gets there.
std::optional<glm::vec3> Autopilot::obstacleInTheWay(const glm::vec3& player) const {
  std::optional<glm::vec3> nearest;
  auto consider = [&](const glm::vec3& at) {
    const float ahead = at.z - player.z;
    if (ahead > 0.0f && ahead < kObstacleLookAhead &&
        std::abs(at.x - player.x) < kObstacleClearance &&
        (!nearest || ahead < nearest->z - player.z))
      nearest = at;
  };
  for (CrashObj* candidate : crashObjects_) {
    if (candidate->object().tag() == kHarmlessTag || (candidate->IsHopter && !candidate->Used()))
      continue;
    if (!candidate->Used()) {
      consider(glm::vec3(pointOf(candidate->object()).x, 0.0f, pointOf(candidate->object()).z));
      continue;
    }
    for (const Rigidbody* piece : candidate->RB)
      if (piece != nullptr && piece->object().activeInHierarchy())
        consider(piece->node().position());
  }
  return nearest;
}

// How far to lean toward the line the player wants, in world units off that line.
float Autopilot::chooseSideways(const glm::vec3& player) {
  if (style_.rams) {
    if (const SceneObject* obstacle = nearestSolidObstacleAhead(player))
      return pointOf(*obstacle).x - player.x;
    return 0.0f;
  }
  const float centre = streetCentreX(player);
  if (const auto obstacle = obstacleInTheWay(player)) {
    // Pass it on the side of the street's middle.
    const float x = obstacle->x;
    const float side = x > centre ? -1.0f : 1.0f;
    return x + side * kObstacleClearance * 1.5f - player.x;
  }
  if (!style_.dodges)
    return centre - player.x;
  const std::vector<float> shots = secondsToTheShots();
  if (const auto goal = goalLineX(player))
    return *goal - player.x;
  if (rideFrames_ < kFirstSwayFrames)
    return centre - player.x;
  if (rideFrames_ == kFirstSwayFrames)
    weave_ = player.x > centre ? -1.0f : 1.0f;
  // Past the weave's edge it turns as soon as no shot would catch the turn; at the far edge it
  // turns whatever comes.
  const float out = (player.x - centre) * weave_;
  if ((out >= kWeaveHalfWidth && safeToTurnTheWeave(shots)) || out >= kWeaveFarEdge)
    weave_ = -weave_;
  return weave_ * kSwayDegrees / kLineDegreesPerUnit;
}

// The line to ride for something ahead: a street object to punch (with the sensor), or a
// bonus, whichever comes first.
std::optional<float> Autopilot::goalLineX(const glm::vec3& player) const {
  std::optional<float> line;
  float nearest = kGoalLookAhead;
  if (const CrashObj* object = nearestPunchableAhead(player)) {
    nearest = object->node().position().z - player.z;
    line = object->node().position().x - kPunchHandSide;
  }
  if (const SceneObject* bonus = nearestBonusAhead(player))
    if (bonus->node().position().z - player.z < nearest)
      line = bonus->node().position().x;
  return line;
}

const SceneObject* Autopilot::nearestBonusAhead(const glm::vec3& player) const {
  const float centre = streetCentreX(player);
  const SceneObject* nearest = nullptr;
  float best = kGoalLookAhead;
  for (SceneObject* bonus : engine_.findObjectsWithTag(kBonusTag)) {
    if (!bonus->activeInHierarchy())
      continue;
    const glm::vec3 at = bonus->node().position();
    const float ahead = at.z - player.z;
    if (ahead > 0.0f && ahead < best && std::abs(at.x - centre) < kGoalMostAside) {
      best = ahead;
      nearest = bonus;
    }
  }
  return nearest;
}

// A whole street object that gives way (the body does not crash on it) and stands tall enough
// for a punch, out on the road ahead.
const CrashObj* Autopilot::nearestPunchableAhead(const glm::vec3& player) const {
  if (sensor_ == nullptr)
    return nullptr;
  const float centre = streetCentreX(player);
  const CrashObj* nearest = nullptr;
  float best = kGoalLookAhead;
  for (const CrashObj* candidate : crashObjects_) {
    if (candidate->Used() || candidate->IsHopter || candidate->BC == nullptr ||
        candidate->object().tag() != kHarmlessTag)
      continue;
    const glm::vec3 at = candidate->node().position();
    const float ahead = at.z - player.z;
    const float top = candidate->BC->center().y + 0.5f * candidate->BC->size().y;
    if (ahead > 0.0f && ahead < best && top >= kPunchableHeight &&
        std::abs(at.x - centre) < kGoalMostAside) {
      best = ahead;
      nearest = candidate;
    }
  }
  return nearest;
}

// The punch is thrown so that the hand is at full stretch as it meets the object's near face.
void Autopilot::punchWithinReach(const glm::vec3& player) {
  bt::SimulatedPerson& person = sensor_->person();
  if (person.busy())
    return;
  const float speed = WorldMoover::RealVal() * WorldMoover::kStepsPerSecond;
  const float hand = player.x + kPunchHandSide;
  for (const CrashObj* candidate : crashObjects_) {
    if (candidate->Used() || candidate->IsHopter || candidate->BC == nullptr)
      continue;
    const glm::vec3 at = candidate->node().position();
    const glm::vec3 size = candidate->BC->size();
    const float face = at.z + candidate->BC->center().z - 0.5f * size.z - player.z;
    const float gap = face - kPunchReach;
    if (std::abs(at.x - hand) < 0.5f * size.x + kPunchSlack && gap > 0.0f &&
        gap <= speed * kPunchPeakSeconds) {
      person.punch(bt::SimHand::Left);
      return;
    }
  }
}

void Autopilot::steer(float sideways) {
  const float lean =
      std::clamp(sideways * kLineDegreesPerUnit, -kMostLeanDegrees, kMostLeanDegrees);
  if (sensor_ != nullptr) {
    sensor_->person().setLean(kBendRight * lean);
    return;
  }
  roll_ = kRollRight * lean;
}

void Autopilot::aimAt(const SceneObject& rider, const glm::vec3& player,
                      const SceneObject* target) {
  const glm::vec3 eye = eyePosition();
  if (sensor_ != nullptr) {
    // The arm aims; the head keeps to the road. The gun arms only while the gun arm is
    // raised ahead, so with nothing to aim at the arm points down the road, ready; a rider
    // who does not shoot lets it hang.
    lookAlongTheRoad(player, eye);
    if (!style_.aims) {
      sensor_->person().stopAiming();
      return;
    }
    const Node* shoulder = rider.node().find(kGunShoulder);
    const glm::vec3 from = shoulder != nullptr ? shoulder->position() : player + kRightShoulder;
    const glm::vec3 aim = target != nullptr
                              ? pointOf(*target)
                              : player + glm::vec3(0.0f, kRightShoulder.y, kLookAhead);
    sensor_->person().aimRightArm(roomDirection(aim - from));
    return;
  }
  if (target != nullptr) {
    lookToward(sightedDirection(eye, pointOf(*target)), roll_);
    return;
  }
  lookAlongTheRoad(player, eye);
}

// Riding on with nothing to look at: eyes on the road ahead.
void Autopilot::lookAlongTheRoad(const glm::vec3& player, const glm::vec3& eye) {
  lookToward(player + glm::vec3(0.0f, -kLookDown, kLookAhead) - eye, roll_);
}

// The gun's sight is a point one unit in front of the avatar's head pivot along the gaze, and
// it has to cover the target as the eye sees it: the gaze that puts the eye, the sight and the
// target in one line.
glm::vec3 Autopilot::sightedDirection(const glm::vec3& eye, const glm::vec3& target) const {
  const SimpleGun* gun = SimpleGun::_localGun;
  if (gun == nullptr || gun->HeadMark == nullptr)
    return target - eye;
  const glm::vec3 pivot = gun->HeadMark->position() - eye;
  const glm::vec3 along = math::normalize(target - eye);
  const float across = glm::dot(along, pivot);
  const float reach = across * across - glm::dot(pivot, pivot) + 1.0f;
  if (reach < 0.0f)
    return target - eye;
  return along * (across + std::sqrt(reach)) - pivot;
}

// ---- The phone on the head.

glm::vec3 Autopilot::eyePosition() const {
  const auto* render = engine_.findSystem<RenderSystem>();
  const Camera* camera = render ? render->mainCamera() : nullptr;
  return camera != nullptr ? camera->node().position() : glm::vec3(0.0f);
}

glm::vec3 Autopilot::pointOf(const SceneObject& target) {
  return target.node().position();
}

// Turns the pretend phone so that the main camera looks along `direction`, rolled by the
// given degrees, no faster than a player turns the head. The camera sits below the phone's
// own turn (rig, recentring), so the turn asked of the phone is the camera's error put in
// the phone's frame.
void Autopilot::lookToward(const glm::vec3& direction, float rollDegrees) {
  const auto* render = engine_.findSystem<RenderSystem>();
  const Camera* camera = render ? render->mainCamera() : nullptr;
  if (camera == nullptr || glm::length(direction) < 1e-4f)
    return;
  const glm::quat wanted =
      math::lookRotation(direction, math::kUp) * math::euler(0.0f, 0.0f, rollDegrees);
  const glm::quat seen = camera->node().rotation();
  const glm::quat goal = glm::normalize(head_ * math::inverse(seen) * wanted);
  head_ = math::rotateTowards(head_, goal, kHeadTurnDegreesPerSecond * frameSeconds_);
}

void Autopilot::feedPhoneSensors() {
  const GyroscopeReading reading =
      DeviceAxes::gyroscopeFor(head_, previousHead_, frameSeconds_, glm::vec3(0.0f));
  previousHead_ = head_;
  Input::injectGyroscope(reading);
  Input::injectAcceleration(DeviceAxes::accelerometerFor(reading));
  Input::injectCompass(DeviceAxes::compassFor(head_));
}

// ---- How the run ended, as the HUD says it.

void Autopilot::watchForTheEnd() {
  const HUDCntrol* hud = HUDCntrol::localHUD;
  if (runEnded_ || hud == nullptr || hud->Left == nullptr)
    return;
  const std::string& shown = hud->Left->text();
  Outcome seen = Outcome::None;
  if (startsWith(shown, hud->Scpd))
    seen = Outcome::Escaped;
  else if (startsWith(shown, hud->Crsh))
    seen = Outcome::Crashed;
  else if (startsWith(shown, hud->Wtnd))
    seen = Outcome::Wanted;
  if (seen == Outcome::None)
    return;
  runEnded_ = true;
  endings_.push_back(seen);
  if (outcome_ == Outcome::None) {
    outcome_ = seen;
    score_ = hud->Score;
  }
  if (!runOver_)
    endRun(seen, hud->Score);
  pressPrimary(false);
  if (sensor_ != nullptr) {
    sensor_->person().setLean(0.0f);
    sensor_->person().stopAiming();
  }
  roll_ = 0.0f;
}

void Autopilot::noteTheCalibration() {
  if (!calibrationCompleted_)
    return;
  calibrationCompleted_ = false;
  float pitch = math::eulerAngles(CalibrationInfo::SensorOrientation()).x;
  if (pitch > 180.0f)
    pitch -= 360.0f;  // a sensor tilted up reads as a negative pitch down
  calibrated_ = Placement{CalibrationInfo::FloorHeight(), pitch};
}

std::vector<std::string> Autopilot::summary() const {
  std::vector<std::string> lines;
  std::ostringstream line;
  line << "outcome: " << outcomeName(runOver_ ? lastOutcome_ : Outcome::None) << ", score "
       << (runOver_ ? lastScore_ : 0) << ", record " << ORBEKData::RecordScore();
  lines.push_back(line.str());
  line.str("");
  line << "bonuses " << ORBEKData::Used_bonus << ", helicopters " << ORBEKData::Crash_Copter
       << ", objects " << ORBEKData::Crash_Trash << ", runs lost " << ORBEKData::Fatal_Game
       << ", runs finished " << ORBEKData::Final_Game;
  lines.push_back(line.str());
  line.str("");
  const Tally seen = tally();
  line << "street objects shot " << seen.shot << ", smashed " << seen.smashed << "; helicopters "
       << seen.helicopters << "; bonuses speed " << seen.speedBonuses << ", time "
       << seen.timeBonuses << ", energy " << seen.energyBonuses << "; hits fatal " << seen.fatalHits
       << ", slowing " << seen.slowingHits << "; top speed " << seen.topSpeed;
  lines.push_back(line.str());
  line.str("");
  line << Time::physicsStepCount() << " physics steps, " << Time::time() << " s of game time";
  lines.push_back(line.str());
  if (sensor_ != nullptr) {
    line.str("");
    if (calibrated_)
      line << std::fixed << std::setprecision(3) << "calibrated: floor height "
           << calibrated_->floorHeight << " m, pitch " << std::setprecision(2) << calibrated_->pitch
           << " deg";
    else
      line << "not calibrated";
    lines.push_back(line.str());
  }
  return lines;
}

}  // namespace orbek
