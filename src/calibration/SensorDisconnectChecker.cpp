/*
 * Turns tracker issue updates and new camera textures into lost and reconnected events. Both
 * sources end in EndProblem, where connectionProblem keeps the steady flow of images from
 * announcing a reconnection again and again.
 */
#include "calibration/SensorDisconnectChecker.h"

#include "platform/bodytracking/IssuesData.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/BackTextureCreator.h"

namespace orbek {
void SensorDisconnectChecker::resetClassState() {
  SensorConnectionTimeOut.clear();
  SensorReconnected.clear();
}

void SensorDisconnectChecker::reflect(TypeBuilder<SensorDisconnectChecker>&) {}

void SensorDisconnectChecker::onEnable() {
  bt::Tracker::onIssueUpdateEvent.subscribe(
      this, [this](const bt::IssuesData& data) { NoConnectionIssue(data); });
  BackTextureCreator::newTextureEvent.subscribe(
      this, [this](const std::shared_ptr<Texture>& txtr, const std::shared_ptr<Texture>& user) {
        UpdateTexture(txtr, user);
      });
}

void SensorDisconnectChecker::onDisable() {
  Unsubscribe();
}

void SensorDisconnectChecker::onDestroy() {
  Unsubscribe();
}

void SensorDisconnectChecker::Unsubscribe() {
  bt::Tracker::onIssueUpdateEvent.unsubscribeAll(this);
  BackTextureCreator::newTextureEvent.unsubscribeAll(this);
}

void SensorDisconnectChecker::NoConnectionIssue(const bt::IssuesData& issData) {
  if (issData.GetIssue<bt::SensorIssue>()) {
    // Raised without looking at the flag, so listeners hear it again on each update while the
    // issue lasts.
    SensorConnectionTimeOut.raise();
    connectionProblem = true;
    return;
  }
  EndProblem();
}

void SensorDisconnectChecker::UpdateTexture(const std::shared_ptr<Texture>&,
                                            const std::shared_ptr<Texture>&) {
  EndProblem();
}

void SensorDisconnectChecker::EndProblem() {
  // Two issue updates followed by three images give two timeouts but one reconnection. The flag is
  // cleared after the event, so listeners still read it as true.
  if (connectionProblem)
    SensorReconnected.raise();
  connectionProblem = false;
}

}  // namespace orbek
