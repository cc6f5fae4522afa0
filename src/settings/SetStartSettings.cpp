#include "settings/SetStartSettings.h"

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/xr/XRSettings.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "tracking/TrackingLoader.h"

namespace orbek {

void SetStartSettings::onCreate() {
  Screen::setSleepTimeout(Screen::kNeverSleep);
  // The headset view comes from the game's own camera rig, never from the engine's XR.
  XRSettings::setEnabled(false);
  TS->Inicializate();
}

void SetStartSettings::onStart() {
  if (ORBEKSittings::INI())
    return;
  ORBEKSittings::INI(true);
  // The records kept from earlier runs, read once before this process changes any.
  ORBEKData::Read();
  const bool gyro = Input::supportsGyroscope();
  ORBEKSittings::haveGyro(gyro);
  if (!gyro)
    ORBEKData::vrMode(false);  // stored: headset mode stays off on this phone in later runs
  const bool sensorStarted = TrackingLoader::initState.load() == TrackingInitState::INIT_OK;
  ORBEKSittings::modeGame(gyro && sensorStarted ? ORBEKSittings::modesGame::Sensor
                                                : ORBEKSittings::modesGame::Phone);
}

void SetStartSettings::reflect(TypeBuilder<SetStartSettings>& t) {
  t.field("TS", &SetStartSettings::TS).required();
}

}  // namespace orbek
