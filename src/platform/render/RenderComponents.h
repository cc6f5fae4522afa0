#pragma once

namespace orbek {

// Registers the renderer's components by their class names (Camera, MeshRenderer, Text3D,
// SpriteRenderer, ParticleEmitter, LensFlare) and the enumerations their fields use (the
// text anchors and alignments too, which UI texts share). Calling it again does nothing.
void registerRenderComponents();

}  // namespace orbek
