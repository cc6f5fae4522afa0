// The sandbox scene drawn with OpenGL ES 3.0 in the stereo view (Mesa; SDL_VIDEODRIVER=offscreen
// needs no display). Fails, never skips, when no GLES context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "SandboxFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/PngImage.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

namespace orbek {
namespace {

int channelDistance(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class SandboxPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::registerSandboxScene();
    WindowSettings window;
    window.title = "ORBEK sandbox test";
    window.vsync = false;
    RenderSystem::useGl(window);
    engine = std::make_unique<Engine>();
    render = &engine->system<RenderSystem>();
    ASSERT_TRUE(render->usingGl()) << "no GLES 3.0 context: " << render->glError();
    ASSERT_TRUE(testing::loadSandbox(*engine)) << engine->scenes().lastError();
    head = engine->findObject("Main Camera")->getComponent<Camera>();
  }
  void TearDown() override { engine.reset(); }

  // A camera that is not drawn, projecting points as one eye of the stereo view sees them.
  Camera& eyeProbe(bool rightEye) {
    const float half = render->eyeSeparation() * 0.5f;
    SceneObject& object = engine->createObject(rightEye ? "RightProbe" : "LeftProbe");
    object.node().setPosition(head->node().position() +
                              head->node().rotation() * glm::vec3(rightEye ? half : -half, 0, 0));
    object.node().setRotation(head->node().rotation());
    Camera* probe = object.addComponent<Camera>();
    probe->setFieldOfView(head->fieldOfView());
    probe->setRect({rightEye ? 0.5f : 0.0f, 0.0f, 0.5f, 1.0f});
    probe->setEnabled(false);
    return *probe;
  }
  Color32 pixelAt(const glm::vec3& screen) const {
    return image.at(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  glm::vec3 positionOf(const std::string& name) const {
    return engine->findObject(name)->node().position();
  }

  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  Camera* head = nullptr;
  testing::PngImage image;
};

TEST_F(SandboxPictureTest, BothEyesShowTheStreetTheLitBoxesAndTheSignsTitle) {
  render->setStereo(true);
  for (int frame = 0; frame < 150; ++frame)  // 2.5 s: the dropped boxes have landed
    engine->advanceFrame(1.0f / 60.0f);
  const std::string path = (std::filesystem::temp_directory_path() / "sandbox.png").string();
  ASSERT_TRUE(render->captureScreenshot(path));
  image = testing::PngImage::load(path);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  // Each half is mostly street, buildings and sign, not sky.
  const Color32 sky = Color32::fromColor(head->backgroundColor());
  std::array<int, 2> content{};
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      content[x / 640] += channelDistance(image.at(x, y), sky) > 30;
  EXPECT_GT(content[0], 640 * 720 / 2);
  EXPECT_GT(content[1], 640 * 720 / 2);

  const Text* title = engine->findObject("Title")->getComponent<Text>();
  for (bool rightEye : {false, true}) {
    SCOPED_TRACE(rightEye ? "right eye" : "left eye");
    Camera& eye = eyeProbe(rightEye);

    // The title's white letters on the dark panel, within the title's rectangle.
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const glm::vec3& corner : title->worldCorners()) {
      const glm::vec3 screen = eye.worldToScreenPoint(corner);
      low = glm::min(low, glm::vec2(screen));
      high = glm::max(high, glm::vec2(screen));
    }
    int white = 0;
    int dark = 0;
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
      for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x) {
        const Color32 c = image.at(x, y);
        white += c.r > 220 && c.g > 220 && c.b > 220;
        dark += c.r + c.g + c.b < 120;
      }
    EXPECT_GT(white, 1000) << "title letters";
    EXPECT_GT(dark, 1000) << "panel behind them";

    // Boxes are drawn where the eye projects them, in their own lit colours.
    const Color32 crate = pixelAt(eye.worldToScreenPoint(positionOf("Crate")));
    EXPECT_GT(crate.r, crate.g + 50);
    EXPECT_GT(crate.r, crate.b + 50);
    const Color32 landed = pixelAt(eye.worldToScreenPoint(positionOf("DropB")));
    EXPECT_GT(landed.b, landed.r + 50) << "the blue box, where it came to rest";
  }
}

}  // namespace
}  // namespace orbek
