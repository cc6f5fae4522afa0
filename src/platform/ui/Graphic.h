#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/animation/ColorTarget.h"
#include "platform/core/Color.h"
#include "platform/render/QuadBatch.h"
#include "platform/ui/UIRect.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Canvas;

// What a canvas hands each graphic when it draws: the graphic's world placement, the
// opacity of the groups above it, the draw state of the canvas and the view it is drawn for.
struct GraphicDrawContext {
  glm::mat4 localToWorld{1.0f};
  float groupAlpha = 1.0f;
  QuadState state;
  const QuadView* view = nullptr;  // nullptr: drawn for no view in particular
};

// A visible UI element on a canvas (an image or a text): a rectangle with a colour. The
// nearest Canvas among its object and the parents draws it; disabling the component hides
// it. The drawn colour is color() x tint() with the alpha multiplied by the groups' opacity.
// Animation clips key color() (ColorTarget).
class Graphic : public UIRect, public ColorTarget {
 public:
  const char* typeName() const override { return "Graphic"; }
  static void reflect(TypeBuilder<Graphic>& t);

  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  // The opacity alone, keeping the colour (fades).
  void setAlpha(float alpha) { color_.a = alpha; }
  Color animatedColor() const override { return color_; }
  void setAnimatedColor(const Color& color) override { setColor(color); }
  // A second colour the controls (buttons, toggles) set for their states, so that game code
  // owning color() and a control do not overwrite each other.
  const Color& tint() const { return tint_; }
  void setTint(const Color& tint) { tint_ = tint; }

  // Whether a gaze or pointer ray may pick this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  // The graphics that are active and enabled now, in the order they became so: the ones a
  // pointer's hit test looks at.
  static const std::vector<Graphic*>& enabledGraphics();

  // The canvas that draws this graphic, nullptr when there is none above it.
  Canvas* canvas() const;

  // Adds this graphic's quads (called by its canvas).
  virtual void addQuads(QuadBatch& batch, const GraphicDrawContext& context) = 0;

  void onEnable() override;
  void onDisable() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 protected:
  Color drawColor(float groupAlpha) const;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace orbek
