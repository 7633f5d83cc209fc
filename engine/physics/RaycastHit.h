#pragma once
// One hit of a ray against a collider. Pointers are valid until the collider is destroyed.
#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // of the surface at the hit, facing the ray
  float distance = 0.0f;    // from the ray's origin
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the collider's body, or null for a static collider
};

}  // namespace engine
