#pragma once
// Inside engine/physics only: what PhysicsWorld keeps behind its public face. The work is split
// by job: PhysicsColliderSync.cpp (colliders' Bullet side), PhysicsBodySync.cpp (bodies and
// bringing the simulation up to date), PhysicsStep.cpp (the fixed step), PhysicsLayerMatrix.cpp
// (the collision matrix and the broadphase filter), PhysicsQueries.cpp (overlaps and rays) and
// PhysicsWorldSettings.cpp (gravity and the settings asset); PhysicsWorld.cpp registers.
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/TransformWatch.h"
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

constexpr float kPoseEpsilon = 1e-6f;
// A body placed by code further than this (metres) forgets the contact points it had.
constexpr float kContactJump = 0.1f;

inline bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < kPoseEpsilon * kPoseEpsilon &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kPoseEpsilon;
}

inline btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

inline btTransform ColliderPose(const Collider& c) { return ToBt(c.worldCenter(), c.worldRotation()); }

// Mixes the two colliders' materials for every new contact point (Bullet calls it).
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1);

// The broadphase filter: the layer matrix plus the pairs that never report.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
  explicit Impl(World& w);

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  PairFilter filter;
  ShapeCache shapes;
  std::array<uint32_t, 32> layerMasks{};
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  // One entry per registered collider, packed for the checks: what its Bullet side was built
  // from, next to where to look for changes.
  struct SyncEntry {
    Collider* collider;
    const Transform* transform;
    const SceneObject* owner;
    uint64_t version;  // transform version the Bullet side matches
    ColliderShape shape;
    int layer;
    bool trigger;
    bool forceRebuild;  // its body went away without a rebuild
  };
  std::vector<SyncEntry> colliders;
  std::vector<RigidBody*> bodies;
  ContactTracker contacts;
  bool namedLayers = false;
  // ---- keeping up with the scene (see SyncAll) ----
  // The transforms carrying registered colliders, listed when they change or their object
  // changes layer; `changed` is the list being worked through.
  TransformWatch watched;
  std::vector<Transform*> changed;
  // ColliderEdits::count, Object::LastCreatedId() and Transform::parentChangeCount() when the
  // simulation last matched them.
  uint64_t syncedEdits = 0;
  uint64_t syncedNewest = 0;
  uint64_t syncedParents = 0;

  // ---- helpers ----
  static int GroupOf(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
  int MaskOf(int layer) const { return static_cast<int>(layerMasks[static_cast<size_t>(layer) & 31u]); }

  RigidBody* FindBody(const Collider& c) const;

  // ---- colliders ----

  SyncEntry& EntryOf(const Collider& c) { return colliders[c.physicsState().slot]; }

  // A registered collider's entry, and its transform's place on the watch list.
  void AddEntry(Collider& c);
  void DropEntry(const Collider& c);
  // The collider's body went away without a rebuild: rebuild it at the next sync.
  void ForceRebuild(Collider& c);

  // Records what the Bullet side now matches.
  void Stamp(Collider& c);

  void RemoveOwnObject(ColliderState& s);

  void AddOwnObject(Collider& c);

  void DetachFromBody(Collider& c);

  // Builds a collider's Bullet side from scratch: shape, body, own object.
  void Rebuild(Collider& c);

  // Re-places a collider whose transform moved but whose shape did not change.
  void UpdatePose(Collider& c);

  void SyncCollider(SyncEntry& e, bool fields);

  // ---- bodies ----

  static btTransform LocalPose(const Collider& c, const RigidBody& b);

  // On the body's own object with no offset: its pose is the body's, exactly.
  static bool SitsAtOrigin(const Collider& c, const RigidBody& b);

  void RemoveBodyFromWorld(BodyState& bs);

  void AddBodyToWorld(RigidBody& b);

  void ApplyMass(RigidBody& b);

  static void ApplyConstraints(BodyState& bs);

  // Rebuilds a body's shape from its solid parts and puts it back in the world.
  void RebuildBody(RigidBody& b);

  static void SetCenter(BodyState& bs, const btTransform& center);

  // The only solid part of `b` now sits at `local` relative to it (its shape is unchanged).
  void MoveSolePart(RigidBody& b, Collider& part, const btTransform& local);

  // Re-adds a body and its triggers so the broadphase filters their pairs afresh.
  void Refilter(RigidBody& b);

  void ApplySettings(RigidBody& b);

  // Puts the body's own pose (its transform's) at `pose`.
  void PlaceBody(RigidBody& b, const btTransform& pose);
  // The same, given Bullet's pose of it.
  void PlaceSimulated(BodyState& bs, const btTransform& simulated);
  // Drops the contact points Bullet carried along for a body that was just placed.
  void ForgetContactPoints(const btCollisionObject& body);

  void SyncBody(RigidBody& b);

  void SyncAll();
  // The colliders whose transforms changed since the last sync (or whose objects changed layer),
  // and with `withBodies` the bodies they move with.
  void SyncChanged(bool withBodies);
  // Every collider, after a write to some collider's fields.
  void SyncEveryCollider();
  // What a query needs: nothing when nothing has moved, changed layer, been edited or been
  // created since the last sync.
  void SyncForQuery();
  void NoteSynced();

  static void Prefetch(const SyncEntry& e);

  // ---- the step ----

  static btTransform MoveTarget(const BodyState& bs);

  void ApplyMotion(float dt);

  void WriteBack();

  void Step(float dt);

  // ---- layer matrix ----

  void RefilterAll();

  // ---- queries ----

  std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, LayerMask mask, bool includeTriggers);

  std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                              bool includeTriggers, bool nearestOnly);
};

}  // namespace engine
