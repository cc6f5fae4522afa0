#include "platform/render/Material.h"

#include <algorithm>
#include <atomic>

namespace orbek {
namespace {

std::atomic<uint64_t> nextMaterialId{1};

template <class Value>
auto findByName(std::vector<std::pair<std::string, Value>>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

template <class Value>
auto findByName(const std::vector<std::pair<std::string, Value>>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

template <class Value>
void setByName(std::vector<std::pair<std::string, Value>>& list, std::string_view name,
               const Value& value) {
  if (auto found = findByName(list, name); found != list.end())
    found->second = value;
  else
    list.emplace_back(std::string(name), value);
}

}  // namespace

Material::Material() : Material(Color::white()) {}

Material::Material(const Color& color, std::string name)
    : name_(std::move(name)), id_(nextMaterialId++) {
  setColor(color);
}

Material::Material(const Material& other)
    : name_(other.name_),
      floats_(other.floats_),
      colors_(other.colors_),
      mainTexture_(other.mainTexture_),
      textureScale_(other.textureScale_),
      textureOffset_(other.textureOffset_),
      unlit_(other.unlit_),
      id_(nextMaterialId++) {}

void Material::setFloat(std::string_view name, float value) {
  setByName(floats_, name, value);
}

float Material::getFloat(std::string_view name) const {
  auto found = findByName(floats_, name);
  return found == floats_.end() ? 0.0f : found->second;
}

bool Material::hasFloat(std::string_view name) const {
  return findByName(floats_, name) != floats_.end();
}

void Material::setColor(std::string_view name, const Color& value) {
  setByName(colors_, name, value);
}

Color Material::getColor(std::string_view name) const {
  if (auto found = findByName(colors_, name); found != colors_.end())
    return found->second;
  return name == kColor || name == kOutlineColor ? Color::white() : Color::black();
}

bool Material::hasColor(std::string_view name) const {
  return findByName(colors_, name) != colors_.end();
}

bool Material::sameLook(const Material& other) const {
  return name_ == other.name_ && floats_ == other.floats_ && colors_ == other.colors_ &&
         mainTexture_ == other.mainTexture_ && textureScale_ == other.textureScale_ &&
         textureOffset_ == other.textureOffset_ && unlit_ == other.unlit_;
}

}  // namespace orbek
