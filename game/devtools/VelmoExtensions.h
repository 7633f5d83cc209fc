#pragma once
// Small vector helpers of the maker's toolbox, written as free-standing "extension" functions.
#include "prelude.h"

namespace Velmo::Tools {

class VelmoExtensions {
 public:
  VelmoExtensions() = delete;

  // A copy of `vectorToClamp` whose components are clamped to [min, max] wherever the matching
  // component of `axisToClamp` is non-zero; the other components pass through unchanged.
  static Vector3 VectorClamp(Vector3 vectorToClamp, const Vector3& axisToClamp, float min, float max);
  static Vector2 VectorClamp(Vector2 vectorToClamp, const Vector2& axisToClamp, float min, float max);

  // The same clamp, applied to the given vector in place.
  static void ClampVector(Vector3& vectorToClamp, const Vector3& axisToClamp, float min, float max);
  static void ClampVector(Vector2& vectorToClamp, const Vector2& axisToClamp, float min, float max);
};

}  // namespace Velmo::Tools
