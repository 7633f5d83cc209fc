#include "devtools/VelmoExtensions.h"

namespace Velmo::Tools {
namespace {

// Clamps one component when its axis is selected. Tested against min first, then max, so a
// reversed range (min > max) still has a definite answer instead of std::clamp's undefined one.
void ClampAxis(float& value, float axis, float min, float max) {
  if (axis == 0.0f) return;
  if (value < min)
    value = min;
  else if (value > max)
    value = max;
}

}  // namespace

Vector3 VelmoExtensions::VectorClamp(Vector3 vectorToClamp, const Vector3& axisToClamp, float min, float max) {
  ClampVector(vectorToClamp, axisToClamp, min, max);
  return vectorToClamp;
}

Vector2 VelmoExtensions::VectorClamp(Vector2 vectorToClamp, const Vector2& axisToClamp, float min, float max) {
  ClampVector(vectorToClamp, axisToClamp, min, max);
  return vectorToClamp;
}

void VelmoExtensions::ClampVector(Vector3& vectorToClamp, const Vector3& axisToClamp, float min, float max) {
  ClampAxis(vectorToClamp.x, axisToClamp.x, min, max);
  ClampAxis(vectorToClamp.y, axisToClamp.y, min, max);
  ClampAxis(vectorToClamp.z, axisToClamp.z, min, max);
}

void VelmoExtensions::ClampVector(Vector2& vectorToClamp, const Vector2& axisToClamp, float min, float max) {
  ClampAxis(vectorToClamp.x, axisToClamp.x, min, max);
  ClampAxis(vectorToClamp.y, axisToClamp.y, min, max);
}

}  // namespace Velmo::Tools
