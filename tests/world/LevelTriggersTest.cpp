// The finish line and the gesture areas react to what passes through their trigger volumes.
#include <gtest/gtest.h>

#include "../hud/HudRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "player/ActionManager.h"
#include "settings/ORBEKData.h"
#include "world/FinalComplate.h"
#include "world/ObjectRegistration.h"

namespace orbek {
namespace {

// A trigger volume at z = 5 and something tagged `tag` that moves through it.
struct TriggerRig {
  explicit TriggerRig(const std::string& tag) {
    engine.system<PhysicsWorld>();
    area = &engine.createObject("Area");
    area->node().setPosition({0, 1, 5});
    auto* box = area->addComponent<BoxCollider>();
    box->setSize({4, 4, 1});
    box->setTrigger(true);
    mover = &engine.createObject("Mover");
    mover->setTag(tag);
    mover->node().setPosition({0, 1, 0});
  }
  // The player's capsule rides forward through the volume.
  void rideThrough() {
    auto* capsule = mover->addComponent<CharacterController>();
    for (int i = 0; i < 20; ++i) {
      capsule->Move({0, 0, 0.5f});
      engine.runPhysicsSteps(1);
    }
  }
  // A kinematic body part (a hand) sweeps through it.
  void sweepThrough() {
    mover->addComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    mover->addComponent<Rigidbody>()->setKinematic(true);
    for (int i = 0; i < 20; ++i) {
      mover->node().translate({0, 0, 0.5f});
      engine.runPhysicsSteps(1);
    }
  }
  Engine engine;
  SceneObject* area = nullptr;
  SceneObject* mover = nullptr;
};

TEST(FinalComplate, OnlyThePlayerEnteringFinishesTheRun) {
  struct Case {
    std::string tag;
    int finished;
  };
  for (const Case& c : {Case{"Player", 1}, Case{"DinamicObject", 0}}) {
    SCOPED_TRACE(c.tag);
    TriggerRig rig(c.tag);
    buildHud(rig.engine);
    rig.area->addComponent<FinalComplate>();
    ORBEKData::Final_Game = 0;
    rig.rideThrough();
    EXPECT_EQ(ORBEKData::Final_Game, c.finished);
  }
}

// Every tag is handed on; the action table keeps histories only for its actions' names.
TEST(ObjectRegistration, ReportsWhatPassesToTheActionTable) {
  using Man::Action::ActionManager;
  for (const std::string tag : {"RightLeftTorso", "SomethingElse"}) {
    SCOPED_TRACE(tag);
    TriggerRig rig(tag);
    rig.area->addComponent<ObjectRegistration>()->id_area = 'b';
    ActionManager::Clear();
    ActionManager::SetActions({{"RightLeftTorso", {"ab"}}});
    rig.sweepThrough();
    EXPECT_EQ(ActionManager::HistoryFull["RightLeftTorso"],
              tag == "RightLeftTorso" ? "////b" : "/////");
    EXPECT_EQ(ActionManager::HistoryFull.count("SomethingElse"), 0u);
  }
}

}  // namespace
}  // namespace orbek
