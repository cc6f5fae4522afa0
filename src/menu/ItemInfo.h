#pragma once

#include <vector>

#include "platform/core/Curve.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Graphic;

// A group of UI graphics that fades in and out as a whole: a tutorial page, or an information
// label of the menu that fades in while the player looks at it.
class ItemInfo : public Component {
 public:
  const char* typeName() const override { return "ItemInfo"; }
  static void reflect(TypeBuilder<ItemInfo>& t);

  bool look = false;  // fade in (true) or out
  std::vector<Graphic*> elements;
  Curve AlphaCurv;      // opacity over the fade progress
  float t = 0.0f;       // fade progress, 0 .. 1
  float speed = 0.05f;  // fade step per frame

  void Show() { look = true; }
  void Hide() { look = false; }
  // Takes every UI graphic of this object and its descendants as the elements.
  void Fill_Full();
  void Full_Zero() { setOpacity(AlphaCurv.evaluate(0.0f)); }
  void Full_Show() { setOpacity(AlphaCurv.evaluate(1.0f)); }

  void onFrame() override;

 private:
  void setOpacity(float alpha);
};

}  // namespace orbek
