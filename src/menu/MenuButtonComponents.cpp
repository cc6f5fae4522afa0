#include "menu/MenuButtonComponents.h"

#include "menu/ButtonControl.h"
#include "platform/render/Image.h"
#include "platform/render/UIRect.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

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

void registerMenuButtonComponents() {
  using Mode = ButtonControl::ClickMode;
  EnumRegistry::add<Mode>(
      "ClickMode",
      {{"Finish", Mode::Finish}, {"CardBoard", Mode::CardBoard}, {"none", Mode::none}});
  ComponentRegistry::add<ButtonControl>("ButtonControl");
}

}  // namespace orbek
