#pragma once
// A value picked at random between two bounds each time it is used (a particle's lifetime,
// speed, size). In data a single number is a constant and [min, max] a range.
#include <string>

#include "engine/platform/Random.h"
#include "engine/reflect/ReflectFwd.h"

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
  static bool Read(FloatRange& r, const Json& j, LoadContext& ctx);
  static Json Write(const FloatRange& r, SaveContext&);
  static std::string Kind() { return "number or [min, max]"; }
};

}  // namespace engine
