/*
 * Converts meshes, textures and materials between scene JSON and the objects the renderer holds.
 * Meshes and textures are stored as names, looked up when read and searched for when written; a
 * material is stored as an object of fields. JSON null stands for no asset in all three. Bad input
 * leaves by a FieldError, to which each enclosing level adds its own key.
 */
#include "platform/render/RenderFieldCodecs.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"

namespace orbek {
namespace {

using nlohmann::json;

// An unknown name is reported together with the list of known ones, so that the message shows what
// could have been written.
Texture* readTexture(const json& j) {
  if (j.is_null())
    return nullptr;
  if (!j.is_string())
    JsonValues::wrongType("texture name", j);
  Texture* texture = TextureLibrary::find(j.get_ref<const std::string&>());
  if (!texture)
    throw FieldError("unknown texture " + JsonValues::describe(j) + " (" +
                     TextureLibrary::nameList() + ")");
  return texture;
}

json writeTexture(const Texture* texture) {
  const std::string name = TextureLibrary::nameOf(texture);
  return name.empty() ? json(nullptr) : json(name);
}

void readField(Material& material, const std::string& key, const json& value) {
  if (key == "name") {
    material.setName(JsonValues::readString(value));
  } else if (key == "color") {
    material.setColor(JsonValues::readColor(value));
  } else if (key == "texture") {
    material.setMainTexture(readTexture(value));
  } else if (key == "textureScale") {
    material.setMainTextureScale(JsonValues::readVec2(value));
  } else if (key == "textureOffset") {
    material.setMainTextureOffset(JsonValues::readVec2(value));
  } else if (key == "unlit") {
    material.setUnlit(JsonValues::readBool(value));
  } else if (key == "floats" || key == "colors") {
    // Both keys hold a map from property name to value, and properties not listed keep what the
    // material already had.
    if (!value.is_object())
      JsonValues::wrongType("object of named properties", value);
    for (const auto& item : value.items()) {
      try {
        if (key == "floats")
          material.setFloat(item.key(), JsonValues::readFloat(item.value()));
        else
          material.setColor(item.key(), JsonValues::readColor(item.value()));
      } catch (const FieldError& e) {
        // Adds only the property name; the material's read adds the outer key when the error
        // passes through it, so both "floats" and "_Outline" end up in the path.
        throw e.within("." + item.key());
      }
    }
  } else {
    // An unrecognised key is an error rather than ignored, so a misspelt field shows up when the
    // data is read.
    throw FieldError("unknown field");
  }
}

}  // namespace

std::string FieldCodec<std::shared_ptr<const Mesh>>::kind() {
  return "primitive mesh (" + FieldCodec<PrimitiveType>::kind() + ")";
}

void FieldCodec<std::shared_ptr<const Mesh>>::read(const json& j, std::shared_ptr<const Mesh>& v,
                                                   ReferenceResolver& r) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  PrimitiveType type{};
  FieldCodec<PrimitiveType>::read(j, type, r);
  v = Mesh::primitive(type);
}

json FieldCodec<std::shared_ptr<const Mesh>>::write(const std::shared_ptr<const Mesh>& v) {
  if (!v)
    return nullptr;
  // Compares pointers, not geometry. This relies on Mesh::primitive returning the same shared
  // instance for a type each time.
  for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Plane, PrimitiveType::Cylinder,
                             PrimitiveType::Sphere, PrimitiveType::Capsule})
    if (Mesh::primitive(type) == v)
      return FieldCodec<PrimitiveType>::write(type);
  return nullptr;
}

void FieldCodec<const Texture*>::read(const json& j, const Texture*& v, ReferenceResolver&) {
  v = readTexture(j);
}

json FieldCodec<const Texture*>::write(const Texture* v) {
  return writeTexture(v);
}

void FieldCodec<std::shared_ptr<Material>>::read(const json& j, std::shared_ptr<Material>& v,
                                                 ReferenceResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_object())
    JsonValues::wrongType(kind(), j);
  // Work goes on in a private copy, and v is assigned only after every key has been read. Other
  // holders of the old material see no change, and an error halfway leaves v as it was.
  auto material = v ? std::make_shared<Material>(*v) : std::make_shared<Material>();
  for (const auto& item : j.items()) {
    try {
      readField(*material, item.key(), item.value());
    } catch (const FieldError& e) {
      throw e.within("." + item.key());
    }
  }
  // The result may be an instance that other renderers hold too, so it must not be edited in place
  // afterwards.
  v = MaterialCache::share(std::move(material));
}

json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& v) {
  if (!v)
    return nullptr;
  json floats = json::object();
  for (const auto& [name, value] : v->floats())
    floats[name] = JsonValues::writeFloat(value);
  json colors = json::object();
  // The main colour lives in the same map as the named colours; without this test it would be
  // written twice.
  for (const auto& [name, value] : v->colors())
    if (name != Material::kColor)  // written as "color"
      colors[name] = JsonValues::writeColor(value);
  // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
  return {{"name", v->name()},
          {"color", JsonValues::writeColor(v->color())},
          {"texture", writeTexture(v->mainTexture())},
          {"textureScale", JsonValues::writeVec2(v->mainTextureScale())},
          {"textureOffset", JsonValues::writeVec2(v->mainTextureOffset())},
          {"unlit", v->unlit()},
          {"floats", std::move(floats)},
          {"colors", std::move(colors)}};
}

}  // namespace orbek
