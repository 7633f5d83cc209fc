#pragma once
// Inside engine/physics only: the Bullet side of colliders and bodies. Game code never includes
// this header; the public ones keep Bullet out of sight.
#include <btBulletDynamicsCommon.h>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class PhysicsWorld;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// The user pointer of every Bullet object the physics world owns.
struct PhysicsHandle {
  // The collider the object stands for: a collider's own object (static or trigger), or a
  // body whose whole shape is one collider. Null for a body made of several parts.
  Collider* collider = nullptr;
  uint64_t colliderId = 0;       // its instance id, kept here to spare a memory read per contact
  RigidBody* body = nullptr;     // the body owning the object, or the body a trigger follows
  bool trigger = false;
  bool compound = false;         // a body of several parts: contacts name the part by index
};

inline const PhysicsHandle* HandleOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsHandle*>(o->getUserPointer()) : nullptr;
}

struct ColliderState {
  PhysicsWorld* world = nullptr;  // set while registered
  // The collider's object and transform (they never change), read every step.
  SceneObject* owner = nullptr;
  Transform* transform = nullptr;
  bool registered = false;
  size_t slot = 0;  // index in the world's collider list
  PhysicsHandle handle;
  btCollisionShape* shape = nullptr;  // shared with every collider of the same scaled shape
  // A static collider or a trigger has an object of its own; a solid collider on a body is a
  // part of the body's shape.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  RigidBody* body = nullptr;
  SceneObject* bodyOwner = nullptr;  // the body's object, kept with `body`
  int childIndex = -1;  // in the body's compound shape; -1 when it is the body's whole shape
  btTransform localPose = btTransform::getIdentity();  // relative to the body
  // What the Bullet side was built from (the world's sync list keeps a copy to check against).
  ColliderShape builtShape;
  Vector3 builtScale{1, 1, 1};
  bool builtTrigger = false;
  int builtLayer = 0;
  // Which hooks the components of the receiving objects override, and the state of their
  // component lists when it was worked out (count and newest instance id: lists only grow at
  // the end, so any change shows). While no Object at all has been created since (`epoch`),
  // the hooks hold without looking: a list cannot gain a component without one.
  struct Listeners {
    const SceneObject* object = nullptr;
    size_t count = 0;
    uint64_t newest = 0;
    uint64_t epoch = 0;
    uint32_t hooks = 0;
    // Where the trigger and collision listeners sit in the list (first 64 components).
    uint64_t triggerAt = 0, collisionAt = 0;
  };
  Listeners ownListeners, bodyListeners;
};

struct BodyState {
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool shapeStale = false;  // a part was taken away without a rebuild
  size_t slot = 0;
  PhysicsHandle handle;
  std::unique_ptr<btEmptyShape> emptyShape;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  bool inWorld = false;
  // Kinematic with no solid parts (the holder of a trigger that follows something): it can touch
  // nothing and Bullet does not move it, so it stays out of Bullet's world; the step keeps its
  // velocity the way Bullet does for kinematic bodies.
  bool follower = false;
  std::vector<Collider*> solids;    // parts of the shape, in child order
  std::vector<Collider*> triggers;  // triggers following the body
  // Settings as last given to Bullet.
  float appliedMass = 1.0f;
  bool appliedKinematic = false;
  RigidBodyConstraints appliedConstraints = RigidBodyConstraints::None;
  int appliedLayer = 0;
  uint64_t syncedVersion = 0;
  // Pushes waiting for the next step, as accelerations.
  Vector3 pendingLinear{0, 0, 0};
  Vector3 pendingAngular{0, 0, 0};
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition{0, 0, 0};
  Quaternion moveRotation{1, 0, 0, 0};
  bool movedThisStep = false;           // awake (or moved) during the last step
  Vector3 stepVelocity{0, 0, 0};        // linear velocity the last step started with
  // A body whose shape is one part is simulated as that part (no compound of one child): Bullet
  // keeps the part's pose, which is the body's pose times `center`, and the part's centre is
  // the body's centre of mass. Exactly identity when the part sits at the body's origin and for
  // bodies of several parts or none.
  btTransform center = btTransform::getIdentity();
  bool offCenter() const { return !(center == btTransform::getIdentity()); }
};

// The body's own pose (its transform's) from Bullet's pose of it.
inline btTransform OriginPose(const BodyState& bs, const btTransform& simulated) {
  return bs.offCenter() ? simulated * bs.center.inverse() : simulated;
}

// Bullet's pose of a body whose own pose is `origin`.
inline btTransform SimulatedPose(const BodyState& bs, const btTransform& origin) {
  return bs.offCenter() ? origin * bs.center : origin;
}

// Bullet's pose `simulated` with the body's origin moved to `origin` and its turn left exactly
// as it is, so that moves step after step never wear the rotation down by rounding.
inline btTransform WithOriginAt(const BodyState& bs, btTransform simulated, const btVector3& origin) {
  if (!bs.offCenter()) {
    simulated.setOrigin(origin);
    return simulated;
  }
  // The centre seen from the origin, in the part's own axes.
  const btVector3 reach = bs.center.getBasis().transpose() * bs.center.getOrigin();
  simulated.setOrigin(origin + simulated.getBasis() * reach);
  return simulated;
}

inline bool IsDynamic(const RigidBody* b) { return b && !b->physicsState().appliedKinematic; }

// Which collider a contact or hit on `h` belongs to; `part` is the child index Bullet reports.
inline Collider* ResolveCollider(const PhysicsHandle& h, int part) {
  if (!h.compound) return h.collider;
  const auto& solids = h.body->physicsState().solids;
  if (part >= 0 && static_cast<size_t>(part) < solids.size()) return solids[static_cast<size_t>(part)];
  return nullptr;
}

// Whether two of our objects may touch at all (the layer matrix is checked apart):
// never parts of one body, never two static colliders, and solids only with a dynamic body.
inline bool PairMayTouch(const PhysicsHandle& a, const PhysicsHandle& b) {
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  if (a.trigger || b.trigger) return true;
  return IsDynamic(a.body) || IsDynamic(b.body);
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ScaledShape& s);

// Colliders of the same scaled shape share one Bullet shape: less memory, and the narrow phase
// keeps reading the same few shapes instead of one per collider.
class ShapeCache {
 public:
  btCollisionShape* Acquire(const ScaledShape& s);
  void Release(btCollisionShape* shape);
  size_t size() const { return byKey_.size(); }

 private:
  struct Key {
    int kind, direction;
    float x, y, z, radius, halfSegment;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    std::unique_ptr<btCollisionShape> shape;
    int users = 0;
  };
  std::map<Key, Entry> byKey_;
  std::unordered_map<const btCollisionShape*, Key> keys_;
};

}  // namespace engine
