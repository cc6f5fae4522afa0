#include "platform/render/MaterialCache.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/render/Material.h"

namespace orbek {
namespace {

// Expired looks are swept out once the table holds this many times the looks alive at the
// last sweep, so a game that keeps loading scenes does not keep dead entries.
constexpr size_t kSweepGrowth = 2;
// No sweep below this many entries: the shipped scenes hold a few dozen looks.
constexpr size_t kMinSweepSize = 64;

std::unordered_multimap<size_t, std::weak_ptr<Material>> looks;
size_t sweepAt = kMinSweepSize;

void mix(size_t& seed, size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

void mixFloat(size_t& seed, float value) {
  mix(seed, std::hash<float>{}(value));
}

void mixColor(size_t& seed, const Color& color) {
  for (float channel : {color.r, color.g, color.b, color.a})
    mixFloat(seed, channel);
}

// Agrees with Material::sameLook: equal looks hash alike.
size_t hashOf(const Material& m) {
  size_t seed = std::hash<std::string_view>{}(m.name());
  for (const auto& [name, value] : m.floats()) {
    mix(seed, std::hash<std::string_view>{}(name));
    mixFloat(seed, value);
  }
  for (const auto& [name, value] : m.colors()) {
    mix(seed, std::hash<std::string_view>{}(name));
    mixColor(seed, value);
  }
  mix(seed, std::hash<const void*>{}(m.mainTexture()));
  for (float v : {m.mainTextureScale().x, m.mainTextureScale().y, m.mainTextureOffset().x,
                  m.mainTextureOffset().y})
    mixFloat(seed, v);
  mix(seed, m.unlit() ? 1 : 0);
  return seed;
}

void sweepExpired() {
  std::erase_if(looks, [](const auto& entry) { return entry.second.expired(); });
  sweepAt = std::max(kMinSweepSize, looks.size() * kSweepGrowth);
}

}  // namespace

void MaterialCache::resetClassState() {
  looks.clear();
  sweepAt = kMinSweepSize;
}

std::shared_ptr<Material> MaterialCache::share(std::shared_ptr<Material> material) {
  if (!material)
    return material;
  const size_t hash = hashOf(*material);
  auto [first, last] = looks.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (auto held = it->second.lock(); held && held->sameLook(*material))
      return held;
  if (looks.size() >= sweepAt)
    sweepExpired();
  material->sharedLook_ = true;
  looks.emplace(hash, material);
  return material;
}

size_t MaterialCache::size() {
  size_t alive = 0;
  for (const auto& entry : looks)
    alive += entry.second.expired() ? 0 : 1;
  return alive;
}

}  // namespace orbek
