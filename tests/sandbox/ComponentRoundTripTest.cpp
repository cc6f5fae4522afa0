// Every registered component type reads its fields from scene data, dumps them back as read,
// and a dumped scene loads back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SandboxFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneDump.h"

namespace orbek {
namespace {

using nlohmann::json;

// A row holds nothing but pointers to string literals, so building the table parses nothing. The
// fields text is parsed when a test uses the row, and text that is not valid JSON throws at that
// point. The default on the last member lets a row stop after two values, as the Camera row does.
// A row with "{}" as fields, such as AudioListener, names no key to look for, yet its type is
// still loaded, dumped and loaded again.
struct Case {
  // Serves three purposes: it is the type written into the scene data, the ending of both scene
  // names, and the label on failures. It must match the registered name letter for letter, because
  // the coverage test looks the names up as they stand.
  const char* type;
  // Set on the probe, in the form the dump writes (so they must come back the same).
  const char* fields;
  // The components the type needs on its object (names separated by blanks), or nullptr; one
  // that has a case of its own below is set as there.
  const char* companion = nullptr;
};

// "Mark" holds an Image, a MeshRenderer and a Text3D that references and bound calls point at.
const Case kCases[] = {
    {"Camera",
     R"({"fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 250,
         "rect": {"x": 0.5, "y": 0, "width": 0.5, "height": 1},
         "backgroundColor": [0.25, 0.5, 0.75, 1], "clearFlags": "DepthOnly", "depth": 2,
         "cullingMask": 3})"},
    {"MeshRenderer",
     R"({"mesh": "Sphere", "layers": 2,
         "material": {"name": "Probe", "color": [0.5, 0.25, 1, 1], "texture": "windows",
                      "textureScale": [2, 0.5], "textureOffset": [0.25, 0], "unlit": true,
                      "floats": {"_Outline": 0.5},
                      "colors": {"_EmissionColor": [0.25, 0, 0, 1]}}})"},
    {"Canvas", R"({"renderMode": "Overlay", "sortOrder": 3, "layers": 4})"},
    {"UIRect", R"({"size": [200, 50], "pivot": [0, 1]})"},
    {"Image",
     R"({"size": [64, 32], "color": [1, 0, 0, 0.5], "raycastTarget": false,
         "sprite": {"texture": "checker", "uvMin": [0, 0.5], "uvMax": [0.5, 1]},
         "fillMethod": "Radial360", "fillOrigin": "Top", "fillAmount": 0.25,
         "fillClockwise": false})"},
    {"Text",
     R"({"text": "Hello", "fontSize": 20, "lineSpacing": 1.5, "alignment": "LowerRight",
         "wrap": true, "color": [0, 1, 0, 1]})"},
    {"Text3D",
     R"({"text": "3D", "characterSize": 0.25, "lineSpacing": 2, "anchor": "MiddleCenter",
         "alignment": "Center", "color": [0, 0, 1, 1]})"},
    {"Slider",
     R"({"minValue": 1, "maxValue": 5, "value": 2, "direction": "TopToBottom",
         "fillImage": {"object": "Mark", "component": "Image"}})"},
    {"Toggle",
     R"({"isOn": true, "interactable": false,
         "checkmark": {"object": "Mark", "component": "Image"}})"},
    {"Button",
     R"({"interactable": false, "targetGraphic": {"object": "Mark", "component": "Image"},
         "normalColor": [1, 1, 0, 1], "highlightedColor": [0.5, 0.5, 0, 1],
         "disabledColor": [0.25, 0.25, 0.25, 0.5],
         "onClick": [{"object": "Mark", "component": "Image", "operation": "setFillAmount",
                      "argument": 0.5}]})"},
    {"CanvasGroup", R"({"alpha": 0.5, "interactable": false})"},
    {"PointerEvents",
     R"({"onPointerEnter": [{"object": "Mark", "component": "Image", "operation": "setFillAmount",
                             "argument": 0.75}],
         "onPointerExit": [],
         "onPointerClick": [{"object": "Mark", "component": "Image", "operation": "setFillAmount",
                             "argument": 0.25}]})"},
    {"SpriteRenderer",
     R"({"sprite": {"texture": "glow", "uvMin": [0, 0], "uvMax": [1, 1]},
         "color": [1, 1, 0, 1], "size": [2, 0.5], "flipX": true, "flipY": false,
         "billboard": true})"},
    {"ParticleEmitter",
     R"({"settings": {"maxParticles": 20, "rateOverTime": 5, "looping": false, "shape": "Sphere",
                      "space": "World", "blend": "Alpha", "texture": "glow",
                      "startColor": [1, 0.5, 0, 1], "startSpeedMax": 7.5}})"},
    {"LensFlare",
     R"({"brightness": 2, "color": [1, 0, 0, 1], "size": 0.5, "texture": "glow",
         "depthTest": false, "layers": 2})"},
    {"BoxCollider", R"({"center": [0, 0.5, 0], "size": [2, 1, 0.5], "isTrigger": true})"},
    {"Rigidbody",
     R"({"mass": 2, "useGravity": false, "isKinematic": true, "drag": 0.5,
         "angularDrag": 0.25})"},
    {"CharacterController",
     R"({"height": 1.5, "radius": 0.25, "center": [0, 0.75, 0], "skinWidth": 0.125})"},
    {"AudioSource",
     R"({"clip": "Click", "loop": true, "volume": 0.5, "mute": true, "playOnAwake": false,
         "spatialBlend": 0.75, "minDistance": 4, "maxDistance": 90, "rolloff": 0.5})"},
    {"AudioListener", "{}"},
    {"SandboxStreet",
     R"({"blockCount": 2, "seed": 9, "length": 20, "roadWidth": 8, "minFloors": 2,
         "maxFloors": 4, "floorHeight": 2.5})"},
    {"ControlsHint", "{}", "Text"},
    {"Spinner", R"({"degreesPerSecond": -30, "axis": [1, 0, 0]})"},
    {"TrackingManager", R"({"depthModuleOn": false, "handsTrackerModuleOn": false,
        "wifiConnect": "TvBox", "runInBackground": true, "asyncInit": true})"},
    {"CurrentUserTracker", "{}"},
    {"ShowWhenTextured", "{}"},
    {"BackTextureCreator", R"({"userColorizeEnable": true, "wall": "Mark"})"},
    {"LoadControl", "{}"},
    {"GiveFps", R"({"textOut": "Menu ", "outText": {"object": "Probe", "component": "Text3D"}})",
     "Text3D"},
    {"HiResScreenShots",
     R"({"resWidth": 640, "resHeight": 320, "mode": "ARGB32", "path": "{0}/shot_{3}.png"})",
     "Camera"},
    {"TranslarerText", R"({"AltText_Sensor": "Use your hands", "AltText_Card": "Look at it"})",
     "Text"},
    {"TranslarerImage", R"({"AltObject": "Mark", "localPos_Alt": [1, 2, 3]})"},
    {"PrivacyPolicyController",
     R"({"black": {"object": "Probe", "component": "CanvasGroup"}, "speedToTransparent": 2,
         "t": 0.5, "privacyWindow": "Mark",
         "toggleAccept": {"object": "Probe", "component": "Toggle"},
         "acceptBtn": {"object": "Probe", "component": "Button"},
         "privacyPolicyURL": "https://example.org/privacy", "privacyPrefString": "consent"})",
     "CanvasGroup Toggle Button"},
    {"ConsentWithdrawal",
     R"({"confirmWindow": "Mark", "menuControls": ["Mark", "Mark"],
         "privacyPrefString": "consent", "consentScene": "Consent"})"},
    {"StartUpToMenu", R"({"framesBeforeMenu": 3})"},
    {"SceneStartActions",
     R"({"actions": [{"object": "Mark", "component": "Image", "operation": "setFillAmount",
                      "argument": 0.5}]})"},
    {"ButtonControl",
     R"({"_base": {"object": "Mark", "component": "Image"},
         "_body": {"object": "Mark", "component": "Image"},
         "_effect": {"object": "Mark", "component": "Image"}, "smth": 0.25, "clickBias": 2,
         "fingerPoint_L": "Mark", "fingerPoint_R": "Probe",
         "Color_On": {"colorKeys": [{"time": 0, "color": [1, 0, 0, 1]}],
                      "alphaKeys": [{"time": 0, "alpha": 1}]},
         "Select_Color": [0, 1, 0, 1], "t": 0.25,
         "Scale_Anim": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}]},
         "t_Anim": 0.125,
         "ClickEvents": [{"object": "Mark", "component": "Image", "operation": "setFillAmount",
                          "argument": 0.5}]})"},
    {"ItemInfo",
     R"({"look": true, "elements": [{"object": "Mark", "component": "Image"}], "speed": 0.125,
         "AlphaCurv": {"keys": [{"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}})"},
    {"GazeReticle", R"({"Head": "Probe", "nearest": 0.25, "farthest": 12, "sizePerMetre": 0.5})"},
    {"Paralax_plane",
     R"({"PreviwPoint": "Mark", "ThisPoint": "Mark", "NextPoint": "Probe", "minScale": 0.5,
         "smth": 0.125, "MainMenu": "Mark", "StartCanvas": "Mark", "ButtonN": "Probe"})"},
    {"SensorOrGVR",
     R"({"mainCam": {"object": "Probe", "component": "Camera"},
         "Left": {"object": "Probe", "component": "Camera"},
         "Right": {"object": "Probe", "component": "Camera"}})",
     "Camera"},
    {"RecenterOnCalibration_Gvr_OVR", "{}"},
    {"StartCalibration",
     R"({"ani": {"object": "Probe", "component": "Animator"}, "MenuElements": "Mark",
         "TargetElement": "Mark", "BodyPers": "Probe",
         "LoadText": "Mark", "OldPosition": [1, 2, 3],
         "Source": {"object": "Probe", "component": "AudioSource"}, "Main_Theme": "Click",
         "_check": true})",
     "Animator AudioSource"},
    {"CamPlatformManager",
     R"({"PerfabCardCam": "CardBoardCamRig", "PerfabGearCam": "OculusCamRig", "HUD": "Mark",
         "ActualTransform": "Mark"})"},
    {"AndroidInput", R"({"buttonEvents": "loadMenu"})"},
    {"OculusHeadPose", "{}"},
    {"VR_ScalerButton",
     R"({"Background": {"object": "Mark", "component": "Image"},
         "BaseButton": {"object": "Mark", "component": "Image"}, "MaxSizeBack": [120, 60],
         "MinSizeBack": [100, 50], "MaxSizeBase": [110, 55], "MinSizeBase": [90, 45],
         "Text": "Mark", "smthAnimate": 4, "TimeLife": true, "timeLife": 6})"},
    {"MenuUrbanControl",
     R"({"finger_R": "Mark", "finger_L": "Probe", "MainCam": "Mark",
         "localPoint_R": ["Mark"], "localPoint_L": ["Probe"],
         "Progress": {"object": "Mark", "component": "Image"}, "SpeedFill": 0.125,
         "ScoreRecord": {"object": "Probe", "component": "Text"},
         "Used_bonus": {"object": "Probe", "component": "Text"},
         "Crash_Copter": {"object": "Probe", "component": "Text"},
         "Crash_Trash": {"object": "Probe", "component": "Text"},
         "Fatal_Game": {"object": "Probe", "component": "Text"},
         "Complate_Game": {"object": "Probe", "component": "Text"}, "CenterMM": "Mark"})",
     "Text"},
    {"TPoseCalibration", R"({"calibrationType": "RightHand90DegreesUTurn",
        "calibrationTime": 2.5, "maxAngle": 20, "maxSqrDifference": 2500})"},
    {"CalibrationInfo", R"({"useCalibrationSensorOrientation": true, "trackFloorHeight": true})"},
    {"SensorDisconnectChecker", "{}"},
    {"RGBCalibrationVisualizer",
     R"({"sprt": {"object": "Mark", "component": "MeshRenderer"},
         "sprtColor": {"object": "Mark", "component": "MeshRenderer"}, "BackGround": "Mark",
         "ConnectionLostItems": "Mark", "VisualiserItems": "Mark", "headAnchor": "Mark",
         "progressText": {"object": "Mark", "component": "Text3D"}, "autoFindGvrHead": true})"},
    {"IMURotation",
     R"({"slerpVectorsCoeff": 10, "slerpRotationsCoeff": 0.25, "magneticCorrection": false,
         "magneticCorrectionMinAngleOn": 15, "magneticCorretcionMaxAngleOff": 2,
         "magneticCorrectionMinAngularVelocity": 5})"},
    {"IMUMarkerRotation", "{}"},
    {"IMUMarkerRotationFollower", "{}"},
    {"MarkerData", "{}"},
    {"SimpleGun",
     R"({"Act": true, "HeadMark": "Mark", "FromTransform": "Mark", "ToTransform": "Mark",
         "DistWork": 20, "TM": {"object": "Mark", "component": "Text3D"}, "energy": 50,
         "removeEnergy": 30, "max_T": 80, "perfabGranate": "Granate",
         "FireGun1": {"object": "Probe", "component": "ParticleEmitter"},
         "LightSelect": [{"object": "Mark", "component": "MeshRenderer"}], "smth": 0.25,
         "q180": [0, 90, 0], "Activ": "GunActivate", "Fire": "GunFire", "Shulder": "Mark",
         "Ebow": "Mark", "Offset_Shulder": [0, 0, 90], "TimeAutomatick": 200, "_hud": "Mark",
         "rotater_Hand": [90, 0, 0]})",
     "ParticleEmitter"},
    {"GranateControl",
     R"({"speedForce": 0.5, "DistActivate": 4, "Move": false, "Player": "Mark",
         "Trail": {"object": "Probe", "component": "ParticleEmitter"}, "BlastParticles": 10,
         "EffectLifetime": 1.5})",
     "ParticleEmitter"},
    {"CrashObj",
     R"({"ExplosiveDelta": [0, 1, 0], "R": 3, "RB": [], "DeltaParticCreator": [0, 2, 0],
         "Force": [0, 0, 5], "ExplosiveForce": 250, "CanDrop": false, "IsHopter": true})",
     "BoxCollider"},
    {"LensFlareFlash",
     R"({"lens": [], "SpeedLens": 0.25, "t": 0.5,
         "colorLight": {"colorKeys": [{"time": 0, "color": [1, 0, 0, 1]}],
                        "alphaKeys": [{"time": 0, "alpha": 1}]}})"},
    {"RiggedAvatar",
     R"({"BaseAvatar": "Mark", "jointAvatar": [{"typeObj": "RightElbow", "obj": "Mark", "offset": [0, 0, 0]}],
         "jointPers": [{"typeObj": "Torso", "obj": "Probe", "offset": [0, 0, 0]}], "jointPersMove": [],
         "torso": "Mark", "head": "Mark", "headPivot": "Probe", "PersHead": "Probe",
         "Actions": [{"animationClipName": "Jump", "script": ["12", "21"]}],
         "LR_Torso_Tr": [2, 0, 0], "Low": {"min": 45, "max": 180, "koefDamage": 20},
         "Midle": {"min": 15, "max": 45, "koefDamage": 60}, "Fatal": {"min": 0, "max": 15},
         "LockAction": true, "FreePoseJoint": [[0, 0, 0]], "SelectArea": "Mark"})"},
    {"HUDCntrol",
     R"({"Left": {"object": "Probe", "component": "Text"}, "L_Eye": "Mark",
         "BaseTarget_L": "Mark", "Energy_L": {"object": "Mark", "component": "Image"},
         "imaEnergy_L": {"object": "Mark", "component": "Image"},
         "Score_L": {"object": "Probe", "component": "Text"}, "K_Dist": 10, "Wtnd": "W",
         "Main_Color": [0, 0, 1, 1], "Speed_audio": "BonusSpeed",
         "Bonuses": {"Active": true, "Ends": true, "d_t": 0.25,
                     "image": [{"object": "Mark", "component": "Image"}]}})",
     "Text"},
    {"BattelfealInfoMini",
     R"({"Time_Look": 50, "ScoreText": {"object": "Probe", "component": "Text"},
         "_ico1": {"object": "Mark", "component": "Image"}, "delta_add_Score": 25})",
     "Text"},
    {"WorldMoover",
     R"({"finalWourldObj": {"object": "Probe", "component": "City_Block_Settings"},
         "RealObj": [{"object": "Probe", "component": "City_Block_Settings"}],
         "Max_delta_LR": 2, "MinSqrLR_dist": 0.5, "minVal": 0.0625, "maxVal": 0.25,
         "summator": 0.125, "stoppedVal": 0.0078125, "smth": 0.5, "WorldStepCount": 4,
         "stuff": ["Mark"], "bonus": ["Mark", "Probe"], "MaxBonuse": 3,
         "ChCo": {"object": "Probe", "component": "CharacterController"}, "Aceleration": 1.5,
         "policeObject": "Mark"})",
     "CharacterController City_Block_Settings"},
    {"City_Block_Settings", R"({"LenghtBlock": 40, "go": "Mark"})"},
    {"CarSpaun",
     R"({"RealCar_L": [], "RealCar_R": ["Mark", "Probe"], "L_pointSpaun": "Mark",
         "R_pointSpaun": "Probe", "Player": "Mark", "K_Speed": 2.5,
         "bonuse_PointSpaune": ["Mark"], "smth": 4})"},
    {"WhatAndWhere", R"({"obj": []})"},
    {"FinalComplate", "{}"},
    {"BonuseINC", R"({"mode": "TimeLaps"})"},
    {"TriggerActivate", R"({"target": "Mark", "dist_Work": 0.25})"},
    {"ObjectRegistration", R"({"id_area": "b"})"},
    {"PoliceHopterControl",
     R"({"Gun": "Mark", "Boby": "Probe", "ReloadTime": 150, "reload_time": 3,
         "FireGun": {"object": "Probe", "component": "ParticleEmitter"}, "CanFire": false,
         "Indications": [{"texture": "stripes", "uvMin": [0, 0], "uvMax": [0.5, 1]}],
         "indicator": {"object": "Probe", "component": "SpriteRenderer"}, "smth": 0.25,
         "CrashControl": {"object": "Probe", "component": "CrashObj"},
         "Source": {"object": "Probe", "component": "AudioSource"}, "Fire": "CannonFire",
         "Laser": {"object": "Probe", "component": "LensFlare"}, "Active": false})",
     "ParticleEmitter SpriteRenderer BoxCollider CrashObj AudioSource LensFlare"},
    {"PoliceBack",
     R"({"Player": "Mark", "PoliceMan": "Probe", "k_Stop_police": 3, "smth": 0.25,
         "Min_dist": 2, "Max_dist": 12, "Delta_speedPolice": 0.5})"},
    {"PoliceObjectSpaun",
     R"({"thisObject": {"object": "Probe", "component": "PoliceHopterControl"},
         "MinTimeResp": 50, "MaxTimeResp": 100, "TimeResp": 7, "t": 2, "Live": true,
         "L_Ray": [-1, 0, 2], "R_Ray": [1, 0, 2], "smth": 0.125})",
     "ParticleEmitter SpriteRenderer BoxCollider CrashObj AudioSource LensFlare "
     "PoliceHopterControl"},
    {"HopterRotor", R"({"degreesPerSecond": 450, "mast": [0, 0, 1]})"},
};

// Objects compare key by key (only the keys expected); anything else compares whole.
void expectContains(const json& actual, const json& expected, const std::string& where) {
  // This is where the recursion ends, and it looks at the expected side. An array counts as a
  // leaf, so objects inside an array get no leniency: an onClick entry must come back with exactly
  // the keys the row lists, whereas "rect" in the Camera row may come back with extra ones.
  if (!expected.is_object()) {
    // Equality has no tolerance. The JSON library compares an integer and a floating-point number
    // by value, so 50 equals 50.0. A fraction should be one that binary holds exactly, such as
    // 0.25 or 0.0078125: 0.1 put through a float and widened again differs from the 0.1 parsed
    // from the row.
    EXPECT_EQ(actual, expected) << where;
    return;
  }
  // A fatal assertion returns from the function it stands in, which therefore has to return void.
  // Here that ends the comparison of this one object; the caller carries on with the sibling keys.
  // The check comes before the lookups because indexing a number or null by key throws.
  ASSERT_TRUE(actual.is_object()) << where << ": " << actual;
  // Walks the expected keys, so a key that appears just in the dump, such as a field the row
  // leaves out, passes unnoticed here. The whole-scene comparison at the end of the round trip
  // covers those. With no expected keys the loop body does not run and the object passes.
  for (const auto& item : expected.items()) {
    // Has to precede the lookup below: actual is const, and indexing a const JSON object cannot
    // insert a missing key, so the key must already exist.
    ASSERT_TRUE(actual.contains(item.key())) << where << "." << item.key() << " missing";
    // The path grows by one name per level, so a wrong x in the Camera row is reported as
    // Camera.rect.x.
    expectContains(actual[item.key()], item.value(), where + "." + item.key());
  }
}

// Builds the scene text for one row. The round-trip test depends on two positions set here: Probe
// is the second object, and the type under test is the last component on it. Moving either makes
// that test examine the wrong entry.
std::string probeScene(const Case& c) {
  json probe = {{"name", "Probe"}, {"components", json::array()}};
  // Rows without a companion hold nullptr, from which a string stream must not be constructed.
  if (c.companion) {
    // Extraction splits on whitespace, so the blanks are what keep the names apart. The
    // PoliceObjectSpaun row joins two literals, and the blank ending the first one prevents the
    // names from running together as "LensFlarePoliceHopterControl".
    std::istringstream names(c.companion);
    for (std::string name; names >> name;) {
      // A companion with a case of its own gets that case's fields (its required references).
      json companion = {{"type", name}};
      // Copies the fields of the matching row but does not follow that row's own companions. A row
      // must therefore list the whole chain: PoliceObjectSpaun names PoliceHopterControl and also
      // the six types that PoliceHopterControl needs. A name without a row, such as Animator, is
      // added with its type and no fields. The scan does not stop at a match, so if two rows
      // shared a type, the later one's fields would be used.
      for (const Case& other : kCases)
        if (name == other.type)
          companion["fields"] = json::parse(other.fields);
      probe["components"].push_back(std::move(companion));
    }
  }
  // Appended after the companions so that it ends up last. For GiveFps the array becomes Text3D,
  // then GiveFps. The braces make an object because both inner lists are pairs that begin with a
  // string.
  probe["components"].push_back({{"type", c.type}, {"fields", json::parse(c.fields)}});
  // The brace depth matters. The JSON library turns a list made up entirely of pairs starting with
  // a string into an object. The extra braces around each type pair make three separate objects in
  // an array; without them the three pairs would merge into one object with a single "type" key.
  json mark = {
      {"name", "Mark"},
      {"components", {{{"type", "Image"}}, {{"type", "MeshRenderer"}}, {{"type", "Text3D"}}}}};
  // Mark goes in first, which gives it index 0 and Probe index 1.
  return json{{"objects", {mark, probe}}}.dump();
}

// The leading :: selects the test framework's namespace even where orbek has a testing namespace
// of its own. The framework builds a new fixture for each test, so the tests here do not share an
// engine.
class ComponentRoundTripTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the engine already exists when the
  // registration happens. Both tests rely on it: one loads scenes that use the types, the other
  // lists the registered names.
  ComponentRoundTripTest() { testing::registerSandboxScene(); }
  // One engine serves the whole loop over the table, and two scenes are registered with it per
  // row, which is why the scene names include the type.
  Engine engine;
};

// Two checks complement each other. The first compares the dump with the row, so a field that is
// dropped or altered on reading shows up, but extra keys are ignored. The second loads the dump
// and compares the two dumps in full, extra keys included. No frame is advanced between loading
// and dumping, so the components' per-frame code gets no chance to change the fields first.
TEST_F(ComponentRoundTripTest, EveryTypeDumpsTheFieldsItReadAndItsDumpLoadsBackTheSame) {
  for (const Case& c : kCases) {
    // Adds the type to failures reported until the end of this iteration, including those raised
    // inside expectContains.
    SCOPED_TRACE(c.type);
    // Camera is registered as "ProbeCamera" here and as "AgainCamera" for the reload, so the
    // second registration does not reuse the first one's name. The std::string is needed because
    // two character pointers cannot be added.
    SceneLoader::registerSceneText(engine.scenes(), std::string("Probe") + c.type, probeScene(c),
                                   "probe.json");
    // Fatal, because after a failed load the active scene would not be this row's and the dump
    // would describe something else. It ends the test, so the rows after it are not tried in that
    // run.
    ASSERT_TRUE(engine.scenes().loadScene(std::string("Probe") + c.type))
        << engine.scenes().lastError();
    // Kept as a value of its own, since it is used again after the second load has changed the
    // active scene.
    const json first = SceneDump::scene(engine.activeScene());
    // Index 1 is Probe, which holds as long as the dump lists objects in the order the scene text
    // gave them.
    const json& components = first["objects"][1]["components"];
    // Takes the last component because companions come before it: in the HiResScreenShots row,
    // Camera is at 0 and the type under test at 1.
    expectContains(components.back()["fields"], json::parse(c.fields), c.type);

    // Feeds the dump back unedited, so the loader has to accept whatever the dump writes,
    // including fields the row did not mention.
    SceneLoader::registerSceneText(engine.scenes(), std::string("Again") + c.type, first.dump(),
                                   "again.json");
    ASSERT_TRUE(engine.scenes().loadScene(std::string("Again") + c.type))
        << engine.scenes().lastError();
    // Compares everything, Mark and the companions included. The order of keys within an object
    // does not matter, but the order of array elements does, so objects and components must keep
    // their places. The two scenes have different names, so a dump that included the scene's name
    // would fail here. A mismatch is not fatal, and the loop goes on to the next row.
    EXPECT_EQ(SceneDump::scene(engine.activeScene()), first);
  }
}

// Guards against a component type being registered without a row in the table. It works in that
// direction alone: a row or a hand-added name whose type is not registered is not reported here.
TEST_F(ComponentRoundTripTest, TheTableCoversEveryRegisteredType) {
  // Holds strings rather than the rows' pointers, so lookups compare text and not addresses.
  std::set<std::string> covered;
  for (const Case& c : kCases)
    covered.insert(c.type);
  // A name inserted by hand is excused from having a row, so this test will not notice that its
  // round trip is unchecked. Such a type needs tests elsewhere.
  covered.insert("Animator");  // reflected and tested with the animation module
  // The settings asset leaves its scene at creation (it lives for the process); the settings
  // tests read both from scene data.
  covered.insert("ORBEKSittings");
  covered.insert("SetStartSettings");
  covered.insert("BuildSettingsRegistrar");  // loaded from the consent scene by its tests
  // Depends on the registration in the fixture's constructor, as an empty list of names would pass
  // without checking anything. The expectation is not fatal, so one run reports all the types that
  // lack a row.
  for (const std::string& name : ComponentRegistry::names())
    EXPECT_TRUE(covered.count(name)) << name << " has no round-trip case";
  // Registering again (the application may, every test does) changes nothing.
  const size_t count = ComponentRegistry::names().size();
  // The constructor has already registered once, so this is a repeat. The count was taken
  // beforehand as a plain number, and comparing it afterwards reveals entries added twice, though
  // not an entry replaced by another.
  testing::registerSandboxScene();
  EXPECT_EQ(ComponentRegistry::names().size(), count);
}

}  // namespace
}  // namespace orbek
