/*
 * Plays a body-tracking sensor by posing simulated people and turning them into frames on a fixed
 * time grid. After open() and start(), each poll() that finds a new frame due evaluates the
 * people, updates who is tracked, collects gestures and then fills the parts asked for. User ids
 * tie these steps together: 0 means untracked, and skeletons, hands and gestures come from people
 * with an id. While disconnected, poll() yields timed issue reports instead of frames.
 */
#include "platform/bodytracking/SimulatedSensor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace orbek::bt {
namespace {

using J = JointType;

// The result is unsigned, so times at or below zero become 0; 0.5 s gives 500000.
uint64_t microseconds(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<uint64_t>(std::llround(seconds * 1e6));
}

Orientation toMatrix(const glm::quat& rotation) {
  // glm's matrices are column-major (m[column][row]); ours are row-major.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  Orientation orientation;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      orientation.Matrix[static_cast<size_t>(3 * row + col)] = m[col][row];
  return orientation;
}

// Proj as Joint documents it: 0 to 1 across and down the image, Z the depth in millimetres.
Vector3 projective(const SensorGeometry& geometry, const glm::vec3& sensorPoint) {
  // A point at or behind the camera plane has no usable projection, so -1 puts it outside the 0 to
  // 1 image range while Z keeps the real depth.
  if (sensorPoint.z <= 1e-4f)
    return {-1.0f, -1.0f, sensorPoint.z * 1000.0f};
  const glm::vec2 pixel = geometry.project(sensorPoint);
  return {pixel.x / static_cast<float>(geometry.cols()),
          pixel.y / static_cast<float>(geometry.rows()), sensorPoint.z * 1000.0f};
}

}  // namespace

SimulatedSensor::SimulatedSensor(SimulatedSensorSettings settings)
    : settings_(settings),
      geometry_(settings.sensorHeight, settings.sensorPitch, settings.cols, settings.rows,
                settings.horizontalFov) {
  // poll() divides by the rate, so zero or less is refused here.
  if (settings_.framesPerSecond <= 0.0)
    throw std::invalid_argument("the simulated sensor needs a positive frame rate");
  startup_.setDelay(settings_.startupDelaySeconds);
  startup_.setFailureId(settings_.startupFailureId);
  // The first person lives as long as the sensor: removePerson never takes index 0.
  people_.push_back({std::make_unique<SimulatedPerson>(), {}, 0, {}});
}

SimulatedSensor::~SimulatedSensor() = default;

void SimulatedSensor::attach() {
  startup_.registerClass();
}

void SimulatedSensor::detach() {
  startup_.unregisterClass();
}

void SimulatedSensor::open(TrackerMode) {
  // The wireless client (DEBUG) reads the same simulated room: there is no sensor box to
  // reach, and nothing is ever sent anywhere.
  open_ = true;
  started_ = false;
}

void SimulatedSensor::start(double now) {
  if (!open_)
    return;
  started_ = true;
  startTime_ = now;
  // With -1, frame 0 is already due at the start time itself.
  lastFrameIndex_ = -1;
  lastFrameTime_ = now;
}

void SimulatedSensor::close() {
  open_ = false;
  started_ = false;
  // The next opening finds everybody anew.
  for (Occupant& occupant : people_)
    occupant.userId = 0;
}

SimulatedPerson* SimulatedSensor::addPerson(glm::vec2 floorPosition) {
  // The limit matches the number of ids in updateTracking, so a trackable person always finds one
  // free.
  if (people_.size() >= static_cast<size_t>(kMaxPeople))
    return nullptr;
  people_.push_back({std::make_unique<SimulatedPerson>(floorPosition), {}, 0, {}});
  // The sensor keeps ownership. The pointer survives growth of people_, because the person is held
  // by unique_ptr, but ends with removePerson or the sensor.
  return people_.back().person.get();
}

SimulatedPerson* SimulatedSensor::addSecondPerson() {
  const glm::vec2 first = person().floorPosition();
  SimulatedPerson* second = addPerson({first.x + 1.0f, first.y + 0.5f});
  if (second)
    second->setShirtColor({60, 160, 70});
  return second;
}

void SimulatedSensor::removePerson(const SimulatedPerson& person) {
  for (size_t i = 1; i < people_.size(); ++i) {
    if (people_[i].person.get() == &person) {
      people_.erase(people_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

int SimulatedSensor::userIdOf(const SimulatedPerson& person) const {
  for (const Occupant& occupant : people_)
    if (occupant.person.get() == &person)
      return occupant.userId;
  return 0;
}

// The reference points into people_, so don't hold it across adding or removing people. The pose
// is that of the last evaluated frame.
const SimulatedPerson::Body& SimulatedSensor::bodyOf(const SimulatedPerson& person) const {
  for (const Occupant& occupant : people_)
    if (occupant.person.get() == &person)
      return occupant.body;
  throw std::invalid_argument("not a person of this simulated sensor");
}

void SimulatedSensor::disconnect() {
  if (!connected_)
    return;
  connected_ = false;
  // Silence counts from the last frame, not from this call. The early return above keeps a
  // repeated call from moving that start.
  silentSince_ = lastFrameTime_;
  nextIssueReport_ = silentSince_ + settings_.issueAfterSeconds;
}

void SimulatedSensor::reconnect() {
  if (connected_)
    return;
  connected_ = true;
  // issueReported_ stays set on purpose: the next frame uses it to announce the recovery.
  nextIssueReport_.reset();
}

void SimulatedSensor::setPlacement(float height, float pitch) {
  settings_.sensorHeight = height;
  settings_.sensorPitch = pitch;
  // The focal length and rotation are derived in the constructor, so the geometry is rebuilt
  // whole.
  geometry_ =
      SensorGeometry(height, pitch, settings_.cols, settings_.rows, settings_.horizontalFov);
}

FieldOfView SimulatedSensor::fieldOfView() const {
  return geometry_.fieldOfView();
}

bool SimulatedSensor::poll(double now, const FrameRequest& wanted, SensorFrame& frame) {
  if (!started_)
    return false;
  if (!connected_)
    return pollIssue(now, frame);
  // The newest frame due: frames the game was too slow for are skipped, as with a sensor.
  const auto index =
      static_cast<long long>(std::floor((now - startTime_) * settings_.framesPerSecond + 1e-9));
  // At 30 frames per second from 10.0, a poll at 10.1 computes slightly under 3; the added 1e-9
  // lifts it to frame 3. If frame 1 was last, frame 2 is never produced.
  if (index <= lastFrameIndex_)
    return false;
  lastFrameIndex_ = index;
  // The frame carries its grid time rather than the poll time: polling that stream at 10.12 still
  // gives 10.1, so motions don't depend on when the caller polls.
  const double t = startTime_ + static_cast<double>(index) / settings_.framesPerSecond;
  lastFrameTime_ = t;
  frame.clear(microseconds(t));

  // These three run in this order whatever was requested: tracking tests the new poses, and
  // gestures need the new ids. Motions and ids therefore advance even when no part is wanted.
  evaluatePeople(t);
  updateTracking();
  collectGestures(gestures_);

  if (issueReported_) {
    // The first frame after a reported silence says the sensor is back.
    frame.issues.reset(frame.timestamp);
    frame.hasIssues = true;
    issueReported_ = false;
  }
  if (wanted.skeletons) {
    fillSkeletons(frame.skeletons, frame.timestamp);
    frame.hasSkeletons = true;
  }
  if (wanted.hands) {
    fillHands(frame.hands, frame.timestamp);
    frame.hasHands = true;
  }
  if (wanted.gestures) {
    frame.gestures.reset(frame.timestamp);
    for (const Gesture& gesture : gestures_)
      frame.gestures.addGesture(gesture);
    // Set even when the list is empty: the flag says gestures were reported on, not that one
    // happened.
    frame.hasGestures = true;
  }
  fillImages(wanted, frame);
  return true;
}

bool SimulatedSensor::pollIssue(double now, SensorFrame& frame) {
  // If a report due at 5 s with a 1 s repeat is polled at 9 s, the next is due just after 9 s, not
  // at 6 s, so missed reports don't pile up.
  if (!nextIssueReport_ || now < *nextIssueReport_)
    return false;
  frame.clear(microseconds(now));
  frame.issues.reset(frame.timestamp);
  frame.issues.setSensorIssue(SensorIssue{static_cast<float>(now - silentSince_)});
  frame.hasIssues = true;
  issueReported_ = true;
  // Reported again while the silence lasts; a game that updates rarely gets one per Update.
  nextIssueReport_ = std::max(*nextIssueReport_ + settings_.issueRepeatSeconds, now + 1e-9);
  return true;
}

void SimulatedSensor::evaluatePeople(double t) {
  for (Occupant& occupant : people_) {
    // evaluate() appends, so last frame's gestures must go first. Untracked people are evaluated
    // too, which lets someone who walked out of view walk back.
    occupant.gestures.clear();
    occupant.person->evaluate(t, occupant.body, occupant.gestures);
  }
}

// After tracking is decided: a person found in this very frame already gestures as a user.
void SimulatedSensor::collectGestures(std::vector<Gesture>& gestures) const {
  gestures.clear();
  for (const Occupant& occupant : people_)
    if (occupant.userId != 0)
      for (GestureType type : occupant.gestures)
        gestures.push_back({occupant.userId, type});
}

bool SimulatedSensor::trackable(const Occupant& occupant) const {
  // The waist alone decides, so a hand or foot leaving the image doesn't lose the user. The limits
  // apply to depth along the view axis, not to straight-line distance.
  const glm::vec3 waist = geometry_.roomToSensor(occupant.body.at(J::Waist));
  return geometry_.inView(waist) && waist.z >= kMinTrackedDepth && waist.z <= kMaxTrackedDepth;
}

// Lost users give up their ids in a first pass, so a newcomer can take one in the same frame. The
// lowest free id wins: if user 1 leaves while user 2 stays, the next person becomes 1.
void SimulatedSensor::updateTracking() {
  for (Occupant& occupant : people_)
    if (occupant.userId != 0 && !trackable(occupant))
      occupant.userId = 0;
  for (Occupant& occupant : people_) {
    if (occupant.userId != 0 || !trackable(occupant))
      continue;
    for (int id = 1; id <= kMaxPeople; ++id) {
      const bool taken = std::any_of(people_.begin(), people_.end(),
                                     [id](const Occupant& o) { return o.userId == id; });
      if (!taken) {
        occupant.userId = id;
        break;
      }
    }
  }
}

// Tracked people by user id.
void SimulatedSensor::trackedInIdOrder(std::vector<const Occupant*>& out) const {
  // The pointers lead into people_, so the list is rebuilt for each use and must not outlive a
  // change to the people.
  out.clear();
  for (const Occupant& occupant : people_)
    if (occupant.userId != 0)
      out.push_back(&occupant);
  std::sort(out.begin(), out.end(),
            [](const Occupant* a, const Occupant* b) { return a->userId < b->userId; });
}

void SimulatedSensor::fillSkeletons(SkeletonData& data, uint64_t timestamp) {
  data.reset(timestamp);
  trackedInIdOrder(tracked_);
  for (const Occupant* occupant : tracked_) {
    // One scratch skeleton serves everybody; the loop rewrites the joints from slot 1 up, so no
    // values carry over from the previous person.
    Skeleton& skeleton = scratchSkeleton_;
    skeleton.ID = occupant->userId;
    for (int type = 1; type < Skeleton::kJointCount; ++type) {
      const auto jointType = static_cast<JointType>(type);
      Joint& joint = skeleton.joint(jointType);
      const glm::vec3 sensorPoint = geometry_.roomToSensor(occupant->body.at(jointType));
      // Joints out of view still get a position and orientation; Confidence is what tells them
      // apart.
      const bool seen = geometry_.inView(sensorPoint) && sensorPoint.z <= kMaxTrackedDepth;
      joint.Real = {sensorPoint.x * 1000.0f, sensorPoint.y * 1000.0f, sensorPoint.z * 1000.0f};
      joint.Proj = projective(geometry_, sensorPoint);
      joint.Orient = toMatrix(geometry_.roomToSensor(occupant->body.turn(jointType)));
      joint.Confidence = seen ? kInViewConfidence : kOutOfViewConfidence;
    }
    data.addSkeleton(skeleton);
  }
}

void SimulatedSensor::fillHands(HandTrackerData& data, uint64_t timestamp) {
  data.reset(timestamp);
  trackedInIdOrder(tracked_);
  for (const Occupant* occupant : tracked_) {
    UserHands hands;
    hands.UserId = occupant->userId;
    auto handAt = [&](JointType type) -> std::optional<Hand> {
      const glm::vec3 p = geometry_.roomToSensor(occupant->body.at(type));
      // Unlike a skeleton joint, a hand out of view is left out altogether. The user is still
      // added, even with neither hand.
      if (!geometry_.inView(p))
        return std::nullopt;
      const Vector3 proj = projective(geometry_, p);
      Hand hand;
      hand.X = proj.X;
      hand.Y = proj.Y;
      hand.Real = {p.x * 1000.0f, p.y * 1000.0f, p.z * 1000.0f};
      return hand;
    };
    hands.LeftHand = handAt(J::LeftHand);
    hands.RightHand = handAt(J::RightHand);
    data.addUser(hands);
  }
}

void SimulatedSensor::fillImages(const FrameRequest& wanted, SensorFrame& frame) {
  if (!wanted.images())
    return;
  rasterPeople_.clear();
  // Everybody is drawn, including people without an id, who go in with 0. This relies on
  // updateTracking having run for the frame.
  for (const Occupant& occupant : people_)
    rasterPeople_.push_back({&occupant.body, static_cast<uint16_t>(occupant.userId),
                             occupant.person->height(), occupant.person->shirtColor()});
  // A null target marks an image nobody asked for; the flags below mirror the same choices.
  raster_.render(geometry_, rasterPeople_, frame.timestamp, wanted.depth ? &frame.depth : nullptr,
                 wanted.user ? &frame.user : nullptr, wanted.color ? &frame.color : nullptr);
  frame.hasDepth = wanted.depth;
  frame.hasUser = wanted.user;
  frame.hasColor = wanted.color;
}

}  // namespace orbek::bt
