/*
 * Fills the enumeration and component registries with the UI types under fixed names.
 * registerUiComponents runs the renderer's registration, then the UI enumerations, then the
 * components, so whatever a component's fields refer to is already known. A new component with an
 * enumeration field needs both an entry in registerUiEnums and one in the list below it.
 */
#include "platform/ui/UiComponents.h"

#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

namespace orbek {
namespace {

// Before the components: field kinds in messages name their enumeration.
void registerUiEnums() {
  EnumRegistry::add<CanvasRenderMode>(
      "CanvasRenderMode",
      {{"WorldSpace", CanvasRenderMode::WorldSpace}, {"Overlay", CanvasRenderMode::Overlay}});
  // The strings are separate from the C++ enumerators: renaming an enumerator leaves its
  // registered name as it was, and a new enumerator has no name until it is added here.
  EnumRegistry::add<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                               {"Horizontal", FillMethod::Horizontal},
                                               {"Vertical", FillMethod::Vertical},
                                               {"Radial360", FillMethod::Radial360}});
  EnumRegistry::add<FillOrigin>("FillOrigin", {{"Bottom", FillOrigin::Bottom},
                                               {"Right", FillOrigin::Right},
                                               {"Top", FillOrigin::Top},
                                               {"Left", FillOrigin::Left}});
  // Registered as SliderDirection, since the nested type's own name, Direction, would say nothing
  // of its owner.
  EnumRegistry::add<Slider::Direction>("SliderDirection",
                                       {{"LeftToRight", Slider::Direction::LeftToRight},
                                        {"RightToLeft", Slider::Direction::RightToLeft},
                                        {"BottomToTop", Slider::Direction::BottomToTop},
                                        {"TopToBottom", Slider::Direction::TopToBottom}});
}

}  // namespace

void registerUiComponents() {
  // Text's alignment field is a TextAnchor, which registerUiEnums does not add.
  registerRenderComponents();
  registerUiEnums();
  ComponentRegistry::add<Canvas>("Canvas");
  ComponentRegistry::add<UIRect>("UIRect");
  ComponentRegistry::add<Image>("Image");
  ComponentRegistry::add<Text>("Text");
  ComponentRegistry::add<Slider>("Slider");
  ComponentRegistry::add<Toggle>("Toggle");
  ComponentRegistry::add<Button>("Button");
  ComponentRegistry::add<CanvasGroup>("CanvasGroup");
  ComponentRegistry::add<PointerEvents>("PointerEvents");
}

}  // namespace orbek
