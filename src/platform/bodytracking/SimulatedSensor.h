#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/SceneRaster.h"
#include "platform/bodytracking/SensorGeometry.h"
#include "platform/bodytracking/SimulatedPerson.h"
#include "platform/bodytracking/TrackingBackend.h"

namespace orbek::bt {

struct SimulatedSensorSettings {
  // Metres above the floor, and degrees of downward pitch. The defaults see the whole of a
  // person standing 3 m away, head to feet.
  float sensorHeight = 0.9f;
  float sensorPitch = 5.0f;
  int cols = 160;
  int rows = 120;
  float horizontalFov = 60.0f;
  double framesPerSecond = 30.0;
  // A sensor that stops is reported as an issue after this long, then again every
  // issueRepeatSeconds while it stays silent.
  double issueAfterSeconds = 0.5;
  double issueRepeatSeconds = 1.0;
  // The Android start-up answer: its delay (waited on the answering thread) and a forced
  // failure id (0 = none).
  double startupDelaySeconds = 0.05;
  int startupFailureId = 0;
};

// --tracker sim: a simulated sensor with people in front of it.
//
// Frames come at framesPerSecond on the tracker's clock; each Update gets the newest frame
// due (frames the game was too slow for are skipped, as with a real sensor). Each frame holds
// what the tracker's modules want: skeletons (true joint positions, orientations and
// confidences; joints out of view have confidence 0), hands, gestures, and the depth, user
// and colour images from SceneRaster.
//
// A person is tracked while their waist is in view and between 0.5 m and 6 m away. A person
// coming into view gets the lowest free user id (1 to 6) and keeps it until lost (or until
// the tracker is released); skeletons are listed by id.
//
// disconnect() stops the frames: after issueAfterSeconds of silence, and then every
// issueRepeatSeconds, an Update gets an issue update holding a SensorIssue; the first frame
// after reconnect() carries an issue update without one. The people keep their ids.
//
// The Android start-up class is registered while this is the tracker's back end, and answers
// from its own thread (JavaStartupResponder).
//
// Drive it from the thread that calls Tracker::Update (tests, or the desktop's key and mouse
// handling): person(), addPerson(), disconnect() and the rest are not locked.
class SimulatedSensor final : public TrackingBackend {
 public:
  static constexpr int kMaxPeople = 6;
  static constexpr float kMinTrackedDepth = 0.5f;
  static constexpr float kMaxTrackedDepth = 6.0f;
  // Confidence of joints the sensor sees, and of joints out of its view.
  static constexpr float kInViewConfidence = 0.9f;
  static constexpr float kOutOfViewConfidence = 0.0f;

  explicit SimulatedSensor(SimulatedSensorSettings settings = {});
  ~SimulatedSensor() override;

  std::string name() const override { return "sim"; }
  void attach() override;
  void detach() override;
  void open(TrackerMode mode) override;
  void start(double now) override;
  bool poll(double now, const FrameRequest& wanted, SensorFrame& frame) override;
  void close() override;
  FieldOfView fieldOfView() const override;

  // ---- Scene control ----
  // The first person, standing 3 m in front of the sensor.
  SimulatedPerson& person() { return *people_.front().person; }
  // Another person at `floorPosition` (room x, z); nullptr when kMaxPeople are there.
  SimulatedPerson* addPerson(glm::vec2 floorPosition);
  // A second person 1 m to the first one's left (room +x) and 0.5 m further back, in green.
  SimulatedPerson* addSecondPerson();
  // Removes a person other than the first.
  void removePerson(const SimulatedPerson& person);
  size_t peopleCount() const { return people_.size(); }
  SimulatedPerson& personAt(size_t index) { return *people_.at(index).person; }
  // The user id the person has now; 0 while not tracked.
  int userIdOf(const SimulatedPerson& person) const;

  // The sensor stops (unplugged, or the sensor box out of reach) / comes back.
  void disconnect();
  void reconnect();
  bool connected() const { return connected_; }

  // Moves the sensor (the floor the tracker reports follows).
  void setPlacement(float height, float pitch);
  const SensorGeometry& geometry() const { return geometry_; }
  const SimulatedSensorSettings& settings() const { return settings_; }
  JavaStartupResponder& startup() { return startup_; }
  JavaStartupResponder* startupResponder() override { return &startup_; }

  // The latest posed body of a person (room frame), as in the last frame.
  const SimulatedPerson::Body& bodyOf(const SimulatedPerson& person) const;

 private:
  struct Occupant {
    std::unique_ptr<SimulatedPerson> person;
    SimulatedPerson::Body body;
    int userId = 0;
    // Completed in the latest evaluation.
    std::vector<GestureType> gestures;
  };

  bool pollIssue(double now, SensorFrame& frame);
  void evaluatePeople(double t);
  void collectGestures(std::vector<Gesture>& gestures) const;
  bool trackable(const Occupant& occupant) const;
  void updateTracking();
  void trackedInIdOrder(std::vector<const Occupant*>& out) const;
  void fillSkeletons(SkeletonData& data, uint64_t timestamp);
  void fillHands(HandTrackerData& data, uint64_t timestamp);
  void fillImages(const FrameRequest& wanted, SensorFrame& frame);

  SimulatedSensorSettings settings_;
  SensorGeometry geometry_;
  JavaStartupResponder startup_;
  std::vector<Occupant> people_;
  bool open_ = false;
  bool started_ = false;
  double startTime_ = 0.0;
  long long lastFrameIndex_ = -1;
  double lastFrameTime_ = 0.0;
  bool connected_ = true;
  double silentSince_ = 0.0;
  std::optional<double> nextIssueReport_;
  bool issueReported_ = false;
  // Reused per frame.
  std::vector<Gesture> gestures_;
  std::vector<const Occupant*> tracked_;
  std::vector<SceneRaster::Person> rasterPeople_;
  SceneRaster raster_;
  Skeleton scratchSkeleton_;
};

}  // namespace orbek::bt
