#pragma once
// A value picked at random between two bounds each time it is used (a particle's lifetime,
// speed, size). In data a single number is a constant and [min, max] a range.
#include "engine/platform/Random.h"
#include "engine/reflect/Codec.h"

namespace engine {

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;

  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}

  bool constant() const { return min == max; }
  // Uniform between the bounds; a constant draws nothing from `random`.
  float Pick(Random& random) const { return constant() ? min : random.Float(min, max); }
  friend constexpr bool operator==(const FloatRange&, const FloatRange&) = default;
};

template <>
struct Codec<FloatRange> {
  static bool Read(FloatRange& r, const Json& j, LoadContext& ctx) {
    if (j.is_number()) {
      r = FloatRange(j.get<float>());
      return true;
    }
    float v[2];
    if (!j.is_array()) {
      ctx.Error("expected a number or [min, max], got " + JsonKind(j));
      return false;
    }
    if (!ReadFloats(j, v, 2, 2, ctx)) return false;
    r = FloatRange(v[0], v[1]);
    return true;
  }
  static Json Write(const FloatRange& r, SaveContext&) {
    return r.constant() ? Json(r.min) : Json::array({r.min, r.max});
  }
  static std::string Kind() { return "number or [min, max]"; }
};

}  // namespace engine
