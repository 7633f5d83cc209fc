#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other side of a contact between two solid
// colliders, seen from the receiving side. Pointers are valid during the call only.
#include <span>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // where the shapes touch: midway between the two surfaces
  Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // negative while the shapes overlap
};

struct Collision {
  Collider* collider = nullptr;         // the other collider
  RigidBody* rigidbody = nullptr;       // the other collider's body; null when it is static
  SceneObject* sceneObject = nullptr;   // the other collider's object
  Transform* transform = nullptr;       // the other collider's transform
  Collider* thisCollider = nullptr;     // the receiving side's collider
  std::span<const ContactPoint> contacts;  // empty on exit
  // The other body's velocity minus this one's, as they were at the start of the step
  // (static colliders count as still). Zero on exit.
  Vector3 relativeVelocity{0, 0, 0};
  // Total impulse the contact applied to this side during the step. Zero on exit.
  Vector3 impulse{0, 0, 0};
};

}  // namespace engine
