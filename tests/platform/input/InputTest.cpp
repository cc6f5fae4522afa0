/*
 * Feeds input straight into the static Input class, without SDL, and checks what the game reads
 * frame by frame. Injected values wait until the next frame, which makes them current and works
 * out which buttons went down or up. Keys, mouse buttons and headset buttons must follow the same
 * rules, so most button tests run one sequence over a shared table of them. Sensor tests inject
 * readings and expect them back unchanged.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

// Held, went down, went up, as a frame sees a button.
struct Seen {
  bool held, down, up;
  // Comparing all three flags at once lets a test state the whole expected result in one line.
  bool operator==(const Seen&) const = default;
};

// GoogleTest prints a failed comparison with this operator, which it finds because it sits in the
// same namespace as Seen.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

// A kind of button: how a test feeds it and how the game reads it.
struct ButtonKind {
  std::string name;
  // Feed and read hide which Input functions are used, so a test can treat a key and a headset
  // button alike.
  std::function<void(bool)> feed;
  std::function<Seen()> read;
};

// Builds a sample of the three families. The lambdas capture the key or button by value because
// they outlive the loop variable they come from.
std::vector<ButtonKind> buttonKinds() {
  std::vector<ButtonKind> kinds;
  for (KeyCode key : {KeyCode::A, KeyCode::Alpha3, KeyCode::Escape, KeyCode::Return, KeyCode::Home,
                      KeyCode::End, KeyCode::F5, KeyCode::LeftShift}) {
    kinds.push_back(
        {"key " + std::to_string(static_cast<int>(key)),
         [key](bool down) { Input::injectKey(key, down); },
         [key] {
           return Seen{Input::getKey(key), Input::getKeyDown(key), Input::getKeyUp(key)};
         }});
  }
  for (int button : {0, 1, 2}) {
    kinds.push_back({"mouse button " + std::to_string(button),
                     [button](bool down) { Input::injectMouseButton(button, down); },
                     [button] {
                       return Seen{Input::getMouseButton(button), Input::getMouseButtonDown(button),
                                   Input::getMouseButtonUp(button)};
                     }});
  }
  for (HeadsetButton button :
       {HeadsetButton::Back, HeadsetButton::Primary, HeadsetButton::DpadRight}) {
    kinds.push_back({"headset button " + std::to_string(static_cast<int>(button)),
                     [button](bool down) { Input::injectHeadsetButton(button, down); },
                     [button] {
                       return Seen{Input::getHeadsetButton(button),
                                   Input::getHeadsetButtonDown(button),
                                   Input::getHeadsetButtonUp(button)};
                     }});
  }
  return kinds;
}

class InputFrames : public ::testing::Test {
 protected:
  void SetUp() override { engine.system<InputSystem>(); }
  // The default is a 60 Hz frame; the physics test passes its own length to control how many steps
  // a frame holds.
  void frame(float dt = 1.0f / 60.0f) { engine.advanceFrame(dt); }
  Engine engine;
};

TEST_F(InputFrames, DownAndUpLastExactlyOneFrameAndHeldLastsUntilRelease) {
  // Each kind ends released and with no edge showing, so the next one starts from a clean state.
  for (const ButtonKind& kind : buttonKinds()) {
    SCOPED_TRACE(kind.name);
    kind.feed(true);
    EXPECT_EQ(kind.read(), (Seen{false, false, false})) << "fed input waits for the next frame";
    frame();
    EXPECT_EQ(kind.read(), (Seen{true, true, false}));
    frame();
    EXPECT_EQ(kind.read(), (Seen{true, false, false}));
    kind.feed(true);  // already down: no second press
    frame();
    EXPECT_EQ(kind.read(), (Seen{true, false, false}));
    // The release shows for one frame as up without held, and the frame after that shows nothing.
    kind.feed(false);
    frame();
    EXPECT_EQ(kind.read(), (Seen{false, false, true}));
    frame();
    EXPECT_EQ(kind.read(), (Seen{false, false, false}));
  }
}

TEST_F(InputFrames, ATapBetweenTwoFramesIsSeenGoingDownAndUp) {
  for (const ButtonKind& kind : buttonKinds()) {
    SCOPED_TRACE(kind.name);
    kind.feed(true);
    // Both changes fall before the frame, so the button is not held when it is read, yet both
    // edges must still be reported. Keeping only the latest state would lose the tap.
    kind.feed(false);
    frame();
    EXPECT_EQ(kind.read(), (Seen{false, true, true}));
    frame();
    EXPECT_EQ(kind.read(), (Seen{false, false, false}));
  }
}

TEST_F(InputFrames, ReleaseAllLetsGoOfEverythingHeld) {
  // One list serves both loops, so exactly the buttons that were pressed are checked for release.
  const std::vector<ButtonKind> kinds = buttonKinds();
  for (const ButtonKind& kind : kinds)
    kind.feed(true);
  // This frame makes the presses current; without it there would be nothing held to let go of.
  frame();
  Input::releaseAll();
  frame();
  for (const ButtonKind& kind : kinds)
    EXPECT_EQ(kind.read(), (Seen{false, false, true})) << kind.name;
}

TEST_F(InputFrames, ButtonsOutsideTheRangeAreNeverPressed) {
  // Valid mouse buttons are 0 to 2, so -1 and 3 are the nearest values outside on either side.
  // Both feeding and reading them must be harmless.
  Input::injectMouseButton(-1, true);
  Input::injectMouseButton(3, true);
  Input::injectKey(KeyCode::None, true);
  frame();
  for (int button : {-1, 3})
    EXPECT_FALSE(Input::getMouseButton(button) || Input::getMouseButtonDown(button));
  EXPECT_FALSE(Input::getKey(KeyCode::None) || Input::getKeyDown(KeyCode::None));
}

// Counts, in each physics step, whether the key went down in the step's frame.
class PhysicsStepReader : public Component {
 public:
  // Adds one entry per step, so the length of the list also shows how many steps ran.
  void onPhysicsStep() override { seen.push_back(Input::getKeyDown(KeyCode::End)); }
  std::vector<bool> seen;
};

TEST_F(InputFrames, EveryPhysicsStepOfTheFrameSeesThePress) {
  auto* reader = engine.createObject("reader").addComponent<PhysicsStepReader>();
  // A frame of no length lets the component start without running a physics step, which would add
  // an entry to the list.
  frame(0.0f);  // start
  Input::injectKey(KeyCode::End, true);
  frame(0.04f);  // two physics steps
  frame(0.04f);
  // Two steps in each of two frames: both steps of the first see the press, and neither of the
  // second does, since down lasts a single frame.
  EXPECT_EQ(reader->seen, (std::vector<bool>{true, true, false, false}));
}

TEST_F(InputFrames, SensorsReadBackWhatWasInjected) {
  GyroscopeReading reading;
  // Normalized to be a valid rotation. The values differ from the resting ones and from each
  // other, so a swapped or ignored field would show.
  reading.attitude = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
  reading.gravity = {0.1f, -0.9f, 0.2f};
  reading.userAcceleration = {0.0f, 0.6f, 0.0f};
  // The raw and the unbiased rate are set apart on purpose: each must come back from its own
  // getter.
  reading.rotationRate = {0.5f, -0.25f, 1.5f};
  reading.rotationRateUnbiased = {0.4f, -0.2f, 1.0f};
  Input::injectGyroscope(reading);
  Input::injectAcceleration({0.3f, -0.8f, -0.1f});
  Input::injectCompass({-20.0f, 5.0f, -40.0f});
  Input::injectSupportsGyroscope(false);
  Input::injectMousePosition({12.0f, 34.0f});
  frame();

  const Gyroscope& gyro = Input::gyro();
  // The comparisons are exact, so a reading must pass through with no smoothing or rounding.
  EXPECT_EQ(gyro.attitude(), reading.attitude);
  EXPECT_EQ(gyro.gravity(), reading.gravity);
  EXPECT_EQ(gyro.userAcceleration(), reading.userAcceleration);
  EXPECT_EQ(gyro.rotationRate(), reading.rotationRate);
  EXPECT_EQ(gyro.rotationRateUnbiased(), reading.rotationRateUnbiased);
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.3f, -0.8f, -0.1f));
  EXPECT_EQ(Input::compass().rawVector(), glm::vec3(-20.0f, 5.0f, -40.0f));
  EXPECT_FALSE(Input::supportsGyroscope());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(12.0f, 34.0f));

  // The readings hold until something new is fed.
  frame();
  EXPECT_EQ(Input::gyro().gravity(), reading.gravity);
}

TEST_F(InputFrames, WithNothingFedThePhoneIsUprightAndStill) {
  frame();
  EXPECT_TRUE(Input::supportsGyroscope());
  EXPECT_EQ(Input::gyro().gravity(), glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(Input::gyro().rotationRateUnbiased(), glm::vec3(0.0f));
  // The quaternion constructor takes w first, so this is the identity: no rotation.
  EXPECT_EQ(Input::gyro().attitude(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Only a zero field is ruled out, as a zero vector has no direction to take a heading from.
  EXPECT_NE(Input::compass().rawVector(), glm::vec3(0.0f));
}

TEST_F(InputFrames, SensorSwitchesStayAsTheGameSetsThem) {
  // Both switches start off, although the gyroscope is reported as supported.
  EXPECT_FALSE(Input::gyro().enabled());
  EXPECT_FALSE(Input::compass().enabled());
  Input::gyro().setEnabled(true);
  Input::compass().setEnabled(true);
  // Running a frame must not put the switches back.
  frame();
  EXPECT_TRUE(Input::gyro().enabled());
  EXPECT_TRUE(Input::compass().enabled());
}

}  // namespace
}  // namespace orbek
