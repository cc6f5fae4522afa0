#include "world/WorldComponents.h"

#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "player/CrashObj.h"
#include "player/SimpleGun.h"
#include "world/CarSpaun.h"
#include "world/City_Block_Settings.h"
#include "world/FinalComplate.h"
#include "world/HopterRotor.h"
#include "world/ObjectRegistration.h"
#include "world/ObjectsForGame.h"
#include "world/PoliceBack.h"
#include "world/PoliceHopterControl.h"
#include "world/PoliceObjectSpaun.h"
#include "world/TriggerActivate.h"
#include "world/WhatAndWhere.h"
#include "world/WorldMoover.h"

namespace orbek {

namespace {
// Most city blocks one ride may place before the final one.
constexpr int32_t kMaxWorldSteps = 10'000;
// Most bonuses one block may be handed.
constexpr int32_t kMaxBonusesPerBlock = 1'000;
// The gain on the ride's velocity: above zero (or the ride never reaches its end) and finite.
constexpr float kMinAcceleration = 0.01f;
constexpr float kMaxAcceleration = 1000.0f;
// Speed values of the ride (per physics step) and its steps: finite, and far above the
// shipped ones.
constexpr float kMaxSpeedValue = 1000.0f;
}  // namespace

void WorldMoover::reflect(TypeBuilder<WorldMoover>& t) {
  t.field("finalWourldObj", &WorldMoover::finalWourldObj).required();
  t.field("RealObj", &WorldMoover::RealObj).required();
  t.field("Max_delta_LR", &WorldMoover::Max_delta_LR);
  t.field("MinSqrLR_dist", &WorldMoover::MinSqrLR_dist);
  t.field("minVal", &WorldMoover::minVal).range(0.0f, kMaxSpeedValue);
  t.field("maxVal", &WorldMoover::maxVal).range(0.0f, kMaxSpeedValue);
  t.field("summator", &WorldMoover::summator).range(0.0f, kMaxSpeedValue);
  t.field("stoppedVal", &WorldMoover::stoppedVal).range(0.0f, kMaxSpeedValue);
  t.field("smth", &WorldMoover::smth);
  t.field("needVal", &WorldMoover::needVal).range(0.0f, kMaxSpeedValue);
  t.field("val", &WorldMoover::val).range(0.0f, kMaxSpeedValue);
  t.field("WorldStepCount", &WorldMoover::WorldStepCount).range(0, kMaxWorldSteps);
  t.field("stuff", &WorldMoover::stuff).required();
  t.field("bonus", &WorldMoover::bonus).required();
  t.field("MaxBonuse", &WorldMoover::MaxBonuse).range(0, kMaxBonusesPerBlock);
  t.field("ChCo", &WorldMoover::ChCo).required();
  t.field("Aceleration", &WorldMoover::Aceleration).range(kMinAcceleration, kMaxAcceleration);
  t.field("policeObject", &WorldMoover::policeObject).required();
}

void City_Block_Settings::reflect(TypeBuilder<City_Block_Settings>& t) {
  t.field("LenghtBlock", &City_Block_Settings::LenghtBlock);
  t.field("go", &City_Block_Settings::go);
}

void CarSpaun::reflect(TypeBuilder<CarSpaun>& t) {
  t.field("RealCar_L", &CarSpaun::RealCar_L).required();
  t.field("RealCar_R", &CarSpaun::RealCar_R).required();
  t.field("L_pointSpaun", &CarSpaun::L_pointSpaun).required();
  t.field("R_pointSpaun", &CarSpaun::R_pointSpaun).required();
  t.field("Player", &CarSpaun::Player).required();
  t.field("K_Speed", &CarSpaun::K_Speed);
  t.field("bonuse_PointSpaune", &CarSpaun::bonuse_PointSpaune).required();
  t.field("smth", &CarSpaun::smth);
  t.field("CrashStuff", &CarSpaun::CrashStuff).required();
}

void ObjectsForGame::reflect(TypeBuilder<ObjectsForGame>& t) {
  t.field("mode", &ObjectsForGame::mode);
  t.field("Only_GVR", &ObjectsForGame::Only_GVR);
  t.field("What", &ObjectsForGame::What).required();
  t.field("Where", &ObjectsForGame::Where).required();
  t.field("DontDestroyOnLoad", &ObjectsForGame::DontDestroyOnLoad);
  t.field("DontActiveIfDoubleMenuLoad", &ObjectsForGame::DontActiveIfDoubleMenuLoad);
}

void WhatAndWhere::reflect(TypeBuilder<WhatAndWhere>& t) {
  t.field("obj", &WhatAndWhere::obj);
}

void FinalComplate::reflect(TypeBuilder<FinalComplate>&) {}

void ObjectRegistration::reflect(TypeBuilder<ObjectRegistration>& t) {
  t.field("id_area", &ObjectRegistration::id_area);
}

void TriggerActivate::reflect(TypeBuilder<TriggerActivate>& t) {
  t.field("target", &TriggerActivate::target).required();
  t.field("HG", &TriggerActivate::HG);
  t.field("dist_Work", &TriggerActivate::dist_Work);
}

void HopterRotor::reflect(TypeBuilder<HopterRotor>& t) {
  t.field("degreesPerSecond", &HopterRotor::degreesPerSecond);
  t.field("mast", &HopterRotor::mast);
}

void registerWorldComponents() {
  ComponentRegistry::add<TriggerActivate>("TriggerActivate");
  ComponentRegistry::add<FinalComplate>("FinalComplate");
  ComponentRegistry::add<ObjectRegistration>("ObjectRegistration");
  ComponentRegistry::add<City_Block_Settings>("City_Block_Settings");
  ComponentRegistry::add<CarSpaun>("CarSpaun");
  ComponentRegistry::add<WhatAndWhere>("WhatAndWhere");
  ComponentRegistry::add<WorldMoover>("WorldMoover");
  ComponentRegistry::add<PoliceHopterControl>("PoliceHopterControl");
  ComponentRegistry::add<PoliceBack>("PoliceBack");
  ComponentRegistry::add<PoliceObjectSpaun>("PoliceObjectSpaun");
  ComponentRegistry::add<HopterRotor>("HopterRotor");
}

}  // namespace orbek
