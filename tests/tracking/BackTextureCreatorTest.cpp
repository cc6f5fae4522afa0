/*
 * Feeds hand-made colour and user frames to a texture creator, directly or through the tracking
 * manager's events, and checks the buffers, textures and announcements that result. A colour frame
 * fills newTexture32, is uploaded to tex and raises newTextureEvent; a user frame fills
 * newTexture, painting the pixels of the user that CurrentUserTracker follows. Both mirror each
 * row, so pixel (row, col) lands at row * width + (width - 1 - col). The user texture joins the
 * announcement only if colouring is on and a user frame came before the colour frame.
 */
#include "tracking/BackTextureCreator.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

constexpr Color32 kRed32{255, 0, 0, 255};

// A colour frame whose pixel (row, col) carries its own coordinates: Red = row, Green = col.
bt::ColorFrame colorFrame(int rows, int cols) {
  bt::ColorFrame frame;
  frame.assign(rows, cols, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      frame.at(r, c) = {static_cast<uint8_t>(r), static_cast<uint8_t>(c), 7};
  return frame;
}

// Takes the ids row by row; a list shorter than rows * cols makes at() throw instead of reading
// past the end.
bt::UserFrame userFrame(int rows, int cols, const std::vector<uint16_t>& ids) {
  bt::UserFrame frame;
  frame.assign(rows, cols, 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      frame.at(r, c) = ids.at(static_cast<size_t>(r * cols + c));
  return frame;
}

// Claims more columns than it can give: the read of the last column fails.
struct ShortFrame {
  int Rows() const { return 2; }
  int Cols() const { return 4; }
  const bt::Color3& operator()(int, int col) const {
    if (col == 3)
      throw std::out_of_range("index out of frame");
    return pixel;
  }
  bt::Color3 pixel{1, 2, 3};
};

class BackTextureCreatorTest : public ::testing::Test {
 protected:
  BackTextureCreator& addCreator(bool colorize) {
    SceneObject& object = engine.createObject("Back");
    auto* creator = object.addComponent<BackTextureCreator>();
    creator->userColorizeEnable = colorize;
    engine.advanceFrame(0.02f);  // start
    return *creator;
  }
  // Records raw pointers, which serve to compare identity and do not keep the textures alive. A
  // second call without clearing the event would record each announcement twice.
  void listen() {
    BackTextureCreator::newTextureEvent.subscribe(
        [this](const std::shared_ptr<Texture>& t, const std::shared_ptr<Texture>& u) {
          announced.push_back({t.get(), u.get()});
        });
  }

  // Declared before the engine, so it is destroyed after it and still captures what the engine's
  // teardown logs.
  testing::LogCapture log;
  Engine engine;
  std::vector<std::pair<Texture*, Texture*>> announced;
};

// Rows keep their order, each row is reversed left to right.
TEST_F(BackTextureCreatorTest, FramePixelsLandAtTheirBufferIndex) {
  BackTextureCreator& creator = addCreator(false);
  creator.HandleColorFrame(colorFrame(2, 4));
  ASSERT_EQ(creator.newTexture32.size(), 8u);
  const auto at = [&](size_t index) {
    const Color32 p = creator.newTexture32[index];
    return std::pair<int, int>(p.r, p.g);  // (row, col) of the frame pixel
  };
  // With width 4 the index is row * 4 + 3 - col: (0, 0) goes to 3, and (1, 3) to 4 + 3 - 3 = 4.
  EXPECT_EQ(at(3), (std::pair<int, int>(0, 0)));
  EXPECT_EQ(at(0), (std::pair<int, int>(0, 3)));
  EXPECT_EQ(at(4), (std::pair<int, int>(1, 3)));
  EXPECT_EQ(at(7), (std::pair<int, int>(1, 0)));
  EXPECT_EQ(creator.newTexture32[5].b, 7);
  // The frame pixel has three channels only; the creator supplies the full alpha.
  EXPECT_EQ(creator.newTexture32[5].a, 255);
  // Uploaded as they are: buffer index y * width + x.
  ASSERT_TRUE(creator.tex);
  EXPECT_EQ(creator.tex->width(), 4);
  EXPECT_EQ(creator.tex->height(), 2);
  EXPECT_EQ(creator.tex->getPixel32(3, 0), creator.newTexture32[3]);
}

TEST_F(BackTextureCreatorTest, RedPixelAtTheTopLeftGoesToIndexThree) {
  BackTextureCreator& creator = addCreator(false);
  bt::ColorFrame frame = colorFrame(2, 4);
  frame.at(0, 0) = {255, 0, 0};
  creator.HandleColorFrame(frame);
  EXPECT_EQ(creator.newTexture32[3], kRed32);
}

TEST_F(BackTextureCreatorTest, UnreadablePixelAbandonsTheFrame) {
  BackTextureCreator& creator = addCreator(false);
  listen();
  creator.HandleColorFrame(colorFrame(2, 4));
  const uint64_t uploaded = creator.tex->version();
  creator.HandleColorFrame(ShortFrame{});
  // The exception's text is followed directly by the frame's column count, 4, and then its row
  // count, 2.
  EXPECT_TRUE(log.contains("error: index out of frame4 2"));
  EXPECT_EQ(creator.tex->version(), uploaded);  // no upload
  EXPECT_EQ(announced.size(), 1u);              // no event
}

TEST_F(BackTextureCreatorTest, FramesOfOneSizeReuseBuffersAndTextures) {
  BackTextureCreator& creator = addCreator(true);
  creator.HandleColorFrame(colorFrame(2, 4));
  creator.HandleUserFrame(userFrame(2, 4, std::vector<uint16_t>(8, 0)));
  // Addresses are kept because equal sizes or contents would not reveal a buffer or texture that
  // was allocated anew for each frame.
  const Color32* pixels = creator.newTexture32.data();
  const Color* mask = creator.newTexture.data();
  Texture* camera = creator.tex.get();
  Texture* user = creator.userTex.get();
  for (int i = 0; i < 3; ++i) {
    creator.HandleColorFrame(colorFrame(2, 4));
    creator.HandleUserFrame(userFrame(2, 4, std::vector<uint16_t>(8, 1)));
  }
  EXPECT_EQ(creator.newTexture32.data(), pixels);
  EXPECT_EQ(creator.newTexture.data(), mask);
  EXPECT_EQ(creator.tex.get(), camera);
  EXPECT_EQ(creator.userTex.get(), user);

  // A new size: new buffers, the same textures resized.
  creator.HandleColorFrame(colorFrame(3, 5));
  EXPECT_EQ(creator.newTexture32.size(), 15u);
  EXPECT_EQ(creator.tex.get(), camera);
  EXPECT_EQ(creator.tex->width(), 5);
  EXPECT_EQ(creator.tex->height(), 3);
}

TEST_F(BackTextureCreatorTest, ColourFramesAreAnnouncedWithBothTextures) {
  struct Case {
    bool colorize;
    bool userFrameFirst;
    bool expectUserTexture;
  };
  const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colorize << c.userFrameFirst);
    announced.clear();
    // Creators of earlier cases stay in the engine and would answer this case's frames too, giving
    // more than one announcement. The clearing must come before addCreator and listen, or it would
    // drop the new subscriptions as well.
    TrackingManager::onColorUpdate.clear();
    TrackingManager::onUserTrackerUpdate.clear();
    BackTextureCreator::newTextureEvent.clear();
    BackTextureCreator& creator = addCreator(c.colorize);
    listen();
    // Through the manager's events, as the running game delivers them.
    if (c.userFrameFirst)
      TrackingManager::onUserTrackerUpdate.raise(userFrame(2, 4, std::vector<uint16_t>(8, 0)));
    TrackingManager::onColorUpdate.raise(colorFrame(2, 4));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, creator.tex.get());
    EXPECT_EQ(announced[0].second != nullptr, c.expectUserTexture);
    EXPECT_EQ(announced[0].second, creator.userTex.get());
  }
}

TEST_F(BackTextureCreatorTest, TexturesAreUpdatedWithoutListeners) {
  BackTextureCreator& creator = addCreator(false);
  TrackingManager::onColorUpdate.raise(colorFrame(2, 4));
  ASSERT_TRUE(creator.tex);
  EXPECT_EQ(creator.tex->getPixel32(0, 0).g, 3);  // frame pixel (0, 3)
}

TEST_F(BackTextureCreatorTest, MaskPaintsOnlyTheCurrentUser) {
  struct Case {
    std::string name;
    int currentUser;
  };
  // Frame pixels: nobody, user 1, user 2 / user 2, user 9, nobody.
  const std::vector<uint16_t> ids = {0, 1, 2, 2, 9, 0};
  const Case cases[] = {{"nobody followed: all transparent", 0},
                        {"user 2 followed", 2},
                        {"a user above the table is red too", 9}};
  BackTextureCreator& creator = addCreator(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bt::SkeletonData data;
    // Without a skeleton the tracker follows nobody; each case's update replaces the user followed
    // in the case before.
    data.reset(0);
    if (c.currentUser != 0) {
      bt::Skeleton skeleton;
      skeleton.ID = c.currentUser;
      data.addSkeleton(skeleton);
    }
    CurrentUserTracker::HandleSkeletonUpdate(data);
    creator.HandleUserFrame(userFrame(2, 3, ids));
    for (int r = 0; r < 2; ++r) {
      for (int col = 0; col < 3; ++col) {
        const uint16_t id = ids[static_cast<size_t>(r * 3 + col)];
        // Id 0 marks a pixel with nobody on it. Without the first condition, following nobody
        // would match 0 == 0 and expect the background to be red.
        const bool painted = c.currentUser != 0 && id == c.currentUser;
        const Color expected = painted ? Color{1, 0, 0, 1} : Color{0, 0, 0, 0};
        // The mask is mirrored like the picture: with width 3, pixel (1, 0), which belongs to user
        // 2, is at 3 + 2 - 0 = 5.
        EXPECT_EQ(creator.newTexture[BackTextureCreator::BufferIndex(r, col, 3)], expected)
            << "pixel " << r << "," << col;
      }
    }
  }
  // The table keeps its six entries even after user 9, whose id lies beyond them, has been
  // painted.
  EXPECT_EQ(creator.UsersColor.size(), 6u);
}

TEST_F(BackTextureCreatorTest, WallShowsTheCameraTexture) {
  SceneObject& wall = engine.createObject("Wall");
  auto* renderer = wall.addComponent<MeshRenderer>();
  SceneObject& object = engine.createObject("Back");
  // Kept inactive while the component is added, so that wall is already set when activation runs
  // the creator's creation hook.
  object.setActive(false);
  auto* creator = object.addComponent<BackTextureCreator>();
  creator->wall = &wall;
  object.setActive(true);
  engine.advanceFrame(0.02f);
  creator->HandleColorFrame(colorFrame(2, 2));
  ASSERT_TRUE(renderer->material());
  EXPECT_EQ(renderer->material()->mainTexture(), creator->tex.get());

  // The texture goes with the creator; the wall that outlives it shows none.
  engine.destroy(object);
  // No frame runs in between, so the material must let go of the texture within destroy itself.
  EXPECT_EQ(renderer->material()->mainTexture(), nullptr);
}

// The manager's events are class-wide and outlast the creator, so a subscription left behind would
// call into a destroyed object at the next frame raised.
TEST_F(BackTextureCreatorTest, DestroyedCreatorHearsNoMore) {
  BackTextureCreator& creator = addCreator(true);
  engine.destroy(creator.object());
  engine.advanceFrame(0.02f);
  EXPECT_TRUE(TrackingManager::onColorUpdate.empty());
  EXPECT_TRUE(TrackingManager::onUserTrackerUpdate.empty());
}

}  // namespace
}  // namespace orbek
