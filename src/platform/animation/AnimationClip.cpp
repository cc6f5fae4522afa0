/*
 * Gives clips their scene-data fields, their real duration and their time order. Sorting has to
 * come before duration(), because a track reports its last stored key as its end.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace orbek {
namespace {

template <class V>
float latestKey(const std::vector<AnimationTrack<V>>& tracks) {
  float latest = 0.0f;
  for (const auto& track : tracks)
    latest = std::max(latest, track.endTime());
  return latest;
}

}  // namespace

void AnimationClip::reflect(TypeBuilder<AnimationClip>& t) {
  t.field("name", &AnimationClip::name);
  t.field("length", &AnimationClip::length);
  t.field("positions", &AnimationClip::positions);
  t.field("rotations", &AnimationClip::rotations);
  t.field("scales", &AnimationClip::scales);
  t.field("colors", &AnimationClip::colors);
  t.field("events", &AnimationClip::events);
}

float AnimationClip::duration() const {
  // With length 1.2 and an event at 1.5 the duration is 1.5, so playback reaches the late event.
  float latest = std::max(
      {length, latestKey(positions), latestKey(rotations), latestKey(scales), latestKey(colors)});
  for (const AnimationEvent& event : events)
    latest = std::max(latest, event.time);
  return latest;
}

void AnimationClip::sortByTime() {
  for (auto& track : positions)
    track.sortKeys();
  for (auto& track : rotations)
    track.sortKeys();
  for (auto& track : scales)
    track.sortKeys();
  for (auto& track : colors)
    track.sortKeys();
  // The sort is stable, so events at equal times keep the order in which they were listed.
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace orbek
