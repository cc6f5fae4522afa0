#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Texture;

namespace bt {
class IssuesData;
}

// Watches the tracker for a lost sensor and tells the calibration view when to show and hide
// its connection-lost display. The tracker decides when the sensor counts as lost; this only
// relays its issue reports, and takes any new camera image as proof that the sensor is back.
// Owns nothing but its problem flag; the two events are class-wide.
class SensorDisconnectChecker : public Component {
 public:
  using ConnectionStatusChange = Event<>;

  const char* typeName() const override { return "SensorDisconnectChecker"; }
  static void reflect(TypeBuilder<SensorDisconnectChecker>& t);

  // ---- run-time state
  bool connectionProblem = false;  // a sensor issue was reported and has not cleared yet

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // ---- class-wide events
  // Raised on every issue update that holds a sensor issue.
  static inline ConnectionStatusChange SensorConnectionTimeOut;
  // Raised once when the problem ends (the issue clears, or a camera image arrives).
  static inline ConnectionStatusChange SensorReconnected;

  // Handler of the tracker's issue updates.
  void NoConnectionIssue(const bt::IssuesData& issData);
  // Handler of the camera texture announcements; the textures themselves are not looked at.
  void UpdateTexture(const std::shared_ptr<Texture>& txtr,
                     const std::shared_ptr<Texture>& userTxtr);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void EndProblem();
  void Unsubscribe();
};

}  // namespace orbek
