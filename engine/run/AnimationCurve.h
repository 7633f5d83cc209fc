#pragma once
// An authored curve: keyframes joined by cubic Hermite segments, held flat before the first
// key and after the last. Used for authored eases, punches and other shaped values.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key; an infinite one holds the value (a step)
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k);

  // Keys need not be sorted; with none the curve reads 0.
  float Evaluate(float t) const;

  // Inserts in time order; returns the key's index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
};

}  // namespace engine
