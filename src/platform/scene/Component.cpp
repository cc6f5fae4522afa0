/*
 * Connects a component to its scene object and, through that object, to the engine, which does the
 * real work for enable changes, unused hooks and timed sequences. Most calls here need the
 * component to be attached already.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Sequence.h"

namespace orbek {

Component::~Component() = default;

Node& Component::node() const {
  return object_->node();
}

Engine& Component::engine() const {
  return object_->engine();
}

const std::string& Component::name() const {
  return object_->name();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  // Stored before the engine is told, so enableChanged already sees the new value. Without an
  // object, only the flag changes.
  enabled_ = enabled;
  if (object_)
    object_->engine().enableChanged(*this);
}

// live_ is tested first, so a component that is not live never reaches object_.
bool Component::isActiveAndEnabled() const {
  return live_ && !destroyed_ && !object_->destroyed();
}

void Component::leavesHook(LoopHook hook) {
  if (object_)
    object_->engine().hookLeft(*this, hook);
}

bool Component::canRunSequences() const {
  return created_ && !destroyed_ && !object_->destroyed() && object_->activeInHierarchy();
}

SequenceId Component::startSequence(Sequence sequence) {
  if (!canRunSequences()) {
    log::error("Timed sequence not started: '" + object_->name() + "' is inactive or destroyed");
    return 0;
  }
  return engine().sequences().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) {
  engine().sequences().stop(id);
}

void Component::stopAllSequences() {
  engine().sequences().stopAllOf(*this);
}

}  // namespace orbek
