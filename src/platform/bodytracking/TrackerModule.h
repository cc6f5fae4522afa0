#pragma once

#include <atomic>

#include "platform/core/Event.h"

namespace orbek::bt {

namespace detail {
struct TrackerModuleAccess;
}

// What the six modules share: an update event and a life that ends with Tracker::Release.
//
// OnUpdateEvent is raised only inside Tracker::Update, on the thread that calls it, once per
// sensor frame that carries this module's kind of data. The payload is valid during the
// handler only (see SkeletonData). Subscribing and unsubscribing are allowed at any time and
// from any thread, also on a dead module (where nothing is raised any more).
template <typename Payload>
class TrackerModule {
 public:
  virtual ~TrackerModule() = default;
  TrackerModule(const TrackerModule&) = delete;
  TrackerModule& operator=(const TrackerModule&) = delete;

  Event<const Payload&> OnUpdateEvent;

  // False once the tracker has been released: the module never raises its event again. A
  // new Init needs new modules.
  bool IsAlive() const { return alive_.load(std::memory_order_acquire); }

 protected:
  TrackerModule() = default;

 private:
  friend struct detail::TrackerModuleAccess;
  void kill() { alive_.store(false, std::memory_order_release); }
  std::atomic<bool> alive_{true};
};

}  // namespace orbek::bt
