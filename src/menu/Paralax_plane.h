#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class ItemInfo;
class UIRect;
class SceneObject;

// The tutorial pager of the start menu: pages slide in from the side toward the middle and
// grow to full size, while the page they replace shrinks at once and slides away slowly.
// Moving on from the last page or back from the first closes the tutorial.
class Paralax_plane : public Component {
 public:
  const char* typeName() const override { return "Paralax_plane"; }
  static void reflect(TypeBuilder<Paralax_plane>& t);

  std::vector<ItemInfo*> labels;       // the pages, in order
  std::vector<UIRect*> labels_rect;    // state: each page's rectangle
  SceneObject* PreviwPoint = nullptr;  // where a previous page sits
  SceneObject* ThisPoint = nullptr;    // where the current page sits
  SceneObject* NextPoint = nullptr;    // where a next page sits
  int32_t thisN = 0;
  float minScale = 0.8f;        // scale of a page off to the side
  float smth = 0.02f;           // slide rate per second
  UIRect* ActualRec = nullptr;  // state: the page sliding in or shown
  UIRect* OldRec = nullptr;     // state: the page sliding out
  bool next_move = true;        // state: the last move was forward
  SceneObject* MainMenu = nullptr;
  SceneObject* StartCanvas = nullptr;
  SceneObject* ButtonN = nullptr;  // the tutorial's navigation button

  void next();
  void back();
  void ShowMenu();
  void ShowTutor();
  void ZeroItem();
  void ShowItem();

  void onStart() override;
  void onFrame() override;

 private:
  void turnTo(int32_t page, const SceneObject& from);
};

}  // namespace orbek
