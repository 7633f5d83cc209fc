/*
 * Builds a table of cumulative chord lengths once, in the constructor, then uses it to walk the
 * curve by distance. Evaluate passes a length fraction through ParameterAt, which searches the
 * table, and hands the result to AtParameter for the point. Tangent compares two such points.
 */
#include "engine/run/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Yields p1 at s = 0 and p2 at s = 1; the outer points only shape the slopes.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float s) {
  const float s2 = s * s, s3 = s2 * s;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

}  // namespace

PathCurve::PathCurve(std::vector<Vector3> points) : points_(std::move(points)) {
  if (points_.empty()) return;
  // Three points make 2 segments and 33 table entries; a single point leaves just the starting
  // zero.
  const int segments = static_cast<int>(points_.size()) - 1;
  lengths_.push_back(0.0f);
  Vector3 last = points_.front();
  for (int i = 1; i <= segments * kSamplesPerSegment; ++i) {
    const Vector3 p = AtParameter(static_cast<float>(i) / kSamplesPerSegment);
    lengths_.push_back(lengths_.back() + glm::length(p - last));
    last = p;
  }
}

Vector3 PathCurve::AtParameter(float u) const {
  const int n = static_cast<int>(points_.size());
  if (n == 1) return points_.front();
  const int segments = n - 1;
  u = std::clamp(u, 0.0f, static_cast<float>(segments));
  // The cap keeps the end on the last segment: with three points, u = 2 gives i = 1 and s = 1.
  const int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
  const float s = u - static_cast<float>(i);
  auto at = [&](int k) { return points_[static_cast<size_t>(std::clamp(k, 0, n - 1))]; };
  return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), s);
}

float PathCurve::ParameterAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  const float total = length();
  const float segments = static_cast<float>(points_.size()) - 1.0f;
  // Coinciding points give no length to divide up, so t is spread evenly over the segments.
  if (total <= 0.0f) return t * segments;
  const float wanted = t * total;
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), wanted);
  if (it == lengths_.begin()) return 0.0f;
  if (it == lengths_.end()) return segments;
  const size_t k = static_cast<size_t>(it - lengths_.begin());
  const float a = lengths_[k - 1], b = lengths_[k];
  const float within = b > a ? (wanted - a) / (b - a) : 0.0f;
  // If entries 4 and 5 hold 2.0 and 3.0, a wanted 2.5 gives (4 + 0.5) / 16 = 0.28125.
  return (static_cast<float>(k - 1) + within) / kSamplesPerSegment;
}

Vector3 PathCurve::Evaluate(float t) const {
  if (points_.empty()) return Vector3(0.0f);
  return AtParameter(ParameterAt(t));
}

Vector3 PathCurve::Tangent(float t) const {
  if (points_.size() < 2) return Vector3(0.0f);
  constexpr float kStep = 1e-3f;
  // Clamping makes the difference one-sided at the ends: t = 0 compares 0 with 0.001.
  const float a = std::clamp(t - kStep, 0.0f, 1.0f), b = std::clamp(t + kStep, 0.0f, 1.0f);
  const Vector3 d = Evaluate(b) - Evaluate(a);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : Vector3(0.0f);
}

}  // namespace engine
