/*
 * Describes the button, the fading page and the tutorial pager to the scene system, then registers
 * the three types. Each reflect function ties a name to a member: fields carry data, operations
 * expose methods that can be called by name. The names are plain strings, so renaming a member in
 * C++ leaves its string as it was, and scene data keeps using the string.
 */
#include "menu/MenuButtonComponents.h"

#include "menu/ButtonControl.h"
#include "menu/ItemInfo.h"
#include "menu/Paralax_plane.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// The base, body, effect and both fingertip points are marked required; the remaining fields carry
// no such mark.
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

// The fade progress t is not listed, so only look, the elements, the curve and the speed are
// offered here; t starts from its initializer, 0.
void ItemInfo::reflect(TypeBuilder<ItemInfo>& t) {
  t.field("look", &ItemInfo::look);
  t.field("elements", &ItemInfo::elements);
  t.field("AlphaCurv", &ItemInfo::AlphaCurv);
  t.field("speed", &ItemInfo::speed);
  t.operation("Show", &ItemInfo::Show);
  t.operation("Hide", &ItemInfo::Hide);
  t.operation("Fill_Full", &ItemInfo::Fill_Full);
  t.operation("Full_Zero", &ItemInfo::Full_Zero);
  t.operation("Full_Show", &ItemInfo::Full_Show);
}

// The pager's moves are bound to the tutorial's buttons.
void Paralax_plane::reflect(TypeBuilder<Paralax_plane>& t) {
  // The six required objects are the ones the pager dereferences without a null check. The list of
  // pages is not marked, yet opening the tutorial reads its first entry, so it needs at least one
  // page.
  t.field("labels", &Paralax_plane::labels);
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

void registerMenuButtonComponents() {
  using Mode = ButtonControl::ClickMode;
  // The strings stand for the enum values in data. MenuUrbanControl relies on none: a gaze
  // selection replaces that value with CardBoard and leaves another value alone.
  EnumRegistry::add<Mode>(
      "ClickMode",
      {{"Finish", Mode::Finish}, {"CardBoard", Mode::CardBoard}, {"none", Mode::none}});
  ComponentRegistry::add<ButtonControl>("ButtonControl");
  ComponentRegistry::add<ItemInfo>("ItemInfo");
  ComponentRegistry::add<Paralax_plane>("Paralax_plane");
}

}  // namespace orbek
