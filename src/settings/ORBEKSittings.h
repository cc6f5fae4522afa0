#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The build's settings asset: is the player tracked by the depth sensor or only by the
// phone's motion sensors, and is the phone in a cardboard holder or an Oculus headset. The
// first asset registered (by SetStartSettings) is the process-wide one; every part of the game
// asks through the static properties below and never holds the asset. The first asset's
// object survives scene loads, as a data asset lives for the process; a copy brought in by a
// later scene goes with that scene.
class ORBEKSittings : public Component {
 public:
  enum class modesGame : int32_t { Sensor = 0, Phone = 1, unknow = 2 };
  enum class PlatformMode : int32_t { CardBoard = 0, Oculus = 1 };

  const char* typeName() const override { return "ORBEKSittings"; }
  static void reflect(TypeBuilder<ORBEKSittings>& t);

  // ---- the asset (scene data)
  modesGame mode = modesGame::Phone;  // a placeholder until the first-run decision
  PlatformMode PlatformGame = PlatformMode::CardBoard;
  bool HaveGyro = true;

  // Registers this asset unless one is registered already (a second never replaces it).
  void Inicializate();

  // ---- process-wide properties (only after registration)
  static ORBEKSittings* localTS() { return localTS_; }
  static modesGame modeGame() { return registered().mode; }
  static void modeGame(modesGame m) { registered().mode = m; }
  static PlatformMode platformGame() { return registered().PlatformGame; }
  static void platformGame(PlatformMode p) { registered().PlatformGame = p; }
  static bool haveGyro() { return registered().HaveGyro; }
  static void haveGyro(bool has) { registered().HaveGyro = has; }
  // The first-run decision has been made in this process.
  static bool INI() { return Ini; }
  static void INI(bool made) { Ini = made; }

  static bool Sensor() { return modeGame() == modesGame::Sensor; }
  static bool PhoneSensors() { return modeGame() == modesGame::Phone; }
  static bool CardBoard() { return platformGame() == PlatformMode::CardBoard; }
  static bool Oculus() { return platformGame() == PlatformMode::Oculus; }
  static bool CardBoard_And_Sensor() { return CardBoard() && Sensor(); }
  static bool CardBoard_And_Phone() { return CardBoard() && PhoneSensors(); }
  static bool Oculus_And_Sensor() { return Oculus() && Sensor(); }
  static bool Oculus_And_Phone() { return Oculus() && PhoneSensors(); }
  // Scale of the aiming mark and of the aim's capture radius: smaller without the sensor.
  static float GetScaleTarget() { return Sensor() ? 1.0f : 0.5f; }

  void onCreate() override;
  void onDestroy() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend struct ORBEKSittingsState;
  // The registered asset; before any registration (a scene without SetStartSettings, a
  // scene fault) an unregistered asset with the defaults above, said once.
  static ORBEKSittings& registered();

  static inline ORBEKSittings* localTS_ = nullptr;
  // The asset whose object was kept across loads (one for the process, whichever registers).
  static inline ORBEKSittings* kept_ = nullptr;
  static inline std::unique_ptr<ORBEKSittings> defaults_;
  static inline bool Ini = false;
};

}  // namespace orbek
