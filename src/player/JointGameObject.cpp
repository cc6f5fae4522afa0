/*
 * Names a bone's fields for scene data; in sensor mode RiggedAvatar retakes offset from rotated
 * bones at start.
 */
#include "player/JointGameObject.h"

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void JointGameObject::reflect(TypeBuilder<JointGameObject>& t) {
  t.field("typeObj", &JointGameObject::typeObj);
  t.field("obj", &JointGameObject::obj);
  t.field("offset", &JointGameObject::offset);
}

}  // namespace orbek
