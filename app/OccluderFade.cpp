/*
 * Eases the opacity of each object down while it stands on a line from the eye to a target, and
 * back up afterwards. BeginFrame stores the lines of sight and the size of this frame's step,
 * AlphaFor is then asked object by object, and EndFrame drops the entries no longer needed. The
 * frame counter ties the three together.
 */
#include "app/OccluderFade.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace app {

using engine::Vector3;

void OccluderFade::BeginFrame(const Vector3& eye, const std::vector<Vector3>& targets, float dt) {
  eye_ = eye;
  targets_ = targets;
  // A frame of unknown length (the first, or a stall) moves the fade all the way.
  step_ = dt > 0.0f && std::isfinite(dt) ? dt / kFadeSeconds : 1.0f;
  ++frame_;
}

// Ask once per id and frame, since another call moves the fade by a further step.
float OccluderFade::AlphaFor(uint64_t id, const engine::Bounds& bounds, const engine::MeshData* mesh,
                             const engine::Matrix4& model) {
  bool hides = false;
  bool local = false;
  engine::Matrix4 toLocal(1.0f);
  for (const Vector3& t : targets_) {
    if (!SegmentHits(eye_, t, bounds)) continue;
    if (!mesh) {
      hides = true;
      break;
    }
    // The inverse is worked out at most once per call, and only when a line of sight has met the
    // bounds.
    if (!local) {
      toLocal = glm::inverse(model);
      local = true;
    }
    if (SegmentHits(Vector3(toLocal * engine::Vector4(eye_, 1.0f)), Vector3(toLocal * engine::Vector4(t, 1.0f)),
                    *mesh)) {
      hides = true;
      break;
    }
  }
  auto it = states_.find(id);
  if (!hides && it == states_.end()) return 1.0f;  // the usual case costs no entry
  // A new entry starts at alpha 1, so an object that begins to hide something fades from fully
  // opaque.
  State& s = it != states_.end() ? it->second : states_[id];
  const float goal = hides ? kFadedAlpha : 1.0f;
  // With dt 0.05 the step is 0.25 and the span 0.175, so alpha runs 1, 0.825, 0.65, 0.475, 0.3;
  // the min and max stop it at the goal.
  const float span = (1.0f - kFadedAlpha) * step_;
  s.alpha = s.alpha < goal ? std::min(goal, s.alpha + span) : std::max(goal, s.alpha - span);
  s.seen = frame_;
  return s.alpha;
}

void OccluderFade::EndFrame() {
  for (auto it = states_.begin(); it != states_.end();) {
    if (it->second.seen != frame_ || it->second.alpha >= 1.0f)
      it = states_.erase(it);
    else
      ++it;
  }
}

bool OccluderFade::SegmentHits(const Vector3& a, const Vector3& b, const engine::Bounds& box) {
  // Slabs: the part of the segment inside each pair of planes, intersected over the three axes.
  const Vector3 lo = box.min(), hi = box.max(), d = b - a;
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // A segment parallel to this pair of planes would divide by nearly zero, so it only has to
    // start between them.
    if (std::abs(d[axis]) < 1e-9f) {
      if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - a[axis]) / d[axis], t1 = (hi[axis] - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

bool OccluderFade::SegmentHits(const Vector3& a, const Vector3& b, const engine::MeshData& mesh) {
  // Möller–Trumbore for every triangle, both sides, hits strictly between the two ends.
  const Vector3 d = b - a;
  const std::vector<Vector3>& p = mesh.positions;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t i0 = mesh.indices[i], i1 = mesh.indices[i + 1], i2 = mesh.indices[i + 2];
    if (i0 >= p.size() || i1 >= p.size() || i2 >= p.size()) continue;
    const Vector3 e1 = p[i1] - p[i0], e2 = p[i2] - p[i0];
    const Vector3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    // The segment runs parallel to the triangle, or the triangle has no area.
    if (std::abs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vector3 s = a - p[i0];
    const float u = glm::dot(s, h) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    const Vector3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float t = glm::dot(e2, q) * inv;
    if (t > 0.0f && t < 1.0f) return true;
  }
  return false;
}

}  // namespace app
