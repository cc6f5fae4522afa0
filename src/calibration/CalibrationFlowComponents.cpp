/*
 * Describes the calibration flow's components to scene data. Each reflect function binds the names
 * used in scenes to members, marking the references a scene has to supply as required, and
 * registerCalibrationFlowComponents then enters the types by name. The behaviour behind the bound
 * operations lives with the classes themselves.
 */
#include "calibration/CalibrationFlowComponents.h"

#include "calibration/RecenterOnCalibration_Gvr_OVR.h"
#include "calibration/SensorOrGVR.h"
#include "calibration/StartCalibration.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void SensorOrGVR::reflect(TypeBuilder<SensorOrGVR>& t) {
  t.field("mainCam", &SensorOrGVR::mainCam).required();
  t.field("Left", &SensorOrGVR::Left).required();
  t.field("Right", &SensorOrGVR::Right).required();
}

// No fields to set: the component offers just its completion handler, under the same operation
// name that CalibrationInfo uses.
void RecenterOnCalibration_Gvr_OVR::reflect(TypeBuilder<RecenterOnCalibration_Gvr_OVR>& t) {
  t.operation("Calibration_onSuccess", &RecenterOnCalibration_Gvr_OVR::Calibration_onSuccess);
}

// The intro animation calls EndAnimation at its end and HighElements when the game loads.
void StartCalibration::reflect(TypeBuilder<StartCalibration>& t) {
  t.field("ani", &StartCalibration::ani).required();
  t.field("MenuElements", &StartCalibration::MenuElements).required();
  t.field("TargetElement", &StartCalibration::TargetElement).required();
  t.field("BodyPers", &StartCalibration::BodyPers).required();
  t.field("LoadText", &StartCalibration::LoadText).required();
  // OldPosition, Main_Theme and _check are not marked required, unlike the references around them.
  t.field("OldPosition", &StartCalibration::OldPosition);
  t.field("Source", &StartCalibration::Source).required();
  t.field("Main_Theme", &StartCalibration::Main_Theme);
  t.field("_check", &StartCalibration::_check);
  // Operations are bound by text, so renaming one, spelling included, breaks the scene or
  // animation data that names it.
  t.operation("onComplate", &StartCalibration::onComplate);
  t.operation("EndAnimation", &StartCalibration::EndAnimation);
  t.operation("HighElements", &StartCalibration::HighElements);
}

void registerCalibrationFlowComponents() {
  ComponentRegistry::add<SensorOrGVR>("SensorOrGVR");
  ComponentRegistry::add<RecenterOnCalibration_Gvr_OVR>("RecenterOnCalibration_Gvr_OVR");
  ComponentRegistry::add<StartCalibration>("StartCalibration");
}

}  // namespace orbek
