#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationRig.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/ClipBinding.h"
#include "platform/animation/PoseBlend.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// Plays the clips of an object's children from parameters set by name.
//
// Bool and float parameters exist once set (an unset bool reads false, an unset float 0).
// A bool going from false to true plays the clip of the first state started by it, from its
// start; a clip already playing gives way at once. A play's time advances by the game time of
// each animator frame, the first one included. When the clip has run its length the animated
// objects return to their rest pose (or to the pose blend holding them) over the state's
// blend time. Setting the bool false does not stop the clip: the game's clips clear their
// own bools by animation events, so that the next set plays them again.
//
// Under the playing clip, each pose blend holds its objects between two poses by a float
// parameter (the avatar's lean); objects that no clip or blend drives keep whatever other
// components give them. Rest poses are the objects' local placements and colours when the
// animator first runs.
//
// The events of a clip run when its time passes theirs, in time order, each once per play,
// however long the frame: a frame that jumps over two events runs both. They run after the
// frame's pose is written. An event that starts another play ends the old play's events.
//
// The animator runs after the game's frame hooks (as an engine's animation update does), so
// parameters set in a frame show in that frame's pose.
//
// Scene data:
//   {"type": "Animator", "fields": {"clips": [...], "states": [...], "blends": [...]}}
// with the forms of AnimationClip, AnimatorState and PoseBlend.
class Animator : public Component {
 public:
  static constexpr int kExecutionOrder = 1000;

  const char* typeName() const override { return "Animator"; }
  int executionOrder() const override { return kExecutionOrder; }
  static void reflect(TypeBuilder<Animator>& t);

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Plays the named state from its start, whatever its bool (bindable from scene data).
  void Play(const std::string& state);

  // A clip is playing (its return to rest does not count).
  bool isPlaying() const { return phase_ == Phase::Playing; }
  // The state played last, or nullptr before any play.
  const AnimatorState* currentState() const;
  // The playing clip's time, seconds.
  float stateTime() const { return time_; }

  // Animators made in code add their content before they first run (scene data fills the
  // same lists); content added later is bound at the next frame.
  void addClip(AnimationClip clip);
  void addState(AnimatorState state);
  void addBlend(PoseBlend blend);
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<PoseBlend>& blends() const { return blends_; }

  void onStart() override;
  void onFrame() override;

 private:
  enum class Phase { Idle, Playing, Returning };

  template <class V>
  struct Parameter {
    std::string name;
    V value{};
  };
  struct BoundBlend {
    const PoseBlend* blend;
    const ClipBinding* poseA;
    const ClipBinding* poseB;
  };

  void bind();
  const ClipBinding* bindingOf(const std::string& clip) const;
  void startState(size_t state);
  void update(float dt);
  void applyBlends();
  // Moves the play on by dt; returns the clip time up to which events are due (< 0: none).
  float advancePlay(float dt);
  void applyPlay();
  void runEvents(uint64_t play, float upTo);
  const ClipBinding* playingClip() const;
  std::string describe() const;

  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  std::vector<PoseBlend> blends_;

  std::vector<Parameter<bool>> bools_;
  std::vector<Parameter<float>> floats_;

  std::unique_ptr<AnimationRig> rig_;
  std::vector<ClipBinding> bindings_;           // one per clip, in clip order
  std::vector<const ClipBinding*> stateClips_;  // one per state; nullptr: its clip is missing
  std::vector<BoundBlend> boundBlends_;
  bool bound_ = false;

  Phase phase_ = Phase::Idle;
  int state_ = -1;
  float time_ = 0.0f;
  float returned_ = 0.0f;  // seconds of the return to rest so far
  size_t nextEvent_ = 0;
  uint64_t play_ = 0;  // counts plays, so events of an ended play stop
};

}  // namespace orbek
