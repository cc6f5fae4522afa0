#pragma once

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Graphic;

// A UI button: its click actions run on click() while it is active, enabled and interactable
// and no canvas group above forbids it: first the calls bound in scene data ("onClick", in
// their order), then the handlers subscribed to onClick in code (in subscription order). Its
// target graphic is tinted by the button's state: normal, highlighted (a gaze or pointer over
// it) or disabled (not interactable). A pointer on the button (or its label) highlights it
// and its click clicks it; disabling the button drops the highlight.
class Button : public Component {
 public:
  const char* typeName() const override { return "Button"; }
  static void reflect(TypeBuilder<Button>& t);

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  bool highlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // Not owned. nullptr: no tint.
  Graphic* targetGraphic() const { return target_; }
  void setTargetGraphic(Graphic* graphic);

  const Color& normalColor() const { return normal_; }
  void setNormalColor(const Color& color);
  const Color& highlightedColor() const { return highlightedColor_; }
  void setHighlightedColor(const Color& color);
  const Color& disabledColor() const { return disabled_; }
  void setDisabledColor(const Color& color);
  // The tint for the current state.
  const Color& stateColor() const;

  // Runs the click actions if the button may be used now; returns whether they ran.
  bool click();
  bool canClick() const;

  // The calls bound in scene data as "onClick".
  ActionList& clickActions() { return clickActions_; }
  const ActionList& clickActions() const { return clickActions_; }

  void onEnable() override;
  void onDisable() override;
  bool handlesPointerEvents() const override { return true; }
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerClick() override;

  Event<> onClick;

 private:
  void refreshTint();

  bool interactable_ = true;
  bool highlighted_ = false;
  Graphic* target_ = nullptr;
  Color normal_ = Color::white();
  Color highlightedColor_{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
  ActionList clickActions_;
};

}  // namespace orbek
