/*
 * Keeps the display settings and the reported sizes in one state object that the static accessors
 * of Screen reach through state(). The setters only store: nothing here calls a window or a
 * renderer, so whoever acts on a setting has to read it back.
 */
#include "platform/app/Screen.h"

#include <algorithm>

namespace orbek {
namespace {

struct State {
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = Screen::kSystemSetting;
  int targetFrameRate = Screen::kPlatformFrameRate;
  // A landscape phone-sized default, so that a headless run without a renderer still
  // projects onto a sensible screen.
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
};

State& state() {
  static State theState;
  return theState;
}

}  // namespace

void Screen::resetClassState() {
  // Assigning a fresh State brings back every default above, so a field added there is reset too.
  state() = State{};
}

ScreenOrientation Screen::orientation() {
  return state().orientation;
}

void Screen::setOrientation(ScreenOrientation orientation) {
  state().orientation = orientation;
}

bool Screen::isPortrait() {
  return state().orientation == ScreenOrientation::Portrait ||
         state().orientation == ScreenOrientation::PortraitUpsideDown;
}

int Screen::sleepTimeout() {
  return state().sleepTimeout;
}

void Screen::setSleepTimeout(int timeout) {
  state().sleepTimeout = timeout;
}

int Screen::targetFrameRate() {
  return state().targetFrameRate;
}

void Screen::setTargetFrameRate(int framesPerSecond) {
  state().targetFrameRate = framesPerSecond;
}

int Screen::width() {
  return state().width;
}

int Screen::height() {
  return state().height;
}

void Screen::setSize(int width, int height) {
  // A negative size is stored as 0: -5 x 720 becomes 0 x 720.
  state().width = std::max(width, 0);
  state().height = std::max(height, 0);
}

float Screen::dpi() {
  return state().dpi;
}

void Screen::setDpi(float dpi) {
  state().dpi = dpi;
}

}  // namespace orbek
