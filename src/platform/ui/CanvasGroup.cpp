/*
 * Fade and interaction lock are worked out by walking up the parents at call time with nothing
 * cached, so a changed group or a reparented node counts from the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Maths.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

// The enabled groups of one object, in component order.
template <class Visit>
void forEachGroup(const Node& node, Visit visit) {
  for (const auto& component : node.object().components())
    if (auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        group && group->enabled() && !group->destroyed())
      visit(*group);
}

}  // namespace

void CanvasGroup::setAlpha(float alpha) {
  alpha_ = math::clamp01(alpha);
}

float CanvasGroup::ownAlpha(const Node& node) {
  float alpha = 1.0f;
  forEachGroup(node, [&](const CanvasGroup& group) { alpha *= group.alpha(); });
  return alpha;
}

float CanvasGroup::alphaAbove(const Node& node) {
  float alpha = 1.0f;
  // The node itself is left out because a canvas starts from this value and then multiplies in
  // ownAlpha of its own node. With 0.5 on the canvas and 0.5 on its parent the result is 0.25;
  // counting the node here too would give 0.125.
  for (const Node* n = node.parent(); n; n = n->parent())
    alpha *= ownAlpha(*n);
  return alpha;
}

float CanvasGroup::alphaAt(const Node& node) {
  return ownAlpha(node) * alphaAbove(node);
}

bool CanvasGroup::allowsInteraction(const Node& node) {
  bool allowed = true;
  // One locked group is enough, so an interactable group further down cannot unlock what a parent
  // locks.
  for (const Node* n = &node; n && allowed; n = n->parent())
    forEachGroup(*n, [&](const CanvasGroup& group) { allowed = allowed && group.interactable(); });
  return allowed;
}

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha_);
  t.field("interactable", &CanvasGroup::interactable_);
  t.operation("setAlpha", &CanvasGroup::setAlpha);
}

void CanvasGroup::onCreate() {
  setAlpha(alpha_);
}

}  // namespace orbek
