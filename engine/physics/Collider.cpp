/*
 * Turns the local fields of box, sphere and capsule colliders into world-sized shapes, shares the
 * Bullet shapes built from them, and ties each collider to the physics world. A subclass's shape()
 * gathers its fields, ScaleShape applies the lossy scale, and the result feeds both
 * MakeBulletShape and the geometric queries here, so bounds and closest points follow the current
 * transform without needing a simulation step. Enabling adds the collider to its world's
 * PhysicsWorld and disabling removes it; ColliderState remembers whether it is registered, where,
 * and with which body. The reflection entries load and save the same fields.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

constexpr float kMinExtent = 1e-4f;  // Bullet needs a little volume to work with

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// The material field takes an asset path ("materials/Ice", {"asset": ...}) or an inline object
// with the material's fields, which gives the collider a material of its own.
FieldInfo MaterialField() {
  FieldInfo f;
  f.name = "material";
  f.kind = "PhysicMaterial";
  f.read = [](void* obj, const Json& j, LoadContext& ctx) {
    auto* c = SelfOf<Collider>(obj);
    // An object without "asset" is read into the collider's own material, which SetOwnMaterial
    // creates first if needed; anything else goes through the asset codec.
    if (j.is_object() && !j.contains("asset")) return ReadRecord(DataOf(&c->SetOwnMaterial()), TypeOf<PhysicMaterial>(), j, ctx);
    return Codec<PhysicMaterial*>::Read(c->material, j, ctx);
  };
  f.write = [](const void* obj, SaveContext& ctx) {
    const auto* c = SelfOf<Collider>(obj);
    // Pointing `material` at another asset makes hasOwnMaterial false, so the asset is saved even
    // if the old inline material still exists.
    if (c->hasOwnMaterial()) return WriteRecord(DataOf(c->material), TypeOf<PhysicMaterial>(), ctx);
    return Codec<PhysicMaterial*>::Write(c->material, ctx);
  };
  return f;
}

}  // namespace

// A collider field reads and writes as the value it holds.
template <class T>
struct Codec<ColliderField<T>> {
  static bool Read(ColliderField<T>& f, const Json& j, LoadContext& ctx) {
    // Reading into a copy leaves the field untouched when the read fails, and the assignment below
    // counts as an edit, which is how the physics world learns of the change.
    T v = f;
    if (!Codec<T>::Read(v, j, ctx)) return false;
    f = v;
    return true;
  }
  static Json Write(const ColliderField<T>& f, SaveContext& ctx) { return Codec<T>::Write(f, ctx); }
  static std::string Kind() { return Codec<T>::Kind(); }
};

REFLECT_TYPE(Collider, Component) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("center", &Collider::center);
  t.info().fields.push_back(MaterialField());
}

REFLECT_TYPE(BoxCollider, Collider) { t.field("size", &BoxCollider::size); }
REFLECT_TYPE(SphereCollider, Collider) { t.field("radius", &SphereCollider::radius); }
REFLECT_TYPE(CapsuleCollider, Collider) {
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}

// Negative scales and sizes count by their magnitude. A capsule along y with radius 0.5 and height
// 2 under scale (2, 3, 1) takes the larger cross scale, 2, for radius 1, and half length 2 * 3 *
// 0.5 = 3, leaving a halfSegment of 3 - 1 = 2.
ScaledShape ScaleShape(const ColliderShape& shape, const Vector3& lossyScale) {
  ScaledShape s;
  s.kind = shape.kind;
  const Vector3 scale = glm::abs(lossyScale);
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      s.halfExtents = glm::max(glm::abs(shape.size) * scale * 0.5f, Vector3(kMinExtent));
      break;
    case ColliderShape::Kind::Sphere:
      s.radius = std::max(std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(shape.direction, 0, 2);
      const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
      s.direction = axis;
      s.radius = std::max(std::abs(shape.radius) * across, kMinExtent);
      // A capsule no longer than its two caps ends with a zero segment, in effect a sphere of the
      // scaled radius.
      s.halfSegment = std::max(std::abs(shape.height) * scale[axis] * 0.5f - s.radius, 0.0f);
      break;
    }
  }
  return s;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ScaledShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      // The margin sits inside the box; small boxes need a smaller one to keep their size.
      const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
      return box;
    }
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule: {
      // Bullet's capsule height is the distance between the cap centres, not the end-to-end height
      // of ColliderShape.
      const float h = s.halfSegment * 2.0f;
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, h);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, h);
      return std::make_unique<btCapsuleShape>(s.radius, h);
    }
  }
  return std::make_unique<btSphereShape>(s.radius);
}

// Equal scaled shapes share one Bullet shape with a user count, so each Acquire needs its own
// Release. Measures the kind doesn't use are zeroed in the key; otherwise leftovers in them would
// split identical shapes.
btCollisionShape* ShapeCache::Acquire(const ScaledShape& s) {
  const bool box = s.kind == ColliderShape::Kind::Box;
  const Key key{static_cast<int>(s.kind), s.kind == ColliderShape::Kind::Capsule ? s.direction : 0,
                box ? s.halfExtents.x : 0.0f, box ? s.halfExtents.y : 0.0f, box ? s.halfExtents.z : 0.0f,
                box ? 0.0f : s.radius, s.kind == ColliderShape::Kind::Capsule ? s.halfSegment : 0.0f};
  Entry& e = byKey_[key];
  if (!e.shape) {
    e.shape = MakeBulletShape(s);
    keys_[e.shape.get()] = key;
  }
  ++e.users;
  return e.shape.get();
}

void ShapeCache::Release(btCollisionShape* shape) {
  if (!shape) return;
  auto k = keys_.find(shape);
  if (k == keys_.end()) return;
  auto e = byKey_.find(k->second);
  // The last release drops the entry that holds the shape, so no collision object may still point
  // at it by then.
  if (--e->second.users > 0) return;
  keys_.erase(k);
  byKey_.erase(e);
}

// ---------------------------------------------------------------- Collider

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  // Normally OnDisable has taken the collider out already; this covers teardown without hooks.
  if (state_->registered && state_->world) state_->world->Forget(*this);
}

void Collider::OnEnable() { world().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (state_->registered && state_->world) state_->world->Remove(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  // While registered the stored body is the answer, null included for a static collider. Otherwise
  // the search climbs from the collider's own object and skips bodies that are not in the
  // simulation.
  if (state_->registered) return state_->body;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* b = t->sceneObject().GetComponent<RigidBody>(); b && b->physicsState().registered) return b;
  return nullptr;
}

Vector3 Collider::worldCenter() const { return transform().TransformPoint(shape().center); }
Quaternion Collider::worldRotation() const { return transform().rotation(); }
ScaledShape Collider::scaledShape() const { return ScaleShape(shape(), transform().lossyScale()); }

Bounds Collider::bounds() const {
  const ScaledShape s = scaledShape();
  const Vector3 c = worldCenter();
  const glm::mat3 r = glm::mat3_cast(worldRotation());
  Bounds b;
  b.center = c;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      // Each rotated box axis adds its absolute reach on every world axis. Half extents (2, 1, 1)
      // turned 90 degrees about z give (1, 2, 1).
      b.extents = glm::abs(r[0]) * s.halfExtents.x + glm::abs(r[1]) * s.halfExtents.y + glm::abs(r[2]) * s.halfExtents.z;
      break;
    case ColliderShape::Kind::Sphere: b.extents = Vector3(s.radius); break;
    // The core segment's reach along each world axis, widened by the radius on all sides.
    case ColliderShape::Kind::Capsule: b.extents = glm::abs(r[s.direction]) * s.halfSegment + Vector3(s.radius); break;
  }
  return b;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  const ScaledShape s = scaledShape();
  const Vector3 c = worldCenter();
  const Quaternion q = worldRotation();
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      // Only the rotation is undone, because halfExtents already include the scale.
      const Vector3 local = glm::inverse(q) * (point - c);
      return c + q * glm::clamp(local, -s.halfExtents, s.halfExtents);
    }
    case ColliderShape::Kind::Sphere: {
      const Vector3 d = point - c;
      const float len = glm::length(d);
      // The radius is at least kMinExtent, so a point at the centre returns here before the
      // division. With radius 1 and a point 4 away, d is scaled by 0.25 and lands on the surface.
      return len <= s.radius ? point : c + d * (s.radius / len);
    }
    case ColliderShape::Kind::Capsule: {
      Vector3 axis(0.0f);
      axis[s.direction] = 1.0f;
      axis = q * axis;
      // Projects the point on the capsule's axis and stops at the cap centres; from there the
      // nearest segment point is treated like a sphere's centre.
      const float t = std::clamp(glm::dot(point - c, axis), -s.halfSegment, s.halfSegment);
      const Vector3 onSegment = c + axis * t;
      const Vector3 d = point - onSegment;
      const float len = glm::length(d);
      return len <= s.radius ? point : onSegment + d * (s.radius / len);
    }
  }
  return point;
}

PhysicMaterial& Collider::SetOwnMaterial() {
  // Repeated calls return the same material while `material` still points at it. Once it points
  // elsewhere, a fresh copy of that one replaces the old own material, which is destroyed, so
  // references from earlier calls go stale.
  if (!hasOwnMaterial()) {
    auto own = std::make_unique<PhysicMaterial>();
    // Nothing else sets the reflected type on a material made here, and type() dereferences it.
    own->setType(&TypeOf<PhysicMaterial>());
    if (material) {
      own->dynamicFriction = material->dynamicFriction;
      own->staticFriction = material->staticFriction;
      own->bounciness = material->bounciness;
      own->frictionCombine = material->frictionCombine;
      own->bounceCombine = material->bounceCombine;
    }
    ownMaterial_ = std::move(own);
    material = ownMaterial_.get();
  }
  return *ownMaterial_;
}

// ---------------------------------------------------------------- shapes

ColliderShape BoxCollider::shape() const {
  // Fields a box doesn't use keep their defaults, so comparing two box shapes depends only on
  // centre and size.
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  // Passed on unchecked; ScaleShape clamps it to 0..2 before using it as an axis index.
  s.direction = direction;
  return s;
}

}  // namespace engine
