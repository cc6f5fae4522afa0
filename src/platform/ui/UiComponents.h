#pragma once

namespace orbek {

// Registers the UI components by their class names (Canvas, UIRect, Image, Text, Slider,
// Toggle, Button, CanvasGroup, PointerEvents) and the enumerations their fields use. Texts share
// the renderer's text anchors, so the renderer's components are registered first. Calling it again
// does nothing.
void registerUiComponents();

}  // namespace orbek
