#pragma once

namespace orbek {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// Screen settings: what the game asks of the display and what the renderer reports back.
// Plain class-wide state; the desktop window honours what it can (a portrait request makes
// the window taller than wide, never-sleep holds off the screen saver), the phone all of it.
//
// The target frame rate lives here rather than with the application services: it is a
// request about how often the screen is drawn, set next to the sleep timeout.
class Screen {
 public:
  // Sleep timeout values besides a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  // Target frame rate meaning "the platform's own pace" (the display's refresh on the
  // desktop).
  static constexpr int kPlatformFrameRate = -1;

  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation orientation);
  static bool isPortrait();

  static int sleepTimeout();
  static void setSleepTimeout(int timeout);

  static int targetFrameRate();
  static void setTargetFrameRate(int framesPerSecond);

  // The drawable size in pixels, set by the renderer when the window opens or changes.
  static int width();
  static int height();
  static void setSize(int width, int height);
  static float dpi();
  static void setDpi(float dpi);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
