#include "app/OccluderFade.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vector3;

void OccluderFade::BeginFrame(const Vector3& eye, const std::vector<Vector3>& targets, float dt) {
  eye_ = eye;
  targets_ = targets;
  // A frame of unknown length (the first, or a stall) moves the fade all the way.
  step_ = dt > 0.0f && std::isfinite(dt) ? dt / kFadeSeconds : 1.0f;
  ++frame_;
}

float OccluderFade::AlphaFor(uint64_t id, const engine::Bounds& bounds) {
  bool hides = false;
  for (const Vector3& t : targets_)
    if (SegmentHits(eye_, t, bounds)) {
      hides = true;
      break;
    }
  auto it = states_.find(id);
  if (!hides && it == states_.end()) return 1.0f;  // the usual case costs no entry
  State& s = it != states_.end() ? it->second : states_[id];
  const float goal = hides ? kFadedAlpha : 1.0f;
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

}  // namespace app
