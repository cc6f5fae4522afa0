#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/render/QuadSourceComponent.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Texture;

// A glow at its node's world position, drawn as an additive billboard facing the camera (a
// laser sight's dot, a siren's light). Its brightness scales the glow: the billboard is
// size() x brightness wide, and brightnesses below 1 also fade it, so 0 shows nothing. The
// colour tints it (its alpha too). Disabling the component hides it.
class LensFlare : public QuadSourceComponent {
 public:
  const char* typeName() const override { return "LensFlare"; }
  static void reflect(TypeBuilder<LensFlare>& t);

  float brightness() const { return brightness_; }
  // Negative brightness counts as 0.
  void setBrightness(float brightness);
  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  // Width of the glow at brightness 1, in world units.
  float size() const { return size_; }
  void setSize(float size) { size_ = size; }
  // Not owned; nullptr: the shared soft glow.
  const Texture* texture() const { return texture_; }
  void setTexture(const Texture* texture) { texture_ = texture; }
  // On: scenery in front hides the glow. Off: it shines through everything.
  bool depthTest() const { return depthTest_; }
  void setDepthTest(bool depthTest) { depthTest_ = depthTest; }
  uint32_t layers() const { return layers_; }
  void setLayers(uint32_t layers) { layers_ = layers; }

  // The colour and width drawn for the current brightness.
  Color drawColor() const;
  float drawSize() const { return size_ * brightness_; }

  // Scene data sets the brightness directly: held at 0 or more here.
  void onCreate() override;
  void submitQuads(QuadBatch& batch, const QuadView& view) override;

 private:
  float brightness_ = 1.0f;
  Color color_ = Color::white();
  float size_ = 0.2f;
  const Texture* texture_ = nullptr;
  bool depthTest_ = true;
  uint32_t layers_ = 1;
};

}  // namespace orbek
