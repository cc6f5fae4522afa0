// Drawing with OpenGL ES 3.0 (Mesa; SDL_VIDEODRIVER=offscreen needs no display). These tests
// fail, never skip, when no GLES context can be made: the machines that run them have Mesa.
// Each test opens its own context, so related checks share a test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "PngImage.h"
#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureGenerator.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/xr/ViewerProfile.h"

namespace orbek {
namespace {

const Color kSky{0.55f, 0.7f, 0.9f, 1.0f};
const Color kPanel{0.1f, 0.15f, 0.35f, 1.0f};
const Color32 kMarker{0, 255, 0, 255};

int brightness(Color32 c) {
  return c.r + c.g + c.b;
}

int channelDistance(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool isWhite(Color32 c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}

class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSettings window;
    window.title = "ORBEK render test";
    window.vsync = false;
    RenderSystem::useGl(window);
    engine = std::make_unique<Engine>();
    render = &engine->system<RenderSystem>();
    ASSERT_TRUE(render->usingGl())
        << "no GLES 3.0 context (Mesa and SDL_VIDEODRIVER=offscreen expected): "
        << render->glError();
    ASSERT_EQ(render->screenWidth(), 1280);
    ASSERT_EQ(render->screenHeight(), 720);
    // A light that leaves +x faces in shade and lights -z and +y faces: (-1, 1, -1) towards it.
    render->lighting().direction = {1.0f, -1.0f, 1.0f};
    render->lighting().fog = false;
  }
  void TearDown() override { engine.reset(); }

  Camera& addCamera(const glm::vec3& position, const std::string& name = "Camera") {
    SceneObject& object = engine->createObject(name);
    object.node().setPosition(position);
    Camera* camera = object.addComponent<Camera>();
    camera->setBackgroundColor(kSky);
    return *camera;
  }
  MeshRenderer& addMesh(PrimitiveType type, const glm::vec3& position, const glm::vec3& scale,
                        std::shared_ptr<Material> material) {
    SceneObject& object = engine->createObject("Mesh");
    object.node().setPosition(position);
    object.node().setLocalScale(scale);
    return *object.addComponent<MeshRenderer>(type, std::move(material));
  }
  static std::shared_ptr<Material> unlit(const Color& color) {
    auto material = std::make_shared<Material>(color);
    material->setUnlit(true);
    return material;
  }
  // A short street: a lit floor, two rows of windowed buildings, a few coloured boxes.
  void buildStreet() {
    facade = TextureGenerator::windows(64, 128, 4, 8, {0.55f, 0.5f, 0.45f, 1.0f},
                                       {1.0f, 0.9f, 0.5f, 1.0f}, {0.15f, 0.18f, 0.25f, 1.0f});
    auto building = std::make_shared<Material>(Color::white(), "Building");
    building->setMainTexture(facade.get());
    auto ground = std::make_shared<Material>(Color{0.3f, 0.3f, 0.32f, 1.0f}, "Ground");
    addMesh(PrimitiveType::Plane, {0, 0, 50}, {3, 1, 12}, ground);
    for (int i = 0; i < 10; ++i)
      for (float side : {-1.0f, 1.0f}) {
        const float height = 6.0f + (i * 7 % 5) * 3.0f;
        addMesh(PrimitiveType::Box, {side * 9.0f, height * 0.5f, 6.0f + i * 9.0f}, {6, height, 8},
                building);
      }
    const Color colours[] = {Color::red(), Color::yellow(), Color::blue()};
    for (int i = 0; i < 3; ++i)
      addMesh(PrimitiveType::Box, {-2.0f + i * 2.0f, 0.5f, 12.0f + i * 4.0f}, {1, 1, 1},
              std::make_shared<Material>(colours[i]));
  }
  // A world-space sign 2 m x 0.8 m at z = 5: a dark panel image, a white text and a red bar
  // filled halfway from the left.
  void buildSign() {
    SceneObject& sign = engine->createObject("Sign");
    sign.node().setPosition({0.0f, 2.2f, 5.0f});
    sign.node().setLocalScale(glm::vec3(0.01f));
    sign.addComponent<Canvas>();
    SceneObject& panel = engine->createObject("Panel");
    panel.node().setParent(&sign.node(), false);
    Image* background = panel.addComponent<Image>();
    background->setSize({200, 80});
    background->setColor(kPanel);
    SceneObject& label = engine->createObject("Label");
    label.node().setParent(&sign.node(), false);
    label.node().setLocalPosition({0, 10, 0});
    text = label.addComponent<Text>();
    text->setSize({200, 50});
    text->setFontSize(40);
    text->setAlignment(TextAnchor::MiddleCenter);
    text->setText("ORBEK 42");
    SceneObject& gauge = engine->createObject("Gauge");
    gauge.node().setParent(&sign.node(), false);
    gauge.node().setLocalPosition({0, -25, 0});
    bar = gauge.addComponent<Image>();
    bar->setSize({160, 12});
    bar->setColor(Color::red());
    bar->setFillMethod(FillMethod::Horizontal);
    bar->setFillOrigin(FillOrigin::Left);
    bar->setFillAmount(0.5f);
  }
  // A camera that is not drawn, used to project points as one eye of the stereo view sees
  // them: its viewport is that eye's half of the screen.
  Camera& eyeProbe(const Camera& head, bool rightEye) {
    const float half = render->eyeSeparation() * 0.5f;
    Camera& probe = addCamera(head.node().position() +
                              head.node().rotation() * glm::vec3(rightEye ? half : -half, 0, 0));
    probe.node().setRotation(head.node().rotation());
    probe.setFieldOfView(head.fieldOfView());
    probe.setRect({rightEye ? 0.5f : 0.0f, 0.0f, 0.5f, 1.0f});
    probe.setEnabled(false);
    return probe;
  }
  static Color32 pixelAt(const Texture& picture, const glm::vec3& screen) {
    return picture.getPixel32(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  static Color32 pixelAt(const testing::PngImage& image, const glm::vec3& screen) {
    return image.at(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  glm::vec3 signPoint(const glm::vec2& canvasUnits) const {
    return glm::vec3(canvasUnits * 0.01f, 0.0f) + glm::vec3(0.0f, 2.2f, 5.0f);
  }

  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  std::unique_ptr<Texture> facade;
  Text* text = nullptr;
  Image* bar = nullptr;
};

TEST_F(GlRenderTest, StereoStreetShowsTwoShiftedLitEyeViewsWithTheSignsTextAndImages) {
  buildStreet();
  buildSign();
  // A box left of the street: the camera sees its lit front (-z) and its shaded right (+x).
  addMesh(PrimitiveType::Box, {-2.5f, 1.0f, 6.0f}, {1.5f, 2.0f, 1.5f},
          std::make_shared<Material>(Color{0.8f, 0.8f, 0.8f, 1.0f}));
  const glm::vec3 markerPoint{1.2f, 1.2f, 4.0f};
  addMesh(PrimitiveType::Box, markerPoint, glm::vec3(0.12f), unlit(kMarker.toColor()));
  Camera& head = addCamera({0, 1.7f, 0});
  render->setStereo(true);
  engine->advanceFrame(0.02f);
  EXPECT_EQ(render->lastFrameStats().views, 2);
  EXPECT_LE(render->lastFrameStats().drawCalls, 24);

  const auto path = std::filesystem::temp_directory_path() / "orbek_stereo_street.png";
  ASSERT_TRUE(render->captureScreenshot(path.string()));
  const testing::PngImage image = testing::PngImage::load(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  // Both halves show the street (not just sky), and the halves differ a little.
  const Color32 sky = Color32::fromColor(kSky);
  int leftContent = 0, rightContent = 0, differing = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 640; ++x) {
      leftContent += channelDistance(image.at(x, y), sky) > 30;
      rightContent += channelDistance(image.at(x + 640, y), sky) > 30;
      differing += channelDistance(image.at(x, y), image.at(x + 640, y)) > 30;
    }
  const int half = 640 * 720;
  EXPECT_GT(leftContent, half / 3);
  EXPECT_GT(rightContent, half / 3);
  EXPECT_GT(differing, 200);       // the eyes are apart...
  EXPECT_LT(differing, half / 4);  // ...but see the same street

  // The text's pixels lie on the sign, centred where each eye projects the text's centre;
  // the right eye sees them shifted left by the parallax of their depth, at the same height.
  glm::vec2 textCentre[2];
  for (bool rightEye : {false, true}) {
    SCOPED_TRACE(rightEye ? "right eye" : "left eye");
    Camera& probe = eyeProbe(head, rightEye);
    const glm::vec3 low = probe.worldToScreenPoint(signPoint({-100, -40}));
    const glm::vec3 high = probe.worldToScreenPoint(signPoint({100, 40}));
    int white = 0;
    glm::vec2 inkMin{1e9f};
    glm::vec2 inkMax{-1e9f};
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
      for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x)
        if (isWhite(image.at(x, y))) {
          ++white;
          inkMin = glm::min(inkMin, glm::vec2(x, y));
          inkMax = glm::max(inkMax, glm::vec2(x, y));
        }
    EXPECT_GT(white, 300) << "text pixels on the sign";
    textCentre[rightEye] = (inkMin + inkMax) * 0.5f;
    const glm::vec3 expected = probe.worldToScreenPoint(signPoint({0, 10}));
    EXPECT_NEAR(textCentre[rightEye].x, expected.x, 4.0f);
    EXPECT_NEAR(textCentre[rightEye].y, expected.y, 4.0f);

    // The bar is drawn over its left half only; the panel shows through on the right.
    const Color32 filled = pixelAt(image, probe.worldToScreenPoint(signPoint({-40, -25})));
    const Color32 empty = pixelAt(image, probe.worldToScreenPoint(signPoint({40, -25})));
    EXPECT_EQ(filled, Color32::fromColor(Color::red()));
    EXPECT_LE(channelDistance(empty, Color32::fromColor(kPanel)), 6);

    // The box's lit face is brighter than its shaded face.
    const Color32 lit = pixelAt(image, probe.worldToScreenPoint({-2.5f, 1.0f, 5.25f}));
    const Color32 shaded = pixelAt(image, probe.worldToScreenPoint({-1.75f, 1.0f, 6.3f}));
    EXPECT_GT(brightness(lit), brightness(shaded) + 60);
    EXPECT_GT(brightness(shaded), 60) << "ambient light keeps shade visible";

    // The marker is drawn where the eye projects its world point, and only there.
    const glm::vec3 marker = probe.worldToScreenPoint(markerPoint);
    EXPECT_EQ(pixelAt(image, marker), kMarker);
    EXPECT_NE(pixelAt(image, marker + glm::vec3(20, 0, 0)), kMarker);
  }
  const float parallax = (textCentre[0].x) - (textCentre[1].x - 640.0f);
  EXPECT_NEAR(parallax, 623.5f * render->eyeSeparation() / 5.0f, 2.0f);
  EXPECT_NEAR(textCentre[0].y, textCentre[1].y, 1.0f);
}

TEST_F(GlRenderTest, AWorldPointIsDrawnWhereTheCameraProjectsItAsUnderTheNullRenderer) {
  Camera& camera = addCamera({0.5f, 1.0f, -2.0f});
  camera.node().setRotation(math::euler(8.0f, -12.0f, 0.0f));
  camera.setBackgroundColor(Color::black());
  const glm::vec3 points[] = {{0.0f, 0.0f, 6.0f}, {-2.5f, 1.2f, 9.0f}, {1.5f, -0.4f, 4.0f}};
  for (const glm::vec3& p : points)
    addMesh(PrimitiveType::Box, p, glm::vec3(0.12f), unlit(Color::white()));
  const auto picture = render->captureToTexture();
  for (const glm::vec3& p : points) {
    const glm::vec3 screen = camera.worldToScreenPoint(p);
    ASSERT_GT(screen.z, 0.0f);
    EXPECT_EQ(pixelAt(*picture, screen), (Color32{255, 255, 255, 255}))
        << screen.x << " " << screen.y;
    // 25 pixels aside is the background again.
    EXPECT_EQ(pixelAt(*picture, screen + glm::vec3(25, 0, 0)), (Color32{0, 0, 0, 255}));
  }

  // The projection needs no device: the null renderer gives the same pixels.
  RenderSystem::useNull();
  Engine headless;
  SceneObject& object = headless.createObject("Camera");
  object.node().setPosition(camera.node().position());
  object.node().setRotation(camera.node().rotation());
  Camera* nullCamera = object.addComponent<Camera>();
  ASSERT_FALSE(headless.system<RenderSystem>().usingGl());
  for (const glm::vec3& p : points) {
    const glm::vec3 withGl = camera.worldToScreenPoint(p);
    const glm::vec3 withNull = nullCamera->worldToScreenPoint(p);
    EXPECT_NEAR(withGl.x, withNull.x, 1e-3f);
    EXPECT_NEAR(withGl.y, withNull.y, 1e-3f);
    EXPECT_NEAR(withGl.z, withNull.z, 1e-4f);
  }
}

TEST_F(GlRenderTest, EyeCamerasMatchTheStereoSwitchAndTheLensPassBendsEachHalf) {
  buildStreet();
  Camera& head = addCamera({0, 1.7f, 0});
  render->setStereo(true);
  const auto builtIn = render->captureToTexture();
  ASSERT_NE(builtIn, nullptr);

  // The game's cardboard rig: two eye cameras with half-screen viewports, no stereo switch.
  render->setStereo(false);
  head.setEnabled(false);
  Camera* eyes[] = {&eyeProbe(head, false), &eyeProbe(head, true)};
  for (Camera* eye : eyes)
    eye->setEnabled(true);
  const auto rig = render->captureToTexture();
  int differing = 0;
  for (size_t i = 0; i < rig->pixels32().size(); ++i)
    differing += channelDistance(rig->pixels32()[i], builtIn->pixels32()[i]) > 6;
  EXPECT_LT(differing, 50);

  // Through the lenses each half's corners sample beyond the picture (black) and its centre
  // keeps the picture.
  for (Camera* eye : eyes) {
    eye->setBackgroundColor(Color::white());
    eye->setCullingMask(0);
  }
  render->setLensDistortion({true, 0.3f, 0.2f});
  const auto bent = render->captureToTexture();
  for (int x0 : {0, 640}) {
    EXPECT_EQ(bent->getPixel32(x0 + 1, 1), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(bent->getPixel32(x0 + 638, 718), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(bent->getPixel32(x0 + 320, 360), (Color32{255, 255, 255, 255}));
  }
  render->render();
  EXPECT_EQ(render->lastFrameStats().drawCalls, 1);  // only the lens pass: nothing drawn
}

// A grid of small dark marks at known angles from the left eye, seen through each cardboard
// viewer: every mark lands on the screen at the radius the viewer's lens polynomial bends out
// to the mark's angle, so through the lens it is seen where it is.
TEST_F(GlRenderTest, ThroughAViewersLensesMarksLandWhereThePolynomialPutsThem) {
  Camera& left = addCamera({0, 0, 0}, "LeftEye");
  Camera& right = addCamera({0.06f, 0, 0}, "RightEye");
  left.setRect({0.0f, 0.0f, 0.5f, 1.0f});
  right.setRect({0.5f, 0.0f, 0.5f, 1.0f});
  for (Camera* eye : {&left, &right})
    eye->setBackgroundColor(Color::white());
  constexpr float kDepth = 10.0f;
  const glm::vec2 tangents[] = {{0.1f, 0.0f}, {0.25f, 0.0f}, {0.4f, 0.0f},  {0.55f, 0.0f},
                                {0.3f, 0.3f}, {0.0f, -0.5f}, {-0.2f, 0.35f}};
  for (const glm::vec2& t : tangents)
    addMesh(PrimitiveType::Box, {t.x * kDepth, t.y * kDepth, kDepth}, glm::vec3(0.06f),
            unlit(Color::black()));

  const auto flat = render->captureToTexture();
  render->setViewer(ViewerProfile::shipped().front());
  const auto none = render->captureToTexture();
  EXPECT_TRUE(std::equal(none->pixels32().begin(), none->pixels32().end(), flat->pixels32().begin(),
                         flat->pixels32().end()))
      << "the viewer \"none\" changes the picture";

  for (const char* name : {"cardboard-v1", "cardboard-v2"}) {
    SCOPED_TRACE(name);
    const ViewerProfile& viewer = *ViewerProfile::findShipped(name);
    for (Camera* eye : {&left, &right})
      eye->setFieldOfView(viewer.fieldOfViewDegrees);
    render->setViewer(viewer);
    const auto bent = render->captureToTexture();
    const float tanHalfFov = render->lensDistortion().tanHalfFov;
    const float pixelsPerUnit = 360.0f / viewer.undistort(tanHalfFov);  // half height / top edge
    for (const glm::vec2& t : tangents) {
      const float r = glm::length(t);
      const glm::vec2 expected =
          glm::vec2(320.0f, 360.0f) + t / r * viewer.undistort(r) * pixelsPerUnit;
      // The darkness-weighted centre of the mark near where it should be.
      glm::vec2 sum{0.0f};
      float weight = 0.0f;
      for (int y = static_cast<int>(expected.y) - 12; y <= static_cast<int>(expected.y) + 12; ++y)
        for (int x = static_cast<int>(expected.x) - 12; x <= static_cast<int>(expected.x) + 12;
             ++x) {
          const float dark = static_cast<float>(765 - brightness(bent->getPixel32(x, y)));
          sum += dark * glm::vec2(x + 0.5f, y + 0.5f);
          weight += dark;
        }
      ASSERT_GT(weight, 0.0f) << "no mark near " << expected.x << ", " << expected.y;
      const glm::vec2 found = sum / weight;
      EXPECT_LT(glm::length(found - expected), 0.5f)
          << "mark at tangent " << t.x << ", " << t.y << ": expected " << expected.x << ", "
          << expected.y << ", found " << found.x << ", " << found.y;
    }
  }
}

TEST_F(GlRenderTest, MaterialsTexturesQuadsAndOffScreenTargetsDrawAsSet) {
  Camera& camera = addCamera({0, 0, 0});
  camera.setBackgroundColor(Color::black());

  // Emission adds light; the outline glows at the silhouette, not in the middle.
  auto plain = std::make_shared<Material>(Color{0.2f, 0.2f, 0.2f, 1.0f});
  auto glowing = std::make_shared<Material>(*plain);
  glowing->setColor(Material::kEmissionColor, Color{0.0f, 0.0f, 0.6f, 1.0f});
  auto outlined = std::make_shared<Material>(*plain);
  outlined->setFloat(Material::kOutline, 1.0f);
  outlined->setColor(Material::kOutlineColor, Color::red());
  addMesh(PrimitiveType::Sphere, {-1.5f, 1.5f, 8}, glm::vec3(1.0f), plain);
  addMesh(PrimitiveType::Sphere, {0, 1.5f, 8}, glm::vec3(1.0f), glowing);
  addMesh(PrimitiveType::Sphere, {1.5f, 1.5f, 8}, glm::vec3(1.0f), outlined);

  // A texture shows once applied.
  Texture texture(4, 4);
  texture.setFilterMode(FilterMode::Point);
  texture.fill({255, 0, 255, 255});
  texture.apply();
  auto screen = unlit(Color::white());
  screen->setMainTexture(&texture);
  addMesh(PrimitiveType::Box, {-2, -1.5f, 8}, {1, 1, 0.1f}, screen);

  // Quads blend over the scene; depth-tested ones hide behind a wall, others show through.
  addMesh(PrimitiveType::Box, {2, -1.5f, 6}, {1.6f, 1.6f, 0.2f}, unlit(Color::green()));
  QuadBatch& quads = render->frameQuads();
  auto square = [&](const glm::vec3& centre, const Color& color, const QuadState& state) {
    quads.addRect(glm::translate(glm::mat4(1.0f), centre), {-0.3f, -0.3f}, {0.3f, 0.3f}, color,
                  state);
  };
  QuadState alpha;
  QuadState additive;
  additive.blend = BlendMode::Additive;
  QuadState onTop;
  onTop.depthTest = false;
  square({0, -1.5f, 10}, Color{1, 0, 0, 0.5f}, alpha);
  square({0, -1.5f, 9}, Color{0, 0, 1, 1}, additive);  // nearer: drawn after the red one
  square({2.5f, -1.4f, 9}, Color::red(), alpha);       // behind the wall
  square({2.0f, -1.6f, 9}, Color::blue(), onTop);      // behind the wall, drawn over it
  auto picture = render->captureToTexture();
  auto at = [&](const glm::vec3& p) { return pixelAt(*picture, camera.worldToScreenPoint(p)); };

  EXPECT_GT(at({0, 1.5f, 7.5f}).b, at({-1.5f, 1.5f, 7.5f}).b + 120);
  int rimRed = 0;
  const glm::vec3 middle = camera.worldToScreenPoint({1.5f, 1.5f, 7.5f});
  for (int dx = 0; dx < 60; ++dx)
    rimRed = std::max<int>(
        rimRed, picture->getPixel32(static_cast<int>(middle.x) + dx, static_cast<int>(middle.y)).r);
  EXPECT_GT(rimRed, at({1.5f, 1.5f, 7.5f}).r + 80);
  EXPECT_EQ(at({-2, -1.5f, 7.9f}), (Color32{255, 0, 255, 255}));
  const Color32 blended = at({0, -1.5f, 9});
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_EQ(blended.g, 0);
  EXPECT_EQ(blended.b, 255);
  EXPECT_EQ(at({2.5f, -1.4f, 9}), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(at({2.0f, -1.6f, 9}), (Color32{0, 0, 255, 255}));

  // After the frame the frame quads are gone; new pixels show only once applied.
  engine->advanceFrame(0.02f);
  texture.fill({0, 200, 0, 255});
  picture = render->captureToTexture();
  EXPECT_EQ(at({0, -1.5f, 9}), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(at({-2, -1.5f, 7.9f}), (Color32{255, 0, 255, 255}));
  texture.apply();
  picture = render->captureToTexture();
  EXPECT_EQ(at({-2, -1.5f, 7.9f}), (Color32{0, 200, 0, 255}));

  // One camera rendered once into an image of its own size.
  Texture small(64, 36);
  ASSERT_TRUE(camera.renderToTexture(small));
  EXPECT_EQ(small.getPixel32(0, 0), (Color32{0, 0, 0, 255}));
  const glm::vec3 glow = camera.worldToViewportPoint({0, 1.5f, 7.5f});
  EXPECT_GT(small.getPixel32(static_cast<int>(glow.x * 64), static_cast<int>(glow.y * 36)).b, 100)
      << "the glowing sphere";
}

// Materials that differ only in colour share one instanced call; each box keeps its colour,
// also after one of them is repainted between frames.
TEST_F(GlRenderTest, BoxesWhoseMaterialsDifferOnlyInColourShareACallAndKeepTheirColours) {
  Camera& camera = addCamera({0, 0, 0});
  auto red = unlit(Color::red());
  auto blue = unlit(Color::blue());
  blue->setName("Another name");
  addMesh(PrimitiveType::Box, {-1.5f, 0, 8}, glm::vec3(1.0f), red);
  addMesh(PrimitiveType::Box, {1.5f, 0, 8}, glm::vec3(1.0f), blue);
  auto at = [&](const Texture& picture, float x) {
    return pixelAt(picture, camera.worldToScreenPoint({x, 0, 7.4f}));
  };

  render->render();
  EXPECT_EQ(render->lastFrameStats().drawCalls, 1);
  auto picture = render->captureToTexture();
  EXPECT_EQ(at(*picture, -1.5f), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(at(*picture, 1.5f), (Color32{0, 0, 255, 255}));

  blue->setColor(Color::green());
  picture = render->captureToTexture();
  EXPECT_EQ(at(*picture, -1.5f), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(at(*picture, 1.5f), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace orbek
