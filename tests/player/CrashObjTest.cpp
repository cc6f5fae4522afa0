/*
 * Drives a breakable street object through its whole life: intact, broken by a hand, a body or an
 * explosion, and restored by Reset. The fixture builds a small scene in which a break can be
 * followed to the HUD score, the pop-up, the static counters and the two events. Most tests hand
 * the object a contact directly or call its break methods, then read those places; others let the
 * physics world run to see how the pieces move. Counters and the pop-up are reached through
 * statics, so tests that compare them between cases clear them first.
 */
#include "player/CrashObj.h"

#include <limits>

#include <gtest/gtest.h>

#include "hud/BattelfealInfoMini.h"
#include "hud/HudRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Templates.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKData.h"

namespace orbek {
namespace {

// A game scene in miniature: the gun, the HUD, the score pop-up, a stack of two crates on
// the street with its intact collider, and the things that may touch it.
class CrashObjTest : public ::testing::Test {
 public:
  // The gun comes before the stack wakes, so that SimpleGun::_localGun is there to take the crate
  // into its CrashObjects.
  CrashObjTest() {
    // The gun only registers the object here; it never aims.
    engine.createObject("Gun").addComponent<SimpleGun>()->setEnabled(false);
    hud = &buildHud(engine);
    buildPopup();
    SceneObject& street = engine.createObject("Street");
    SceneObject& stack = engine.createObject("Stack");
    stack.node().setParent(&street.node());
    stack.node().setPosition({0.0f, 0.0f, 10.0f});
    // Kept inactive while it is put together, so that it wakes with RB, Force and both pieces
    // already in place.
    stack.setActive(false);
    stack.addComponent<BoxCollider>()->setSize({1.0f, 2.0f, 1.0f});
    crate = stack.addComponent<CrashObj>();
    for (int i = 0; i < 2; ++i) {
      SceneObject& piece = engine.createObject("Crate" + std::to_string(i));
      piece.node().setParent(&stack.node());
      piece.node().setLocalPosition({0.0f, 0.5f + i, 0.0f});
      // The second crate gets a turn of 10 degrees, so the stored rotations differ and a restore
      // that mixed up the pieces would show.
      piece.node().setLocalEulerAngles({0.0f, 10.0f * i, 0.0f});
      // Intact means that the stack's one big collider stands for the pieces: theirs are off and
      // their bodies kinematic until something breaks the object.
      piece.addComponent<BoxCollider>()->setEnabled(false);
      Rigidbody* body = piece.addComponent<Rigidbody>();
      body->setKinematic(true);
      crate->RB.push_back(body);
    }
    crate->Force = {0.0f, 0.0f, 30.0f};
    stack.setActive(true);
    for (const char* tag : {"R_Hand", "L_Hand", "Player", "Untagged"}) {
      SceneObject& toucher = engine.createObject(tag);
      toucher.setTag(tag);
      touchers[tag] = toucher.addComponent<BoxCollider>();
    }
    // crash is shared by the whole class while crash_local belongs to this one object; the list
    // records which were raised and in what order.
    CrashObj::crash.subscribe([this] { events.push_back("crash"); });
    crate->crash_local.subscribe([this] { events.push_back("crash_local"); });
    engine.runPhysicsSteps(1);  // the start hooks
  }
  void buildPopup() {
    SceneObject& root = engine.createObject("Popup");
    root.setActive(false);
    BattelfealInfoMini* popup = root.addComponent<BattelfealInfoMini>();
    popup->ScoreText = engine.createObject("Number").addComponent<Text>();
    popup->_ico1 = engine.createObject("Icon").addComponent<Image>();
    root.setActive(true);
  }
  // Hands the crate a made-up contact without running physics, so a test chooses exactly which tag
  // touches. A tag that has no toucher in the fixture makes at() throw.
  void touch(const char* tag) {
    Collision collision;
    collision.collider = touchers.at(tag);
    collision.object = &collision.collider->object();
    collision.contacts[0].otherCollider = collision.collider;
    collision.contactCount = 1;
    crate->onCollision(collision);
  }
  // True only when every piece has a moving body and a working collider. A false result therefore
  // says that at least one piece is still held, not that all are.
  bool loose() const {
    for (Rigidbody* piece : crate->RB)
      if (piece->isKinematic() || !piece->object().getComponent<BoxCollider>()->enabled())
        return false;
    return true;
  }
  Engine engine;
  HUDCntrol* hud = nullptr;
  CrashObj* crate = nullptr;
  std::map<std::string, BoxCollider*> touchers;
  std::vector<std::string> events;
};

TEST_F(CrashObjTest, AtStartItIsIntactAndAGunTarget) {
  EXPECT_EQ(SimpleGun::_localGun->CrashObjects, std::vector<CrashObj*>{crate});
  EXPECT_EQ(crate->BC, crate->object().getComponent<BoxCollider>());
  EXPECT_TRUE(crate->BC->enabled());
  EXPECT_FALSE(loose());
  ASSERT_EQ(crate->defPos.size(), 2u);
  // The stored position is local to the stack: 0.5 + 1 = 1.5 up, without the stack's own 10 along
  // z.
  EXPECT_EQ(crate->defPos[1], glm::vec3(0.0f, 1.5f, 0.0f));
}

TEST_F(CrashObjTest, EachWayOfBreakingScoresAndTellsAsTheTableSays) {
  struct Case {
    const char* name;
    bool hopter, canDrop;
    std::function<void(CrashObjTest&)> breakIt;
    int32_t score, copters, trash;
    std::vector<std::string> events;
    // Whether Rec is set afterwards, which among these cases happens only for a hand smash with
    // CanDrop on.
    bool pushed;
  } cases[] = {
      {"hand smash, dropping",
       false,
       true,
       [](CrashObjTest& t) { t.touch("R_Hand"); },
       500,
       0,
       1,
       {"crash"},
       true},
      {"hand smash, falling",
       false,
       false,
       [](CrashObjTest& t) { t.touch("L_Hand"); },
       250,
       0,
       1,
       {"crash"},
       false},
      {"body collapse",
       false,
       true,
       [](CrashObjTest& t) { t.touch("Player"); },
       0,
       0,
       0,
       {},
       false},
      {"avatar's frontal hit",
       false,
       true,
       [](CrashObjTest& t) { t.crate->ContactBody(); },
       0,
       0,
       0,
       {},
       false},
      {"grenade on a street object",
       false,
       true,
       [](CrashObjTest& t) { t.crate->ActivateExplosive(); },
       500,
       0,
       1,
       {"crash", "crash_local"},
       false},
      {"grenade on a helicopter",
       true,
       false,
       [](CrashObjTest& t) { t.crate->ActivateExplosive(); },
       1000,
       1,
       0,
       {"crash", "crash_local"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    crate->Reset();
    // An explosion switches the component off, so it is switched on again for whichever case comes
    // next.
    crate->setEnabled(true);
    hud->Score = 0;
    // These are static and outlive the fixture, so they may still hold counts from an earlier case
    // or test.
    ORBEKData::Crash_Copter = ORBEKData::Crash_Trash = 0;
    events.clear();
    crate->IsHopter = c.hopter;
    crate->CanDrop = c.canDrop;

    c.breakIt(*this);
    EXPECT_TRUE(crate->Used());
    EXPECT_TRUE(loose());
    EXPECT_FALSE(crate->BC->enabled());
    EXPECT_EQ(hud->Score, c.score);
    EXPECT_EQ(BattelfealInfoMini::localBF->score, c.score);
    EXPECT_EQ(ORBEKData::Crash_Copter, c.copters);
    EXPECT_EQ(ORBEKData::Crash_Trash, c.trash);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(crate->Rec, c.pushed);
    // The body collapse expects a pop-up score of 0 right after a case that ended on 250, so the
    // pop-up is cleared between cases.
    BattelfealInfoMini::localBF->Zero();
  }
}

// The hand's own collider and body, dropped onto the intact stack by the physics world.
TEST_F(CrashObjTest, CountersAtTheirLargestStayThere) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  for (const bool hopter : {true, false}) {
    SCOPED_TRACE(hopter ? "helicopter" : "street object");
    crate->Reset();
    crate->setEnabled(true);
    crate->IsHopter = hopter;
    // One more on top of the largest int32_t would overflow, so the count has to stop there. The
    // two passes are needed because a helicopter raises Crash_Copter and a street object
    // Crash_Trash.
    ORBEKData::Crash_Copter = ORBEKData::Crash_Trash = kLargest;
    crate->ActivateExplosive();
    EXPECT_EQ(ORBEKData::Crash_Copter, kLargest);
    EXPECT_EQ(ORBEKData::Crash_Trash, kLargest);
    BattelfealInfoMini::localBF->Zero();
  }
}

TEST_F(CrashObjTest, AHandFallingOntoTheIntactColliderSmashesIt) {
  SceneObject& hand = engine.createObject("Hand");
  hand.setTag("R_Hand");
  hand.node().setPosition(crate->node().position() + glm::vec3(0.0f, 1.6f, 0.0f));
  hand.addComponent<BoxCollider>()->setSize(glm::vec3(0.2f));
  hand.addComponent<Rigidbody>();
  // Stops at the first smash and gives up after 50 steps, so a hand that never lands fails the
  // test instead of hanging it.
  for (int step = 0; step < 50 && !crate->Used(); ++step)
    engine.runPhysicsSteps(1);
  EXPECT_TRUE(crate->Used());
  EXPECT_EQ(hud->Score, 500);
  EXPECT_EQ(events, std::vector<std::string>{"crash"});
}

TEST_F(CrashObjTest, ADroppingSmashPushesEveryPieceEachStep) {
  touch("R_Hand");
  engine.runPhysicsSteps(10);
  // Force points along z only, so speed along z shows that the push reached this piece.
  for (Rigidbody* piece : crate->RB)
    EXPECT_GT(piece->velocity().z, 0.5f);
}

TEST_F(CrashObjTest, AFallingSmashLeavesThePiecesToGravity) {
  crate->CanDrop = false;
  touch("R_Hand");
  engine.runPhysicsSteps(10);
  for (Rigidbody* piece : crate->RB) {
    // No push means no speed along z, while the downward speed below shows that the body was
    // really let go.
    EXPECT_NEAR(piece->velocity().z, 0.0f, 1e-3f);
    EXPECT_LT(piece->velocity().y, -0.5f);
  }
}

TEST_F(CrashObjTest, AUsedObjectIgnoresFurtherContacts) {
  touch("R_Hand");
  touch("L_Hand");
  touch("Player");
  // 500 is the first hand's score alone; counting the second hand as well would give 1000.
  EXPECT_EQ(hud->Score, 500);
  EXPECT_EQ(ORBEKData::Crash_Trash, 1);
  EXPECT_EQ(events, std::vector<std::string>{"crash"});
}

TEST_F(CrashObjTest, OtherCollidersChangeNothing) {
  touch("Untagged");
  EXPECT_FALSE(crate->Used());
  EXPECT_FALSE(loose());
}

TEST_F(CrashObjTest, AnExplosionBlowsThePiecesApartAndSwitchesTheObjectOff) {
  crate->ExplosiveDelta = {0.0f, -1.0f, 0.0f};  // centre above the stack: pieces go down
  crate->ActivateExplosive();
  EXPECT_FALSE(crate->enabled());
  engine.runPhysicsSteps(1);
  // The lower crate sits 0.5 above the stack's position, beneath the centre of the blast, so it is
  // the one sure to be driven down.
  EXPECT_LT(crate->RB[0]->velocity().y, -1.0f);
  EXPECT_GT(glm::length(crate->RB[0]->angularVelocity()), 0.1f);
}

TEST_F(CrashObjTest, ResetRestoresEveryPieceExactly) {
  // Copies, so the comparison below does not depend on the lists the crate itself keeps.
  const std::vector<glm::vec3> positions = crate->defPos;
  const std::vector<glm::quat> rotations = crate->defQua;
  crate->Reset();  // intact: nothing to do
  EXPECT_TRUE(crate->enabled());

  crate->ActivateExplosive();
  engine.runPhysicsSteps(30);
  // Makes sure the explosion really moved the piece; otherwise the checks after Reset would pass
  // without anything having been restored.
  ASSERT_NE(crate->RB[1]->node().localPosition(), positions[1]);
  crate->Reset();
  EXPECT_FALSE(crate->Used());
  EXPECT_FALSE(crate->Rec);
  EXPECT_FALSE(loose());
  EXPECT_TRUE(crate->BC->enabled());
  for (size_t i = 0; i < crate->RB.size(); ++i) {
    // Exact equality is fair here, since the stored values are put back as they were and not
    // worked out again.
    EXPECT_EQ(crate->RB[i]->node().localPosition(), positions[i]);
    EXPECT_EQ(crate->RB[i]->node().localRotation(), rotations[i]);
  }
  engine.runPhysicsSteps(5);  // kinematic again: they stay put
  EXPECT_EQ(crate->RB[1]->node().localPosition(), positions[1]);
}

TEST_F(CrashObjTest, TheExplosionEffectStaysInTheStreetOrFliesWithTheHelicopter) {
  // Registered under the name that ParticPerf carries, which is how the explosion finds what to
  // clone.
  Templates::add("Blast", SceneFile::parse(R"({"tag": "Effect"})", "Blast.json"));
  crate->ParticPerf.name = "Blast";
  crate->ActivateExplosive();
  ASSERT_NE(crate->partic, nullptr);
  EXPECT_EQ(crate->partic->object().name(), "Blast(Clone)");
  // In the street the effect becomes a sibling of the stack, so it does not hang on the broken
  // object.
  EXPECT_EQ(crate->partic->parent(), crate->node().parent());
  EXPECT_EQ(crate->partic->position(), crate->node().position() - glm::vec3(1.0f, 1.0f, 0.0f));

  crate->Reset();
  // Destroyed objects go only at the flush, so the effect's pointer and its name are looked up
  // after it.
  engine.flushDestroyed();
  EXPECT_EQ(crate->partic, nullptr);
  EXPECT_EQ(engine.findObject("Blast(Clone)"), nullptr);

  crate->IsHopter = true;
  crate->ActivateExplosive();
  // On a helicopter the effect is a child of the object itself and so moves along with it.
  EXPECT_EQ(crate->partic->parent(), &crate->node());
}

}  // namespace
}  // namespace orbek
