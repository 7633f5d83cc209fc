#pragma once
// Static helpers of the maker's toolbox that the game leans on: linear mapping of a value from one
// range to another and placing a world point on a screen-pixel interface layer.
#include "prelude.h"

namespace engine {
class Camera;
}

namespace Velmo::Tools {

class VelmoUtilities {
 public:
  VelmoUtilities() = delete;

  // (x - in_min) * (out_max - out_min) / (in_max - in_min) + out_min, in single precision and in
  // that order. Nothing is clamped: inputs outside [in_min, in_max] land outside the output range.
  static float Map(float x, float in_min, float in_max, float out_min, float out_max);

  // Where a world point shows on an interface layer measured in screen pixels (a screen-space
  // canvas): the point's pixel position through `camera`, taken at depth 0 into the local space
  // of `parent`, as x and y. Without a camera or a parent there is nowhere to map to: (0, 0).
  static Vector2 WorldToCanvasPosition(Vector3 worldPosition, const engine::Camera* camera, Transform* parent);
};

}  // namespace Velmo::Tools
