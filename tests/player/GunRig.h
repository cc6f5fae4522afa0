#pragma once

#include <string>

#include "hud/HudRig.h"
#include "menu/CamPlatformManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Text3D.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "player/CrashObj.h"
#include "player/PlayerComponents.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

// A game scene in miniature around the hand gun: the settings asset, a head camera at eye
// height looking along the street (+z), the HUD with its plane 1.2 ahead, the avatar's right
// arm (shoulder, elbow and the two aim nodes), the gun with its muzzle and read-out, and the
// street objects a test adds. Every reference is set on inactive objects before they are
// switched on, as the scene loader does; start() then runs the start hooks.
struct GunRig {
  using Mode = ORBEKSittings::modesGame;
  using Platform = ORBEKSittings::PlatformMode;

  static constexpr glm::vec3 kEye{0.0f, 1.6f, 0.0f};
  static constexpr glm::vec3 kShoulder{0.2f, 1.4f, 0.0f};

  GunRig(Mode mode, Platform platform, bool gyro = true) {
    registerRenderComponents();
    registerPhysicsComponents();
    registerPlayerComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    engine.system<InputSystem>();
    AudioSystem::useNullDevice();
    engine.system<AudioSystem>();
    auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
    asset->mode = mode;
    asset->PlatformGame = platform;
    asset->HaveGyro = gyro;
    asset->Inicializate();
    buildCamera();
    hud = &buildHud(engine);
    hud->BaseTarget_L->setPosition(kEye + glm::vec3(0.0f, 0.0f, 1.2f));
    buildGun();
  }

  void buildCamera() {
    SceneObject& rig = engine.createObject("Rig");
    SceneObject& head = engine.createObject("Head");
    head.node().setParent(&rig.node());
    head.node().setPosition(kEye);
    camera = head.addComponent<Camera>();
    SceneObject& manager = engine.createObject("CamManager");
    manager.setActive(false);
    manager.addComponent<CamPlatformManager>()->ActualTransform = &rig;
    manager.setActive(true);
  }

  Node& child(const std::string& name, Node* parent, const glm::vec3& worldPosition) {
    SceneObject& made = engine.createObject(name);
    made.node().setParent(parent);
    made.node().setPosition(worldPosition);
    return made.node();
  }

  void buildGun() {
    SceneObject& avatar = engine.createObject("Avatar");
    Node& shoulder = child("Shoulder", &avatar.node(), kShoulder);
    Node& elbow = child("Elbow", &shoulder, kShoulder + glm::vec3(0.0f, 0.0f, 0.3f));
    SceneObject& gunObject = engine.createObject("Gun");
    gunObject.setActive(false);
    gunObject.node().setPosition(kShoulder + glm::vec3(0.0f, 0.0f, 0.5f));
    gun = gunObject.addComponent<SimpleGun>();
    gun->HeadMark = &child("HeadMark", &avatar.node(), kEye);
    // The sensor sees the player from the front: an arm pointing along -z aims ahead.
    gun->FromTransform = &child("From", &avatar.node(), kShoulder);
    gun->ToTransform = &child("To", gun->FromTransform, kShoulder - glm::vec3(0.0f, 0.0f, 0.3f));
    gun->Shulder = &shoulder;
    gun->Ebow = &elbow;
    gun->_hud = hud->BaseTarget_L;
    gun->perfabGranate = {"Granate"};
    Node& muzzle = child("Muzzle", &gunObject.node(), gunObject.node().position());
    gun->FireGun1 = muzzle.object().addComponent<ParticleEmitter>();
    gun->FireGun2 = child("Smoke", &gunObject.node(), muzzle.position())
                        .object()
                        .addComponent<ParticleEmitter>();
    gun->TM =
        child("Readout", &gunObject.node(), muzzle.position()).object().addComponent<Text3D>();
    glowing =
        child("Slide", &gunObject.node(), muzzle.position()).object().addComponent<MeshRenderer>();
    glowing->setMaterial(std::make_shared<Material>(Color::white()));
    gun->LightSelect = {glowing};
    gun->Source = gunObject.addComponent<AudioSource>();
    gun->Activ = silence("GunActivate");
    gun->Fire = silence("GunFire");
  }

  // A clip long enough to be still sounding when a test looks (the audio clock runs on
  // frames, and the gun's tests mostly run bare physics steps).
  static std::shared_ptr<const AudioClip> silence(const char* name) {
    constexpr int kRate = 8000;
    return std::make_shared<AudioClip>(name, kRate, 1, std::vector<int16_t>(kRate * 2));
  }

  // A street object: an intact collider standing for one loose piece.
  CrashObj& addTarget(const std::string& name, const glm::vec3& position, bool hopter = false) {
    SceneObject& object = engine.createObject(name);
    object.setActive(false);
    object.node().setPosition(position);
    object.addComponent<BoxCollider>();
    CrashObj* target = object.addComponent<CrashObj>();
    target->IsHopter = hopter;
    SceneObject& piece = engine.createObject(name + "Piece");
    piece.node().setParent(&object.node());
    piece.node().setLocalPosition(glm::vec3(0.0f));
    piece.addComponent<BoxCollider>()->setEnabled(false);
    Rigidbody* body = piece.addComponent<Rigidbody>();
    body->setKinematic(true);
    target->RB = {body};
    object.setActive(true);
    return *target;
  }

  // The gun and everything else switched on; the start hooks run, no physics step yet.
  void start() {
    gun->object().setActive(true);
    engine.advanceFrame(0.0f);
  }

  void steps(int count) { engine.runPhysicsSteps(count); }

  // The headset's button (the left mouse button), seen from the next frame on.
  void holdButton(bool down) {
    Input::injectMouseButton(0, down);
    engine.advanceFrame(0.0f);
  }

  // Steps until the grenade exists or the limit is reached; the step count taken.
  int stepsUntilShot(int limit) {
    for (int step = 1; step <= limit; ++step) {
      steps(1);
      if (grenade() != nullptr)
        return step;
    }
    return -1;
  }

  SceneObject* grenade() const { return engine.findObject("Granate(Clone)"); }

  Engine engine;
  Camera* camera = nullptr;
  HUDCntrol* hud = nullptr;
  SimpleGun* gun = nullptr;
  MeshRenderer* glowing = nullptr;
};

}  // namespace orbek
