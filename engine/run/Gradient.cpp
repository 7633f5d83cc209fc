/*
 * Evaluates a colour ramp by running one sampling template over two separate key lists, so colour
 * and alpha may have different key counts and times. Sampling scans the whole list, which lets the
 * public vectors be filled in any order; SetKeys sorts them anyway.
 */
#include "engine/run/Gradient.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Interpolates one channel over keys that carry `time` and a value read by `get`.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
  // The list must not be empty, or both pointers stay null; Evaluate checks this before each call.
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time >= t && (!after || k.time < after->time)) after = &k;
  }
  if (!after) return get(*before);
  // A key exactly at t is found by both tests, so this also prevents a division by zero below.
  if (!before || mode == GradientMode::Fixed || after->time <= before->time) return get(*after);
  // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
  const float f = (t - before->time) / (after->time - before->time);
  return get(*before) + (get(*after) - get(*before)) * f;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  Color out = Color::White();
  if (!colorKeys.empty()) {
    const auto rgb = Sample(colorKeys, t, mode,
                            [](const GradientColorKey& k) { return Vector3(k.color.r, k.color.g, k.color.b); });
    out.r = rgb.x;
    out.g = rgb.y;
    out.b = rgb.z;
  }
  if (!alphaKeys.empty()) {
    out.a = Sample(alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  }
  return out;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // A stable sort keeps the given order of keys that share a time, which decides the one Sample
  // picks.
  std::stable_sort(colors.begin(), colors.end(), byTime);
  std::stable_sort(alphas.begin(), alphas.end(), byTime);
  colorKeys = std::move(colors);
  alphaKeys = std::move(alphas);
}

}  // namespace engine
