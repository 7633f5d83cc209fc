#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/run/Time.h"

namespace engine {

namespace {

constexpr float kMaxRayLength = 1e5f;     // an "endless" ray stops here
constexpr float kQueryTouch = 1e-4f;      // overlap queries count shapes this close as touching
constexpr float kPoseEpsilon = 1e-6f;

// ---- material combining, called by Bullet for every new contact point ----

struct MaterialValues {
  float friction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

MaterialValues ValuesOf(const btCollisionObjectWrapper* w, int part) {
  MaterialValues v;
  const PhysicsHandle* h = w ? HandleOf(w->getCollisionObject()) : nullptr;
  const Collider* c = h ? ResolveCollider(*h, part) : nullptr;
  if (c && c->material) {
    v.friction = c->material->dynamicFriction;
    v.bounciness = c->material->bounciness;
    v.frictionCombine = c->material->frictionCombine;
    v.bounceCombine = c->material->bounceCombine;
  }
  return v;
}

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  const MaterialValues a = ValuesOf(w0, index0), b = ValuesOf(w1, index1);
  cp.m_combinedFriction = PhysicMaterial::Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
  return true;
}

// ---- broadphase filter: the layer matrix plus the pairs that never report ----

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const PhysicsHandle* h0 = HandleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsHandle* h1 = HandleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!h0 || !h1) return true;
    return PairMayTouch(*h0, *h1);
  }
};

bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < kPoseEpsilon * kPoseEpsilon &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kPoseEpsilon;
}

btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

btTransform ColliderPose(const Collider& c) { return ToBt(c.worldCenter(), c.worldRotation()); }

bool ColliderPasses(const Collider* c, LayerMask mask, bool includeTriggers) {
  return c && mask.Contains(c->sceneObject().layer()) && (includeTriggers || !c->isTrigger);
}

// Cheap first cut for queries: a collider's own object can be judged before the narrow phase.
bool ObjectMayPass(const btBroadphaseProxy* proxy, LayerMask mask, bool includeTriggers) {
  const PhysicsHandle* h = HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!h) return false;
  return !h->collider || ColliderPasses(h->collider, mask, includeTriggers);
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query;
  LayerMask mask;
  bool includeTriggers;
  std::vector<Collider*> found;
  OverlapCallback(const btCollisionObject* q, LayerMask m, bool t) : query(q), mask(m), includeTriggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(proxy, mask, includeTriggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > kQueryTouch) return 0;
    const bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    const PhysicsHandle* h = HandleOf(other);
    Collider* c = h ? ResolveCollider(*h, firstIsQuery ? index1 : index0) : nullptr;
    if (ColliderPasses(c, mask, includeTriggers)) found.push_back(c);
    return 0;
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  struct Hit {
    float fraction;
    btVector3 normal;
    Collider* collider;
  };
  LayerMask mask;
  bool includeTriggers;
  bool nearestOnly;
  std::vector<Hit> hits;
  RayCallback(LayerMask m, bool t, bool nearest) : mask(m), includeTriggers(t), nearestOnly(nearest) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayPass(proxy, mask, includeTriggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const PhysicsHandle* h = HandleOf(r.m_collisionObject);
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = h ? ResolveCollider(*h, part) : nullptr;
    if (!ColliderPasses(c, mask, includeTriggers)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, n, c});
    m_collisionObject = r.m_collisionObject;
    if (nearestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
};

}  // namespace

// ================================================================ Impl

struct PhysicsWorld::Impl {
  explicit Impl(World& w) : world(w), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(btVector3(0, 0, 0));  // gravity is ours, applied with drag (RigidBody.h)
    // Static objects are few to move and many to keep: their boxes are refreshed when they move.
    dynamics.setForceUpdateAllAabbs(false);
    gContactAddedCallback = &CombineMaterials;
    layerMasks.fill(0xFFFFFFFFu);
  }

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
  // One entry per registered collider, packed for the check every collider gets every step:
  // what its Bullet side was built from, next to where to look for changes.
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

  // ---- helpers ----
  static int GroupOf(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
  int MaskOf(int layer) const { return static_cast<int>(layerMasks[static_cast<size_t>(layer) & 31u]); }

  RigidBody* FindBody(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent())
      for (auto& comp : t->sceneObject().components())
        if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->physicsState().registered) return b;
    return nullptr;
  }

  // ---- colliders ----

  SyncEntry& EntryOf(const Collider& c) { return colliders[c.physicsState().slot]; }

  void DropEntry(const Collider& c) {
    const size_t slot = c.physicsState().slot;
    colliders[slot] = colliders.back();
    colliders[slot].collider->physicsState().slot = slot;
    colliders.pop_back();
  }

  // Records what the Bullet side now matches.
  void Stamp(Collider& c) {
    const ColliderState& s = c.physicsState();
    SyncEntry& e = EntryOf(c);
    e.shape = s.builtShape;
    e.layer = s.builtLayer;
    e.trigger = s.builtTrigger;
    e.version = e.transform->version();
    e.forceRebuild = false;
  }

  void RemoveOwnObject(ColliderState& s) {
    if (s.object && s.objectInWorld) dynamics.removeCollisionObject(s.object.get());
    s.objectInWorld = false;
  }

  void AddOwnObject(Collider& c) {
    ColliderState& s = c.physicsState();
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape);
    o.setUserPointer(&s.handle);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger following a body moves every step; everything else stays put until teleported.
    flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    const btTransform pose = ColliderPose(c);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    dynamics.addCollisionObject(&o, GroupOf(s.builtLayer), MaskOf(s.builtLayer));
    o.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.objectInWorld = true;
  }

  void DetachFromBody(Collider& c) {
    ColliderState& s = c.physicsState();
    if (!s.body) return;
    BodyState& bs = s.body->physicsState();
    auto& list = s.builtTrigger ? bs.triggers : bs.solids;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    s.body = nullptr;
    s.bodyOwner = nullptr;
    s.childIndex = -1;
  }

  // Builds a collider's Bullet side from scratch: shape, body, own object.
  void Rebuild(Collider& c) {
    ColliderState& s = c.physicsState();
    btCollisionShape* oldShape = s.shape;  // the old body shape may use it until rebuilt
    RigidBody* oldBody = s.body;
    const bool wasSolidPart = oldBody && !s.builtTrigger;
    RemoveOwnObject(s);
    DetachFromBody(c);

    s.builtShape = c.shape();
    s.builtScale = c.transform().lossyScale();
    s.builtTrigger = c.isTrigger;
    s.builtLayer = c.sceneObject().layer() & 31;
    s.shape = shapes.Acquire(ScaleShape(s.builtShape, s.builtScale));
    s.body = FindBody(c);
    s.bodyOwner = s.body ? &s.body->sceneObject() : nullptr;
    s.handle.collider = &c;
    s.handle.colliderId = c.instanceId();
    s.handle.body = s.body;
    s.handle.trigger = s.builtTrigger;
    s.handle.compound = false;

    if (s.body && !s.builtTrigger) {
      s.handle.collider = nullptr;  // contacts name the body's object; the part index says which
      s.body->physicsState().solids.push_back(&c);
      s.object.reset();
    } else {
      if (s.body) s.body->physicsState().triggers.push_back(&c);
      AddOwnObject(c);
    }
    if (oldBody && wasSolidPart && oldBody != s.body) RebuildBody(*oldBody);
    if (s.body && !s.builtTrigger) RebuildBody(*s.body);
    shapes.Release(oldShape);
    Stamp(c);
  }

  // Re-places a collider whose transform moved but whose shape did not change.
  void UpdatePose(Collider& c) {
    ColliderState& s = c.physicsState();
    if (s.object && s.objectInWorld) {
      const btTransform pose = ColliderPose(c);
      s.object->setWorldTransform(pose);
      s.object->setInterpolationWorldTransform(pose);
      dynamics.updateSingleAabb(s.object.get());
      return;
    }
    if (!s.body) return;
    BodyState& bs = s.body->physicsState();
    const btTransform local = LocalPose(c, *s.body);
    if (SamePose(local, s.localPose)) return;
    if (s.childIndex >= 0 && bs.compound) {
      s.localPose = local;
      bs.compound->updateChildTransform(s.childIndex, local, true);
      if (bs.inWorld) dynamics.updateSingleAabb(bs.rb.get());
    } else {
      RebuildBody(*s.body);  // it was the whole shape and now sits off the body's origin
    }
  }

  void SyncCollider(SyncEntry& e) {
    Collider& c = *e.collider;
    if (e.forceRebuild || c.isTrigger != e.trigger || (e.owner->layer() & 31) != e.layer || c.shape() != e.shape) {
      Rebuild(c);
      return;
    }
    const uint64_t v = e.transform->version();
    if (v == e.version) return;
    e.version = v;
    ColliderState& s = c.physicsState();
    if (e.transform->lossyScale() != s.builtScale || FindBody(c) != s.body) {
      Rebuild(c);
      return;
    }
    UpdatePose(c);
  }

  // ---- bodies ----

  static btTransform LocalPose(const Collider& c, const RigidBody& b) {
    return PoseOf(b.transform()).inverseTimes(ColliderPose(c));
  }

  static bool IsWholeShape(const Collider& c, const RigidBody& b) {
    return &c.sceneObject() == &b.sceneObject() && c.physicsState().builtShape.center == Vector3(0.0f);
  }

  void RemoveBodyFromWorld(BodyState& bs) {
    if (bs.inWorld) dynamics.removeRigidBody(bs.rb.get());
    bs.inWorld = false;
  }

  void AddBodyToWorld(RigidBody& b) {
    BodyState& bs = b.physicsState();
    const int layer = bs.appliedLayer;
    // A body without solid parts still falls, but touches nothing.
    dynamics.addRigidBody(bs.rb.get(), GroupOf(layer), bs.solids.empty() ? 0 : MaskOf(layer));
    bs.rb->setGravity(btVector3(0, 0, 0));
    if (bs.appliedKinematic)
      bs.rb->forceActivationState(DISABLE_DEACTIVATION);
    else
      bs.rb->activate(true);
    bs.inWorld = true;
  }

  void ApplyMass(RigidBody& b) {
    BodyState& bs = b.physicsState();
    btRigidBody& rb = *bs.rb;
    if (bs.appliedKinematic) {
      rb.setMassProps(0, btVector3(0, 0, 0));
      rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      const float m = std::max(bs.appliedMass, 1e-6f);
      btVector3 inertia(0, 0, 0);
      if (bs.solids.empty()) {
        inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);  // a solid ball of radius 0.5
      } else {
        rb.getCollisionShape()->calculateLocalInertia(m, inertia);
      }
      rb.setMassProps(m, inertia);
      rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.updateInertiaTensor();
    ApplyConstraints(bs);
  }

  static void ApplyConstraints(BodyState& bs) {
    const RigidBodyConstraints c = bs.appliedConstraints;
    auto free = [&](RigidBodyConstraints f) { return HasFlag(c, f) ? 0.0f : 1.0f; };
    bs.rb->setLinearFactor(btVector3(free(RigidBodyConstraints::FreezePositionX), free(RigidBodyConstraints::FreezePositionY),
                                     free(RigidBodyConstraints::FreezePositionZ)));
    bs.rb->setAngularFactor(btVector3(free(RigidBodyConstraints::FreezeRotationX), free(RigidBodyConstraints::FreezeRotationY),
                                      free(RigidBodyConstraints::FreezeRotationZ)));
  }

  // Rebuilds a body's shape from its solid parts and puts it back in the world.
  void RebuildBody(RigidBody& b) {
    BodyState& bs = b.physicsState();
    RemoveBodyFromWorld(bs);
    std::unique_ptr<btCompoundShape> oldCompound = std::move(bs.compound);
    btCollisionShape* shape = bs.emptyShape.get();
    bs.handle.collider = nullptr;
    bs.handle.colliderId = 0;
    bs.handle.compound = false;
    if (bs.solids.size() == 1 && IsWholeShape(*bs.solids[0], b)) {
      ColliderState& s = bs.solids[0]->physicsState();
      s.childIndex = -1;
      s.localPose = btTransform::getIdentity();
      shape = s.shape;
      bs.handle.collider = bs.solids[0];
      bs.handle.colliderId = bs.solids[0]->instanceId();
    } else if (!bs.solids.empty()) {
      bs.handle.compound = true;
      bs.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(bs.solids.size()));
      for (size_t i = 0; i < bs.solids.size(); ++i) {
        ColliderState& s = bs.solids[i]->physicsState();
        s.childIndex = static_cast<int>(i);
        s.localPose = LocalPose(*bs.solids[i], b);
        bs.compound->addChildShape(s.localPose, s.shape);
      }
      shape = bs.compound.get();
    }
    bs.rb->setCollisionShape(shape);
    bs.shapeStale = false;
    ApplyMass(b);
    if (bs.registered) AddBodyToWorld(b);
  }

  // Re-adds a body and its triggers so the broadphase filters their pairs afresh.
  void Refilter(RigidBody& b) {
    BodyState& bs = b.physicsState();
    if (bs.inWorld) {
      RemoveBodyFromWorld(bs);
      AddBodyToWorld(b);
    }
    for (Collider* t : bs.triggers) {
      ColliderState& s = t->physicsState();
      if (!s.objectInWorld) continue;
      RemoveOwnObject(s);
      AddOwnObject(*t);
    }
  }

  void ApplySettings(RigidBody& b) {
    BodyState& bs = b.physicsState();
    if (bs.shapeStale) RebuildBody(b);
    const int layer = b.sceneObject().layer() & 31;
    if (b.isKinematic != bs.appliedKinematic) {
      bs.appliedKinematic = b.isKinematic;
      bs.appliedMass = b.mass;
      bs.appliedConstraints = b.constraints;
      bs.appliedLayer = layer;
      bs.rb->setLinearVelocity(btVector3(0, 0, 0));
      bs.rb->setAngularVelocity(btVector3(0, 0, 0));
      bs.pendingLinear = bs.pendingAngular = Vector3(0.0f);
      bs.rb->forceActivationState(ACTIVE_TAG);
      RebuildBody(b);
      Refilter(b);
      return;
    }
    if (b.mass != bs.appliedMass) {
      bs.appliedMass = b.mass;
      ApplyMass(b);
    }
    if (b.constraints != bs.appliedConstraints) {
      bs.appliedConstraints = b.constraints;
      ApplyConstraints(bs);
    }
    if (layer != bs.appliedLayer) {
      bs.appliedLayer = layer;
      Refilter(b);
    }
  }

  void PlaceBody(RigidBody& b, const btTransform& pose) {
    BodyState& bs = b.physicsState();
    bs.rb->setWorldTransform(pose);
    bs.rb->setInterpolationWorldTransform(pose);
    if (!bs.appliedKinematic) bs.rb->activate(true);
    if (bs.inWorld) dynamics.updateSingleAabb(bs.rb.get());
  }

  void SyncBody(RigidBody& b) {
    ApplySettings(b);
    BodyState& bs = b.physicsState();
    const uint64_t v = b.transform().version();
    if (v == bs.syncedVersion) return;
    bs.syncedVersion = v;
    PlaceBody(b, PoseOf(b.transform()));
  }

  void SyncAll() {
    for (RigidBody* b : bodies) SyncBody(*b);
    // Every collider is looked at every step, and its parts live in several heap blocks:
    // fetch a few entries ahead so the checks do not wait on memory one by one.
    constexpr size_t kAhead = 8;
    const size_t n = colliders.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) Prefetch(colliders[i + kAhead]);
      SyncCollider(colliders[i]);  // a rebuild never adds or removes entries
    }
  }

  static void Prefetch(const SyncEntry& e) {
    auto lines = [](const void* p, size_t size) {
      for (size_t off = 0; off < size; off += 64) __builtin_prefetch(static_cast<const char*>(p) + off);
    };
    lines(e.collider, sizeof(BoxCollider));
    lines(e.owner, sizeof(SceneObject));
    lines(e.transform, sizeof(Transform));
  }

  // ---- the step ----

  void ApplyMotion(float dt) {
    for (RigidBody* b : bodies) {
      BodyState& bs = b->physicsState();
      btRigidBody& rb = *bs.rb;
      bs.movedThisStep = false;
      if (bs.appliedKinematic) {
        // A kinematic move sets only the target pose: Bullet derives the velocity that pushes.
        if (bs.hasMovePosition || bs.hasMoveRotation) {
          btTransform target = rb.getWorldTransform();
          if (bs.hasMovePosition) target.setOrigin(ToBt(bs.movePosition));
          if (bs.hasMoveRotation) target.setRotation(ToBt(bs.moveRotation));
          rb.setWorldTransform(target);
          bs.movedThisStep = true;
        }
        bs.pendingLinear = bs.pendingAngular = Vector3(0.0f);
        continue;
      }
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        btTransform target = rb.getWorldTransform();
        if (bs.hasMovePosition) target.setOrigin(ToBt(bs.movePosition));
        if (bs.hasMoveRotation) target.setRotation(ToBt(bs.moveRotation));
        PlaceBody(*b, target);
        bs.hasMovePosition = bs.hasMoveRotation = false;
      }
      if (!rb.isActive()) {
        bs.stepVelocity = Vector3(0.0f);
        continue;
      }
      bs.movedThisStep = true;
      const Vector3 accel = bs.pendingLinear + (b->useGravity ? gravity : Vector3(0.0f));
      Vector3 v = (FromBt(rb.getLinearVelocity()) + accel * dt) / (1.0f + std::max(b->drag, 0.0f) * dt);
      Vector3 w = (FromBt(rb.getAngularVelocity()) + bs.pendingAngular * dt) / (1.0f + std::max(b->angularDrag, 0.0f) * dt);
      const float wMax = std::max(b->maxAngularVelocity, 0.0f);
      if (glm::length(w) > wMax) w = glm::normalize(w) * wMax;
      v *= FromBt(rb.getLinearFactor());
      w *= FromBt(rb.getAngularFactor());
      rb.setLinearVelocity(ToBt(v));
      rb.setAngularVelocity(ToBt(w));
      bs.stepVelocity = v;
      bs.pendingLinear = bs.pendingAngular = Vector3(0.0f);
    }
  }

  void WriteBack() {
    for (RigidBody* b : bodies) {
      BodyState& bs = b->physicsState();
      if (!bs.movedThisStep) continue;
      const btTransform& pose = bs.rb->getWorldTransform();
      Transform& t = b->transform();
      t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      bs.syncedVersion = t.version();
      if (bs.appliedKinematic) {
        bs.stepVelocity = FromBt(bs.rb->getLinearVelocity());
        bs.hasMovePosition = bs.hasMoveRotation = false;
      }
      // Its parts moved with it; that is not a move by code.
      for (Collider* c : bs.solids) EntryOf(*c).version = c->transform().version();
      for (Collider* c : bs.triggers) {
        UpdatePose(*c);
        EntryOf(*c).version = c->transform().version();
      }
    }
  }

  void Step(float dt) {
    SyncAll();
    ApplyMotion(dt);
    dynamics.stepSimulation(dt, 0, dt);
    WriteBack();
    contacts.Collect(dispatcher, kTouchDistance);
    contacts.Deliver();
  }

  // ---- layer matrix ----

  void RefilterAll() {
    for (RigidBody* b : bodies) {
      BodyState& bs = b->physicsState();
      if (!bs.inWorld) continue;
      RemoveBodyFromWorld(bs);
      AddBodyToWorld(*b);
    }
    for (SyncEntry& e : colliders) {
      ColliderState& s = e.collider->physicsState();
      if (!s.objectInWorld) continue;
      RemoveOwnObject(s);
      AddOwnObject(*e.collider);
    }
  }

  // ---- queries ----

  std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, LayerMask mask, bool includeTriggers) {
    SyncAll();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(&query, mask, includeTriggers);
    dynamics.contactTest(&query, cb);
    auto& found = cb.found;
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return std::move(found);
  }

  std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                              bool includeTriggers, bool nearestOnly) {
    SyncAll();
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return out;
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(mask, includeTriggers, nearestOnly);
    dynamics.rayTest(from, to, cb);
    for (const auto& h : cb.hits) {
      RaycastHit hit;
      hit.distance = h.fraction * reach;
      hit.point = origin + dir * hit.distance;
      hit.normal = glm::normalize(FromBt(h.normal));
      hit.collider = h.collider;
      hit.rigidbody = h.collider->physicsState().body;
      out.push_back(hit);
    }
    // One hit per collider (its nearest), nearest first, ties by creation order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.collider->instanceId() < b.collider->instanceId();
    });
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : out)
      if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
        unique.push_back(h);
    return unique;
  }
};

// ================================================================ PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  const std::string file = world.assets().Resolve(std::string(PhysicsSettings::kAssetPath) + ".json");
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  if (auto* s = dynamic_cast<PhysicsSettings*>(world.assets().LoadAsset(PhysicsSettings::kAssetPath)))
    ApplySettings(*s);
  else
    Log::Error(std::string(PhysicsSettings::kAssetPath) + ".json is not a PhysicsSettings asset; using the defaults");
}

PhysicsWorld::~PhysicsWorld() {
  // Everything should have unregistered by now; whatever is left is let go without hooks.
  while (!impl_->colliders.empty()) Forget(*impl_->colliders.back().collider);
  while (!impl_->bodies.empty()) Forget(*impl_->bodies.back());
}

void PhysicsWorld::FixedStep() {
  if (Time::fixedDeltaTime <= 0.0f) return;
  impl_->Step(Time::fixedDeltaTime);
}

void PhysicsWorld::OnWorldTeardown() {
  impl_->contacts.Clear();
  if (impl_->namedLayers) Layers::ResetNames();
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vector3& g) {
  impl_->gravity = g;
  for (RigidBody* b : impl_->bodies)
    if (!b->physicsState().appliedKinematic) b->physicsState().rb->activate(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = impl_->layerMasks;
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    m[static_cast<size_t>(a)] |= bitB;
    m[static_cast<size_t>(b)] |= bitA;
  } else {
    m[static_cast<size_t>(a)] &= ~bitB;
    m[static_cast<size_t>(b)] &= ~bitA;
  }
  impl_->RefilterAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
  setGravity(settings.gravity);
  for (const LayerName& l : settings.layers) {
    if (l.index < 0 || l.index > 31 || l.name.empty()) {
      Log::Error("Physics settings: layer " + std::to_string(l.index) + " '" + l.name +
                 "' needs an index from 0 to 31 and a name");
      continue;
    }
    Layers::SetName(l.index, l.name);
    impl_->namedLayers = true;
  }
  for (const LayerPair& p : settings.ignoredPairs) {
    const auto a = Layers::Find(p.a), b = Layers::Find(p.b);
    if (!a || !b) {
      Log::Error("Physics settings: ignored pair names an unknown layer ('" + (a ? p.b : p.a) + "')");
      continue;
    }
    SetLayerCollision(*a, *b, false);
  }
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, LayerMask mask, bool includeTriggers) {
  ScaledShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
  auto box = MakeBulletShape(s);
  return impl_->Overlap(*box, ToBt(center, rotation), mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   bool includeTriggers) {
  btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
  return impl_->Overlap(sphere, ToBt(center, Quaternion(1, 0, 0, 0)), mask, includeTriggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit, bool includeTriggers) {
  auto hits = impl_->CastRay(origin, direction, maxDistance, mask, includeTriggers, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, bool includeTriggers) {
  return impl_->CastRay(origin, direction, maxDistance, mask, includeTriggers, false);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::touchingPairCount() const { return impl_->contacts.pairCount(); }
size_t PhysicsWorld::broadphasePairCount() const {
  return static_cast<size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& c) {
  ColliderState& s = c.physicsState();
  if (s.registered) return;
  s.registered = true;
  s.world = this;
  s.owner = &c.sceneObject();
  s.transform = &c.transform();
  s.slot = impl_->colliders.size();
  impl_->colliders.push_back({&c, s.transform, s.owner, 0, {}, 0, false, false});
  impl_->Rebuild(c);
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderState& s = c.physicsState();
  if (!s.registered) return;
  RigidBody* body = s.body;
  const bool part = body && !s.builtTrigger;
  impl_->RemoveOwnObject(s);
  impl_->DetachFromBody(c);
  if (part) impl_->RebuildBody(*body);
  impl_->shapes.Release(s.shape);
  s.shape = nullptr;
  impl_->DropEntry(c);
  s.registered = false;
  s.world = nullptr;
  s.handle.body = nullptr;
}

void PhysicsWorld::Forget(Collider& c) {
  ColliderState& s = c.physicsState();
  if (!s.registered) return;
  impl_->RemoveOwnObject(s);
  if (s.body && !s.builtTrigger) {
    // The body's shape still holds this part: take the body out until it is rebuilt.
    BodyState& bs = s.body->physicsState();
    impl_->RemoveBodyFromWorld(bs);
    bs.rb->setCollisionShape(bs.emptyShape.get());
    bs.compound.reset();
    bs.shapeStale = true;
  }
  impl_->DetachFromBody(c);
  impl_->shapes.Release(s.shape);
  s.shape = nullptr;
  impl_->DropEntry(c);
  s.registered = false;
  s.world = nullptr;
}

void PhysicsWorld::Add(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (bs.registered) return;
  bs.registered = true;
  bs.world = this;
  bs.slot = impl_->bodies.size();
  impl_->bodies.push_back(&b);
  bs.handle.body = &b;
  bs.rb->setUserPointer(&bs.handle);
  bs.rb->setCollisionFlags(bs.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  bs.rb->setFlags(bs.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  bs.rb->setDamping(0, 0);
  bs.rb->setSleepingThresholds(0.1f, 0.1f);
  bs.appliedKinematic = b.isKinematic;
  bs.appliedMass = b.mass;
  bs.appliedConstraints = b.constraints;
  bs.appliedLayer = b.sceneObject().layer() & 31;
  bs.syncedVersion = b.transform().version();
  bs.rb->setLinearVelocity(btVector3(0, 0, 0));
  bs.rb->setAngularVelocity(btVector3(0, 0, 0));
  const btTransform pose = PoseOf(b.transform());
  bs.rb->setWorldTransform(pose);
  bs.rb->setInterpolationWorldTransform(pose);
  // Colliders below it that were static (or on a farther body) now move with it.
  for (Collider* c : b.sceneObject().GetComponentsInChildren<Collider>())
    if (c->physicsState().registered && impl_->FindBody(*c) != c->physicsState().body) impl_->Rebuild(*c);
  impl_->RebuildBody(b);
}

void PhysicsWorld::Remove(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (!bs.registered) return;
  impl_->RemoveBodyFromWorld(bs);
  bs.registered = false;
  // Its colliders fall back to a farther body, or become static.
  std::vector<Collider*> parts = bs.solids;
  parts.insert(parts.end(), bs.triggers.begin(), bs.triggers.end());
  for (Collider* c : parts) impl_->Rebuild(*c);
  DropBody(bs);
}

// The last of taking a body out: its compound goes and its slot is filled by the list's last.
void PhysicsWorld::DropBody(BodyState& bs) {
  bs.solids.clear();
  bs.triggers.clear();
  bs.rb->setCollisionShape(bs.emptyShape.get());
  bs.compound.reset();
  auto& list = impl_->bodies;
  list[bs.slot] = list.back();
  list[bs.slot]->physicsState().slot = bs.slot;
  list.pop_back();
  bs.world = nullptr;
}

void PhysicsWorld::Forget(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (!bs.registered) return;
  impl_->RemoveBodyFromWorld(bs);
  bs.registered = false;
  for (Collider* c : bs.solids) {
    c->physicsState().body = nullptr;
    c->physicsState().bodyOwner = nullptr;
    impl_->EntryOf(*c).forceRebuild = true;
  }
  for (Collider* c : bs.triggers) {
    impl_->RemoveOwnObject(c->physicsState());
    c->physicsState().body = nullptr;
    c->physicsState().bodyOwner = nullptr;
    c->physicsState().handle.body = nullptr;
    impl_->EntryOf(*c).forceRebuild = true;
  }
  DropBody(bs);
}

void PhysicsWorld::Refresh(RigidBody& b) {
  if (!b.physicsState().registered) return;
  impl_->SyncBody(b);
}

void PhysicsWorld::Teleport(RigidBody& b, const Vector3& position, const Quaternion& rotation) {
  BodyState& bs = b.physicsState();
  b.transform().SetPositionAndRotation(position, rotation);
  if (!bs.registered) return;
  impl_->ApplySettings(b);
  bs.syncedVersion = b.transform().version();
  impl_->PlaceBody(b, ToBt(position, rotation));
  // Its parts follow at the next sync (their transforms moved with it).
}

}  // namespace engine
