#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace orbek {

class BoxCollider;
class Engine;
struct RaycastHit;

// What one of a police slot's centring rays last met: the face of a building that runs along
// the street. Buildings stand still in their blocks, so as long as the ray from where the slot
// is now still meets that same face, a cast into the world would find the same wall, and the
// ray need only be tested against that wall. The
// sighting is given up when the building is moved (its block lifted to the far end of the
// road), switched off, freed or put on another layer, and when the ray's meeting point leaves
// the face along the street or up it: a gap between two buildings, or the next block, comes
// into view. Nothing else can step in between, because the buildings of one side of the
// street never stand one in front of another along it: the next one comes into the ray only
// past the end of the face it meets.
class WallSighting {
 public:
  // Keeps the hit when it is on the street-facing side of an unturned box, else keeps nothing.
  void remember(const RaycastHit& hit, const glm::vec3& direction, const Engine& engine);
  void forget() { wall_ = nullptr; }
  // The wall kept, or nullptr.
  const BoxCollider* wall() const { return wall_; }
  // Whether the ray from `origin` along the remembered `direction`, `reach` long, still meets
  // the remembered face before anything else.
  bool stillHolds(const glm::vec3& origin, const glm::vec3& direction, float reach,
                  const Engine& engine) const;

 private:
  bool wallUnchanged(const Engine& engine) const;

  const BoxCollider* wall_ = nullptr;
  uint64_t components_ = 0;  // the engine's component list version when the wall was met
  int layer_ = 0;
  glm::mat4 placement_{1.0f};  // the wall's world matrix when it was met
  glm::vec3 direction_{0.0f};
  float faceX_ = 0.0f;  // the face's plane in world x
  float zMin_ = 0.0f, zMax_ = 0.0f;
  float yMin_ = 0.0f, yMax_ = 0.0f;
};

}  // namespace orbek
