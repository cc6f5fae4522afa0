/*
 * Attaches one stuff object at a time to a road block and takes it back. The pointer go is the
 * whole state: InitStuff fills it, ReBackStuff clears it, and the calls in between log an error
 * while it is null. RebackBonuses reaches the bonuses through go, so it has to come before
 * ReBackStuff.
 */
#include "world/City_Block_Settings.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "world/CarSpaun.h"
#include "world/Pool.h"

namespace orbek {

namespace {
constexpr const char* kStuffTwice = "Повторное создание stuff";
constexpr const char* kNoStuffToShow = "null stuff";
constexpr const char* kNoBonusSource = "Нет источника бонусов";
constexpr const char* kNoStuffToReturn = "Нет объекта для возврата stuff";
}  // namespace

void City_Block_Settings::InitStuff(SceneObject& stuff, const std::vector<SceneObject*>& bonuses) {
  // The stuff already attached stays; the new object is neither placed nor given the bonuses.
  if (go != nullptr) {
    log::error(kStuffTwice);
    return;
  }
  go = &stuff;
  Pool::Instantiate(stuff, node().position());  // activation sets the traffic up
  stuff.getComponent<CarSpaun>()->InistStuff(bonuses);
}

void City_Block_Settings::ShowStuff() {
  if (go == nullptr) {
    log::error(kNoStuffToShow);
    return;
  }
  go->setActive(true);
}

const std::vector<SceneObject*>* City_Block_Settings::RebackBonuses() {
  if (go == nullptr) {
    log::error(kNoBonusSource);
    return nullptr;
  }
  // Hands out the address of the stuff object's own list, not a copy.
  return &go->getComponent<CarSpaun>()->RebackBonuse();
}

SceneObject* City_Block_Settings::ReBackStuff() {
  if (go == nullptr) {
    log::error(kNoStuffToReturn);
    return nullptr;
  }
  SceneObject* returned = go;
  Pool::Destroy(*returned);
  go = nullptr;
  return returned;
}

void City_Block_Settings::reflect(TypeBuilder<City_Block_Settings>& t) {
  t.field("LenghtBlock", &City_Block_Settings::LenghtBlock);
  t.field("go", &City_Block_Settings::go);
}

}  // namespace orbek
