#pragma once

#include <cstdint>
#include <optional>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace orbek {

template <class T>
class TypeBuilder;

// How much of an image is drawn, as a gauge or a progress ring shows a share.
enum class FillMethod : uint8_t {
  None,        // the whole image
  Horizontal,  // a band from the left (or right) edge
  Vertical,    // a band from the bottom (or top) edge
  Radial360,   // a wedge swept around the centre from the origin's edge
};

// Where a fill starts. Horizontal: Right starts at the right edge, anything else at the left.
// Vertical: Top starts at the top edge, anything else at the bottom. Radial360: the wedge
// starts from the middle of that edge.
enum class FillOrigin : uint8_t { Bottom, Right, Top, Left };

// A rectangle drawn with a sprite (or a plain colour) on a canvas, whole or partly filled.
class Image : public Graphic {
 public:
  const char* typeName() const override { return "Image"; }
  static void reflect(TypeBuilder<Image>& t);

  const Sprite& sprite() const { return sprite_; }
  void setSprite(const Sprite& sprite) { sprite_ = sprite; }

  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  // The share drawn, clamped to [0, 1]; 0 draws nothing.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  // Radial fills sweep clockwise (the default) or counter-clockwise as seen from the front
  // (looking along the node's +z).
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  // A cover image (a flash, a fade) is stretched in its own plane over everything the view it
  // is drawn for sees, both eyes of a stereo view included, whatever its own size; drawn for
  // no view, or for one that does not look at its plane, it keeps its own size.
  bool coverView() const { return coverView_; }
  void setCoverView(bool cover) { coverView_ = cover; }
  // The rectangle, in the image's local units, that covers the whole of `view` in the plane
  // placed by `localToWorld`, or nothing when a corner of the view does not meet that plane
  // in front of the eye.
  struct LocalRect {
    glm::vec2 min;
    glm::vec2 max;
  };
  static std::optional<LocalRect> viewCover(const glm::mat4& localToWorld, const QuadView& view);

  // Scene data sets the fill amount directly: clamped here.
  void onCreate() override;
  void addQuads(QuadBatch& batch, const GraphicDrawContext& context) override;

 private:
  void addBand(QuadBatch& batch, const glm::mat4& localToWorld, const QuadState& state,
               const Color& color, bool vertical) const;
  void addRadial(QuadBatch& batch, const glm::mat4& localToWorld, const QuadState& state,
                 const Color& color) const;

  Sprite sprite_;
  FillMethod fillMethod_ = FillMethod::None;
  FillOrigin fillOrigin_ = FillOrigin::Bottom;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool coverView_ = false;
};

}  // namespace orbek
