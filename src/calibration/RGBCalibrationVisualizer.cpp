/*
 * Shows the calibration stream and decides when it opens and closes. Enabling the view subscribes
 * it to the texture, calibration and connection events and, if no view in the process has closed a
 * stream yet, opens the stream after a short delay. The handlers meet in StartStream and
 * CloseStream, which switch the depth module, the two surfaces and the displays together and
 * record the result in streamingEnabled. Progress reports reopen the stream and rewind a timer
 * that onFrame runs down to close it. The connection-lost handlers swap only the displays and use
 * streamingEnabled to put the right ones back.
 */
#include "calibration/RGBCalibrationVisualizer.h"

#include <cmath>

#include "calibration/SensorDisconnectChecker.h"
#include "calibration/TPoseCalibration.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"

namespace orbek {

// The class names this struct as its friend, which is how the reset reaches the private flag.
// State held by a single view is not touched.
struct RGBCalibrationVisualizerState {
  static void reset() { RGBCalibrationVisualizer::collibrated = false; }
};

void RGBCalibrationVisualizer::resetClassState() {
  RGBCalibrationVisualizerState::reset();
}

void RGBCalibrationVisualizer::reflect(TypeBuilder<RGBCalibrationVisualizer>& t) {
  t.field("sprt", &RGBCalibrationVisualizer::sprt).required();
  t.field("sprtColor", &RGBCalibrationVisualizer::sprtColor).required();
  t.field("BackGround", &RGBCalibrationVisualizer::BackGround).required();
  t.field("ConnectionLostItems", &RGBCalibrationVisualizer::ConnectionLostItems).required();
  t.field("VisualiserItems", &RGBCalibrationVisualizer::VisualiserItems).required();
  t.field("headAnchor", &RGBCalibrationVisualizer::headAnchor);
  t.field("progressText", &RGBCalibrationVisualizer::progressText).required();
  t.field("autoFindGvrHead", &RGBCalibrationVisualizer::autoFindGvrHead);
  t.operation("StartStream", &RGBCalibrationVisualizer::StartStream);
}

void RGBCalibrationVisualizer::onEnable() {
  if (TrackingLoader::initState.load() != TrackingInitState::INIT_OK) {
    // Without the tracking libraries there is nothing to show; switching the object off runs
    // the disable hook, which closes the stream for good.
    object().setActive(false);
    return;
  }
  // In this mode the text is switched off and the first child is what AttachToHead later moves
  // under the anchor. With no children stackPoint is null and AttachToHead does nothing.
  if (autoFindGvrHead) {
    progressText->setEnabled(false);
    const auto& children = node().children();
    stackPoint = children.empty() ? nullptr : children.front();
  }
  // Subscribed in both cases below: a view that starts hidden still needs the calibration events
  // to open its stream again.
  Subscribe();
  if (!collibrated) {
    startSequence(StreamingSequence());
  } else {
    SetShown(BackGround, false);
    SetShown(ConnectionLostItems, false);
    SetShown(VisualiserItems, false);
  }
}

void RGBCalibrationVisualizer::onDisable() {
  CloseStream(math::kIdentity);
  Unsubscribe();
}

Sequence RGBCalibrationVisualizer::StreamingSequence() {
  co_await WaitSeconds{kStreamDelaySeconds};
  StartStream();
  // Has to follow StartStream, which clears this flag; set before it, the flag would be lost and
  // the timer would run from here on.
  firstCalibrationEvent = true;  // the close timer waits for a calibration to begin
}

void RGBCalibrationVisualizer::Subscribe() {
  // Every handler captures this view and is registered under it, so Unsubscribe has to drop the
  // same seven events; one left out could call into a view that is gone.
  BackTextureCreator::newTextureEvent.subscribe(
      this, [this](const std::shared_ptr<Texture>& txtr, const std::shared_ptr<Texture>& user) {
        UpdateTexture(txtr, user);
      });
  TPoseCalibration::onStart.subscribe(this, [this] { StartStream(); });
  TPoseCalibration::onSuccess.subscribe(this, [this](glm::quat a) { CloseStream(a); });
  TPoseCalibration::onProgress.subscribe(this, [this](float p) { ChangeProgress(p); });
  TPoseCalibration::onFail.subscribe(this, [this] { OnCalibrationFail(); });
  SensorDisconnectChecker::SensorConnectionTimeOut.subscribe(this,
                                                             [this] { ShowConnectionProblem(); });
  SensorDisconnectChecker::SensorReconnected.subscribe(this, [this] { HideConnectionProblem(); });
}

void RGBCalibrationVisualizer::Unsubscribe() {
  BackTextureCreator::newTextureEvent.unsubscribeAll(this);
  TPoseCalibration::onStart.unsubscribeAll(this);
  TPoseCalibration::onSuccess.unsubscribeAll(this);
  TPoseCalibration::onProgress.unsubscribeAll(this);
  TPoseCalibration::onFail.unsubscribeAll(this);
  SensorDisconnectChecker::SensorConnectionTimeOut.unsubscribeAll(this);
  SensorDisconnectChecker::SensorReconnected.unsubscribeAll(this);
}

// Runs again for each progress report above the threshold, not just once per calibration, so
// anything added here must bear being repeated while the stream is already open.
void RGBCalibrationVisualizer::StartStream() {
  firstCalibrationEvent = false;
  TrackingManager::Instance().DepthModuleStart();
  SetRenderersEnabled(true);
  streamingEnabled = true;
  if (autoFindGvrHead)
    AttachToHead();
  SetShown(BackGround, true);
  SetShown(ConnectionLostItems, false);
  SetShown(VisualiserItems, true);
}

void RGBCalibrationVisualizer::CloseStream(const glm::quat&) {
  log::info("closeStream: start");
  // With no tracking manager left (the game is shutting down) the modules are gone already;
  // making a manager here would only start the tracker again.
  if (engine().findComponent<TrackingManager>() != nullptr)
    TrackingManager::Instance().DepthModuleClose();
  SetRenderersEnabled(false);
  streamingEnabled = false;
  SetShown(BackGround, false);
  SetShown(ConnectionLostItems, false);
  SetShown(VisualiserItems, false);
  // Set by every close, whether it comes from a success, the timer or the disable hook.
  // calibratedOnce lets this view's timer close later streams; collibrated makes views enabled
  // from now on start hidden.
  calibratedOnce = true;
  collibrated = true;
  log::info("closeStream: end");
}

// Takes progress as a fraction and rounds to the nearest per cent: 0.456 becomes 45.6, then 46,
// and gives "CALIBRATION  46%".
std::string RGBCalibrationVisualizer::ProgressText(float progress) {
  const float percent = progress * 100.0f;
  return std::string(kProgressPrefix) + std::to_string(std::lround(percent)) + "%";
}

void RGBCalibrationVisualizer::ChangeProgress(float progress) {
  // Progress comes every frame of a hold; the text changes only once per whole per cent.
  const long percent = std::lround(progress * 100.0f);
  // shownPercent_ starts at -1, so the first report writes the text even at 0 %. Reports of 0.502
  // and 0.504 both round to 50 and set it once.
  if (percent != shownPercent_) {
    progressText->setText(ProgressText(progress));
    shownPercent_ = percent;
  }
  // Compares the unrounded value: 0.008 shows as 1 % but is only 0.8 and restarts nothing, while
  // 0.012 also shows 1 % and does restart the stream.
  if (progress * 100.0f > kRestartAbovePercent) {
    calibrationTimeOut = 0.0f;
    StartStream();
  }
}

// Sets the text back to 0 % only until this view has closed a stream. Zero lies below the restart
// threshold, so a failure never reopens the stream.
void RGBCalibrationVisualizer::OnCalibrationFail() {
  if (!calibratedOnce)
    ChangeProgress(0.0f);
}

void RGBCalibrationVisualizer::onFrame() {
  if (firstCalibrationEvent)
    return;
  calibrationTimeOut += Time::deltaTime();
  // Until this view has closed a stream once, time adds up but closes nothing, so the first
  // calibration may take as long as it needs. Later, with frames of 0.2 s and no progress, the sum
  // goes 0.2, 0.4, 0.6 and the third frame closes.
  if (calibrationTimeOut > kCloseAfterSeconds && calibratedOnce) {
    CloseStream(math::kIdentity);
    calibrationTimeOut = 0.0f;
    // Stops the timer until StartStream clears the flag; otherwise the closed stream would be
    // closed again each time the limit passed.
    firstCalibrationEvent = true;
  }
}

// Leaves streamingEnabled and the surfaces' renderers alone, so HideConnectionProblem can tell
// whether a stream was open underneath.
void RGBCalibrationVisualizer::ShowConnectionProblem() {
  SetShown(BackGround, true);
  SetShown(ConnectionLostItems, true);
  SetShown(VisualiserItems, false);
}

void RGBCalibrationVisualizer::HideConnectionProblem() {
  SetShown(ConnectionLostItems, false);
  SetShown(BackGround, streamingEnabled);
  SetShown(VisualiserItems, streamingEnabled);
}

void RGBCalibrationVisualizer::UpdateTexture(const std::shared_ptr<Texture>& txtr,
                                             const std::shared_ptr<Texture>& txtrColor) {
  // The materials only point at the textures: holding them here keeps them valid for as long
  // as they are shown, whatever becomes of the component that made them.
  shownImage_ = txtr;
  shownUserImage_ = txtrColor;
  ShowTexture(sprt, txtr.get());
  ShowTexture(sprtColor, txtrColor.get());
}

void RGBCalibrationVisualizer::ShowTexture(MeshRenderer* surface, Texture* texture) {
  surface->ownMaterial().setMainTexture(texture);
}

void RGBCalibrationVisualizer::SetRenderersEnabled(bool enabled) {
  sprt->setEnabled(enabled);
  sprtColor->setEnabled(enabled);
}

// Repeated at each stream start in autoFindGvrHead mode: the child is placed exactly on the
// anchor, and any offset or turn it was given in between is discarded.
void RGBCalibrationVisualizer::AttachToHead() {
  if (stackPoint == nullptr || headAnchor == nullptr)
    return;
  stackPoint->setParent(headAnchor, false);
  stackPoint->setLocalRotation(math::kIdentity);
  stackPoint->setLocalPosition(glm::vec3(0.0f));
}

void RGBCalibrationVisualizer::SetShown(SceneObject* object, bool shown) {
  object->setActive(shown);
}

}  // namespace orbek
