// The game's own player template: the avatar's references all land on the intended bones, and
// its clips' animation events reach the avatar by name.
#include <gtest/gtest.h>

#include "platform/animation/AnimationComponents.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerComponents.h"
#include "player/RiggedAvatar.h"
#include "settings/ORBEKSittings.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

// The frame counts below are times: 40 frames are about 1.33 s and 60 frames are 2 s.
constexpr float kFrame = 1.0f / 30.0f;

class PlayerAvatarTemplateTest : public ::testing::Test {
 protected:
  // The settings are filled in before any scene is loaded, so the avatar finds the Phone mode when
  // it starts. Tests that need another mode switch it before they call load().
  PlayerAvatarTemplateTest() {
    registerRenderComponents();
    registerPhysicsComponents();
    registerAnimationComponents();
    registerPlayerComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    engine.system<InputSystem>();
    auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
    asset->mode = ORBEKSittings::modesGame::Phone;
    asset->Inicializate();
    SceneLoader::registerSceneText(
        engine.scenes(), "PlayerOnly",
        R"({"objects": [{"template": "PlayerAvatar", "name": "Player"}]})", "player-only.json");
  }
  // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a reference.
  RiggedAvatar& load() {
    EXPECT_TRUE(engine.scenes().loadScene("PlayerOnly")) << engine.scenes().lastError();
    SceneObject* player = engine.findObject("Player");
    EXPECT_NE(player, nullptr);
    return *player->getComponent<RiggedAvatar>();
  }
  Engine engine;
};

TEST_F(PlayerAvatarTemplateTest, TheAvatarIsWiredToTheBonesOfBothModels) {
  RiggedAvatar& avatar = load();
  EXPECT_EQ(avatar.object().tag(), "Player");
  EXPECT_EQ(avatar.BaseAvatar->object().name(), "Avatar");
  EXPECT_EQ(avatar.torso->object().name(), "Spine");
  EXPECT_EQ(avatar.PersHead->object().name(), "PersHead");
  ASSERT_NE(avatar.ManAnimator, nullptr);
  // The free pose holds a rotation for each jointPers bone, so it may be longer than that list but
  // not shorter.
  EXPECT_GE(avatar.FreePoseJoint.size(), avatar.jointPers.size());
  ASSERT_FALSE(avatar.Actions.empty());
  for (const auto& joints : {avatar.jointAvatar, avatar.jointPers})
    for (const JointGameObject& joint : joints) {
      ASSERT_NE(joint.obj, nullptr);
      EXPECT_NE(joint.typeObj, bt::JointType::None) << joint.obj->object().name();
    }
  EXPECT_NE(avatar.object().node().find("Man/Body/Knock/Hips"), nullptr);
  for (const char* hand : {"R_Hand", "L_Hand"}) {
    SCOPED_TRACE(hand);
    // Counts over the whole hierarchy, so that a hand tag missing from the model and one put on
    // two bodies both fail.
    int tagged = 0;
    for (Rigidbody* body : avatar.object().getComponentsInChildren<Rigidbody>(true))
      if (body->object().tag() == hand) {
        ++tagged;
        EXPECT_TRUE(body->isKinematic());
        EXPECT_NE(body->object().getComponent<BoxCollider>(), nullptr);
        EXPECT_NE(body->object().node().find(hand[0] == 'R' ? "RightFingertip" : "LeftFingertip"),
                  nullptr);
      }
    EXPECT_EQ(tagged, 1);
  }
  // Every action has a body collider that carries its name into the gesture areas.
  for (const auto& action : avatar.Actions) {
    // The collider's tag is the link here: it has to equal the clip name exactly, letter for
    // letter.
    bool carried = false;
    for (BoxCollider* box : avatar.object().getComponentsInChildren<BoxCollider>(true))
      carried |= box->object().tag() == action.animationClipName;
    EXPECT_TRUE(carried) << action.animationClipName;
  }
}

TEST_F(PlayerAvatarTemplateTest, AnActionClipLocksTheActionsWhileItPlaysAndClearsItsFlag) {
  RiggedAvatar& avatar = load();
  // The first frame runs the start hooks, so Act below meets an avatar that is ready.
  engine.advanceFrame(kFrame);
  const std::string action = avatar.Actions.front().animationClipName;
  avatar.Act(action);
  // Act only sets the animator's flag. The clip begins in this frame, and its event is what sets
  // LockAction.
  engine.advanceFrame(kFrame);
  EXPECT_TRUE(avatar.ManAnimator->isPlaying());
  EXPECT_TRUE(avatar.LockAction);
  // A planted value: without it the zero expected at the end would prove nothing about the clip's
  // event.
  avatar.ManAnimator->SetFloat("WorldCollider", 30.0f);
  // Long enough for the clip to reach its closing events, which release the lock, clear the
  // action's flag and zero WorldCollider.
  for (int i = 0; i < 40; ++i)
    engine.advanceFrame(kFrame);
  EXPECT_FALSE(avatar.LockAction);
  EXPECT_FALSE(avatar.ManAnimator->GetBool(action));
  EXPECT_FLOAT_EQ(avatar.ManAnimator->GetFloat("WorldCollider"), 0.0f);
}

// Unlike an action clip, this one clears its own flag but leaves the lock on, so two seconds later
// no action can start.
TEST_F(PlayerAvatarTemplateTest, TheFatalClipLocksTheActionsForGood) {
  RiggedAvatar& avatar = load();
  engine.advanceFrame(kFrame);
  avatar.ManAnimator->SetBool("Fatal", true);
  for (int i = 0; i < 60; ++i)
    engine.advanceFrame(kFrame);
  EXPECT_TRUE(avatar.LockAction);
  EXPECT_FALSE(avatar.ManAnimator->GetBool("Fatal"));
}

}  // namespace
}  // namespace orbek

namespace orbek {
namespace {

TEST_F(PlayerAvatarTemplateTest, TheFirstPersonArmsShowOnlyWhenTheSensorDrivesThem) {
  struct Case {
    ORBEKSittings::modesGame mode;
    bool shown;
  } cases[] = {{ORBEKSittings::modesGame::Phone, false}, {ORBEKSittings::modesGame::Sensor, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The mode has to be set before the load, since the avatar decides about its arms as it
    // starts. The avatar is fetched again in each pass because each pass loads the scene anew.
    ORBEKSittings::modeGame(c.mode);
    RiggedAvatar& avatar = load();
    engine.advanceFrame(kFrame);
    ASSERT_NE(avatar.SelectArea, nullptr);
    EXPECT_EQ(avatar.SelectArea->activeSelf(), c.shown);
  }
}

}  // namespace
}  // namespace orbek
