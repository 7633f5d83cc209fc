#pragma once
// A colour ramp over [0, 1]: colour keys give red, green and blue, alpha keys give alpha,
// each evaluated on its own. Used by trails, particles and authored tints.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is ignored; alpha comes from the alpha keys
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode {
  Blend,  // linear between the two keys around t
  Fixed,  // the colour of the first key at or after t: a sequence of flat bands
};

class Gradient {
 public:
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;

  // Keys need not be sorted. No colour keys reads white, no alpha keys reads opaque.
  Color Evaluate(float t) const;
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
};

}  // namespace engine
