#include "platform/bodytracking/SimulationScript.h"

#include <algorithm>
#include <stdexcept>

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

SimulationScript::SimulationScript(SimulatedSensor& sensor, ScriptClock clock)
    : sensor_(sensor), clock_(clock) {
  if (clock_ == ScriptClock::Own)
    Tracker::setClock([this] { return now_; });
}

SimulationScript::~SimulationScript() {
  if (clock_ == ScriptClock::Own)
    Tracker::setClock(nullptr);
}

SimulationScript& SimulationScript::at(double seconds, Action action) {
  // Kept sorted by time; stable, so equal times keep their order. Past actions stay first.
  auto place =
      std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(),
                       seconds, [](double t, const Timed& timed) { return t < timed.seconds; });
  actions_.insert(place, {seconds, std::move(action)});
  return *this;
}

void SimulationScript::runDue(double now) {
  now_ = std::max(now_, now);
  // An action may add others; indices stay valid where iterators would not.
  while (next_ < actions_.size() && actions_[next_].seconds <= now_ + 1e-9) {
    Action action = std::move(actions_[next_].action);
    ++next_;
    action(sensor_);
  }
}

void SimulationScript::step(double dt) {
  if (clock_ != ScriptClock::Own)
    throw std::logic_error("SimulationScript::step needs the script's own clock");
  runDue(now_ + dt);
  Tracker::Update();
}

void SimulationScript::steps(int count, double dt) {
  for (int i = 0; i < count; ++i)
    step(dt);
}

}  // namespace orbek::bt
