#pragma once
// A model made of primitives (boxes, spheres, cylinders, cones, capsules, planes), each placed,
// turned, scaled and coloured: assets/meshes/<Name>.json, "type": "Mesh". The renderer asks for
// the triangles through data(), built once on first use.
//
// Unit shapes before their scale, all centred on the origin: Box 1 x 1 x 1; Sphere diameter 1;
// Cylinder and Cone diameter 1, height 1 along y (the cone's tip at +y); Capsule diameter 1,
// height 2 along y; Plane 1 x 1 in x and z, facing +y, one-sided.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/reflect/Asset.h"

namespace engine {

class Material;

enum class PrimitiveShape { Box, Sphere, Cylinder, Cone, Capsule, Plane };

struct MeshPrimitive {
  PrimitiveShape shape = PrimitiveShape::Box;
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1.0f};
  Color color = Color::White();
  // Drawn with this material instead of the renderer's when set.
  Material* material = nullptr;
  // Sides of round shapes; 0 picks 16. Kept within 3..64.
  int segments = 0;
};

// A run of triangles drawn with one material (null: the renderer's).
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  const Material* material = nullptr;
};

// Flat-shaded triangles: every triangle has its own three vertices, which all carry its face
// normal. The front face is the side the normal points to: for a triangle (a, b, c) the normal
// is normalize(cross(b - a, c - a)), pointing out of the shape.
struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  Bounds bounds;  // of the positions

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
};

class Mesh : public Asset {
 public:
  Mesh();
  std::vector<MeshPrimitive> primitives;

  // Built on first use and kept until MarkChanged().
  const MeshData& data() const;
  // Local bounds of the triangles.
  Bounds bounds() const { return data().bounds; }
  // Call after changing `primitives` in code; renderers compare version() to re-upload.
  void MarkChanged();
  uint64_t version() const { return version_; }

  // The same triangles data() gives, for any list of primitives. Deterministic.
  static MeshData Build(const std::vector<MeshPrimitive>& primitives);

 private:
  mutable MeshData cache_;
  mutable bool built_ = false;
  uint64_t version_ = 1;
};

}  // namespace engine
