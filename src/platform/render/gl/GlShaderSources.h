#pragma once

// GLSL ES 3.00 sources of the renderer's programs.
namespace orbek::shaders {

// Lit (or unlit) meshes, one instance per row of model matrices, with fog and a rim glow.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Textured, coloured quads (UI, text, sprites, particles).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
// The cardboard lens pass: the picture through the distortion mesh, one barrel per half.
extern const char* const kLensVertex;
extern const char* const kLensFragment;

}  // namespace orbek::shaders
