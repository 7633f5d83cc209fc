#pragma once
// A smooth curve through a list of points (Catmull-Rom, passing through every point, with the
// end points doubled so it starts and ends exactly on them). Evaluate(t) walks it at an even
// speed: t in [0, 1] is the fraction of its length, measured on a table of short chords.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class PathCurve {
 public:
  static constexpr int kSamplesPerSegment = 16;

  PathCurve() = default;
  explicit PathCurve(std::vector<Vector3> points);

  bool empty() const { return points_.empty(); }
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  // The point at fraction t of the length (clamped to [0, 1]); the origin for an empty path.
  Vector3 Evaluate(float t) const;
  // The direction of travel at t (unit length), or zero where the path does not move.
  Vector3 Tangent(float t) const;

 private:
  // Point at parameter u along the segments (segment index + fraction).
  Vector3 AtParameter(float u) const;
  float ParameterAt(float t) const;

  std::vector<Vector3> points_;
  // Length from the start at each sample, kSamplesPerSegment samples per segment plus the start.
  std::vector<float> lengths_;
};

}  // namespace engine
