#include "player/CrashObj.h"

#include "player/SimpleGun.h"

namespace orbek {

void CrashObj::onStart() {
  SimpleGun::Add(this);
}

}  // namespace orbek
