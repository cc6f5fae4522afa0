/*
 * Holds the vertex and fragment shader text of three programs as raw string constants. The two
 * stages of a program meet through their in and out variables, so a name or type changed in one
 * must change in the other or linking fails. Each literal opens with #version directly after the
 * parenthesis, because GLSL ES accepts that directive only at the very start of a source.
 * Attribute locations are fixed in the text, so vertex array setup has to use the same numbers.
 */
#include "platform/render/gl/GlShaderSources.h"

namespace orbek::shaders {

// Locations 3 to 6 carry the four columns of the model matrix. The normal leaves here
// unnormalised; the fragment stage normalises it after interpolation. uUvTransform scales by xy,
// then offsets by zw: with (2, 2, 0.5, 0), the coordinate (0.25, 0.5) becomes (1, 1).
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec4 vColor;
out vec2 vUv;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose keeps normals square to surfaces of scaled boxes.
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// Lighting per pixel: one sun with ambient, a rim glow for "_Outline", distance fog.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
in vec3 vNormal;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform vec3 uOutlineColor;
uniform float uOutline;
uniform float uUnlit;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start distance, 1 / (end - start); 0 when there is no fog
out vec4 fragColor;
void main() {
  vec3 normal = normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  float diffuse = max(dot(normal, uToLight), 0.0);
  vec3 light = mix(uAmbient + uLightColor * diffuse, vec3(1.0), uUnlit);
  float edge = 1.0 - max(dot(normal, toEye), 0.0);
  float rim = uOutline * edge * edge;
  vec4 albedo = texture(uTexture, vUv) * vColor;
  vec3 colour = albedo.rgb * light + uEmission + uOutlineColor * rim;
  float fog = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, fog), 1.0);
}
)";

const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Keeps the alpha of texture times colour, where the mesh shader writes a constant 1.
const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// vSide is flat, so a triangle takes it from one vertex and it stays exactly 0 or 1; all three
// vertices must therefore name the same half.
const char* const kLensVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec3 aSource; // within the half, then the half (0 left, 1 right)
out vec2 vSource;
flat out float vSide;
void main() {
  vSource = aSource.xy;
  vSide = aSource.z;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Squeezes a half's own 0 to 1 range into its part of the shared texture: source (0.5, 0.25) with
// side 1 samples at (0.75, 0.25).
const char* const kLensFragment = R"(#version 300 es
precision highp float;
in vec2 vSource;
flat in float vSide;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
  vec2 source = vSource;
  float side = vSide;
  // Beyond its own half's picture the lens shows black, never the other eye's picture.
  if (any(lessThan(source, vec2(0.0))) || any(greaterThan(source, vec2(1.0)))) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  fragColor = texture(uSource, vec2((source.x + side) * 0.5, source.y));
}
)";

}  // namespace orbek::shaders
