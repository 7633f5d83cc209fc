/*
 * Evaluates a keyframed curve by finding the keys on either side of a time and blending them with
 * a cubic. Evaluate accepts keys in any order, but AddKey finds its place by binary search and
 * needs them sorted already. The static builders return two-key curves whose tangents set the
 * shape.
 */
#include "engine/run/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // A non-finite slope holds the first value until the next key; in the formula below, infinity
  // times zero would give NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Weights for the two values and two slopes. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125, so
  // flat tangents give the midpoint. Slopes are per unit of time, hence the factor span.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  // Nearest key at or before t and nearest after it; a scan keeps unsorted data working
  // and authored curves have a handful of keys.
  const Keyframe* before = nullptr;
  const Keyframe* after = nullptr;
  const Keyframe* first = &keys.front();
  const Keyframe* last = &keys.front();
  for (const Keyframe& k : keys) {
    if (k.time < first->time) first = &k;
    if (k.time >= last->time) last = &k;
    // With keys of equal time the later one wins here and the earlier one wins as `after`, so
    // values 0 and 5 both at time 1 make a jump: the curve approaches 0 and reads 5 at 1.
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time > t && (!after || k.time < after->time)) after = &k;
  }
  if (!before) return first->value;
  if (!after) return last->value;
  return Hermite(*before, *after, t);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // A key goes behind those of equal time: adding time 1 to keys at 0, 1 and 2 returns index 2.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  at = keys.insert(at, key);
  return static_cast<int>(at - keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Tangents equal to the slope between the keys reduce the cubic to a straight line; equal times
  // would divide by zero.
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // Flat ends give a smooth S: from (0, 0) to (1, 1), time 0.25 reads 0.15625.
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

}  // namespace engine
