#include "player/PlayerComponents.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/bodytracking/JointType.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Text3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "player/ActionItem.h"
#include "player/BonuseINC.h"
#include "player/CrashObj.h"
#include "player/GranateControl.h"
#include "player/LensFlareFlash.h"
#include "player/RiggedAvatar.h"
#include "player/SimpleGun.h"

namespace orbek {

namespace {
// Most physics steps or frames a count of scene data may hold: hours of play, far from where
// a counter running up to it overflows.
constexpr int32_t kMaxSteps = 1'000'000;
// Most particles one grenade's blast may burst (as many as an emitter may hold).
constexpr int32_t kMaxBlastParticles = 10'000;
// The gun's energy gauge shows 100 / max_SimEnergy units a bar: from one bar to one a unit.
constexpr float kMinEnergyBars = 1.0f;
constexpr float kMaxEnergyBars = 100.0f;
// Most speed steps one hit of an obstacle may take off the ride.
constexpr int32_t kMaxDamage = 1'000'000;
}  // namespace

void SimpleGun::reflect(TypeBuilder<SimpleGun>& t) {
  t.field("Act", &SimpleGun::Act);
  t.field("HeadMark", &SimpleGun::HeadMark).required();
  t.field("FromTransform", &SimpleGun::FromTransform).required();
  t.field("ToTransform", &SimpleGun::ToTransform).required();
  t.field("DistWork", &SimpleGun::DistWork);
  t.field("R_tagget", &SimpleGun::R_tagget);
  t.field("TM", &SimpleGun::TM);
  t.field("max_SimEnergy", &SimpleGun::max_SimEnergy).range(kMinEnergyBars, kMaxEnergyBars);
  t.field("energy", &SimpleGun::energy);
  t.field("removeEnergy", &SimpleGun::removeEnergy);
  t.field("summEnergy", &SimpleGun::summEnergy);
  t.field("t", &SimpleGun::t).range(0, kMaxSteps);
  t.field("max_T", &SimpleGun::max_T).range(0, kMaxSteps);
  t.field("perfabGranate", &SimpleGun::perfabGranate).required();
  t.field("FireGun1", &SimpleGun::FireGun1).required();
  t.field("FireGun2", &SimpleGun::FireGun2);
  t.field("LightSelect", &SimpleGun::LightSelect).required();
  t.field("ColorSelects", &SimpleGun::ColorSelects);
  t.field("smth", &SimpleGun::smth);
  t.field("q180", &SimpleGun::q180);
  t.field("smthGun", &SimpleGun::smthGun);
  t.field("Source", &SimpleGun::Source);
  t.field("Activ", &SimpleGun::Activ);
  t.field("Fire", &SimpleGun::Fire);
  t.field("Scale", &SimpleGun::Scale);
  t.field("Shulder", &SimpleGun::Shulder).required();
  t.field("Ebow", &SimpleGun::Ebow).required();
  t.field("Offset_Shulder", &SimpleGun::Offset_Shulder);
  t.field("Offset_From", &SimpleGun::Offset_From);
  t.field("TimeAutomatick", &SimpleGun::TimeAutomatick).range(0, kMaxSteps);
  t.field("t_auto", &SimpleGun::t_auto).range(0, kMaxSteps);
  t.field("_hud", &SimpleGun::_hud).required();
  t.field("rotater_Hand", &SimpleGun::rotater_Hand);
  t.field("t_ovr", &SimpleGun::t_ovr).range(0, kMaxSteps);
  t.field("Sight", &SimpleGun::Sight);
  t.field("ArmHint", &SimpleGun::ArmHint);
  t.operation("Active", static_cast<void (SimpleGun::*)(bool)>(&SimpleGun::Active));
  t.operation("StartAutomatic", &SimpleGun::StartAutomatic);
  t.operation("EndAutomatic", &SimpleGun::EndAutomatic);
  t.operation("UpdateIND", &SimpleGun::UpdateIND);
  t.operation("Event", &SimpleGun::Event);
}

void GranateControl::reflect(TypeBuilder<GranateControl>& t) {
  t.field("ToMove", &GranateControl::ToMove);
  t.field("speedForce", &GranateControl::speedForce);
  t.field("ExplosiveObj", &GranateControl::ExplosiveObj);
  t.field("DistActivate", &GranateControl::DistActivate);
  t.field("Player", &GranateControl::Player);
  t.field("Move", &GranateControl::Move);
  t.field("Trail", &GranateControl::Trail);
  t.field("Blast", &GranateControl::Blast);
  t.field("BlastParticles", &GranateControl::BlastParticles).range(0, kMaxBlastParticles);
  t.field("EffectLifetime", &GranateControl::EffectLifetime);
}

void CrashObj::reflect(TypeBuilder<CrashObj>& t) {
  t.field("ExplosiveDelta", &CrashObj::ExplosiveDelta);
  t.field("R", &CrashObj::R);
  t.field("RB", &CrashObj::RB).required();
  t.field("DeltaParticCreator", &CrashObj::DeltaParticCreator);
  t.field("ParticPerf", &CrashObj::ParticPerf);
  t.field("Force", &CrashObj::Force);
  t.field("ExplosiveForce", &CrashObj::ExplosiveForce);
  t.field("Rec", &CrashObj::Rec);
  t.field("Lock", &CrashObj::Lock);
  t.field("CanDrop", &CrashObj::CanDrop);
  t.field("IsHopter", &CrashObj::IsHopter);
  t.operation("ActivateExplosive", &CrashObj::ActivateExplosive);
  t.operation("ContactBody", &CrashObj::ContactBody);
  t.operation("GranateContact", &CrashObj::GranateContact);
  t.operation("Reset", &CrashObj::Reset);
}

void LensFlareFlash::reflect(TypeBuilder<LensFlareFlash>& t) {
  t.field("lens", &LensFlareFlash::lens).required();
  t.field("colorLight", &LensFlareFlash::colorLight);
  t.field("SpeedLens", &LensFlareFlash::SpeedLens);
  t.field("t", &LensFlareFlash::t);
}

void JointGameObject::reflect(TypeBuilder<JointGameObject>& t) {
  t.field("typeObj", &JointGameObject::typeObj);
  t.field("obj", &JointGameObject::obj);
  t.field("offset", &JointGameObject::offset);
}

void Angles::reflect(TypeBuilder<Angles>& t) {
  t.field("min", &Angles::min);
  t.field("max", &Angles::max);
  t.field("koefDamage", &Angles::koefDamage).range(0, kMaxDamage);
}

void RiggedAvatar::reflect(TypeBuilder<RiggedAvatar>& t) {
  t.field("BaseAvatar", &RiggedAvatar::BaseAvatar).required();
  t.field("jointAvatar", &RiggedAvatar::jointAvatar);
  t.field("jointPers", &RiggedAvatar::jointPers);
  t.field("jointPersMove", &RiggedAvatar::jointPersMove);
  t.field("torso", &RiggedAvatar::torso);
  t.field("head", &RiggedAvatar::head).required();
  t.field("headTransform", &RiggedAvatar::headTransform);
  t.field("headPivot", &RiggedAvatar::headPivot);
  t.field("Actions", &RiggedAvatar::Actions);
  t.field("ManAnimator", &RiggedAvatar::ManAnimator);
  t.field("PersHead", &RiggedAvatar::PersHead).required();
  t.field("LR_Torso_Tr", &RiggedAvatar::LR_Torso_Tr);
  t.field("RL_Torso_kRot", &RiggedAvatar::RL_Torso_kRot);
  t.field("q0", &RiggedAvatar::q0);
  t.field("Low", &RiggedAvatar::Low);
  t.field("Midle", &RiggedAvatar::Midle);
  t.field("Fatal", &RiggedAvatar::Fatal);
  t.field("LockAction", &RiggedAvatar::LockAction);
  t.field("FreePoseJoint", &RiggedAvatar::FreePoseJoint);
  t.field("SelectArea", &RiggedAvatar::SelectArea);
  t.field("moveAngles", &RiggedAvatar::moveAngles);
  t.field("rideYaw", &RiggedAvatar::rideYaw);
  t.operation("Act", &RiggedAvatar::Act);
  t.operation("Colibration", &RiggedAvatar::Colibration);
  t.operation("SetUnBoolOperation", &RiggedAvatar::SetUnBoolOperation);
  t.operation("SetZeroFloatOperation", &RiggedAvatar::SetZeroFloatOperation);
  t.operation("LockDislock", &RiggedAvatar::LockDislock);
  t.operation("SkeletsUpdate", &RiggedAvatar::SkeletsUpdate);
  t.operation("GetFreePose", &RiggedAvatar::GetFreePose);
}

namespace Man::Action {
void ActionItem::reflect(TypeBuilder<ActionItem>& t) {
  t.field("animationClipName", &ActionItem::animationClipName);
  t.field("script", &ActionItem::script);
}
}  // namespace Man::Action

void BonuseINC::reflect(TypeBuilder<BonuseINC>& t) {
  t.field("mode", &BonuseINC::mode);
}

void registerPlayerComponents() {
  using Modes = BonuseINC::BonuseModes;
  EnumRegistry::add<Modes>("BonuseModes", {{"EnergyAutomatic", Modes::EnergyAutomatic},
                                           {"SpeedRun", Modes::SpeedRun},
                                           {"TimeLaps", Modes::TimeLaps}});
  ComponentRegistry::add<BonuseINC>("BonuseINC");
  using bt::JointType;
  EnumRegistry::add<JointType>("JointType", {{"None", JointType::None},
                                             {"Head", JointType::Head},
                                             {"Neck", JointType::Neck},
                                             {"Torso", JointType::Torso},
                                             {"Waist", JointType::Waist},
                                             {"LeftCollar", JointType::LeftCollar},
                                             {"LeftShoulder", JointType::LeftShoulder},
                                             {"LeftElbow", JointType::LeftElbow},
                                             {"LeftWrist", JointType::LeftWrist},
                                             {"LeftHand", JointType::LeftHand},
                                             {"LeftFingertip", JointType::LeftFingertip},
                                             {"RightCollar", JointType::RightCollar},
                                             {"RightShoulder", JointType::RightShoulder},
                                             {"RightElbow", JointType::RightElbow},
                                             {"RightWrist", JointType::RightWrist},
                                             {"RightHand", JointType::RightHand},
                                             {"RightFingertip", JointType::RightFingertip},
                                             {"LeftHip", JointType::LeftHip},
                                             {"LeftKnee", JointType::LeftKnee},
                                             {"LeftAnkle", JointType::LeftAnkle},
                                             {"LeftFoot", JointType::LeftFoot},
                                             {"RightHip", JointType::RightHip},
                                             {"RightKnee", JointType::RightKnee},
                                             {"RightAnkle", JointType::RightAnkle},
                                             {"RightFoot", JointType::RightFoot}});
  ComponentRegistry::add<SimpleGun>("SimpleGun");
  ComponentRegistry::add<CrashObj>("CrashObj");
  ComponentRegistry::add<GranateControl>("GranateControl");
  ComponentRegistry::add<LensFlareFlash>("LensFlareFlash");
  ComponentRegistry::add<RiggedAvatar>("RiggedAvatar");
}

}  // namespace orbek
