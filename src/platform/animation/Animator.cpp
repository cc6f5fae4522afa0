/*
 * Turns named parameters into poses and timed calls for the objects below the animator. SetBool
 * and Play pick a state and startState resets the play; update then does the work of a frame: it
 * rebinds if content changed, starts a pose, lays the blends down, advances the clip, applies it
 * on top, writes the result and runs due events. The bindings point into the clip and blend lists,
 * so adding content clears bound_, and update binds again before using them.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

// The parameter of that name in a list of bools or floats, or nullptr.
template <class List>
auto findParameter(List& list, std::string_view name) -> decltype(list.data()) {
  for (auto& parameter : list)
    if (parameter.name == name)
      return &parameter;
  return nullptr;
}

}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("clips", &Animator::clips_);
  t.field("states", &Animator::states_);
  t.field("blends", &Animator::blends_);
  t.operation("Play", &Animator::Play);
  t.disallowMultiple();
}

// ---- parameters

void Animator::SetBool(std::string_view name, bool value) {
  auto* parameter = findParameter(bools_, name);
  if (!parameter)
    parameter = &bools_.emplace_back(Parameter<bool>{std::string(name), false});
  const bool rising = value && !parameter->value;
  parameter->value = value;
  if (!rising)
    return;
  // The first state with this parameter wins; without one the bool is merely stored.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].parameter == name) {
      startState(i);
      return;
    }
}

bool Animator::GetBool(std::string_view name) const {
  const auto* parameter = findParameter(bools_, name);
  return parameter && parameter->value;
}

void Animator::SetFloat(std::string_view name, float value) {
  auto* parameter = findParameter(floats_, name);
  if (!parameter)
    parameter = &floats_.emplace_back(Parameter<float>{std::string(name), 0.0f});
  parameter->value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const auto* parameter = findParameter(floats_, name);
  return parameter ? parameter->value : 0.0f;
}

void Animator::Play(const std::string& state) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == state) {
      startState(i);
      return;
    }
  log::error(describe() + ": no state '" + state + "'");
}

const AnimatorState* Animator::currentState() const {
  return state_ >= 0 ? &states_[static_cast<size_t>(state_)] : nullptr;
}

// ---- content

void Animator::addClip(AnimationClip clip) {
  clips_.push_back(std::move(clip));
  // The push may move the clips that the bindings point to, so they must be rebuilt before the
  // next use.
  bound_ = false;
}

void Animator::addState(AnimatorState state) {
  states_.push_back(std::move(state));
  bound_ = false;
}

void Animator::addBlend(PoseBlend blend) {
  blends_.push_back(std::move(blend));
  bound_ = false;
}

std::string Animator::describe() const {
  return "Animator of '" + object().path() + "'";
}

const ClipBinding* Animator::bindingOf(const std::string& clip) const {
  for (const ClipBinding& binding : bindings_)
    if (binding.clip().name == clip)
      return &binding;
  return nullptr;
}

// Ties clips, states and blends to the objects below. Channels, and with them the rest pose,
// are kept across re-binds, so content added later does not take a played pose for rest.
void Animator::bind() {
  if (!rig_)
    rig_ = std::make_unique<AnimationRig>(object());
  const std::string owner = object().path();
  bindings_.clear();
  bindings_.reserve(clips_.size());
  for (AnimationClip& clip : clips_) {
    // Sorting comes before playing: sampling searches the keys by time, and runEvents stops at the
    // first event not yet due.
    clip.sortByTime();
    bindings_.emplace_back(clip, *rig_, owner);
  }
  stateClips_.clear();
  for (const AnimatorState& state : states_) {
    const ClipBinding* clip = bindingOf(state.clip);
    if (!clip)
      log::error(describe() + ": state '" + state.name + "' plays no clip '" + state.clip + "'");
    // A missing clip is stored as nullptr to keep this list parallel to states_, as playingClip
    // looks it up by state index.
    stateClips_.push_back(clip);
  }
  boundBlends_.clear();
  for (const PoseBlend& blend : blends_) {
    const ClipBinding* a = bindingOf(blend.poseA);
    const ClipBinding* b = bindingOf(blend.poseB);
    if (!a || !b) {
      log::error(describe() + ": blend by '" + blend.parameter + "' has no pose '" +
                 (a ? blend.poseB : blend.poseA) + "'");
      continue;
    }
    boundBlends_.push_back({&blend, a, b});
  }
  bound_ = true;
}

// ---- playing

void Animator::startState(size_t state) {
  state_ = static_cast<int>(state);
  phase_ = Phase::Playing;
  time_ = 0.0f;
  returned_ = 0.0f;
  nextEvent_ = 0;
  // The new count makes a runEvents loop of the previous play stop, even when the same state is
  // restarted.
  ++play_;
}

const ClipBinding* Animator::playingClip() const {
  // A state added and started since the last bind has no entry here yet.
  if (state_ < 0 || static_cast<size_t>(state_) >= stateClips_.size())
    return nullptr;
  return stateClips_[static_cast<size_t>(state_)];
}

void Animator::onStart() {
  if (!bound_)
    bind();
}

void Animator::onFrame() {
  update(Time::deltaTime());
}

void Animator::update(float dt) {
  if (!bound_)
    bind();
  rig_->beginPose();
  // Blends go in before the clip, so a clip at full weight covers them and its return fades back
  // to them.
  applyBlends();
  const uint64_t play = play_;
  const float eventsUpTo = advancePlay(dt);
  applyPlay();
  rig_->writePose();
  if (eventsUpTo >= 0.0f)
    runEvents(play, eventsUpTo);
}

void Animator::applyBlends() {
  for (const BoundBlend& bound : boundBlends_) {
    // At weight 0.25 a channel in both poses ends a quarter of the way from poseA to poseB; one
    // found only in poseA goes a quarter of the way to rest.
    const float weight = bound.blend->weight(GetFloat(bound.blend->parameter));
    bound.poseA->apply(*rig_, 0.0f, 1.0f);
    bound.poseB->apply(*rig_, 0.0f, weight);
    bound.poseA->applyRestWhereAbsent(*rig_, *bound.poseB, weight);
  }
}

float Animator::advancePlay(float dt) {
  const ClipBinding* clip = playingClip();
  if (!clip) {
    // A state without a clip ends here, so isPlaying() turns false at the next update.
    phase_ = Phase::Idle;
    return -1.0f;
  }
  const float blendTime = states_[static_cast<size_t>(state_)].blendTime;
  float eventsUpTo = -1.0f;
  if (phase_ == Phase::Playing) {
    const float duration = clip->clip().duration();
    time_ += dt;
    // The duration covers the last event, so capping at it drops none.
    eventsUpTo = std::min(time_, duration);
    // With duration 1.0 and blendTime 0.25, a step of 0.1 from 0.95 leaves time_ at 1.0 and
    // returned_ at 0.05, which applyPlay turns into a weight of 0.8.
    if (time_ >= duration) {
      // The rest of the frame already counts towards the return.
      returned_ = time_ - duration;
      time_ = duration;
      phase_ = Phase::Returning;
    }
  } else if (phase_ == Phase::Returning) {
    returned_ += dt;
  }
  // A blendTime of 0 goes idle in the same frame, so applyPlay does not divide by it.
  if (phase_ == Phase::Returning && returned_ >= blendTime)
    phase_ = Phase::Idle;
  return eventsUpTo;
}

void Animator::applyPlay() {
  const ClipBinding* clip = playingClip();
  if (!clip)
    return;
  if (phase_ == Phase::Playing) {
    clip->apply(*rig_, time_, 1.0f);
  } else if (phase_ == Phase::Returning) {
    const float blendTime = states_[static_cast<size_t>(state_)].blendTime;
    clip->apply(*rig_, time_, 1.0f - returned_ / blendTime);
  }
}

void Animator::runEvents(uint64_t play, float upTo) {
  const ClipBinding* clip = playingClip();
  if (!clip)
    return;
  const std::vector<AnimationEvent>& events = clip->clip().events;
  // A handler may start another play, change the clips or destroy this animator: then this
  // play's events end.
  while (play == play_ && bound_ && !destroyed() && nextEvent_ < events.size() &&
         events[nextEvent_].time <= upTo) {
    // The index moves on before the call, because a handler that starts a play resets it to 0.
    const AnimationEvent& event = events[nextEvent_++];
    event.actions.invoke();
  }
}

}  // namespace orbek
