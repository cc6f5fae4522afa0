/*
 * Collects quads as two parallel arrays, corners and states, and turns them into a drawing order
 * with draw-call runs for one camera. Adding and appending only extend the submission arrays; the
 * order and runs are derived by sortForView and go stale until it runs again. Sorting moves
 * indices, not quads, so one batch can be sorted for another eye without resubmitting anything.
 */
#include "platform/render/QuadBatch.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orbek {
namespace {

bool sameDrawState(const QuadState& a, const QuadState& b) {
  return a.texture == b.texture && a.blend == b.blend && a.depthTest == b.depthTest;
}

// The plain mean of four corners. A triangle with its last corner doubled counts that corner
// twice: x values 0, 4, 8, 8 give 5.
glm::vec3 centreOf(const std::array<QuadVertex, 4>& corners) {
  return (corners[0].position + corners[1].position + corners[2].position + corners[3].position) *
         0.25f;
}

}  // namespace

void QuadBatch::add(const std::array<QuadVertex, 4>& corners, const QuadState& state) {
  corners_.push_back(corners);
  states_.push_back(state);
}

void QuadBatch::addRect(const glm::mat4& transform, const glm::vec2& min, const glm::vec2& max,
                        const Color& color, const QuadState& state, const glm::vec2& uvMin,
                        const glm::vec2& uvMax) {
  auto corner = [&](float x, float y, float u, float v) {
    return QuadVertex{glm::vec3(transform * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, color};
  };
  add({corner(min.x, min.y, uvMin.x, uvMin.y), corner(max.x, min.y, uvMax.x, uvMin.y),
       corner(max.x, max.y, uvMax.x, uvMax.y), corner(min.x, max.y, uvMin.x, uvMax.y)},
      state);
}

void QuadBatch::addBillboard(const QuadView& view, const glm::vec3& centre, const glm::vec2& size,
                             float rollDegrees, const Color& color, const QuadState& state,
                             const glm::vec2& uvMin, const glm::vec2& uvMax) {
  // The roll is applied first, about the view's own z axis, and the view rotation then carries it
  // into the world. The reverse order would turn the quad about the world's z axis.
  const glm::quat roll = glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1));
  const glm::quat facing = view.rotation * roll;
  const glm::vec3 right = facing * glm::vec3(size.x * 0.5f, 0, 0);
  const glm::vec3 up = facing * glm::vec3(0, size.y * 0.5f, 0);
  add({QuadVertex{centre - right - up, {uvMin.x, uvMin.y}, color},
       QuadVertex{centre + right - up, {uvMax.x, uvMin.y}, color},
       QuadVertex{centre + right + up, {uvMax.x, uvMax.y}, color},
       QuadVertex{centre - right + up, {uvMin.x, uvMax.y}, color}},
      state);
}

void QuadBatch::clear() {
  corners_.clear();
  states_.clear();
  order_.clear();
  runs_.clear();
}

void QuadBatch::append(const QuadBatch& other) {
  corners_.insert(corners_.end(), other.corners_.begin(), other.corners_.end());
  states_.insert(states_.end(), other.states_.begin(), other.states_.end());
}

void QuadBatch::sortForView(const glm::vec3& eye, uint32_t cullingMask) {
  order_.clear();
  // Distances are indexed by submission index, not by place in the order. Entries of culled quads
  // are left unset or old, which is harmless to the sort because their indices never enter order_.
  distances_.resize(states_.size());
  for (uint32_t i = 0; i < states_.size(); ++i) {
    if ((states_[i].layers & cullingMask) == 0)
      continue;
    order_.push_back(i);
    distances_[i] = glm::distance(eye, centreOf(corners_[i]));
  }
  // Equal order and distance keep the submission order (text glyphs, UI layers): the index
  // breaks ties, as a stable sort would without taking a buffer from the heap.
  std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    if (states_[a].sortOrder != states_[b].sortOrder)
      return states_[a].sortOrder < states_[b].sortOrder;
    if (distances_[a] != distances_[b])
      return distances_[a] > distances_[b];
    return a < b;
  });
  runs_.clear();
  for (size_t i = 0; i < order_.size(); ++i) {
    const QuadState& state = states_[order_[i]];
    // Only neighbours are merged: textures A, A, B, A give three runs. A change of sortOrder or
    // layers alone does not start a new run.
    if (runs_.empty() || !sameDrawState(runs_.back().state, state))
      runs_.push_back(QuadRun{state, i, 0});
    ++runs_.back().quadCount;
  }
}

}  // namespace orbek
