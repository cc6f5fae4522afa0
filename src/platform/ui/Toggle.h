#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Graphic;

// A check box: on or off, with a check mark shown only while it is on. A pointer's click on
// the box (or its label) toggles it.
class Toggle : public Component {
 public:
  const char* typeName() const override { return "Toggle"; }
  static void reflect(TypeBuilder<Toggle>& t);

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // raises onValueChanged when the state changes
  void setIsOnWithoutNotify(bool on);
  // A press on the box: flips it, when it is active, enabled, interactable and no canvas
  // group above forbids it. Returns whether it flipped.
  bool toggle();

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  // Not owned: the graphic enabled exactly while the box is on. nullptr: none.
  Graphic* checkmark() const { return checkmark_; }
  void setCheckmark(Graphic* graphic);

  void onEnable() override;
  bool handlesPointerEvents() const override { return true; }
  void onPointerClick() override;

  Event<bool> onValueChanged;

 private:
  void assign(bool on, bool notify);
  void showCheckmark();

  bool isOn_ = false;
  bool interactable_ = true;
  Graphic* checkmark_ = nullptr;
};

}  // namespace orbek
