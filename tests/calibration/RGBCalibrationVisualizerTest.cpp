/*
 * Builds a calibration camera view by hand, raises the pose and sensor connection events at it,
 * and checks what the player would see, whether the tracker's image modules run and how often the
 * stream was closed. The fixture starts a tracking manager and a texture creator first; a test
 * then calls addView, raises events and steps game time with run. Raised events act at once, while
 * the opening delay and the close timer need frames. The events are static and shared between
 * tests, so the fixture empties the pose events before and after each one.
 */
#include "calibration/RGBCalibrationVisualizer.h"

#include <string>

#include <gtest/gtest.h>

#include "calibration/SensorDisconnectChecker.h"
#include "calibration/TPoseCalibration.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/TrackingFixture.h"

namespace orbek {
namespace {

// A camera view as a menu scene holds it, in front of a tracker that has started.
class RGBCalibrationVisualizerTest : public testing::TrackingFixture {
 protected:
  // The events are emptied before anything is created, so a handler left over from earlier cannot
  // answer here. The frame at the end lets the manager and the texture creator start before a view
  // is added.
  RGBCalibrationVisualizerTest() {
    TPoseCalibration::onStart.clear();
    TPoseCalibration::onProgress.clear();
    TPoseCalibration::onFail.clear();
    TPoseCalibration::onSuccess.clear();
    TPoseCalibration::Complate.clear();
    manager = &addManager();
    creator = manager->object().addComponent<BackTextureCreator>();
    creator->userColorizeEnable = true;
    engine.advanceFrame(kFrame);
  }
  ~RGBCalibrationVisualizerTest() override {
    TPoseCalibration::onStart.clear();
    TPoseCalibration::onProgress.clear();
    TPoseCalibration::onFail.clear();
    TPoseCalibration::onSuccess.clear();
    TPoseCalibration::Complate.clear();
  }

  // The view's object tree; the view is enabled as a loaded scene enables it.
  RGBCalibrationVisualizer& addView(bool autoFindGvrHead = false) {
    SceneObject& root = engine.createObject("CalibrationView");
    // The root stays inactive until the end of addView, because the view acts on its fields as
    // soon as it is enabled. Activating it earlier would enable it with null renderers and panels.
    root.setActive(false);
    SceneObject& panel = child(root, "Panel");
    background = &child(panel, "BackGround");
    visualiser = &child(panel, "Visualiser");
    lost = &child(panel, "ConnectionLost");
    auto* image = child(*visualiser, "Image").addComponent<MeshRenderer>();
    auto* userImage = child(*visualiser, "UserImage").addComponent<MeshRenderer>();
    auto* text = child(panel, "Progress").addComponent<Text3D>();
    head = &engine.createObject("Head");
    view = root.addComponent<RGBCalibrationVisualizer>();
    view->sprt = image;
    view->sprtColor = userImage;
    view->BackGround = background;
    view->ConnectionLostItems = lost;
    view->VisualiserItems = visualiser;
    view->headAnchor = &head->node();
    view->progressText = text;
    view->autoFindGvrHead = autoFindGvrHead;
    root.setActive(true);
    return *view;
  }
  SceneObject& child(SceneObject& parent, const std::string& name) {
    SceneObject& made = engine.createObject(name);
    made.node().setParent(&parent.node(), false);
    return made;
  }

  void run(float seconds) {
    // Rounded and not truncated, since the division may come out just under a whole number and
    // lose a frame. With frames of a sixtieth of a second, 0.2 s gives 12 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i)
      engine.advanceFrame(kFrame);
  }

  // What the player sees: backdrop, camera view, connection-lost display.
  std::string shown() const {
    // One letter per display in a fixed order, with a dash for a hidden one: "B-L" is the backdrop
    // with the connection-lost display and no camera view.
    return std::string(background->activeSelf() ? "B" : "-") +
           (visualiser->activeSelf() ? "V" : "-") + (lost->activeSelf() ? "L" : "-");
  }
  // True only when the view's flag, both renderers and the three image modules are all on. A false
  // result therefore proves just that one of them is off, so tests that care which one check it
  // separately.
  bool streaming() const {
    return view->streamingEnabled && view->sprt->enabled() && view->sprtColor->enabled() &&
           manager->depthModuleOn && manager->colorModuleOn && manager->userTrackerModuleOn;
  }
  // Counts runs of the close and not changes of state: closing a view that is already closed logs
  // the line again and adds one.
  size_t closes() const { return log.count("info: closeStream: start"); }

  TrackingManager* manager = nullptr;
  BackTextureCreator* creator = nullptr;
  // The view and display pointers follow the latest addView call; a second call in one test
  // overwrites them.
  RGBCalibrationVisualizer* view = nullptr;
  SceneObject* background = nullptr;
  SceneObject* visualiser = nullptr;
  SceneObject* lost = nullptr;
  SceneObject* head = nullptr;
};

TEST_F(RGBCalibrationVisualizerTest, StreamsTheTrackersImagesFromATenthOfASecondOn) {
  addView();
  // Closed beforehand, so that streaming() can only become true if the view opens the depth module
  // again itself.
  manager->DepthModuleClose();
  run(0.05f);
  EXPECT_FALSE(view->streamingEnabled);
  run(0.1f);
  EXPECT_TRUE(streaming());
  EXPECT_EQ(shown(), "BV-");
  EXPECT_TRUE(view->firstCalibrationEvent);  // the close timer waits for a calibration

  frame();
  frame();
  // These must hold before the comparisons below, where two null textures would also count as
  // equal.
  ASSERT_TRUE(creator->tex);
  ASSERT_TRUE(creator->userTex);
  EXPECT_EQ(view->sprt->material()->mainTexture(), creator->tex.get());
  EXPECT_EQ(view->sprtColor->material()->mainTexture(), creator->userTex.get());
  EXPECT_EQ(closes(), 0u);
}

TEST_F(RGBCalibrationVisualizerTest, ProgressTextAndWhichReportsRestartTheStream) {
  struct Case {
    float progress;
    const char* text;
    bool restarts;
  };
  // The text is rounded to whole percent, so 0.996 shows 100% and 0.011 shows 1%. A report
  // restarts the stream only above 0.01: the rows 0.01 and 0.011 show the same text but fall on
  // different sides of that limit.
  const Case cases[] = {
      {0.5f, "CALIBRATION  50%", true},    {0.0f, "CALIBRATION  0%", false},
      {0.01f, "CALIBRATION  1%", false},   {0.011f, "CALIBRATION  1%", true},
      {0.996f, "CALIBRATION  100%", true}, {1.0f, "CALIBRATION  100%", true},
  };
  addView();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each row starts from a closed view with a part-run timer, so both results can be told apart:
    // a restart sets the timer to 0, and a report that is ignored leaves 0.25.
    view->CloseStream(math::kIdentity);
    view->calibrationTimeOut = 0.25f;
    TPoseCalibration::onProgress.raise(c.progress);
    EXPECT_EQ(view->progressText->text(), c.text);
    EXPECT_EQ(view->streamingEnabled, c.restarts);
    EXPECT_EQ(view->calibrationTimeOut, c.restarts ? 0.0f : 0.25f);
  }
}

TEST_F(RGBCalibrationVisualizerTest, SuccessClosesAndTheTimerClosesOnceMoreThenIdles) {
  addView();
  run(0.2f);
  TPoseCalibration::onStart.raise();
  for (int i = 0; i < 30; ++i) {
    TPoseCalibration::onProgress.raise(static_cast<float>(i) / 30.0f);
    engine.advanceFrame(kFrame);
  }
  EXPECT_EQ(closes(), 0u);  // no close before the first success, however long it takes
  // Any rotation will do: the view does not look at it.
  TPoseCalibration::onSuccess.raise(math::euler(10.0f, 70.0f, 0.0f));
  EXPECT_EQ(closes(), 1u);
  EXPECT_TRUE(log.contains("info: closeStream: end"));
  EXPECT_FALSE(streaming());
  EXPECT_EQ(shown(), "---");
  EXPECT_TRUE(RGBCalibrationVisualizer::Collibrated());
  EXPECT_TRUE(view->calibratedOnce);

  // These 27 frames fall short of the 30 that make half a second; the six frames of the next run
  // pass that mark.
  run(0.45f);
  EXPECT_EQ(closes(), 1u);
  run(0.1f);
  EXPECT_EQ(closes(), 2u);  // half a second after the last progress report
  // The flag is back at the value it has before any calibration, which keeps the timer idle: the
  // two further seconds add no close.
  EXPECT_TRUE(view->firstCalibrationEvent);
  run(2.0f);
  EXPECT_EQ(closes(), 2u);
}

TEST_F(RGBCalibrationVisualizerTest, AfterASuccessTheViewStaysOpenOnlyWhileProgressComes) {
  addView();
  run(0.2f);
  TPoseCalibration::onSuccess.raise(math::kIdentity);
  // Long enough for the timer's own close after the success, so the count taken next no longer
  // moves by itself.
  run(1.0f);
  const size_t closedBefore = closes();

  TPoseCalibration::onStart.raise();  // a new pose recognised
  EXPECT_TRUE(streaming());
  EXPECT_EQ(shown(), "BV-");
  for (int i = 0; i < 120; ++i) {  // two seconds of progress
    // Starts at 0.2, well above the 0.01 limit, so each report sets the timer back. The last one,
    // with i = 119, is 0.2 + 0.595 = 0.795, which is shown as 80%.
    TPoseCalibration::onProgress.raise(0.2f + static_cast<float>(i) / 200.0f);
    engine.advanceFrame(kFrame);
  }
  EXPECT_TRUE(streaming());
  EXPECT_EQ(closes(), closedBefore);

  // The pose is broken: the view closes after half a second of game time, at double speed
  // after a quarter of a second of real time.
  Time::setTimeScale(2.0f);
  TPoseCalibration::onFail.raise();
  EXPECT_EQ(view->progressText->text(), "CALIBRATION  80%");  // a failure leaves the text
  // 0.2 s at double speed is 0.4 s of game time, still under the half second; the next 0.1 s
  // brings it to 0.6 s.
  run(0.2f);
  EXPECT_TRUE(streaming());
  run(0.1f);
  EXPECT_FALSE(streaming());
  EXPECT_EQ(shown(), "---");
  EXPECT_EQ(closes(), closedBefore + 1);
  // Put back by hand because the scale is a static setting of Time. The checks above are EXPECTs,
  // so a failing test still gets here.
  Time::setTimeScale(1.0f);
}

TEST_F(RGBCalibrationVisualizerTest, AFailureBeforeTheFirstCloseShowsZeroPercent) {
  addView();
  run(0.2f);
  TPoseCalibration::onStart.raise();
  TPoseCalibration::onProgress.raise(0.4f);
  // Here the failure sets the 40% back to 0%, whereas after a first close it leaves the last
  // figure standing.
  TPoseCalibration::onFail.raise();
  EXPECT_EQ(view->progressText->text(), "CALIBRATION  0%");
  EXPECT_TRUE(streaming());
  run(1.0f);
  EXPECT_TRUE(streaming());  // no close timer before a close
}

TEST_F(RGBCalibrationVisualizerTest, ConnectionLostDisplayReplacesTheViewUntilReconnected) {
  struct Case {
    const char* name;
    bool streamingFirst;
    const char* whileLost;
    const char* afterReconnect;
  };
  // The display while lost is the same in both rows, backdrop included, even when the view was
  // closed. What returns on reconnecting depends on whether the stream was on.
  const Case cases[] = {
      {"while streaming", true, "B-L", "BV-"},
      {"while closed", false, "B-L", "---"},
  };
  addView();
  run(0.2f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.streamingFirst)
      view->StartStream();
    else
      view->CloseStream(math::kIdentity);
    SensorDisconnectChecker::SensorConnectionTimeOut.raise();
    EXPECT_EQ(shown(), c.whileLost);
    SensorDisconnectChecker::SensorConnectionTimeOut.raise();  // reported again: no change
    EXPECT_EQ(shown(), c.whileLost);
    EXPECT_EQ(view->streamingEnabled, c.streamingFirst);  // the stream's state stays as it was
    SensorDisconnectChecker::SensorReconnected.raise();
    EXPECT_EQ(shown(), c.afterReconnect);
  }
}

// The real watch and the scripted sensor: an issue shows the display, the next camera image
// takes it away.
TEST_F(RGBCalibrationVisualizerTest, TrackerIssueAndTheNextCameraImage) {
  // The watch turns the tracker's issue and the next image into the two connection events, which
  // the other tests raise by hand.
  engine.createObject("Watch").addComponent<SensorDisconnectChecker>();
  addView();
  run(0.2f);
  bt::IssuesData issue;
  issue.reset(1);
  issue.setSensorIssue(bt::SensorIssue{1.0f});
  bt::Tracker::onIssueUpdateEvent.raise(issue);
  EXPECT_EQ(shown(), "B-L");
  frame();
  EXPECT_EQ(shown(), "BV-");
}

TEST_F(RGBCalibrationVisualizerTest, ALaterViewStartsHiddenUntilAPoseIsRecognised) {
  addView();
  run(0.2f);
  // The success is remembered statically and outlives this view, and that is what makes the next
  // one start hidden. Destruction takes effect at the flush, after which the old view's handlers
  // are gone.
  TPoseCalibration::onSuccess.raise(math::kIdentity);
  engine.destroy(view->object());
  engine.flushDestroyed();
  EXPECT_TRUE(TPoseCalibration::onStart.empty());

  // The menu again (its backdrop and displays start shown): everything hidden, nothing streams.
  addView();
  run(0.5f);
  EXPECT_EQ(shown(), "---");
  EXPECT_FALSE(view->streamingEnabled);

  TPoseCalibration::onStart.raise();
  EXPECT_TRUE(streaming());
  // This view has closed nothing yet: a failure leaves it open at 0 %.
  TPoseCalibration::onFail.raise();
  run(1.0f);
  EXPECT_TRUE(streaming());
  EXPECT_EQ(view->progressText->text(), "CALIBRATION  0%");
}

TEST_F(RGBCalibrationVisualizerTest, DisablingCountsAsClosingTheStream) {
  addView();
  run(0.2f);
  // No success is raised in this test: disabling alone closes the stream and marks the calibration
  // as done. Only the image modules go off; the skeleton module has to stay on for the rest of the
  // game.
  view->setEnabled(false);
  EXPECT_FALSE(streaming());
  EXPECT_FALSE(manager->depthModuleOn);
  EXPECT_TRUE(manager->skeletonTrackerModuleOn);
  EXPECT_TRUE(RGBCalibrationVisualizer::Collibrated());
  EXPECT_TRUE(TPoseCalibration::onProgress.empty());
  EXPECT_TRUE(SensorDisconnectChecker::SensorConnectionTimeOut.empty());
  EXPECT_EQ(BackTextureCreator::newTextureEvent.size(), 0u);
}

TEST_F(RGBCalibrationVisualizerTest, WithoutTrackingLibrariesTheViewSwitchesItselfOff) {
  // Set before addView, since the view reacts while it is being enabled: no frame passes before
  // the checks below.
  TrackingLoader::initState = TrackingInitState::INIT_TRACKING_SERVICE_ERROR;
  addView();
  EXPECT_FALSE(view->object().activeSelf());
  EXPECT_TRUE(RGBCalibrationVisualizer::Collibrated());
  EXPECT_EQ(closes(), 1u);
  EXPECT_TRUE(TPoseCalibration::onStart.empty());
  run(0.5f);
  EXPECT_FALSE(view->streamingEnabled);
}

TEST_F(RGBCalibrationVisualizerTest, OnTheHeadTheViewRidesTheAnchorWithoutProgressText) {
  addView(true);
  // Panel is the root's only direct child, and the view has to find it as its stackPoint without
  // being told.
  Node* panel = view->node().child(0);
  ASSERT_EQ(view->stackPoint, panel);
  EXPECT_FALSE(view->progressText->enabled());
  // Both the anchor and the panel are moved off the origin, so the zero local position below shows
  // that the view reset the panel relative to the head.
  head->node().setLocalPosition({0.0f, 1.7f, 0.0f});
  panel->setLocalPosition({1.0f, 2.0f, 3.0f});
  run(0.2f);
  EXPECT_EQ(panel->parent(), &head->node());
  EXPECT_EQ(panel->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(panel->localRotation(), math::kIdentity);
}

}  // namespace
}  // namespace orbek
