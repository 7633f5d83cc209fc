#pragma once
// Collision volumes: box, sphere and capsule. A collider belongs to the RigidBody on its object
// or on its nearest ancestor; without one it is static and never moves by physics. A trigger
// reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything. Shapes follow their
// transform, including its lossy scale; the public fields may be changed at any time and the
// physics world picks the change up before its next step and its next query.
#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicMaterial;
class RigidBody;
struct ColliderState;

// Writes to collider fields so far, in every world.
struct ColliderEdits {
  static inline uint64_t count = 0;
};

// What a collider's shape is made from, in its object's local space (before scale).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};  // box: full size
  float radius = 0.5f;    // sphere and capsule
  float height = 2.0f;    // capsule: end to end, caps included
  int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A collider field the simulation is built from. Writing one counts as an edit in every world,
// so the physics world compares the fields of its colliders only after an edit, not every step.
template <class T>
class ColliderField {
 public:
  ColliderField(const T& v = T()) : value_(v) {}  // NOLINT: stands in for a plain T
  ColliderField(const ColliderField&) = default;   // a new collider is built from what it holds
  ColliderField& operator=(const ColliderField& o) { return *this = o.value_; }
  ColliderField& operator=(const T& v) {
    value_ = v;
    ++ColliderEdits::count;
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT: reads like a plain T
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }
  friend bool operator==(const ColliderField& a, const T& b) { return a.value_ == b; }
  friend bool operator==(const ColliderField& a, const ColliderField& b) { return a.value_ == b.value_; }

 private:
  T value_;
};

// The shape in world units once the lossy scale is applied.
struct ScaledShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                    // sphere and capsule
  float halfSegment = 0.5f;               // capsule: half the distance between the cap centres
  int direction = 1;
};
ScaledShape ScaleShape(const ColliderShape& shape, const Vector3& lossyScale);

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  ColliderField<bool> isTrigger = false;
  ColliderField<Vector3> center{Vector3(0, 0, 0)};
  // A shared material asset, or the collider's own inline one (see SetOwnMaterial); null uses
  // the default (friction 0.6, no bounce, both averaged).
  PhysicMaterial* material = nullptr;

  virtual ColliderShape shape() const = 0;

  // The body this collider moves with: the RigidBody on its object or nearest ancestor that is
  // in the simulation; null for a static collider.
  RigidBody* attachedRigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  // The point of the shape nearest to `point` (the point itself when it is inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  // Where the shape's centre is in the world, and how it is turned.
  Vector3 worldCenter() const;
  Quaternion worldRotation() const;
  ScaledShape scaledShape() const;

  // Gives the collider a material of its own (a copy of the current one) and points
  // `material` at it.
  PhysicMaterial& SetOwnMaterial();
  bool hasOwnMaterial() const { return ownMaterial_ && material == ownMaterial_.get(); }

  void OnEnable() override;
  void OnDisable() override;

  // Simulation state, for the physics module only.
  ColliderState& physicsState() const { return *state_; }

 private:
  std::unique_ptr<ColliderState> state_;
  std::unique_ptr<PhysicMaterial> ownMaterial_;
};

class BoxCollider : public Collider {
 public:
  ColliderField<Vector3> size{Vector3(1, 1, 1)};
  ColliderShape shape() const override;
};

class SphereCollider : public Collider {
 public:
  ColliderField<float> radius = 0.5f;
  ColliderShape shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  ColliderField<float> radius = 0.5f;
  ColliderField<float> height = 2.0f;
  ColliderField<int> direction = 1;  // 0 x, 1 y, 2 z
  ColliderShape shape() const override;
};

}  // namespace engine
