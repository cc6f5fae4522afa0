#include "player/SimpleGun.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "player/CrashObj.h"

namespace orbek {
namespace {

// A game scene: the gun, then three destructible objects in the order A, B, C. Only the
// register is under test here, so the guns never aim (their components stay switched off).
class SimpleGunTest : public ::testing::Test {
 protected:
  SimpleGunTest() {
    engine.scenes().registerScene("Game", [](Engine& e, Scene& s) {
      e.createObject("Gun", &s).addComponent<SimpleGun>()->setEnabled(false);
      for (const char* name : {"A", "B", "C"})
        e.createObject(name, &s).addComponent<CrashObj>();
    });
  }
  std::vector<std::string> listedNames() const {
    std::vector<std::string> names;
    for (CrashObj* object : SimpleGun::_localGun->CrashObjects)
      names.push_back(object->object().name());
    return names;
  }
  Engine engine;
};

TEST_F(SimpleGunTest, ObjectsAreListedInTheOrderTheyStart) {
  ASSERT_TRUE(engine.scenes().loadScene("Game"));
  EXPECT_TRUE(SimpleGun::_localGun->CrashObjects.empty());  // they register at start
  engine.advanceFrame(1.0f / 60);
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SimpleGunTest, AnObjectRegisteringTwiceIsListedTwice) {
  engine.scenes().loadScene("Game");
  engine.advanceFrame(1.0f / 60);
  CrashObj* a = SimpleGun::_localGun->CrashObjects.front();
  SimpleGun::Add(a);
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "B", "C", "A"}));
}

TEST_F(SimpleGunTest, ANewGameSceneStartsWithItsOwnGunAndAnEmptyList) {
  engine.scenes().loadScene("Game");
  engine.advanceFrame(1.0f / 60);
  SimpleGun* first = SimpleGun::_localGun;
  SimpleGun::Automatic = true;

  engine.scenes().loadScene("Game");
  EXPECT_NE(SimpleGun::_localGun, first);
  EXPECT_TRUE(SimpleGun::_localGun->CrashObjects.empty());
  EXPECT_TRUE(SimpleGun::Automatic);  // the automatic mode outlives the scene
  engine.advanceFrame(1.0f / 60);
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SimpleGunTest, TheLastGunCreatedWinsAndObjectsWithoutAGunAreNotListed) {
  CrashObj* stray = engine.createObject("Stray").addComponent<CrashObj>();
  engine.advanceFrame(1.0f / 60);  // starts with no gun in the scene: nothing to list with
  EXPECT_EQ(SimpleGun::_localGun, nullptr);

  SimpleGun* first = engine.createObject("Gun1").addComponent<SimpleGun>();
  SimpleGun* second = engine.createObject("Gun2").addComponent<SimpleGun>();
  first->setEnabled(false);
  second->setEnabled(false);
  EXPECT_EQ(SimpleGun::_localGun, second);
  SimpleGun::Add(stray);
  EXPECT_TRUE(first->CrashObjects.empty());
  EXPECT_EQ(second->CrashObjects.size(), 1u);
}

}  // namespace
}  // namespace orbek
