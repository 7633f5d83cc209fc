// Meshes built from primitives: outward flat normals for every shape under any placement,
// exact bounds, stable output, material runs, and the shipped sample meshes.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// One row of the shape table below. The name becomes the suffix of the generated test's name, so
// it must be unique and hold just letters, digits or underscores, as GoogleTest requires.
struct ShapeCase {
  const char* name;
  PrimitiveShape shape;
  Vector3 scale;
  Vector3 euler;
};

class RenderMeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Builds one placed primitive and walks its triangles. The vertex counts are asserted first
// because the loop indexes normals and colors with the same numbers as positions.
TEST_P(RenderMeshShapeTest, FlatNormalsPointOutOfTheShape) {
  const ShapeCase& c = GetParam();
  MeshPrimitive p;
  p.shape = c.shape;
  // Off the origin on purpose: the outward check below has to measure from p.position, and a
  // normal that merely pointed away from the world origin would fail it.
  p.position = Vector3(4, -1, 2);
  p.rotation = math::Euler(c.euler);
  p.scale = c.scale;
  p.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  const MeshData d = Mesh::Build({p});
  ASSERT_GT(d.triangleCount(), 0u);
  ASSERT_EQ(d.indices.size(), d.positions.size()) << "flat shading: three vertices of its own per triangle";
  ASSERT_EQ(d.normals.size(), d.positions.size());
  ASSERT_EQ(d.colors.size(), d.positions.size());
  for (size_t t = 0; t < d.triangleCount(); ++t) {
    const uint32_t i0 = d.indices[t * 3], i1 = d.indices[t * 3 + 1], i2 = d.indices[t * 3 + 2];
    ASSERT_LT(std::max({i0, i1, i2}), d.positions.size());
    // cross(b - a, cc - a) points to the side from which a, b, cc run counter-clockwise. A
    // positive dot product with the stored normal means index order and normal agree on which side
    // is the front.
    const Vector3 a = d.positions[i0], b = d.positions[i1], cc = d.positions[i2];
    const Vector3 n = d.normals[i0];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    EXPECT_EQ(n, d.normals[i1]);
    EXPECT_EQ(n, d.normals[i2]);
    // The winding agrees with the normal, and both face away from the centre.
    EXPECT_GT(glm::dot(glm::cross(b - a, cc - a), n), 0.0f) << "triangle " << t;
    // A plane encloses nothing, so it has no inside for its normal to point away from; just the
    // winding check applies to it.
    if (c.shape != PrimitiveShape::Plane) {
      // The centroid minus the primitive's position is a direction from the centre to the
      // triangle. The listed solids are convex around that centre, so an outward normal must have
      // a positive dot product with it.
      EXPECT_GT(glm::dot(n, (a + b + cc) / 3.0f - p.position), 0.0f) << "triangle " << t;
    }
    EXPECT_EQ(d.colors[i0], p.color);
  }
}

// The two mirrored rows have one negative scale factor, which makes the product of the three
// negative (-1 * 1 * 1 = -1). Such a scale turns every triangle's winding inside out, so Build has
// to reverse the order again for the winding check to pass. The other rows cover uneven scales and
// turns about each axis.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderMeshShapeTest,
    ::testing::Values(ShapeCase{"Box", PrimitiveShape::Box, {2, 0.5f, 1}, {10, 20, 30}},
                      ShapeCase{"Sphere", PrimitiveShape::Sphere, {1, 3, 1}, {45, 0, 0}},
                      ShapeCase{"Cylinder", PrimitiveShape::Cylinder, {0.3f, 2, 0.3f}, {0, 0, 90}},
                      ShapeCase{"Cone", PrimitiveShape::Cone, {1, 1, 1}, {180, 0, 0}},
                      ShapeCase{"Capsule", PrimitiveShape::Capsule, {1, 1, 1}, {0, 30, 0}},
                      ShapeCase{"Plane", PrimitiveShape::Plane, {3, 1, 2}, {0, 0, 0}},
                      ShapeCase{"MirroredBox", PrimitiveShape::Box, {-1, 1, 1}, {0, 45, 0}},
                      ShapeCase{"MirroredCone", PrimitiveShape::Cone, {1, -2, 1}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts normals by direction rather than by position in the array, so the order in which Build
// emits the faces is free to change.
TEST(RenderMesh, BoxHasSixFacesOfTwoTriangles) {
  const MeshData d = Mesh::Build({MeshPrimitive{}});
  EXPECT_EQ(d.triangleCount(), 12u);
  // The second index is the result of n[axis] > 0: slot 0 counts normals along the negative axis,
  // slot 1 those along the positive one.
  int perAxis[3][2] = {};
  for (const Vector3& n : d.normals)
    for (int axis = 0; axis < 3; ++axis)
      if (std::abs(n[axis]) > 0.999f) ++perAxis[axis][n[axis] > 0];
  // Two triangles of three unshared vertices give 6 normals for each face direction, 36 in all.
  for (auto& axis : perAxis) {
    EXPECT_EQ(axis[0], 6);
    EXPECT_EQ(axis[1], 6);
  }
  // A default primitive is a cube of side 1 about the origin. The comparison is exact because no
  // rotation or scale brings in rounding.
  EXPECT_EQ(d.bounds.min(), Vector3(-0.5f));
  EXPECT_EQ(d.bounds.max(), Vector3(0.5f));
}

// The box spans x -0.5 to 0.5 and y 0 to 1. The ball has radius 0.5 * 2 = 1 about (2, 1, 0), so it
// spans x 1 to 3, y 0 to 2 and z -1 to 1. The lowest x therefore comes from the box, and the
// highest x, highest y and both z limits from the ball.
TEST(RenderMesh, BoundsCoverEveryPrimitive) {
  MeshPrimitive box;
  box.position = Vector3(0, 0.5f, 0);
  MeshPrimitive ball;
  ball.shape = PrimitiveShape::Sphere;
  ball.position = Vector3(2, 1, 0);
  ball.scale = Vector3(2);
  const MeshData d = Mesh::Build({box, ball});
  const Vector3 lo = d.bounds.min(), hi = d.bounds.max();
  EXPECT_NEAR(lo.x, -0.5f, 1e-5f);
  EXPECT_NEAR(lo.y, 0.0f, 1e-5f);
  EXPECT_NEAR(lo.z, -1.0f, 1e-5f);
  EXPECT_NEAR(hi.x, 3.0f, 1e-5f);
  EXPECT_NEAR(hi.y, 2.0f, 1e-5f);
  EXPECT_NEAR(hi.z, 1.0f, 1e-5f);
  // An empty primitive list is valid input and gives a mesh without vertices.
  EXPECT_TRUE(Mesh::Build({}).positions.empty());
}

TEST(RenderMesh, BuildIsStableAndCachedUntilChanged) {
  Mesh mesh;
  MeshPrimitive cone;
  cone.shape = PrimitiveShape::Cone;
  cone.segments = 7;
  mesh.primitives = {cone};
  const MeshData& first = mesh.data();
  // Comparing addresses shows that the second call returned the stored result instead of building
  // another.
  EXPECT_EQ(&mesh.data(), &first);
  const MeshData again = Mesh::Build(mesh.primitives);
  EXPECT_EQ(again.positions, first.positions);
  EXPECT_EQ(again.indices, first.indices);
  EXPECT_EQ(first.triangleCount(), 14u) << "seven sides and a seven-piece base";
  const uint64_t v = mesh.version();
  mesh.primitives.push_back(MeshPrimitive{});
  // Editing primitives directly goes unannounced, so MarkChanged has to follow the edit: it raises
  // the version and lets the next data() call include the new box, 14 + 12 = 26 triangles.
  mesh.MarkChanged();
  EXPECT_GT(mesh.version(), v);
  EXPECT_EQ(mesh.data().triangleCount(), 26u);
}

// Neighbours with the same material share one run. A default box has 12 * 3 = 36 indices, so the
// trunk takes 0 to 35, the two crowns 36 to 107 and the top 108 to 143. Trunk and top both have a
// null material but stay separate, because the crowns lie between them and a run must be
// contiguous.
TEST(RenderMesh, PrimitivesWithTheirOwnMaterialFormRuns) {
  Material leaves;
  MeshPrimitive trunk, crownA, crownB, top;
  crownA.material = crownB.material = &leaves;
  const MeshData d = Mesh::Build({trunk, crownA, crownB, top});
  ASSERT_EQ(d.subMeshes.size(), 3u);
  EXPECT_EQ(d.subMeshes[0].material, nullptr);
  EXPECT_EQ(d.subMeshes[1].material, &leaves);
  EXPECT_EQ(d.subMeshes[1].firstIndex, 36u);
  EXPECT_EQ(d.subMeshes[1].indexCount, 72u);
  EXPECT_EQ(d.subMeshes[2].firstIndex + d.subMeshes[2].indexCount, d.indices.size());
}

// The unit box scaled by (2, 4, 2) has half sizes 1, 2 and 1. Turned 45 degrees about y, its half
// width along x becomes cos 45 + sin 45 = 1.414, while the half height stays 2.
TEST(RenderMesh, RendererBoundsFollowTheObject) {
  test::TestWorld tw;
  Mesh mesh;
  mesh.primitives = {MeshPrimitive{}};
  SceneObject& so = tw->CreateObject("Crate");
  so.transform().setPosition(Vector3(10, 0, 0));
  so.transform().setLocalScale(Vector3(2, 4, 2));
  so.transform().setEulerAngles(Vector3(0, 45, 0));
  auto& r = so.AddComponent<MeshRenderer>();
  r.mesh = &mesh;
  const Bounds b = r.bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f) << "a turned box needs a wider box around it";
}

TEST(RenderMesh, ShippedSampleMeshesLoad) {
  test::TestWorld tw;
  for (const char* name : {"meshes/Cube", "meshes/Tree", "meshes/Rock"}) {
    SCOPED_TRACE(name);
    std::vector<ContentError> problems;
    // The cast gives null both when nothing was loaded and when the asset is of another type, so
    // the assertion below covers the two cases.
    auto* mesh = dynamic_cast<Mesh*>(tw->assets().LoadAsset(name, &problems));
    ASSERT_NE(mesh, nullptr) << FormatErrors(problems);
    EXPECT_TRUE(problems.empty()) << FormatErrors(problems);
    EXPECT_GT(mesh->data().triangleCount(), 0u);
    EXPECT_GT(mesh->bounds().size().y, 0.0f);
  }
}

// The lamp starts inactive, which is what separates the lights in the scene from the lights listed
// by the render system.
TEST(RenderMesh, SceneDataNamesMeshesAndLights) {
  test::TestWorld tw;
  tw.LoadScene(R"({"objects": [
    {"id": "tree", "name": "Tree", "components": [{"type": "MeshRenderer", "mesh": "meshes/Tree", "castShadows": false}]},
    {"id": "sun", "name": "Sun", "rotation": [50, -30, 0],
     "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.2, "color": "#FFF4D6"}]},
    {"id": "lamp", "name": "Lamp", "active": false, "components": [{"type": "Light", "lightType": "Point"}]}]})");
  auto* r = tw->FindFirst<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->mesh, nullptr);
  EXPECT_EQ(r->mesh->name(), "Tree");
  EXPECT_FALSE(r->castShadows);
  auto& rs = tw->GetSystem<RenderSystem>();
  ASSERT_EQ(rs.renderers().size(), 1u);
  ASSERT_EQ(rs.lights().size(), 1u) << "only live lights are listed";
  EXPECT_EQ(rs.lights()[0]->lightType, LightType::Directional);
  EXPECT_FLOAT_EQ(rs.lights()[0]->intensity, 1.2f);
  // The second argument lets Find return an inactive object. Activating it must reach the light
  // list without another frame being stepped.
  tw->Find("Lamp", true)->SetActive(true);
  EXPECT_EQ(rs.lights().size(), 2u);
}

}  // namespace
