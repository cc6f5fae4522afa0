/*
 * Loads a tiny scene made of the HandGun template and a SimpleGun wired to its parts by node path,
 * then checks the parts, the glow and the grenade. The fixture registers the component types, the
 * content directory and the scene text, and each test then loads that scene and reaches the gun
 * through SimpleGun::_localGun. Only the outline test runs a physics step; the other two read the
 * values as the templates deliver them.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Text3D.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "player/GranateControl.h"
#include "player/PlayerComponents.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

// The game's hand gun model in a scene, with the gun wired to its muzzle, read-out and
// glowing parts as the game scene wires it, and the grenade template it fires.
class GunTemplatesTest : public ::testing::Test {
 protected:
  GunTemplatesTest() {
    registerRenderComponents();
    registerAudioComponents();
    registerPhysicsComponents();
    registerPlayerComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    // A path such as HandGun/Muzzle names a node, and the field receives the component it needs
    // from there, so renaming a part of the model breaks the wiring. Arm fills several aiming
    // fields at once, because no check here reads where the gun points.
    SceneLoader::registerSceneText(engine.scenes(), "GunOnly", R"({"objects": [
      {"template": "HandGun", "name": "HandGun"},
      {"name": "Arm", "children": [{"name": "From"}, {"name": "To"}]},
      {"name": "Gun", "components": [{"type": "SimpleGun", "fields": {
        "HeadMark": "Arm", "FromTransform": "Arm/From", "ToTransform": "Arm/To",
        "Shulder": "Arm", "Ebow": "Arm/From", "_hud": "Arm", "perfabGranate": "Granate",
        "FireGun1": "HandGun/Muzzle", "FireGun2": "HandGun/MuzzleSmoke",
        "TM": "HandGun/EnergyReadout", "Source": "HandGun",
        "LightSelect": ["HandGun/Slide", "HandGun/Barrel"],
        "Activ": "GunActivate", "Fire": "GunFire"}}]}
    ]})",
                                   "gun-only.json");
  }
  Engine engine;
};

TEST_F(GunTemplatesTest, TheGunModelCarriesWhatTheGunNeeds) {
  ASSERT_TRUE(engine.scenes().loadScene("GunOnly")) << engine.scenes().lastError();
  SimpleGun* gun = SimpleGun::_localGun;
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->FireGun1->object().name(), "Muzzle");
  EXPECT_EQ(gun->TM->object().name(), "EnergyReadout");
  ASSERT_EQ(gun->LightSelect.size(), 2u);
  for (MeshRenderer* part : gun->LightSelect)
    EXPECT_TRUE(part->material()->hasFloat("_Outline"));
  // findObject passes over switched-off objects, as the pool's tests rely on, so both must be
  // active in a freshly loaded gun.
  EXPECT_NE(engine.findObject("AimMark"), nullptr);
  EXPECT_NE(engine.findObject("Beam"), nullptr);
}

// Copies of the gun model share their parts' looks; the glow of the drawn gun must not light
// another copy.
TEST_F(GunTemplatesTest, TheOutlineLightsOnlyTheGunsOwnParts) {
  ASSERT_TRUE(engine.scenes().loadScene("GunOnly")) << engine.scenes().lastError();
  SimpleGun* gun = SimpleGun::_localGun;
  SceneObject& spare = Templates::instantiate(engine, "HandGun");
  for (MeshRenderer* part : gun->LightSelect) {
    const Node* twin = spare.node().find(part->object().name());
    ASSERT_NE(twin, nullptr);
    // Both copies must start on the same material; otherwise the final comparison would pass even
    // if the gun wrote straight into a shared one.
    ASSERT_EQ(twin->object().getComponent<MeshRenderer>()->material(), part->material());
  }
  auto* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
  settings->mode = ORBEKSittings::modesGame::Sensor;  // the holstered sensor gun aims at nothing
  settings->Inicializate();
  gun->ColorSelects = 1.0f;
  // One step carries ColorSelects over to the parts' materials.
  engine.runPhysicsSteps(1);
  for (MeshRenderer* part : gun->LightSelect) {
    SCOPED_TRACE(part->object().name());
    const MeshRenderer* twin =
        spare.node().find(part->object().name())->object().getComponent<MeshRenderer>();
    // The materials are fetched again after the step. Were the two copies still sharing one, the
    // twin would read 1 as well and the next check would fail.
    EXPECT_FLOAT_EQ(part->material()->getFloat(Material::kOutline), 1.0f);
    EXPECT_FLOAT_EQ(twin->material()->getFloat(Material::kOutline), 0.0f);
  }
}

TEST_F(GunTemplatesTest, TheGrenadeIsASmallSphereWithItsTrailAndBlast) {
  ASSERT_TRUE(engine.scenes().loadScene("GunOnly")) << engine.scenes().lastError();
  SceneObject& grenade = SimpleGun::_localGun->perfabGranate.instantiate(engine);
  GranateControl* control = grenade.getComponent<GranateControl>();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->Trail, nullptr);
  ASSERT_NE(control->Blast, nullptr);
  EXPECT_TRUE(control->Move);
  // The radius is kept squared, so a distance has to be compared squared or against its root.
  EXPECT_FLOAT_EQ(control->DistActivate, 144.0f);  // 12 units: a pavement object goes off
  EXPECT_GT(control->speedForce, 0.1f);  // fast enough to meet a street object well ahead
  EXPECT_NE(grenade.getComponentInChildren<MeshRenderer>(true), nullptr);
}

}  // namespace
}  // namespace orbek
