/*
 * Turns a list of primitives into flat-shaded triangles. For each primitive, ShapeTriangles makes
 * a unit shape around the origin, with AddTriangle settling which way every face points, and Build
 * then places it, computes normals and appends it to the shared arrays. Round shapes are profiles
 * turned about the y axis. Mesh caches the result, and data() rebuilds it only after
 * MarkChanged().
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"

namespace engine {

REFLECT_ENUM(PrimitiveShape, {"Box", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Cone", 3}, {"Capsule", 4}, {"Plane", 5});
REFLECT_TYPE(MeshPrimitive, void) {
  t.field("shape", &MeshPrimitive::shape);
  t.field("position", &MeshPrimitive::position);
  t.field("rotation", &MeshPrimitive::rotation);
  t.field("scale", &MeshPrimitive::scale);
  t.field("color", &MeshPrimitive::color);
  t.field("material", &MeshPrimitive::material);
  t.field("segments", &MeshPrimitive::segments);
}
REFLECT_TYPE(Mesh, Asset) { t.field("primitives", &Mesh::primitives); }

namespace {

using Triangle = std::array<Vector3, 3>;

constexpr int kDefaultSegments = 16;

// Zero or less gives 16; other values are clamped, so 2 becomes 3 and 100 becomes 64.
int SegmentsOf(const MeshPrimitive& p) { return p.segments <= 0 ? kDefaultSegments : std::clamp(p.segments, 3, 64); }

// Orders a triangle so that its normal points away from `inside` (for convex shapes around
// the origin, the centre), or along `outward` when given.
void AddTriangle(std::vector<Triangle>& out, const Vector3& a, const Vector3& b, const Vector3& c,
                 const Vector3* outward = nullptr) {
  // The cross product is perpendicular to the face and its length is twice the area, so a
  // near-zero length means collapsed corners.
  const Vector3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, n) < 1e-14f) return;  // degenerate: nothing to draw
  const Vector3 towards = outward ? *outward : (a + b + c) / 3.0f;
  // Swapping b and c reverses the normal, so callers need not care about winding.
  if (glm::dot(n, towards) < 0.0f)
    out.push_back({a, c, b});
  else
    out.push_back({a, b, c});
}

void AddQuad(std::vector<Triangle>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Vector3* outward = nullptr) {
  // Splits along the a-c diagonal, so the corners must be given in order around the edge.
  AddTriangle(out, a, b, c, outward);
  AddTriangle(out, a, c, d, outward);
}

void BoxTriangles(std::vector<Triangle>& out) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      // The other two axes span the face: for axis 1 (y), u is 2 (z) and v is 0 (x).
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      auto corner = [&](float su, float sv) {
        Vector3 p(0.0f);
        p[axis] = side;
        p[u] = su;
        p[v] = sv;
        return p;
      };
      AddQuad(out, corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f));
    }
  }
}

void PlaneTriangles(std::vector<Triangle>& out) {
  const Vector3 up(0, 1, 0);
  // The plane passes through the origin, so its triangles' centres lie in it and cannot tell up
  // from down; the explicit direction decides.
  AddQuad(out, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, &up);
}

// A surface of revolution about y: `profile` lists (radius, height) from top to bottom; a radius
// of 0 is a point on the axis (a pole or a cap centre).
void LatheTriangles(std::vector<Triangle>& out, const std::vector<Vector2>& profile, int segments) {
  auto at = [&](const Vector2& rh, int j) {
    // The modulo brings the last column back to angle 0 exactly, so the seam closes without a
    // rounding gap.
    const float theta = 2.0f * math::kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
    return Vector3(rh.x * std::cos(theta), rh.y, rh.x * std::sin(theta));
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const Vector2 top = profile[i], bottom = profile[i + 1];
    for (int j = 0; j < segments; ++j) {
      const Vector3 a = at(top, j), b = at(top, j + 1), c = at(bottom, j + 1), d = at(bottom, j);
      // On the axis both top corners are the same point, so one triangle fills the slot; the next
      // branch does this for the bottom.
      if (top.x < 1e-6f)
        AddTriangle(out, a, c, d);
      else if (bottom.x < 1e-6f)
        AddTriangle(out, a, b, d);
      else
        AddQuad(out, a, b, c, d);
    }
  }
}

// Half a sphere's worth of rings, from the pole (angle 0) to the equator (angle 90 degrees).
void AppendCap(std::vector<Vector2>& profile, int rings, float centreY, bool top) {
  for (int i = 0; i <= rings; ++i) {
    // The bottom half runs backwards, equator to pole, because the profile must go from top to
    // bottom.
    const int k = top ? i : rings - i;
    const float phi = 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(rings);
    const float y = 0.5f * std::cos(phi);
    profile.push_back({0.5f * std::sin(phi), centreY + (top ? y : -y)});
  }
}

void ShapeTriangles(std::vector<Triangle>& out, PrimitiveShape shape, int segments) {
  switch (shape) {
    case PrimitiveShape::Box:
      BoxTriangles(out);
      return;
    case PrimitiveShape::Plane:
      PlaneTriangles(out);
      return;
    case PrimitiveShape::Cylinder:
      LatheTriangles(out, {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}}, segments);
      return;
    case PrimitiveShape::Cone:
      LatheTriangles(out, {{0, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}}, segments);
      return;
    case PrimitiveShape::Sphere: {
      std::vector<Vector2> profile;
      // 16 segments give 4 rings per half, 22.5 degrees each, the same step as around the axis.
      // The minimum of 2 also avoids dividing by zero rings when segments is 3.
      const int rings = std::max(2, segments / 4);
      AppendCap(profile, rings, 0.0f, true);
      profile.pop_back();  // the equator is shared by both halves
      AppendCap(profile, rings, 0.0f, false);
      LatheTriangles(out, profile, segments);
      return;
    }
    case PrimitiveShape::Capsule: {
      std::vector<Vector2> profile;
      const int rings = std::max(2, segments / 4);
      AppendCap(profile, rings, 0.5f, true);
      // Both equators stay here: the band between heights 0.5 and -0.5 is the capsule's straight
      // side, and the poles reach 1 and -1.
      AppendCap(profile, rings, -0.5f, false);
      LatheTriangles(out, profile, segments);
      return;
    }
  }
}

Matrix4 PrimitiveMatrix(const MeshPrimitive& p) {
  // Applied right to left: scale, then turn, then move. Normalizing keeps a quaternion that is not
  // unit length from adding a scale of its own.
  return glm::translate(Matrix4(1.0f), p.position) * glm::mat4_cast(glm::normalize(p.rotation)) *
         glm::scale(Matrix4(1.0f), p.scale);
}

}  // namespace

Mesh::Mesh() { setType(&TypeOf<Mesh>()); }

const MeshData& Mesh::data() const {
  if (!built_) {
    cache_ = Build(primitives);
    built_ = true;
  }
  // The reference is to the cache itself, so the next rebuild changes what a caller still holds.
  return cache_;
}

void Mesh::MarkChanged() {
  // Only marks the triangles stale; the work waits for the next data() call.
  built_ = false;
  ++version_;
}

MeshData Mesh::Build(const std::vector<MeshPrimitive>& primitives) {
  MeshData out;
  std::vector<Triangle> local;
  bool any = false;
  Vector3 lo(0.0f), hi(0.0f);
  for (const MeshPrimitive& p : primitives) {
    local.clear();
    ShapeTriangles(local, p.shape, SegmentsOf(p));
    const Matrix4 m = PrimitiveMatrix(p);
    // A mirroring scale turns the triangles inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    const uint32_t first = static_cast<uint32_t>(out.indices.size());
    for (const Triangle& t : local) {
      Vector3 a = Vector3(m * Vector4(t[0], 1)), b = Vector3(m * Vector4(t[1], 1)), c = Vector3(m * Vector4(t[2], 1));
      if (mirrored) std::swap(b, c);
      // Taken from the transformed corners, so it stays right under uneven scale.
      const Vector3 n = glm::cross(b - a, c - a);
      const float len = glm::length(n);
      if (len < 1e-12f) continue;  // flattened by a zero scale
      for (const Vector3& v : {a, b, c}) {
        // Each corner gets a new vertex, so a box has 12 triangles and 36 vertices.
        out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
        out.positions.push_back(v);
        out.normals.push_back(n / len);
        out.colors.push_back(p.color);
        // Starts the box at the first vertex; starting from zero would pull the origin into it.
        if (!any) {
          lo = hi = v;
          any = true;
        }
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
    }
    const uint32_t count = static_cast<uint32_t>(out.indices.size()) - first;
    if (count == 0) continue;
    // Only neighbours in the list merge, since a sub-mesh is one unbroken index run: materials A,
    // A, B, A give three.
    if (!out.subMeshes.empty() && out.subMeshes.back().material == p.material)
      out.subMeshes.back().indexCount += count;
    else
      out.subMeshes.push_back({first, count, p.material});
  }
  out.bounds = any ? Bounds::FromMinMax(lo, hi) : Bounds();
  return out;
}

}  // namespace engine
