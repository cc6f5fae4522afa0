#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace orbek {

class Material;
class SceneObject;
template <class T>
class TypeBuilder;

// A street of procedural buildings, built when the component is created: a road along the
// object's +z from its origin, `length` long, with a sidewalk on each side and centre line
// marks, and `blockCount` buildings on each side. Each building is a windowed box of 3 to
// `maxFloors` floors tinted from a small palette, both chosen by `seed` (the same seed gives
// the same street). Buildings of the same tint and height share one material, so the whole
// street draws in a few instanced calls.
//
// Everything built lies under a child named "Generated". A street whose object holds one
// already (a debug dump of a street, loaded back) keeps that copy instead of building a
// second street over it.
//
// Scene data: {"type": "SandboxStreet", "fields": {"blockCount": 12, "seed": 1,
//   "length": 160, "roadWidth": 10, "minFloors": 3, "maxFloors": 12, "floorHeight": 3}}
class SandboxStreet : public Component {
 public:
  static constexpr const char* kGeneratedName = "Generated";

  const char* typeName() const override { return "SandboxStreet"; }
  static void reflect(TypeBuilder<SandboxStreet>& t);

  int32_t blockCount() const { return blockCount_; }
  uint32_t seed() const { return seed_; }
  float length() const { return length_; }
  float roadWidth() const { return roadWidth_; }

  // The buildings made at creation (empty before).
  const std::vector<SceneObject*>& buildings() const { return buildings_; }
  // The child holding what was built, nullptr before creation.
  SceneObject* generated() const { return generated_; }

  void onCreate() override;

 private:
  struct Look {
    int tint;
    int floors;
    std::shared_ptr<Material> material;
  };

  // The "Generated" child already there, or nullptr.
  SceneObject* earlierCopy() const;
  SceneObject& makeChild(std::string name, SceneObject& parent);
  SceneObject& addBox(std::string name, const glm::vec3& position, const glm::vec3& size,
                      std::shared_ptr<Material> material);
  void buildRoad();
  void buildSide(float side, uint32_t& random);
  std::shared_ptr<Material> facade(int tint, int floors, float width);
  // The fields brought within workable bounds (scene data sets them directly).
  void clampFields();

  int32_t blockCount_ = 12;
  uint32_t seed_ = 1;
  float length_ = 160.0f;
  float roadWidth_ = 10.0f;
  int32_t minFloors_ = 3;
  int32_t maxFloors_ = 12;
  float floorHeight_ = 3.0f;

  SceneObject* generated_ = nullptr;
  std::vector<SceneObject*> buildings_;
  std::vector<Look> looks_;
};

}  // namespace orbek
