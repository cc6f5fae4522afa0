#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace orbek {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string title = "ORBEK";
  // Wait for the display's refresh on swap (drivers that cannot are left as they are).
  bool vsync = true;
};

// An SDL2 window with an OpenGL ES 3.0 context, current on the calling thread. Works with
// any SDL video driver, including "offscreen" (EGL pbuffers, no display needed).
class Window {
 public:
  // nullptr, with the reason in `error`, when SDL video or the GLES 3.0 context cannot start.
  static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
  // Whether SDL video can start here (a display, or SDL_VIDEODRIVER=offscreen): what a
  // program asks before it chooses between the GL and the null renderer. False with SDL's
  // reason in `reason` (when given).
  static bool videoAvailable(std::string* reason = nullptr);
  // The video driver SDL starts with here ("x11", "wayland", "offscreen" when it finds no
  // display at all...), or an empty text with SDL's reason in `reason`.
  static std::string videoDriver(std::string* reason = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size of the drawable area in pixels.
  int width() const;
  int height() const;
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);
  void setTitle(const std::string& title);
  // Shows the frame drawn into the default framebuffer.
  void swap();

  SDL_Window* sdlWindow() const { return window_; }
  // The GL driver's description ("OpenGL ES 3.2 Mesa ..." and the renderer's name).
  std::string glDescription() const;

 private:
  Window(SDL_Window* window, void* context, bool fullscreen);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  bool fullscreen_;
};

}  // namespace orbek
