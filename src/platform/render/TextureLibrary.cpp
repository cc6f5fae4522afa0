/*
 * Makes small textures on first request by name and keeps them in one map, which owns them and
 * hands out raw pointers. A lookup tries the map first, then the generator, and stores what was
 * generated, so repeated requests return the same object until the map is cleared.
 */
#include "platform/render/TextureLibrary.h"

#include <map>
#include <memory>

#include "platform/render/Texture.h"
#include "platform/render/TextureGenerator.h"

namespace orbek {
namespace {

// The transparent std::less<> lets find() search with a string_view without building a
// std::string. Inserting moves no Texture, so pointers handed out earlier survive later
// insertions.
std::map<std::string, std::unique_ptr<Texture>, std::less<>> made;

const Color kWall{0.86f, 0.85f, 0.83f, 1.0f};
const Color kLitWindow{1.0f, 0.93f, 0.62f, 1.0f};
const Color kDarkWindow{0.18f, 0.22f, 0.3f, 1.0f};
const Color kLight = Color::white();
const Color kGrey{0.32f, 0.32f, 0.34f, 1.0f};

std::unique_ptr<Texture> generate(std::string_view name) {
  if (name == "windows")
    return TextureGenerator::windows(128, 128, 4, 4, kWall, kLitWindow, kDarkWindow, 0.45f, 7u);
  if (name == "stripes")
    return TextureGenerator::stripes(64, 8, 8, kLight, kGrey);
  if (name == "checker")
    return TextureGenerator::checker(64, 8, kLight, kGrey);
  if (name == "glow")
    return TextureGenerator::radialGlow(64);
  return nullptr;
}

}  // namespace

void TextureLibrary::resetClassState() {
  // Destroys the textures, so pointers from find() dangle after this.
  made.clear();
}

Texture* TextureLibrary::find(std::string_view name) {
  if (auto found = made.find(name); found != made.end())
    return found->second.get();
  std::unique_ptr<Texture> texture = generate(name);
  if (!texture)
    return nullptr;
  // Taken before the move below empties the unique_ptr.
  Texture* raw = texture.get();
  made.emplace(std::string(name), std::move(texture));
  return raw;
}

std::string TextureLibrary::nameOf(const Texture* texture) {
  if (!texture)
    return {};
  for (const auto& [name, owned] : made)
    if (owned.get() == texture)
      return name;
  return {};
}

const std::vector<std::string>& TextureLibrary::names() {
  static const std::vector<std::string> all{"windows", "stripes", "checker", "glow"};
  return all;
}

std::string TextureLibrary::nameList() {
  std::string list;
  for (const std::string& name : names())
    list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace orbek
