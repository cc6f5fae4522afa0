#include "world/WhatAndWhere.h"

#include "platform/scene/Engine.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/LoadControl.h"

namespace orbek {

void WhatAndWhere::onCreate() {
  for (const ObjectsForGame& entry : obj)
    create(entry);
}

void WhatAndWhere::create(const ObjectsForGame& curent) {
  if (curent.Only_GVR && !ORBEKSittings::CardBoard())
    return;
  if (curent.mode != ORBEKSittings::modeGame() && curent.mode != ORBEKSittings::modesGame::unknow)
    return;
  if (!curent.DontDestroyOnLoad) {
    INC(curent);
    return;
  }
  // The copy from an earlier visit of this scene stays in use.
  if (engine().findObject(curent.What.cloneName()) != nullptr)
    return;
  SceneObject& copy = INC(curent);
  // Only whole objects outlive a scene: the copy leaves its parent, keeping its placement.
  copy.node().setParent(nullptr, true);
  copy.markSurviveLoads();
}

SceneObject& WhatAndWhere::INC(const ObjectsForGame& curent) {
  SceneObject& copy = curent.What.instantiate(engine(), &curent.Where->node());
  copy.node().setLocalPosition(glm::vec3(0.0f));
  copy.node().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (curent.DontActiveIfDoubleMenuLoad && LoadControl::MenuLoaded())
    copy.setActive(false);
  return copy;
}

void WhatAndWhere::reflect(TypeBuilder<WhatAndWhere>& t) {
  t.field("obj", &WhatAndWhere::obj);
}

}  // namespace orbek
