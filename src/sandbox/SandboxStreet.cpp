/*
 * Builds a street once, in onCreate, as children of a single "Generated" object. The fields are
 * clamped first, then either an existing copy is adopted or the road and both rows of buildings
 * are made. One random state, derived from the seed, runs through the left row and on into the
 * right, so the order of the draws is part of what a seed means. Each piece goes through
 * makeChild, and buildings share materials through the looks_ cache, which lives as long as the
 * component.
 */
#include "sandbox/SandboxStreet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

// Bounds that keep a mistyped scene value from building a city of millions of boxes.
constexpr int32_t kMaxBlocks = 500;
constexpr int32_t kMaxFloors = 60;

// The windows texture holds a tile of 4 x 4 windows; a window column is about this wide.
constexpr float kTileWindows = 4.0f;
constexpr float kWindowColumnWidth = 3.2f;
constexpr float kSidewalkWidth = 3.0f;
constexpr float kSidewalkHeight = 0.2f;
constexpr float kMarkSpacing = 10.0f;

const std::array<Color, 5> kTints{{
    {0.93f, 0.80f, 0.62f, 1.0f},  // sandstone
    {0.80f, 0.48f, 0.38f, 1.0f},  // brick
    {0.62f, 0.70f, 0.84f, 1.0f},  // slate blue
    {0.70f, 0.82f, 0.66f, 1.0f},  // sage
    {0.96f, 0.94f, 0.88f, 1.0f},  // cream
}};
const Color kAsphalt{0.22f, 0.23f, 0.25f, 1.0f};
const Color kPavement{0.62f, 0.62f, 0.60f, 1.0f};
const Color kMarking{0.92f, 0.92f, 0.86f, 1.0f};

// A small deterministic generator (xorshift32): the same seed builds the same street on
// every platform, whatever the standard library.
uint32_t next(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Both ends are included: 3 and 12 give a span of 10, a remainder of 0 to 9 and so a result of 3
// to 12. It needs highest >= lowest, because a span of 0 would divide by zero; clampFields keeps
// the floor limits in that order.
int pick(uint32_t& state, int lowest, int highest) {
  const auto span = static_cast<uint32_t>(highest - lowest + 1);
  return lowest + static_cast<int>(next(state) % span);
}

}  // namespace

// The ranges given here match those in clampFields; length, roadWidth and floorHeight have only
// the lower bounds set there.
void SandboxStreet::reflect(TypeBuilder<SandboxStreet>& t) {
  t.field("blockCount", &SandboxStreet::blockCount_).range(0, kMaxBlocks);
  t.field("seed", &SandboxStreet::seed_);
  t.field("length", &SandboxStreet::length_);
  t.field("roadWidth", &SandboxStreet::roadWidth_);
  t.field("minFloors", &SandboxStreet::minFloors_).range(1, kMaxFloors);
  t.field("maxFloors", &SandboxStreet::maxFloors_).range(1, kMaxFloors);
  t.field("floorHeight", &SandboxStreet::floorHeight_);
}

void SandboxStreet::onCreate() {
  clampFields();
  buildings_.clear();
  looks_.clear();
  if (SceneObject* copy = earlierCopy()) {
    // Adopting a copy draws no random numbers and makes no materials; only the building list is
    // refilled, by name prefix, so the names given in buildSide must keep starting with
    // "Building".
    generated_ = copy;
    for (Node* child : copy->node().children())
      if (child->object().name().starts_with("Building"))
        buildings_.push_back(&child->object());
    return;
  }
  generated_ = &makeChild(kGeneratedName, object());
  // Never zero: xorshift stays at zero forever.
  uint32_t random = seed_ * 2654435761u ^ 0x9E3779B9u;
  buildRoad();
  buildSide(-1.0f, random);
  buildSide(1.0f, random);
}

void SandboxStreet::clampFields() {
  blockCount_ = std::clamp(blockCount_, 0, kMaxBlocks);
  length_ = std::max(length_, 1.0f);
  roadWidth_ = std::max(roadWidth_, 1.0f);
  minFloors_ = std::clamp(minFloors_, 1, kMaxFloors);
  // Must follow the clamp of minFloors_, which is the lower bound here: a minimum of 8 with a
  // maximum of 5 ends as 8 and 8.
  maxFloors_ = std::clamp(maxFloors_, minFloors_, kMaxFloors);
  floorHeight_ = std::max(floorHeight_, 0.5f);
}

SceneObject* SandboxStreet::earlierCopy() const {
  for (Node* child : node().children())
    if (child->object().name() == kGeneratedName && !child->object().destroyed())
      return &child->object();
  return nullptr;
}

SceneObject& SandboxStreet::makeChild(std::string name, SceneObject& parent) {
  SceneObject& child = engine().createObject(std::move(name), &object().scene());
  child.node().setParent(&parent.node(), false);
  return child;
}

// The position is the box's centre, so callers pass half the height as y to stand it on the
// ground. generated_ must be set before the first call.
SceneObject& SandboxStreet::addBox(std::string name, const glm::vec3& position,
                                   const glm::vec3& size, std::shared_ptr<Material> material) {
  SceneObject& box = makeChild(std::move(name), *generated_);
  box.node().setLocalPosition(position);
  box.node().setLocalScale(size);
  box.addComponent<MeshRenderer>(PrimitiveType::Box, std::move(material));
  return box;
}

void SandboxStreet::buildRoad() {
  SceneObject& road = makeChild("Road", *generated_);
  road.node().setLocalPosition({0.0f, 0.0f, length_ * 0.5f});
  // The plane primitive is 10 x 10.
  road.node().setLocalScale({roadWidth_ / 10.0f, 1.0f, length_ / 10.0f});
  road.addComponent<MeshRenderer>(PrimitiveType::Plane,
                                  std::make_shared<Material>(kAsphalt, "Asphalt"));

  auto pavement = std::make_shared<Material>(kPavement, "Pavement");
  // Half the road plus half the walk: a road 10 wide puts the centre at 6.5, and the walk covers 5
  // to 8.
  const float sidewalkX = roadWidth_ * 0.5f + kSidewalkWidth * 0.5f;
  for (float side : {-1.0f, 1.0f})
    addBox(side < 0.0f ? "SidewalkLeft" : "SidewalkRight",
           {side * sidewalkX, kSidewalkHeight * 0.5f, length_ * 0.5f},
           {kSidewalkWidth, kSidewalkHeight, length_}, pavement);

  auto marking = std::make_shared<Material>(kMarking, "Marking");
  // Rounds down: a length of 160 gives 16 marks centred at 5, 15 and so on to 155, and a street
  // shorter than 10 gets none.
  const int marks = static_cast<int>(length_ / kMarkSpacing);
  for (int i = 0; i < marks; ++i)
    addBox("Mark" + std::to_string(i), {0.0f, 0.01f, (i + 0.5f) * kMarkSpacing},
           {0.25f, 0.02f, kMarkSpacing * 0.4f}, marking);
}

void SandboxStreet::buildSide(float side, uint32_t& random) {
  if (blockCount_ == 0)
    return;
  // With the defaults a plot is 160 / 12 = 13.33 long and the footprint 10.67, leaving a gap of
  // 2.67 between neighbours. The row's centre is then at x = 13.83, with its near face at 8.5,
  // half a unit behind the sidewalk.
  const float plot = length_ / static_cast<float>(blockCount_);
  const float footprint = plot * 0.8f;
  const float x = side * (roadWidth_ * 0.5f + kSidewalkWidth + 0.5f + footprint * 0.5f);
  for (int i = 0; i < blockCount_; ++i) {
    // Two draws for each building, floors before tint; swapping them or adding another would
    // change the street that every existing seed gives.
    const int floors = pick(random, minFloors_, maxFloors_);
    const int tint = pick(random, 0, static_cast<int>(kTints.size()) - 1);
    const float height = static_cast<float>(floors) * floorHeight_;
    const std::string name =
        std::string(side < 0.0f ? "BuildingL" : "BuildingR") + std::to_string(i);
    buildings_.push_back(&addBox(name, {x, height * 0.5f, (static_cast<float>(i) + 0.5f) * plot},
                                 {footprint, height, footprint}, facade(tint, floors, footprint)));
  }
}

// Width is not part of the cache key: within one build every building has the same footprint, so
// tint and floors alone settle the look.
std::shared_ptr<Material> SandboxStreet::facade(int tint, int floors, float width) {
  for (const Look& look : looks_)
    if (look.tint == tint && look.floors == floors)
      return look.material;
  auto material = std::make_shared<Material>(kTints[static_cast<size_t>(tint)], "Facade");
  material->setMainTexture(TextureLibrary::find("windows"));
  // Whole columns only, and at least one on a narrow building: 10.67 / 3.2 rounds to 3 columns, or
  // 0.75 of a tile across, while 12 floors take 3 tiles upward.
  const float columns = std::max(1.0f, std::round(width / kWindowColumnWidth));
  material->setMainTextureScale(
      {columns / kTileWindows, static_cast<float>(floors) / kTileWindows});
  looks_.push_back({tint, floors, material});
  return material;
}

}  // namespace orbek
