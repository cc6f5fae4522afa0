#include "menu/ButtonControl.h"

#include <algorithm>

#include "platform/core/Maths.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

namespace {
// The effect holds at full size once it has grown (1 up to but not including 2).
constexpr float kEffectFull = 1.0f;
constexpr float kEffectHoldEnd = 2.0f;

glm::vec3 fingertip(const SceneObject* finger) {
  return finger->node().localPosition();
}
}  // namespace

void ButtonControl::onStart() {
  OffsetBase_Z = _body->node().localPosition().z;
  const glm::vec3 base = _base->node().localPosition();
  const glm::vec2 size = _base->size();
  // The press rectangle is centred on the plate's position: at x 0 with width 100 it spans -50 to
  // 50. It is measured once, so a plate moved or resized later keeps the old range.
  wight_s = base.x - 0.5f * size.x;
  wight_e = wight_s + size.x;
  hight_s = base.y - 0.5f * size.y;
  hight_e = hight_s + size.y;
}

// A pointer's click is a press of its own: one that comes while an earlier press still holds
// the button finished (nothing but the gaze looking away would let it go in phone mode) ends
// that press first, so the button can be clicked again and again.
void ButtonControl::ClickButton() {
  if (Click == ClickMode::Finish)
    OnTargetExit();
  if (Click == ClickMode::none)
    Click = ClickMode::CardBoard;
}

void ButtonControl::showEffect() {
  const float scale = 1.0f + Scale_Anim.evaluate(sca);
  _effect->node().setLocalScale(glm::vec3(scale));
  _effect->setColor(Color_Anim.evaluate(sca));
}

void ButtonControl::OnTargetExit() {
  sca = 0.0f;
  Click = ClickMode::none;
  clicked = false;
  showEffect();
}

void ButtonControl::DefaultPose() {
  Click = ClickMode::none;
  gr = gr > 0.0f ? gr - t : 0.0f;
  _body->setColor(Color_On.evaluate(gr));
  const glm::vec3 rest(0.0f, 0.0f, OffsetBase_Z);
  _body->node().setLocalPosition(math::lerp(_body->node().localPosition(), rest, smth));
  // The effect shrinks step by step here, whereas OnTargetExit drops it to zero at once.
  sca = sca > 0.0f ? sca - t_Anim : 0.0f;
  showEffect();
  clicked = false;
}

void ButtonControl::advanceEffect() {
  // With t_Anim 0.1 the progress climbs to about 1 in ten steps and is then pinned there until the
  // press is cancelled.
  if (sca >= kEffectFull && sca < kEffectHoldEnd)
    sca = kEffectFull;
  else
    sca += t_Anim;
  showEffect();
  // The actions run on the first effect step, not once the effect has grown.
  if (!clicked)
    ClickEvents.invoke();
  clicked = true;
}

void ButtonControl::glide() {
  Node& face = _body->node();
  face.setPosition(math::lerp(face.position(), _base->node().position(), smth));
  _body->setColor(Select_Color);
  // Each step closes the share smth of the remaining gap, so clickBias decides when the face is
  // close enough. At smth 0.5 a gap of 40 becomes 20, 10, 5, and with clickBias 5 the third step
  // finishes.
  if (face.localPosition().z + clickBias >= _base->node().localPosition().z)
    Click = ClickMode::Finish;
}

void ButtonControl::onPhysicsStep() {
  if (Click == ClickMode::Finish)
    advanceEffect();
  if (Click == ClickMode::CardBoard) {
    // Returning after the glide skips fingerStep, whose DefaultPose would cancel the click when no
    // finger is near.
    glide();
    return;
  }
  if (ORBEKSittings::PhoneSensors()) {
    // Only an idle button relaxes here, so in phone mode a finished press stays in until
    // OnTargetExit.
    if (Click == ClickMode::none)
      DefaultPose();
    return;
  }
  fingerStep();
}

// Sensor mode: a fingertip over the press rectangle that has touched the face pushes it in.
void ButtonControl::fingerStep() {
  const glm::vec3 left = fingertip(fingerPoint_L);
  const glm::vec3 right = fingertip(fingerPoint_R);
  auto over = [this](const glm::vec3& p) {
    return p.x > wight_s && p.x < wight_e && p.y > hight_s && p.y < hight_e;
  };
  LOCK_L = over(left);
  LOCK_R = over(right);
  if (!LOCK_L && !LOCK_R) {
    lockPres_L = lockPres_R = false;
    DefaultPose();
    return;
  }
  Node& face = _body->node();
  const float faceZ = face.localPosition().z;
  // The touch has to come first, so a fingertip that enters the rectangle already deep behind the
  // face does not push it. With clickBias 5 and the face at 0, a fingertip at 3 counts as touching
  // and one at 20 does not.
  if (std::abs(right.z - faceZ) < clickBias)
    lockPres_R = true;
  if (std::abs(left.z - faceZ) < clickBias)
    lockPres_L = true;
  const bool pushed = (LOCK_R && right.z > OffsetBase_Z && lockPres_R) ||
                      (LOCK_L && left.z > OffsetBase_Z && lockPres_L);
  if (pushed) {
    const float deeper = left.z > right.z ? left.z : right.z;
    face.setLocalPosition({0.0f, 0.0f, deeper});
    _body->setColor(Select_Color);
    if (face.localPosition().z >= _base->node().localPosition().z && Click == ClickMode::none)
      Click = ClickMode::Finish;
    return;
  }
  // A finger hovers without pushing: the face brightens and returns to rest.
  OnTargetExit();
  // OnTargetExit has just cleared Click and clicked, so the next push counts as a new press.
  gr = gr >= 1.0f ? 1.0f : gr + t;
  face.setLocalPosition(math::lerp(face.localPosition(), {0.0f, 0.0f, OffsetBase_Z}, smth));
  _body->setColor(Color_On.evaluate(gr));
}

void ButtonControl::reflect(TypeBuilder<ButtonControl>& t) {
  t.field("_base", &ButtonControl::_base).required();
  t.field("_body", &ButtonControl::_body).required();
  t.field("_effect", &ButtonControl::_effect).required();
  t.field("smth", &ButtonControl::smth);
  t.field("clickBias", &ButtonControl::clickBias);
  t.field("fingerPoint_L", &ButtonControl::fingerPoint_L).required();
  t.field("fingerPoint_R", &ButtonControl::fingerPoint_R).required();
  t.field("Color_On", &ButtonControl::Color_On);
  t.field("Select_Color", &ButtonControl::Select_Color);
  t.field("t", &ButtonControl::t);
  t.field("Scale_Anim", &ButtonControl::Scale_Anim);
  t.field("Color_Anim", &ButtonControl::Color_Anim);
  t.field("t_Anim", &ButtonControl::t_Anim);
  t.field("ClickEvents", &ButtonControl::ClickEvents);
  t.operation("ClickButton", &ButtonControl::ClickButton);
  t.operation("OnTargetExit", &ButtonControl::OnTargetExit);
  t.operation("ClickE", &ButtonControl::ClickE);
}

}  // namespace orbek
