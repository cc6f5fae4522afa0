#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Lets scene data react to a pointer on an object without code of its own: when a pointer
// (gaze, mouse, touch) comes onto the object, leaves it or clicks it, the calls bound as
// "onPointerEnter", "onPointerExit" and "onPointerClick" run in their order, then the handlers
// subscribed in code. The object then takes the pointer events of its children too (a
// panel's pieces point at the panel).
class PointerEvents : public Component {
 public:
  const char* typeName() const override { return "PointerEvents"; }
  static void reflect(TypeBuilder<PointerEvents>& t);

  ActionList& enterActions() { return enterActions_; }
  ActionList& exitActions() { return exitActions_; }
  ActionList& clickActions() { return clickActions_; }

  bool handlesPointerEvents() const override { return true; }
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerClick() override;

  Event<> entered;
  Event<> exited;
  Event<> clicked;

 private:
  ActionList enterActions_;
  ActionList exitActions_;
  ActionList clickActions_;
};

}  // namespace orbek
