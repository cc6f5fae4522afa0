#pragma once

#include <string>
#include <vector>

namespace orbek {

template <class T>
class TypeBuilder;

namespace Man::Action {

// One gesture of the avatar: its name (also the tag of the body colliders that feed it and
// the animator flag the avatar sets when it fires) and its patterns, each a string of the ids
// of the registration areas entered in turn.
struct ActionItem {
  std::string animationClipName;
  std::vector<std::string> script;

  static void reflect(TypeBuilder<ActionItem>& t);
};

}  // namespace Man::Action
}  // namespace orbek
