#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"

// How the renderer's assets appear in scene data (see docs/scene-format.md for the rest):
//   mesh      a primitive by name: "Box", "Plane", "Cylinder", "Sphere", "Capsule"; null: none
//   texture   a generated texture by name (see TextureLibrary): "windows", "stripes", ...
//   material  {"color": ..., "texture": "windows", "textureScale": [x, y],
//              "textureOffset": [x, y], "unlit": false, "name": "...",
//              "floats": {"_Outline": 0.5}, "colors": {"_EmissionColor": [r, g, b]}};
//             only the given keys change (a renderer's material is copied first, so a
//             template's material shared with others is left alone); null: none. Equal
//             materials are one shared instance (MaterialCache): change a renderer's own
//             through MeshRenderer::ownMaterial()
namespace orbek {

class Material;
class Mesh;
class Texture;

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
  static std::string kind();
  static void read(const nlohmann::json& j, std::shared_ptr<const Mesh>& v, ReferenceResolver& r);
  // A mesh made in code rather than a primitive is written as null.
  static nlohmann::json write(const std::shared_ptr<const Mesh>& v);
};

template <>
struct FieldCodec<const Texture*> {
  static std::string kind() { return "texture name"; }
  static void read(const nlohmann::json& j, const Texture*& v, ReferenceResolver& r);
  // A texture made in code (a font atlas, a camera picture) is written as null.
  static nlohmann::json write(const Texture* v);
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static std::string kind() { return "material (object of fields)"; }
  static void read(const nlohmann::json& j, std::shared_ptr<Material>& v, ReferenceResolver& r);
  static nlohmann::json write(const std::shared_ptr<Material>& v);
};

}  // namespace orbek
