#pragma once

namespace orbek {

// Registers the renderer's components by their class names (Camera, MeshRenderer, Canvas,
// UIRect, Image, Text, Text3D, Slider, Toggle, Button, CanvasGroup, SpriteRenderer,
// ParticleEmitter, LensFlare) and the enumerations their fields use. Calling it again does
// nothing.
void registerRenderComponents();

}  // namespace orbek
