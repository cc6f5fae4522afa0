/*
 * Ties the entry's fields to their names in scene data; only What and Where are marked required,
 * so an entry can leave its mode and flags unset.
 */
#include "world/ObjectsForGame.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void ObjectsForGame::reflect(TypeBuilder<ObjectsForGame>& t) {
  t.field("mode", &ObjectsForGame::mode);
  t.field("Only_GVR", &ObjectsForGame::Only_GVR);
  t.field("What", &ObjectsForGame::What).required();
  t.field("Where", &ObjectsForGame::Where).required();
  t.field("DontDestroyOnLoad", &ObjectsForGame::DontDestroyOnLoad);
  t.field("DontActiveIfDoubleMenuLoad", &ObjectsForGame::DontActiveIfDoubleMenuLoad);
}

}  // namespace orbek
