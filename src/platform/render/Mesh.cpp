/*
 * Builds simple solids as indexed triangle lists with normals and texture coordinates. Each shape
 * function places its vertices through a MeshBuilder, either by hand or as a bent grid, and joins
 * them by index. The finished vectors move into a Mesh, whose constructor measures the bounds and
 * takes an id. The standard primitives are built once and shared.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace orbek {
namespace {

// Starts at 1, so 0 is not handed out as an id; atomic, so meshes made on different threads still
// get different ids.
std::atomic<uint64_t> nextMeshId{1};

// Collects vertices and triangles; every triangle is turned to face along its vertices'
// normals, so the shapes below need not get each winding right by hand.
class MeshBuilder {
 public:
  uint32_t vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    vertices.push_back({position, normal, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 pa = vertices[a].position;
    const glm::vec3 facing = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
    // The cross product is as long as twice the triangle's area, and it is compared squared. A
    // right triangle with legs of 0.0003 gives 9e-8, squared 8.1e-15, and is dropped too.
    if (glm::dot(facing, facing) < 1e-14f)
      return;  // degenerate (a pole of a sphere)
    const glm::vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // Only the sign matters, so the summed normals need no normalising. Swapping two corners
    // reverses the winding.
    if (glm::dot(facing, normal) < 0.0f)
      std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // The corners must run round the edge, in either direction. Each half is tested on its own, so a
  // quad with two corners at a pole still leaves one triangle.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // A grid of (columns + 1) x (rows + 1) vertices made by `at(i, j)`, stitched into quads.
  template <class VertexAt>
  void grid(int columns, int rows, VertexAt at) {
    // Taken before any vertex is added, so a grid can follow other geometry in the same builder.
    // `at` must add exactly one vertex per call, or the indices below no longer match: with 24
    // columns, index(2, 1) is first + 27.
    const uint32_t first = static_cast<uint32_t>(vertices.size());
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= columns; ++i)
        at(i, j);
    const auto index = [&](int i, int j) { return first + j * (columns + 1) + i; };
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i)
        quad(index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1));
  }
  // Moves both vectors out, so it must be the last call on a builder.
  std::unique_ptr<Mesh> make() {
    return std::make_unique<Mesh>(std::move(vertices), std::move(indices));
  }

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// A disc cap of a cylinder at height y, facing up (+1) or down (-1).
void addCap(MeshBuilder& builder, float radius, float y, float facing, int segments) {
  // The cap has its own rim vertices because its normal is vertical; sharing the wall's would
  // shade the edge as if it were round.
  const glm::vec3 normal(0.0f, facing, 0.0f);
  const uint32_t centre = builder.vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(builder.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = glm::two_pi<float>() * i / segments;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    builder.vertex({dir.x * radius, y, dir.y * radius}, normal, dir * 0.5f + 0.5f);
  }
  // The rim repeats its first point at the end, so first + i + 1 needs no wrapping. Taken in this
  // order the triangles face down, so triangle() turns those of the upper cap.
  for (int i = 0; i < segments; ++i)
    builder.triangle(centre, first + i, first + i + 1);
}

}  // namespace

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++) {
  if (vertices_.empty())
    return;
  // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
  // it. An empty mesh keeps zero bounds.
  boundsMin_ = boundsMax_ = vertices_.front().position;
  for (const MeshVertex& v : vertices_) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
}

std::unique_ptr<Mesh> Mesh::box(const glm::vec3& size) {
  MeshBuilder builder;
  const glm::vec3 half = size * 0.5f;
  // Each face: its normal and the direction that is "up" on it (texture v).
  const std::array<std::pair<glm::vec3, glm::vec3>, 6> faces{{
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, -1}},
  }};
  for (const auto& [normal, up] : faces) {
    // In our left-handed space cross(normal, up) points to the right of a viewer facing
    // the face from outside.
    const glm::vec3 right = glm::cross(normal, up);
    const uint32_t first = static_cast<uint32_t>(builder.vertices.size());
    for (const glm::vec2& corner :
         {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
      // Maps the corner from 0..1 to -1..1. For size (2, 4, 6), corner (1, 0) of the +x face gives
      // (1, -1, 1), which times half is (1, -2, 3).
      const glm::vec3 offset = normal + right * (corner.x * 2 - 1) + up * (corner.y * 2 - 1);
      builder.vertex(offset * half, normal, corner);
    }
    builder.quad(first, first + 1, first + 2, first + 3);
  }
  return builder.make();
}

std::unique_ptr<Mesh> Mesh::plane(const glm::vec2& size) {
  MeshBuilder builder;
  constexpr int kCells = 10;
  builder.grid(kCells, kCells, [&](int i, int j) {
    const glm::vec2 uv(static_cast<float>(i) / kCells, static_cast<float>(j) / kCells);
    builder.vertex({(uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y}, {0, 1, 0}, uv);
  });
  return builder.make();
}

std::unique_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  MeshBuilder builder;
  // Fewer than three sides enclose nothing. The clamp comes before the lambda, which divides by
  // segments.
  segments = std::max(segments, 3);
  const float half = height * 0.5f;
  // The last column lies on the first but has u = 1 instead of 0, so the texture does not run
  // backwards across the closing strip.
  builder.grid(segments, 1, [&](int i, int j) {
    const float a = glm::two_pi<float>() * i / segments;
    const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
    builder.vertex(dir * radius + glm::vec3(0.0f, j == 0 ? -half : half, 0.0f), dir,
                   {static_cast<float>(i) / segments, static_cast<float>(j)});
  });
  addCap(builder, radius, half, 1.0f, segments);
  addCap(builder, radius, -half, -1.0f, segments);
  return builder.make();
}

std::unique_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  MeshBuilder builder;
  segments = std::max(segments, 3);
  // With a single ring both rows would be poles and no triangle would be left.
  rings = std::max(rings, 2);
  builder.grid(segments, rings, [&](int i, int j) {
    const float longitude = glm::two_pi<float>() * i / segments;
    // Runs from the south pole at j = 0 to the north pole at j = rings.
    const float latitude = glm::pi<float>() * (static_cast<float>(j) / rings - 0.5f);
    const glm::vec3 dir(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                        std::cos(latitude) * std::sin(longitude));
    builder.vertex(dir * radius, dir,
                   {static_cast<float>(i) / segments, static_cast<float>(j) / rings});
  });
  return builder.make();
}

std::unique_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
  MeshBuilder builder;
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // The height includes both round ends. If it is less than twice the radius, the straight part is
  // zero and the shape becomes a sphere of that radius.
  const float straight = std::max(height * 0.5f - radius, 0.0f);
  const float total = 2.0f * (straight + radius);
  // Rows 0..rings: the lower half sphere; rows rings+1..2*rings+1: the upper one. The two
  // equator rows are apart by the straight part, which the band between them fills.
  builder.grid(segments, 2 * rings + 1, [&](int i, int j) {
    const bool upper = j > rings;
    // Repeats the equator: with 8 rings, rows 8 and 9 both give ring 8 and latitude 0, one shifted
    // down and the other up.
    const int ring = upper ? j - 1 : j;
    const float longitude = glm::two_pi<float>() * i / segments;
    const float latitude = glm::half_pi<float>() * (static_cast<float>(ring) / rings - 1.0f);
    const glm::vec3 dir(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                        std::cos(latitude) * std::sin(longitude));
    const glm::vec3 position = dir * radius + glm::vec3(0.0f, upper ? straight : -straight, 0.0f);
    // v follows height, not row number: in the default capsule the lower equator at y = -0.5 gets
    // 0.25.
    builder.vertex(position, dir,
                   {static_cast<float>(i) / segments, (position.y + total * 0.5f) / total});
  });
  return builder.make();
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
  // The first call builds all five. Their order must match PrimitiveType, whose value is the
  // index.
  static const std::array<std::shared_ptr<const Mesh>, 5> shared{
      std::shared_ptr<const Mesh>(box()),      std::shared_ptr<const Mesh>(plane()),
      std::shared_ptr<const Mesh>(cylinder()), std::shared_ptr<const Mesh>(sphere()),
      std::shared_ptr<const Mesh>(capsule()),
  };
  return shared[static_cast<size_t>(type)];
}

}  // namespace orbek
