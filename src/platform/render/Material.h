#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"

namespace orbek {

class Texture;

// How a surface looks: a colour, a main texture and named float and colour properties.
// Materials are shared: every renderer holding the same material changes with it. Those read
// from scene data are shared between all renderers whose data describe the same look (see
// MaterialCache); a renderer takes its own copy before changing one (MeshRenderer::ownMaterial).
//
// Properties the shader reads:
//   "_Color"          colour     albedo tint (also color()/setColor()); default white
//   "_EmissionColor"  colour     light the surface gives off, added after lighting; default black
//   "_Outline"        float      strength of a rim glow around the silhouette; default 0
//   "_OutlineColor"   colour     colour of that glow; default white
// Other names are stored and read back but not drawn (game code may use them as data).
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kOutline = "_Outline";
  static constexpr std::string_view kOutlineColor = "_OutlineColor";

  Material();
  explicit Material(const Color& color, std::string name = "Material");
  Material(const Material& other);  // a copy with its own id
  Material& operator=(const Material&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  Color color() const { return getColor(kColor); }
  void setColor(const Color& color) { setColor(kColor, color); }

  // Named properties. A getter for a name never set gives the default above (white for
  // "_Color" and "_OutlineColor", black for other colours, 0 for floats).
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  bool hasFloat(std::string_view name) const;
  void setColor(std::string_view name, const Color& value);
  Color getColor(std::string_view name) const;
  bool hasColor(std::string_view name) const;
  // Every named property set so far, in the order first set ("_Color" among the colours).
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

  // Not owned: the texture must outlive its use by the material (nullptr: no texture).
  Texture* mainTexture() const { return mainTexture_; }
  void setMainTexture(Texture* texture) {
    mainTexture_ = texture;
    drawKeyStale_ = true;
  }
  // Texture coordinates are uv * scale + offset.
  glm::vec2 mainTextureScale() const { return textureScale_; }
  void setMainTextureScale(const glm::vec2& scale) {
    textureScale_ = scale;
    drawKeyStale_ = true;
  }
  glm::vec2 mainTextureOffset() const { return textureOffset_; }
  void setMainTextureOffset(const glm::vec2& offset) {
    textureOffset_ = offset;
    drawKeyStale_ = true;
  }

  // Unlit: the colour and texture as they are, with no light or shade (fog still applies).
  bool unlit() const { return unlit_; }
  void setUnlit(bool unlit) {
    unlit_ = unlit;
    drawKeyStale_ = true;
  }

  // Unique for the life of the process (the renderer groups instances by it).
  uint64_t id() const { return id_; }

  // Every value equal (name, properties in the order set, texture and its placement, unlit):
  // the two draw the same. The id is not compared.
  bool sameLook(const Material& other) const;

  // Draws like `other` but perhaps in another "_Color" and under another name: the renderer
  // draws both in one instanced call, the colour going with each instance.
  bool drawsAlike(const Material& other) const;
  // Equal for materials that draw alike (unequal ones may share it too): the renderer sorts
  // by it so that alike materials meet.
  uint64_t drawKey() const;

  // Held by MaterialCache for every renderer whose scene data describe this look: it must not
  // change, a renderer changes its own copy. Copies are not shared.
  bool sharedLook() const { return sharedLook_; }

 private:
  friend class MaterialCache;

  std::string name_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
  Texture* mainTexture_ = nullptr;
  glm::vec2 textureScale_{1.0f};
  glm::vec2 textureOffset_{0.0f};
  bool unlit_ = false;
  bool sharedLook_ = false;
  uint64_t id_;
  // drawKey(), worked out again after a change to what it covers.
  mutable uint64_t drawKey_ = 0;
  mutable bool drawKeyStale_ = true;
};

}  // namespace orbek
