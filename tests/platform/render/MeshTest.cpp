/*
 * Checks the built-in shapes through their bounds, winding and normals instead of stored vertex
 * lists. One table of shapes drives both the size test and the winding test, so a row added to it
 * is covered by both. The remaining tests look at a box of unequal sides and at the sharing of
 * primitives between callers.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace orbek {
namespace {

struct PrimitiveCase {
  const char* name;
  PrimitiveType type;
  glm::vec3 boundsMax;  // the primitives are centred, so min = -max
};

const PrimitiveCase kPrimitives[] = {
    {"box", PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},
    {"plane", PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}},
    {"cylinder", PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}},
    {"sphere", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
    {"capsule", PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}},
};

TEST(MeshTest, PrimitivesHaveTheStandardSizes) {
  for (const PrimitiveCase& c : kPrimitives) {
    auto mesh = Mesh::primitive(c.type);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(mesh->boundsMax()[axis], c.boundsMax[axis], 1e-3f) << c.name << axis;
      EXPECT_NEAR(mesh->boundsMin()[axis], -c.boundsMax[axis], 1e-3f) << c.name << axis;
    }
  }
}

// The renderer culls faces by winding: every triangle must face along its normals, or parts
// of the shape would vanish.
TEST(MeshTest, EveryTriangleFacesOutAlongItsUnitNormals) {
  for (const PrimitiveCase& c : kPrimitives) {
    auto mesh = Mesh::primitive(c.type);
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    ASSERT_GT(mesh->triangleCount(), 0u) << c.name;
    ASSERT_EQ(idx.size() % 3, 0u);
    for (size_t t = 0; t < idx.size(); t += 3) {
      // Stops the test before the lines below index the vertices: the largest of the three indices
      // being in range covers the other two.
      ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), v.size()) << c.name;
      const glm::vec3 a = v[idx[t]].position;
      // The cross product of two edges points to the side the winding faces. A triangle of no area
      // gives a zero vector, so its dot product with the normal is 0 and fails too.
      const glm::vec3 facing = glm::cross(v[idx[t + 1]].position - a, v[idx[t + 2]].position - a);
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 n = v[idx[t + k]].normal;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
        EXPECT_GT(glm::dot(facing, n), 0.0f) << c.name << " triangle " << t / 3;
      }
    }
  }
}

TEST(MeshTest, BoxFacesPointOutwardFromTheCentre) {
  auto box = Mesh::box({2, 4, 6});
  // Six faces with four corners of their own, 6 x 4 = 24: a corner shared by three faces could not
  // hold three normals.
  EXPECT_EQ(box->vertices().size(), 24u);
  EXPECT_EQ(box->triangleCount(), 12u);
  for (const MeshVertex& v : box->vertices())
    EXPECT_GT(glm::dot(v.position, v.normal), 0.0f);
  EXPECT_EQ(box->boundsMax(), glm::vec3(1, 2, 3));
}

TEST(MeshTest, SharedPrimitivesAreOneMeshEach) {
  EXPECT_EQ(Mesh::primitive(PrimitiveType::Box), Mesh::primitive(PrimitiveType::Box));
  EXPECT_NE(Mesh::primitive(PrimitiveType::Box)->id(), Mesh::primitive(PrimitiveType::Plane)->id());
}

}  // namespace
}  // namespace orbek
