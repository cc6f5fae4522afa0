#pragma once

#include <functional>
#include <vector>

#include "platform/bodytracking/SimulatedSensor.h"

namespace orbek::bt {

// Drives the simulated sensor from a test, frame by frame: actions on the scene (poses,
// motions, people, disconnects) at given times, and the time itself.
//
// With ScriptClock::Own the script is the tracker's clock (Tracker::setClock, taken back when
// the script is destroyed): step(dt) advances it, runs the actions that came due and calls
// Tracker::Update, so a test decides exactly which frames exist. With ScriptClock::Engine
// the engine's loop keeps time and pumps the tracker (through the game's tracking manager);
// call runDue(Time::realtimeSinceStartup()) before each advanced frame.
enum class ScriptClock { Own, Engine };

class SimulationScript {
 public:
  using Action = std::function<void(SimulatedSensor&)>;

  SimulationScript(SimulatedSensor& sensor, ScriptClock clock);
  ~SimulationScript();
  SimulationScript(const SimulationScript&) = delete;
  SimulationScript& operator=(const SimulationScript&) = delete;

  // Runs `action` once the time reaches `seconds`, before that step's update. Actions due at
  // the same time run in the order they were added.
  SimulationScript& at(double seconds, Action action);

  // Own clock only: time += dt, due actions, Tracker::Update().
  void step(double dt);
  void steps(int count, double dt);
  // Engine clock: the actions due at `now` (and earlier), in time order.
  void runDue(double now);

  double now() const { return now_; }
  bool finished() const { return next_ >= actions_.size(); }
  SimulatedSensor& sensor() { return sensor_; }

 private:
  struct Timed {
    double seconds;
    Action action;
  };

  SimulatedSensor& sensor_;
  ScriptClock clock_;
  double now_ = 0.0;
  std::vector<Timed> actions_;
  size_t next_ = 0;
};

}  // namespace orbek::bt
