/*
 * Resolves the tracks of a clip to rig channels when constructed, then samples them into the rig's
 * pose at a given time and weight. Tracks that cannot be bound are logged and left out, so the
 * rest of the clip still plays. The binding keeps pointers to the clip and its tracks, so both
 * must stay in place while it is used.
 */
#include "platform/animation/ClipBinding.h"

#include "platform/core/Log.h"

namespace orbek {

ClipBinding::ClipBinding(const AnimationClip& clip, AnimationRig& rig, const std::string& owner)
    : clip_(&clip) {
  bindTracks(clip.positions, AnimatedProperty::Position, rig, owner, vectors_);
  bindTracks(clip.scales, AnimatedProperty::Scale, rig, owner, vectors_);
  bindTracks(clip.rotations, AnimatedProperty::Rotation, rig, owner, rotations_);
  bindTracks(clip.colors, AnimatedProperty::Color, rig, owner, colors_);
}

template <class V>
void ClipBinding::bindTracks(const std::vector<AnimationTrack<V>>& tracks,
                             AnimatedProperty property, AnimationRig& rig, const std::string& owner,
                             std::vector<BoundTrack<V>>& out) {
  for (const AnimationTrack<V>& track : tracks) {
    // sample() reads a key without checking that there is one, so an empty track must not be
    // bound.
    if (track.keys.empty())
      continue;  // a track without keys animates nothing
    std::string problem;
    const int channel = rig.bind(property, track.path, problem);
    if (channel < 0) {
      log::error("Animator of '" + owner + "': clip '" + clip_->name + "': " + problem);
      continue;
    }
    out.push_back({&track, channel});
  }
}

void ClipBinding::apply(AnimationRig& rig, float time, float weight) const {
  // Blending starts from what the channel already holds: a held 0, a sample of 2 and weight 0.25
  // give 0.5.
  for (const auto& bound : vectors_)
    rig.blendInto(bound.channel, bound.track->sample(time), weight);
  for (const auto& bound : rotations_)
    rig.blendInto(bound.channel, bound.track->sample(time), weight);
  for (const auto& bound : colors_)
    rig.blendInto(bound.channel, bound.track->sample(time), weight);
}

template <class V>
bool ClipBinding::drives(const std::vector<BoundTrack<V>>& bound, int channel) {
  for (const auto& b : bound)
    if (b.channel == channel)
      return true;
  return false;
}

void ClipBinding::applyRestWhereAbsent(AnimationRig& rig, const ClipBinding& other,
                                       float weight) const {
  // Channel numbers are compared within one value type, since each type has its own numbering.
  for (const auto& bound : vectors_)
    if (!drives(other.vectors_, bound.channel))
      rig.blendTowardsRest<glm::vec3>(bound.channel, weight);
  for (const auto& bound : rotations_)
    if (!drives(other.rotations_, bound.channel))
      rig.blendTowardsRest<glm::quat>(bound.channel, weight);
  for (const auto& bound : colors_)
    if (!drives(other.colors_, bound.channel))
      rig.blendTowardsRest<Color>(bound.channel, weight);
}

}  // namespace orbek
