#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/bodytracking/JointType.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Node;

// One bone of an avatar model that a skeleton joint drives: the joint, the bone's node and the
// bone's rest rotation, taken when the avatar starts, so that a joint turned from its own rest
// turns the bone from its rest by the same amount.
struct JointGameObject {
  bt::JointType typeObj = bt::JointType::None;
  Node* obj = nullptr;
  glm::quat offset{1.0f, 0.0f, 0.0f, 0.0f};

  static void reflect(TypeBuilder<JointGameObject>& t);
};

}  // namespace orbek
