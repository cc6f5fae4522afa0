#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Event.h"
#include "platform/render/Color32.h"
#include "platform/render/DrawList.h"
#include "platform/render/LensMesh.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/EngineSystem.h"
#include "platform/xr/ViewerProfile.h"

namespace orbek {

class Camera;
class Engine;
class MeshRenderer;
class NullBackend;
class QuadSource;
class RenderBackend;
class RenderTexture;
class Texture;

// The renderer: draws every enabled camera at the end of each frame (after all hooks),
// through one of two back ends chosen when the system is made:
//   - GL: an SDL2 window with an OpenGL ES 3.0 context (also under SDL_VIDEODRIVER=offscreen);
//   - null: no window and no device. Cameras still project, textures keep their CPU pixels
//     and encode to PNG, render targets hold their clear colour, and the draw lists and
//     statistics are built exactly as for GL, so headless runs and tests behave the same.
// The choice is class-wide (useNull / useGl) and taken by the next RenderSystem made; the
// default is null, so tests and headless tools never open a window by accident.
//
// Per frame, each enabled camera in depth order: clear its viewport, draw the opaque meshes
// (renderers sharing mesh and material in one instanced call), then the quads (QuadBatch)
// back to front. In the stereo view (setStereo(true)) each camera drawing to the screen is
// drawn twice, the left eye in the left half of its viewport and the right eye in the right
// half, the eyes eyeSeparation() apart along the camera's right. The game's cardboard rig
// may instead use two eye cameras with half-screen viewports; both work.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  // ---- back end choice (class-wide, reset to null between tests)
  static void useNull();
  static void useGl(const WindowSettings& settings = {});
  // True when this system draws with GL; false under the null renderer, also when GL was
  // asked for but the window or context could not be made (the reason is in glError()).
  bool usingGl() const;
  const std::string& glError() const { return glError_; }
  Window* window() const { return window_.get(); }

  // Whether render() draws the cameras every frame (the default). A headless run that nobody
  // watches switches it off, so its frames cost nothing to draw; captures and renderCamera
  // still draw on demand, so a screenshot taken then shows the scene as it is.
  void setDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
  bool drawEveryFrame() const { return drawEveryFrame_; }

  int systemOrder() const override { return 100; }
  void beginFrame() override;
  void render() override;

  // ---- the moment of drawing
  // When this frame is expected on the screen, in real time since the engine started: its
  // start plus one frame interval (the last frame's measured length; a 60 Hz frame before
  // any is measured). What is drawn for the head is predicted to this moment.
  double expectedPresentSeconds() const;
  // Raised by render() just before the cameras are drawn, after every hook of the frame (the
  // place to read the head pose late), and just after; the second puts back what the first
  // changed, so the game's logic never sees the drawn pose.
  Event<>& beforeDraw() { return beforeDraw_; }
  Event<>& afterDraw() { return afterDraw_; }

  // ---- screen: the window's drawable size; under the null renderer a setting (1280 x 720)
  int screenWidth() const;
  int screenHeight() const;
  void setScreenSize(int width, int height);  // null renderer only; GL follows the window

  // ---- the engine's stereo rendering switch: the split view is drawn while the run asks
  // for it and the game has not switched the engine's XR rendering off (XRSettings)
  void setStereo(bool stereo) { stereo_ = stereo; }
  bool stereo() const;
  // Distance between the eyes in world units (default 0.064).
  float eyeSeparation() const { return eyeSeparation_; }
  void setEyeSeparation(float separation) { eyeSeparation_ = separation; }
  // Barrel distortion of each screen half, for cardboard lenses (off by default). It bends
  // the split view only: the built-in stereo view, or eye cameras drawing into half the
  // screen each.
  const LensDistortion& lensDistortion() const { return lens_; }
  void setLensDistortion(const LensDistortion& lens) { lens_ = lens; }
  // The viewer the split view is drawn for: its lenses (the pass above, with the eye
  // pictures oversampled), eye separation and field of view. "none" (the default) draws
  // the split view flat, as the eye cameras are set.
  const ViewerProfile& viewer() const { return viewer_; }
  void setViewer(const ViewerProfile& viewer);

  Lighting& lighting() { return lighting_; }
  const Lighting& lighting() const { return lighting_; }

  // ---- quads (see QuadBatch)
  void addQuadSource(QuadSource& source);
  void removeQuadSource(QuadSource& source);
  // Quads for this frame only: drawn by every camera at this frame's render (and by captures
  // after it, so a screenshot taken after the frame shows them too), dropped when the next
  // frame begins.
  QuadBatch& frameQuads() { return frameQuads_; }

  // ---- render targets and pixels
  // Draws one camera now into its target (or the screen).
  void renderCamera(Camera& camera);
  // The target readPixels reads from: nullptr = the screen (the default framebuffer).
  void setActiveTarget(RenderTexture* target) { activeTarget_ = target; }
  RenderTexture* activeTarget() const { return activeTarget_; }
  // Copies a rectangle of the active target (origin bottom-left) into `into` at (destX,
  // destY), clipped to both. Does not apply() the texture. False when the rectangle misses.
  bool readPixels(const PixelRect& source, Texture& into, int destX = 0, int destY = 0);
  // Draws all cameras as for the screen into an off-screen image superSize times the
  // screen's size and writes it as a PNG file (replacing any). False, with an error line in
  // the log, when the file cannot be written.
  bool captureScreenshot(const std::string& path, int superSize = 1);
  // The same picture as pixels (width * height, bottom row first).
  std::unique_ptr<Texture> captureToTexture(int superSize = 1);

  // ---- statistics of the last render() (Camera::render calls are not counted)
  const RenderStats& lastFrameStats() const { return lastStats_; }

  // ---- cameras and renderers (the components register themselves)
  void addCamera(Camera& camera);
  void removeCamera(Camera& camera);
  void addRenderer(MeshRenderer& renderer);
  void removeRenderer(MeshRenderer& renderer);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  size_t rendererCount() const { return renderers_.size(); }
  // The enabled camera whose object is tagged "MainCamera", else the first enabled camera
  // by depth; nullptr when none is enabled.
  Camera* mainCamera() const;
  // The enabled camera drawing to the screen whose viewport holds the point (screen pixels
  // from the bottom-left), the one drawn last where viewports overlap; nullptr: none. In a
  // split view each eye's camera holds its half, so a point on the right half is the right
  // eye's.
  Camera* screenCameraAt(const glm::vec2& point) const;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  // Draws the cameras that draw to the screen into `target` (nullptr: the screen) of the
  // given size; with includeOwnTargets also the cameras that have their own target texture.
  void drawCameras(RenderTexture* target, int width, int height, bool includeOwnTargets,
                   RenderStats& stats);
  // Draws the screen's cameras, through the lens pass when it is on.
  bool drawScreenPicture(RenderTexture* target, int width, int height, bool includeOwnTargets,
                         RenderStats& stats);
  void drawCamera(Camera& camera, RenderTexture* target, int targetWidth, int targetHeight,
                  bool allowStereo, RenderStats& stats);
  void gatherQuads(const QuadView& view);
  bool splitViewShown() const;
  const std::vector<Camera*>& camerasInDrawOrder();

  Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderBackend> backend_;
  std::string glError_;
  int nullWidth_ = 1280;
  int nullHeight_ = 720;
  bool stereo_ = false;
  bool drawEveryFrame_ = true;
  float eyeSeparation_ = 0.064f;
  LensDistortion lens_;
  ViewerProfile viewer_ = ViewerProfile::shipped().front();
  LensMesh lensMesh_;
  Lighting lighting_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<QuadSource*> quadSources_;
  QuadBatch frameQuads_;
  QuadBatch viewQuads_;                 // reused each camera: frame quads plus the sources' quads
  DrawList drawList_;                   // reused each camera
  std::vector<Camera*> drawOrder_;      // reused each frame
  std::vector<Color32> readScratch_;    // reused by readPixels
  NullBackend* nullBackend_ = nullptr;  // the back end when it is the null one
  RenderTexture* activeTarget_ = nullptr;
  std::unique_ptr<RenderTexture> lensTarget_;
  RenderStats lastStats_;
  Event<> beforeDraw_;
  Event<> afterDraw_;
};

}  // namespace orbek
