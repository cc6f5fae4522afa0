#include "player/SimpleGun.h"

#include "platform/core/ClassState.h"

namespace orbek {

namespace {
ORBEK_CLASS_STATE([] {
  SimpleGun::_localGun = nullptr;
  SimpleGun::Automatic = false;
});
}  // namespace

void SimpleGun::Add(CrashObj* CO) {
  // An object outside a game scene (the menu's dressing) has no gun to aim at it.
  if (_localGun == nullptr)
    return;
  _localGun->CrashObjects.push_back(CO);
}

void SimpleGun::onCreate() {
  _localGun = this;
  // The aiming, lock-on and firing of the gun start here, after the registration.
}

// The scene's objects are gone with the gun; nothing may reach them through the register.
void SimpleGun::onDestroy() {
  if (_localGun == this)
    _localGun = nullptr;
}

}  // namespace orbek
