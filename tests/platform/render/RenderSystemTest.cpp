/*
 * Runs the render system inside a real engine without GL and judges it by its frame statistics and
 * by the background colours found in captured pixels. A test builds a small scene through the
 * fixture, draws it with render() or a whole engine frame, then reads lastFrameStats(). The two
 * ways of drawing differ: render() can be repeated on the same frame quads, while advanceFrame()
 * starts a new frame and drops them. Stereo doubles the views, and the expected counts with them.
 */
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "LogCapture.h"
#include "PngImage.h"
#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QuadSource.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace orbek {
namespace {

// Six faces of two triangles.
constexpr int kBoxTriangles = 12;

// The null renderer: what is drawn, in how many calls, and the pixels it can give.
class RenderSystemTest : public ::testing::Test {
 protected:
  Camera& addCamera(const glm::vec3& position, const std::string& name = "Camera") {
    SceneObject& object = engine.createObject(name);
    object.node().setPosition(position);
    return *object.addComponent<Camera>();
  }
  MeshRenderer& addBox(const glm::vec3& position, std::shared_ptr<Material> material) {
    SceneObject& object = engine.createObject("Box");
    object.node().setPosition(position);
    return *object.addComponent<MeshRenderer>(PrimitiveType::Box, std::move(material));
  }
  // Must stay above `render`, which is initialised from it: members are built in order of
  // declaration.
  Engine engine;
  RenderSystem& render = engine.system<RenderSystem>();
};

TEST_F(RenderSystemTest, IsNullUnlessGlIsAskedFor) {
  EXPECT_FALSE(render.usingGl());
  EXPECT_EQ(render.window(), nullptr);
  EXPECT_EQ(render.screenWidth(), 1280);
  EXPECT_EQ(render.screenHeight(), 720);
}

TEST_F(RenderSystemTest, RepeatedMeshesWithMaterialsThatDrawAlikeTakeOneCallPerEye) {
  addCamera({0, 5, -20});
  // Two colours draw alike; a glow or a texture makes another call.
  std::vector<std::shared_ptr<Material>> materials{std::make_shared<Material>(Color::gray()),
                                                   std::make_shared<Material>(Color::red())};
  // Copies of the two plain materials, each then changed in one respect. Together with the
  // originals that makes four materials but three looks.
  materials.push_back(std::make_shared<Material>(*materials[0]));
  materials.back()->setColor(Material::kEmissionColor, Color::white());
  materials.push_back(std::make_shared<Material>(*materials[1]));
  Texture texture(2, 2);
  materials.back()->setMainTexture(&texture);
  // A grid of 40 columns, 10 rows and 5 layers: x runs from -30 to 28.5, y from 0 to 13.5 and z
  // from 10 to 14. All of it has to be in view, or the 4000 instances expected below (2000 boxes x
  // 2 eyes) would not be reached.
  for (int i = 0; i < 2000; ++i)
    addBox({(i % 40) * 1.5f - 30.0f, (i / 40 % 10) * 1.5f, 10.0f + i / 400}, materials[i % 4]);
  render.setStereo(true);
  engine.advanceFrame(0.02f);
  const RenderStats& stats = render.lastFrameStats();
  EXPECT_EQ(stats.views, 2);
  EXPECT_EQ(stats.drawCalls, 6);  // plain, glowing and textured looks x 2 eyes
  EXPECT_EQ(stats.instances, 4000);
  EXPECT_EQ(stats.triangles, 4000 * kBoxTriangles);
}

TEST_F(RenderSystemTest, TrianglesCountEveryMeshAndQuadOfEachView) {
  addCamera({0, 0, -10});
  auto material = std::make_shared<Material>();
  addBox({0, 0, 0}, material);
  addBox({2, 0, 0}, std::make_shared<Material>(Color::red()));
  SceneObject& plane = engine.createObject("Plane");
  plane.addComponent<MeshRenderer>(PrimitiveType::Plane, material);
  render.frameQuads().addRect(glm::mat4(1.0f), {-1, -1}, {1, 1}, Color::red(), {});
  // Two boxes, the plane, and 2 triangles for the one frame quad.
  const int viewTriangles =
      2 * kBoxTriangles + Mesh::primitive(PrimitiveType::Plane)->triangleCount() + 2;
  render.render();
  EXPECT_EQ(render.lastFrameStats().triangles, viewTriangles);
  render.setStereo(true);
  render.render();
  // The frame quad is counted in this second render as well, since no new frame has begun in
  // between.
  EXPECT_EQ(render.lastFrameStats().triangles, 2 * viewTriangles);
  EXPECT_EQ(render.lastFrameStats().quadDrawCalls, 2);
}

// Calls are grouped anew each frame: a material changed between frames moves to the group
// of its new look.
TEST_F(RenderSystemTest, AMaterialChangedBetweenFramesIsDrawnWithItsNewLook) {
  addCamera({0, 0, -10});
  addBox({0, 0, 0}, std::make_shared<Material>(Color::red()));
  auto changing = std::make_shared<Material>(Color::blue());
  addBox({2, 0, 0}, changing);
  render.render();
  // Red and blue differ in colour alone, so the two boxes share a call.
  EXPECT_EQ(render.lastFrameStats().drawCalls, 1);
  changing->setFloat(Material::kOutline, 1.0f);
  render.render();
  EXPECT_EQ(render.lastFrameStats().drawCalls, 2);
}

TEST_F(RenderSystemTest, DrawsOnlyWhatIsActiveEnabledInViewAndOnTheCamerasLayers) {
  Camera& camera = addCamera({0, 0, -10});
  auto material = std::make_shared<Material>();
  MeshRenderer& disabled = addBox({0, 0, 0}, material);
  disabled.setEnabled(false);
  MeshRenderer& inactive = addBox({0, 0, 0}, material);
  inactive.object().setActive(false);
  MeshRenderer& hudLayer = addBox({0, 0, 0}, material);
  // Layers are bit masks: 2 is the second bit, which the camera's mask of 1 leaves out and the
  // later mask of 3 lets in.
  hudLayer.setLayers(2);
  addBox({0, 0, -30}, material);  // behind the camera
  addBox({0, 0, 5}, material);    // the one that is drawn
  camera.setCullingMask(1);
  render.render();
  EXPECT_EQ(render.lastFrameStats().instances, 1);
  camera.setCullingMask(3);
  disabled.setEnabled(true);
  render.render();
  // The enabled box, the one on the second layer and the one at z = 5. The inactive box and the
  // one behind the camera stay out whatever the mask.
  EXPECT_EQ(render.lastFrameStats().instances, 3);
  camera.setEnabled(false);
  render.render();
  EXPECT_EQ(render.lastFrameStats().views, 0);
}

TEST_F(RenderSystemTest, ClearColoursFillEachCamerasViewportInScreenshots) {
  Camera& left = addCamera({0, 0, 0}, "LeftEye");
  left.setRect({0.0f, 0.0f, 0.5f, 1.0f});
  left.setBackgroundColor(Color::red());
  Camera& right = addCamera({0.064f, 0, 0}, "RightEye");
  right.setRect({0.5f, 0.0f, 0.5f, 1.0f});
  right.setBackgroundColor(Color::blue());
  const auto path = std::filesystem::temp_directory_path() / "orbek_null_screenshot.png";
  // The factor 2 enlarges the 1280 x 720 screen to 2560 x 1440, so the viewports meet at x = 1280.
  ASSERT_TRUE(render.captureScreenshot(path.string(), 2));
  const auto image = testing::PngImage::load(path.string());
  // Removed before the assertions, so that a failing one does not leave the file behind.
  std::filesystem::remove(path);
  // An unreadable file loads as 0 x 0, so these two checks also guard the pixel reads below.
  ASSERT_EQ(image.width, 2560);
  ASSERT_EQ(image.height, 1440);
  EXPECT_EQ(image.at(10, 10), Color32::fromColor(Color::red()));
  // The last column of the left half in the top row; the next check takes the first column of the
  // right half in the bottom row. An edge off by one pixel would show in one of them.
  EXPECT_EQ(image.at(1279, 1439), Color32::fromColor(Color::red()));
  EXPECT_EQ(image.at(1280, 0), Color32::fromColor(Color::blue()));
}

TEST_F(RenderSystemTest, FramesLeftUndrawnStillGiveTheSceneToACapture) {
  Camera& camera = addCamera({0, 0, -10});
  camera.setBackgroundColor(Color::red());
  addBox({0, 0, 0}, std::make_shared<Material>());
  render.setDrawEveryFrame(false);
  engine.advanceFrame(0.02f);
  // The statistics are zero for an undrawn frame, not left over from an earlier one.
  EXPECT_EQ(render.lastFrameStats().views, 0);
  EXPECT_EQ(render.lastFrameStats().instances, 0);

  // A capture draws the scene on demand, even though the frame itself was skipped.
  const auto picture = render.captureToTexture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPixel32(5, 5), Color32::fromColor(Color::red()));

  render.setDrawEveryFrame(true);
  engine.advanceFrame(0.02f);
  EXPECT_EQ(render.lastFrameStats().instances, 1);
}

TEST_F(RenderSystemTest, AFailedScreenshotSaysWhy) {
  addCamera({0, 0, 0});
  testing::LogCapture log;
  const auto folder = std::filesystem::temp_directory_path();
  // A folder stands where the file should go, which makes the write fail.
  EXPECT_FALSE(render.captureScreenshot(folder.string()));
  ASSERT_EQ(log.lines().size(), 1u);
  // A search backwards from position 0 can match only at the start, so 0 means the line begins
  // with this text. What follows the path is left open.
  EXPECT_EQ(log.lines()[0].rfind("error: render: cannot write screenshot " + folder.string(), 0),
            0u)
      << log.lines()[0];
}

TEST_F(RenderSystemTest, RenderToTextureAndReadPixelsClipToBothSides) {
  Camera& camera = addCamera({0, 0, 0});
  camera.setBackgroundColor(Color::green());
  Texture picture(16, 8);
  ASSERT_TRUE(camera.renderToTexture(picture));
  EXPECT_EQ(picture.getPixel32(15, 7), Color32::fromColor(Color::green()));
  EXPECT_EQ(camera.targetTexture(), nullptr);  // pointed back at the screen

  // From the screen: a rectangle hanging over the screen's corner and the texture's edge.
  render.render();
  Texture small(4, 4);
  // Of the 10 x 10 rectangle only x 1278 to 1279 and y 718 to 719 are on the screen. Those 2 x 2
  // pixels land at (1, 1) to (2, 2) of the texture, and the rest of it keeps its transparent start
  // value.
  EXPECT_TRUE(render.readPixels({1278, 718, 10, 10}, small, 1, 1));
  EXPECT_EQ(small.getPixel32(2, 2), Color32::fromColor(Color::green()));
  EXPECT_EQ(small.getPixel32(3, 3), (Color32{0, 0, 0, 0}));  // beyond the screen's corner
  EXPECT_EQ(small.getPixel32(0, 0), (Color32{0, 0, 0, 0}));  // before the destination
  // Starts at x = 2000, right of the 1280 pixel screen, so there is nothing to copy.
  EXPECT_FALSE(render.readPixels({2000, 0, 4, 4}, small));
}

// Keeps a copy of each view it is asked for and adds one billboard 3 units along +z from it, so a
// test can count both the requests and the quads.
class CountingSource : public QuadSource {
 public:
  void submitQuads(QuadBatch& batch, const QuadView& view) override {
    views.push_back(view);
    batch.addBillboard(view, view.position + glm::vec3(0, 0, 3), {1, 1}, 0, Color::white(), {});
  }
  std::vector<QuadView> views;
};

TEST_F(RenderSystemTest, QuadSourcesAreAskedOncePerCameraAndFrameQuadsLastOneFrame) {
  Camera& first = addCamera({0, 0, 0});
  Camera& second = addCamera({5, 0, 0});
  // The higher depth puts this camera second, which fixes the order of the recorded views.
  second.setDepth(1);
  CountingSource source;
  render.addQuadSource(source);
  render.frameQuads().addRect(glm::mat4(1.0f), {-1, -1}, {1, 1}, Color::red(), {});
  render.frameQuads().add(
      {QuadVertex{{0, 0, 2}}, QuadVertex{{1, 0, 2}}, QuadVertex{{1, 1, 2}}, QuadVertex{{0, 1, 2}}},
      {});
  render.setStereo(true);
  render.render();
  // Two requests for four drawn views: both eyes of a camera use the quads from one request.
  ASSERT_EQ(source.views.size(), 2u);
  EXPECT_EQ(source.views[0].camera, &first);
  EXPECT_EQ(source.views[1].position, glm::vec3(5, 0, 0));
  // Per eye: 2 frame quads and 1 billboard, in one run (one state).
  EXPECT_EQ(render.lastFrameStats().quads, 4 * 3);
  EXPECT_EQ(render.lastFrameStats().drawCalls, 4);
  EXPECT_EQ(render.frameQuads().size(), 2u) << "kept for captures after the frame";

  // Without this the source would go on adding billboards, and the count of 0 below would not show
  // that the frame quads are gone.
  render.removeQuadSource(source);
  engine.advanceFrame(0.02f);  // the next frame drops them
  EXPECT_EQ(render.lastFrameStats().quads, 0);
}

TEST_F(RenderSystemTest, ACanvasHungOnTheHeadCameraMovesWithItAndShowsInBothEyes) {
  Camera& head = addCamera({0, 1.7f, 0});
  SceneObject& hud = engine.createObject("HUD");
  hud.node().setParent(&head.node(), false);
  hud.node().setLocalPosition({0, 0, 2});
  // One canvas unit becomes a millimetre, so the 400 wide image measures 0.4 in the world.
  hud.node().setLocalScale(glm::vec3(0.001f));
  Canvas& canvas = *hud.addComponent<Canvas>();
  canvas.setRenderMode(CanvasRenderMode::Overlay);
  hud.addComponent<Image>()->setSize({400, 100});

  // Moved and turned only after the canvas is in place, so the quad must follow through the parent
  // link.
  head.node().setPosition({5, 1.7f, 30});
  head.node().setRotation(math::euler(0, 90, 0));
  QuadBatch batch;
  // A default view is enough, as the expected place comes from the head camera's node and not from
  // the view passed in.
  canvas.submitQuads(batch, QuadView{});
  ASSERT_EQ(batch.size(), 1u);
  const auto& c = batch.corners(0);
  // Corners 0 and 2 are opposite, so their midpoint is the centre of the image.
  const glm::vec3 centre = (c[0].position + c[2].position) * 0.5f;
  EXPECT_LT(glm::distance(centre, glm::vec3(7, 1.7f, 30)), 1e-4f);  // 2 m ahead, along +x
  EXPECT_NEAR(glm::distance(c[0].position, c[1].position), 0.4f, 1e-5f);

  render.setStereo(true);
  engine.advanceFrame(0.02f);
  EXPECT_EQ(render.lastFrameStats().quads, 2);
}

TEST_F(RenderSystemTest, TheMainCameraIsTheTaggedOneElseTheFirstByDepth) {
  EXPECT_EQ(render.mainCamera(), nullptr);
  Camera& back = addCamera({0, 0, 0});
  back.setDepth(2);
  Camera& front = addCamera({0, 0, 0});
  front.setDepth(-1);
  // The lower depth comes first, -1 before 2, though this camera was added later.
  EXPECT_EQ(render.mainCamera(), &front);
  back.object().setTag("MainCamera");
  EXPECT_EQ(render.mainCamera(), &back);
  // The tag counts only while its camera is enabled; after that the choice falls back to depth.
  back.setEnabled(false);
  EXPECT_EQ(render.mainCamera(), &front);
}

}  // namespace
}  // namespace orbek
