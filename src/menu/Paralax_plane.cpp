/*
 * Moves tutorial pages by tracking two rectangles, one arriving and one leaving, and easing both a
 * little each frame. The paging calls choose the two and update the page number and visibility;
 * onFrame then carries out the motion. onStart has to run first, because it fills the rectangle
 * list that the page number indexes.
 */
#include "menu/Paralax_plane.h"

#include "menu/ItemInfo.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UIRect.h"

namespace orbek {

void Paralax_plane::onStart() {
  labels_rect.clear();
  for (ItemInfo* page : labels) {
    // Pushed in page order, so one index picks both a page and its rectangle.
    labels_rect.push_back(page->object().getComponent<UIRect>());
    page->Hide();
  }
}

void Paralax_plane::onFrame() {
  // A share of the distance left, so motion slows near the goal: smth 2 and a 0.02 s frame give 4
  // percent.
  const float step = smth * Time::deltaTime();
  if (ActualRec) {
    Node& page = ActualRec->node();
    page.setPosition(math::lerp(page.position(), ThisPoint->node().position(), step));
    page.setLocalScale(math::lerp(page.localScale(), glm::vec3(1.0f), step));
  }
  if (OldRec) {
    Node& page = OldRec->node();
    // The page leaves on the side opposite to the one its replacement enters from.
    const SceneObject& away = next_move ? *PreviwPoint : *NextPoint;
    page.setPosition(math::lerp(page.position(), away.node().position(), step));
    // The leaving page shrinks almost at once while it slides away slowly.
    page.setLocalScale(math::lerp(page.localScale(), glm::vec3(minScale), minScale));
  }
}

// The page must be a valid index, which next and back check first. The old rectangle and old thisN
// are used before they are overwritten; otherwise Hide would act on the new page.
void Paralax_plane::turnTo(int32_t page, const SceneObject& from) {
  OldRec = ActualRec;
  labels[static_cast<size_t>(thisN)]->Hide();
  thisN = page;
  ActualRec = labels_rect[static_cast<size_t>(thisN)];
  labels[static_cast<size_t>(thisN)]->Show();
  ActualRec->node().setPosition(from.node().position());
  ActualRec->node().setLocalScale(glm::vec3(minScale));
}

void Paralax_plane::next() {
  next_move = true;
  // With three pages, index 2 closes the tutorial, while 0 and 1 move on.
  if (thisN >= static_cast<int32_t>(labels.size()) - 1) {
    ShowMenu();
    return;
  }
  turnTo(thisN + 1, *NextPoint);
}

void Paralax_plane::back() {
  next_move = false;
  if (thisN < 1) {
    ShowMenu();
    return;
  }
  turnTo(thisN - 1, *PreviwPoint);
}

void Paralax_plane::ShowMenu() {
  labels[static_cast<size_t>(thisN)]->Hide();
  OldRec = ActualRec;
  MainMenu->setActive(true);
  StartCanvas->setActive(true);
  // Cleared after OldRec has taken it, so onFrame keeps sliding the closed page out while nothing
  // comes in.
  ActualRec = nullptr;
  ButtonN->setActive(false);
  thisN = 0;
}

void Paralax_plane::ShowTutor() {
  MainMenu->setActive(false);
  StartCanvas->setActive(false);
  ActualRec = labels_rect[0];
  // Page 0 may still be the one sliding out; dropping it keeps onFrame from pulling one rectangle
  // toward two points.
  OldRec = nullptr;
  labels[0]->Show();
  ButtonN->setActive(true);
  thisN = 0;
}

void Paralax_plane::ZeroItem() {
  for (ItemInfo* page : labels)
    page->Full_Zero();
}

void Paralax_plane::ShowItem() {
  for (ItemInfo* page : labels)
    page->Full_Show();
}

// The pager's moves are bound to the tutorial's buttons.
void Paralax_plane::reflect(TypeBuilder<Paralax_plane>& t) {
  t.field("labels", &Paralax_plane::labels).required();
  t.field("PreviwPoint", &Paralax_plane::PreviwPoint).required();
  t.field("ThisPoint", &Paralax_plane::ThisPoint).required();
  t.field("NextPoint", &Paralax_plane::NextPoint).required();
  t.field("minScale", &Paralax_plane::minScale);
  t.field("smth", &Paralax_plane::smth);
  t.field("MainMenu", &Paralax_plane::MainMenu).required();
  t.field("StartCanvas", &Paralax_plane::StartCanvas).required();
  t.field("ButtonN", &Paralax_plane::ButtonN).required();
  t.operation("next", &Paralax_plane::next);
  t.operation("back", &Paralax_plane::back);
  t.operation("ShowMenu", &Paralax_plane::ShowMenu);
  t.operation("ShowTutor", &Paralax_plane::ShowTutor);
  t.operation("ZeroItem", &Paralax_plane::ZeroItem);
  t.operation("ShowItem", &Paralax_plane::ShowItem);
}

}  // namespace orbek
