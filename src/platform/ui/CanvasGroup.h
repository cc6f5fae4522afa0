#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Node;

// Fades and locks a part of a UI as a whole: its alpha multiplies the opacity of every graphic
// on its object and below (groups inside groups multiply), and when it is not interactable
// no button or toggle below it reacts. A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  const char* typeName() const override { return "CanvasGroup"; }
  static void reflect(TypeBuilder<CanvasGroup>& t);

  // Clamped to [0, 1].
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  // The product of the enabled groups' alphas on the node's object and its parents.
  static float alphaAt(const Node& node);
  // The product of the enabled groups' alphas on the node's parents only.
  static float alphaAbove(const Node& node);
  // The alpha of the enabled groups on this one object (1 without any).
  static float ownAlpha(const Node& node);
  // False when an enabled group on the node's object or a parent is not interactable.
  static bool allowsInteraction(const Node& node);

  // Scene data sets the alpha directly: clamped here.
  void onCreate() override;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
};

}  // namespace orbek
