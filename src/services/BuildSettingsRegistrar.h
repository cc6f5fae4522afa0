#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class ORBEKSittings;

// Makes the build's settings asset known to a scene that comes before the start-up scene
// (the consent screen needs the headset platform for its camera rig). Unlike the start-up
// scene's settings component it decides nothing: the game mode is decided later, once the
// tracking runtime has been started.
class BuildSettingsRegistrar : public Component {
 public:
  const char* typeName() const override { return "BuildSettingsRegistrar"; }
  static void reflect(TypeBuilder<BuildSettingsRegistrar>& t);

  ORBEKSittings* TS = nullptr;  // the settings asset to register

  void onCreate() override;
};

}  // namespace orbek
