#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bodytracking/ColorFrame.h"
#include "platform/bodytracking/UserFrame.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/render/Color32.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

class SceneObject;

// Turns the sensor's camera stream into a texture the headset can show while the player
// calibrates, and optionally a second texture with the current user's silhouette. After
// every colour frame both are announced through newTextureEvent (which also tells the
// disconnect watch that the sensor is alive).
//
// Pixel order: the buffers are row-major with the first row at the bottom of the texture,
// as the texture takes them. Frame pixel (row r, column c) of a frame Cols wide goes to
// buffer index r * Cols + (Cols - 1 - c): rows keep their order, each row is reversed.
//
// Buffers and textures are made at the first frame of a size and reused for every later
// frame of that size: a frame costs one pass over its pixels and no allocation. A stream
// that changes size gets buffers of the new size and its textures are resized in place (the
// same texture objects, so whoever shows them keeps showing them).
class BackTextureCreator : public Component {
 public:
  const char* typeName() const override { return "BackTextureCreator"; }
  // What scene data may set (see registerTrackingComponents).
  static void reflect(TypeBuilder<BackTextureCreator>& t);

  // ---- Fields (the scene sets userColorizeEnable and wall).
  bool userColorizeEnable = false;
  std::shared_ptr<Texture> tex;          // camera image, made at the first colour frame
  std::shared_ptr<Texture> userTex;      // user mask, made at the first user frame
  SceneObject* wall = nullptr;           // optional: its mesh material shows tex
  std::vector<Color32> newTexture32;     // pixels of tex
  std::vector<Color> newTexture;         // pixels of userTex
  std::map<uint16_t, Color> UsersColor;  // mask colour per user id, built at start

  // (txtr, userTxtr): raised after each converted colour frame; userTxtr is empty while
  // userColorizeEnable is false or no user frame has arrived.
  static inline Event<const std::shared_ptr<Texture>&, const std::shared_ptr<Texture>&>
      newTextureEvent;

  // Buffer index of frame pixel (row, col) in a frame `cols` wide.
  static size_t BufferIndex(int row, int col, int cols) {
    return static_cast<size_t>(row) * static_cast<size_t>(cols) +
           static_cast<size_t>(cols - 1 - col);
  }

  void onStart() override;
  void onDestroy() override;

  // One colour frame: converted, uploaded and announced; abandoned with the error line
  // "index out of frame<Cols> <Rows>" when a pixel cannot be read or written. Any frame
  // type with Rows(), Cols() and operator()(row, col) giving Red, Green and Blue will do.
  template <typename Frame>
  void HandleColorFrame(const Frame& frame);
  // One user frame (when userColorizeEnable): the current user red, all else transparent.
  // Announced with the next colour frame.
  void HandleUserFrame(const bt::UserFrame& frame);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  void PrepareCameraTexture(int cols, int rows);
  void ShowOnWall();
  void PublishCameraTexture();
  void PrepareUserTexture(int cols, int rows);
  // The colour of the followed user's pixels.
  Color CurrentUserColor(uint16_t currentUser) const;
  Color MaskColor(uint16_t id, const Color& fallback) const;
  static void ReportIndexOutOfFrame(int cols, int rows);
};

template <typename Frame>
void BackTextureCreator::HandleColorFrame(const Frame& frame) {
  const int rows = frame.Rows();
  const int cols = frame.Cols();
  PrepareCameraTexture(cols, rows);
  try {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const auto& pixel = frame(r, c);
        newTexture32.at(BufferIndex(r, c, cols)) = Color32{pixel.Red, pixel.Green, pixel.Blue, 255};
      }
    }
  } catch (const std::exception&) {
    ReportIndexOutOfFrame(cols, rows);
    return;
  }
  PublishCameraTexture();
}

}  // namespace orbek
