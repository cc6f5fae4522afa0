/*
 * Keeps a material's named floats and colours in small lists and decides which materials can share
 * a draw call. drawKey() hashes what drawsAlike() compares, so materials that draw alike sort next
 * to each other, and drawsAlike() then settles whether equal keys are a real match. The key is
 * cached, so a change to any hashed value must set drawKeyStale_.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace orbek {
namespace {

// Atomic, so materials made on different threads still get distinct ids.
std::atomic<uint64_t> nextMaterialId{1};

template <class Value>
auto findByName(std::vector<std::pair<std::string, Value>>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

template <class Value>
auto findByName(const std::vector<std::pair<std::string, Value>>& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

// A known name keeps its place in the list. Order matters: the comparisons and the key go entry by
// entry, so the same values added in another order count as different.
template <class Value>
void setByName(std::vector<std::pair<std::string, Value>>& list, std::string_view name,
               const Value& value) {
  if (auto found = findByName(list, name); found != list.end())
    found->second = value;
  else
    list.emplace_back(std::string(name), value);
}

// Equal lists but for the "_Color" entry, which may be missing from either.
bool equalButColour(const std::vector<std::pair<std::string, Color>>& a,
                    const std::vector<std::pair<std::string, Color>>& b) {
  auto next = [](const auto& list, size_t i) {
    while (i < list.size() && list[i].first == Material::kColor)
      ++i;
    return i;
  };
  // Both indexes step over "_Color" on their own. For [_Color, X] against [X], i starts at 1 and j
  // at 0, X matches X and both reach the end together.
  size_t i = next(a, 0), j = next(b, 0);
  for (; i < a.size() && j < b.size(); i = next(a, i + 1), j = next(b, j + 1))
    if (a[i] != b[j])
      return false;
  return i == a.size() && j == b.size();
}

// Mixing in the old key makes the result depend on order as well as on the values.
void mix(uint64_t& key, uint64_t value) {
  key ^= value + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
}

void mixFloat(uint64_t& key, float value) {
  // std::hash gives 0.0 and -0.0 the same result, in line with the == used by drawsAlike().
  mix(key, std::hash<float>{}(value));
}

}  // namespace

Material::Material() : Material(Color::white()) {}

Material::Material(const Color& color, std::string name)
    : name_(std::move(name)), id_(nextMaterialId++) {
  setColor(color);
}

// The copy gets its own id, so it is a separate material when sorted even though it draws alike.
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
  drawKeyStale_ = true;
}

float Material::getFloat(std::string_view name) const {
  auto found = findByName(floats_, name);
  // A missing float reads as 0; hasFloat() tells that apart from a stored 0.
  return found == floats_.end() ? 0.0f : found->second;
}

bool Material::hasFloat(std::string_view name) const {
  return findByName(floats_, name) != floats_.end();
}

void Material::setColor(std::string_view name, const Color& value) {
  // A new "_Color" entry moves the others' places, which the key does not see.
  if (name != kColor || !hasColor(kColor))
    drawKeyStale_ = true;
  setByName(colors_, name, value);
}

Color Material::getColor(std::string_view name) const {
  if (auto found = findByName(colors_, name); found != colors_.end())
    return found->second;
  // Colours not set read as white for these two names and black for the rest.
  return name == kColor || name == kOutlineColor ? Color::white() : Color::black();
}

bool Material::hasColor(std::string_view name) const {
  return findByName(colors_, name) != colors_.end();
}

// Stricter than drawsAlike(): the name and "_Color" must match too.
bool Material::sameLook(const Material& other) const {
  return name_ == other.name_ && floats_ == other.floats_ && colors_ == other.colors_ &&
         mainTexture_ == other.mainTexture_ && textureScale_ == other.textureScale_ &&
         textureOffset_ == other.textureOffset_ && unlit_ == other.unlit_;
}

bool Material::drawsAlike(const Material& other) const {
  return floats_ == other.floats_ && equalButColour(colors_, other.colors_) &&
         mainTexture_ == other.mainTexture_ && textureScale_ == other.textureScale_ &&
         textureOffset_ == other.textureOffset_ && unlit_ == other.unlit_;
}

uint64_t Material::drawKey() const {
  if (!drawKeyStale_)
    return drawKey_;
  uint64_t key = 0;
  for (const auto& [name, value] : floats_) {
    mix(key, std::hash<std::string>{}(name));
    mixFloat(key, value);
  }
  for (const auto& [name, value] : colors_) {
    // Colour travels with each instance, so materials differing only here must get equal keys.
    if (name == kColor)
      continue;
    mix(key, std::hash<std::string>{}(name));
    for (float channel : {value.r, value.g, value.b, value.a})
      mixFloat(key, channel);
  }
  mix(key, std::hash<const Texture*>{}(mainTexture_));
  for (float f : {textureScale_.x, textureScale_.y, textureOffset_.x, textureOffset_.y})
    mixFloat(key, f);
  mix(key, unlit_ ? 1 : 0);
  drawKey_ = key;
  drawKeyStale_ = false;
  return key;
}

}  // namespace orbek
