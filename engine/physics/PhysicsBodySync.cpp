// Bodies' Bullet side (shape from their solid parts, mass, constraints, layer) and bringing the
// simulation up to date with moved transforms.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

btTransform PhysicsWorld::Impl::LocalPose(const Collider& c, const RigidBody& b) {
  // The collider as seen from the body: with both unrotated, a body at x = 2 and a collider at x =
  // 3 give x = 1.
  return PoseOf(b.transform()).inverseTimes(ColliderPose(c));
}

bool PhysicsWorld::Impl::SitsAtOrigin(const Collider& c, const RigidBody& b) {
  return &c.sceneObject() == &b.sceneObject() && c.physicsState().builtShape.center == Vector3(0.0f);
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& bs) {
  if (bs.inWorld) dynamics.removeRigidBody(bs.rb.get());
  bs.inWorld = false;
  bs.follower = false;
}

void PhysicsWorld::Impl::AddBodyToWorld(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (bs.appliedKinematic && bs.solids.empty()) {
    // In Bullet's broadphase it would only be searched against everything near it every step,
    // for nothing: every enemy carries three such holders for its sight, reach and weapon.
    bs.rb->setGravity(btVector3(0, 0, 0));
    bs.rb->forceActivationState(DISABLE_DEACTIVATION);
    bs.follower = true;
    return;
  }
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

void PhysicsWorld::Impl::ApplyMass(RigidBody& b) {
  BodyState& bs = b.physicsState();
  btRigidBody& rb = *bs.rb;
  if (bs.appliedKinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    // Bullet treats mass 0 as static, so zero and negative masses are raised to 1e-6.
    const float m = std::max(bs.appliedMass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    // btEmptyShape has no inertia to calculate, so a ball stands in: 2/5 * m * 0.5 * 0.5 = 0.1 *
    // m.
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

void PhysicsWorld::Impl::ApplyConstraints(BodyState& bs) {
  const RigidBodyConstraints c = bs.appliedConstraints;
  // Bullet scales motion along each axis by its factor: FreezePositionY alone gives the linear
  // factor (1, 0, 1).
  auto free = [&](RigidBodyConstraints f) { return HasFlag(c, f) ? 0.0f : 1.0f; };
  bs.rb->setLinearFactor(btVector3(free(RigidBodyConstraints::FreezePositionX), free(RigidBodyConstraints::FreezePositionY),
                                   free(RigidBodyConstraints::FreezePositionZ)));
  bs.rb->setAngularFactor(btVector3(free(RigidBodyConstraints::FreezeRotationX), free(RigidBodyConstraints::FreezeRotationY),
                                    free(RigidBodyConstraints::FreezeRotationZ)));
}

// Rebuilds a body's shape from its solid parts and puts it back in the world. A single part is
// the body's whole shape wherever it sits: Bullet's body is placed at the part (see BodyState).
void PhysicsWorld::Impl::RebuildBody(RigidBody& b) {
  BodyState& bs = b.physicsState();
  RemoveBodyFromWorld(bs);
  std::unique_ptr<btCompoundShape> oldCompound = std::move(bs.compound);
  btCollisionShape* shape = bs.emptyShape.get();
  btTransform center = btTransform::getIdentity();
  bs.handle.collider = nullptr;
  bs.handle.colliderId = 0;
  bs.handle.compound = false;
  if (bs.solids.size() == 1) {
    Collider& part = *bs.solids[0];
    ColliderState& s = part.physicsState();
    s.childIndex = -1;
    s.localPose = SitsAtOrigin(part, b) ? btTransform::getIdentity() : LocalPose(part, b);
    center = s.localPose;
    shape = s.shape;
    bs.handle.collider = &part;
    bs.handle.colliderId = part.instanceId();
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
  SetCenter(bs, center);
  bs.shapeStale = false;
  ApplyMass(b);
  if (bs.registered) AddBodyToWorld(b);
}

// Moves Bullet's body to a new centre, leaving the body's own pose (and the pose it had before
// the step, from which a kinematic body's speed is worked out) where they are.
void PhysicsWorld::Impl::SetCenter(BodyState& bs, const btTransform& center) {
  // A part within rounding of the origin sits at it.
  const btTransform& next = SamePose(center, btTransform::getIdentity()) ? btTransform::getIdentity() : center;
  // Unmoved (a rebuild works the part's pose out afresh, to a rounding): leave Bullet's pose be.
  if (SamePose(next, bs.center)) return;
  btRigidBody& rb = *bs.rb;
  const btTransform origin = OriginPose(bs, rb.getWorldTransform());
  const btTransform originBefore = OriginPose(bs, rb.getInterpolationWorldTransform());
  bs.center = next;
  rb.setWorldTransform(SimulatedPose(bs, origin));
  rb.setInterpolationWorldTransform(SimulatedPose(bs, originBefore));
}

void PhysicsWorld::Impl::MoveSolePart(RigidBody& b, Collider& part, const btTransform& local) {
  BodyState& bs = b.physicsState();
  part.physicsState().localPose = local;
  SetCenter(bs, local);
  if (bs.inWorld) dynamics.updateSingleAabb(bs.rb.get());
}

// Re-adds a body and its triggers so the broadphase filters their pairs afresh.
void PhysicsWorld::Impl::Refilter(RigidBody& b) {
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

void PhysicsWorld::Impl::ApplySettings(RigidBody& b) {
  BodyState& bs = b.physicsState();
  if (bs.shapeStale) RebuildBody(b);
  const int layer = b.sceneObject().layer() & 31;
  // RebuildBody reads the applied values, so all of them are recorded before the call. It also
  // hands over mass and constraints, hence the early return.
  if (b.isKinematic != bs.appliedKinematic) {
    bs.appliedKinematic = b.isKinematic;
    bs.appliedMass = b.mass;
    bs.appliedConstraints = b.constraints;
    bs.appliedLayer = layer;
    bs.rb->setLinearVelocity(btVector3(0, 0, 0));
    bs.rb->setAngularVelocity(btVector3(0, 0, 0));
    bs.pendingLinear = bs.pendingAngular = Vector3(0.0f);
    // A body that was kinematic carries DISABLE_DEACTIVATION, which a plain activate() cannot
    // replace. Forcing the active state lets it fall asleep again once it is dynamic.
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
  // Bullet takes the filter group and mask when an object is added, so a new layer needs a re-add.
  if (layer != bs.appliedLayer) {
    bs.appliedLayer = layer;
    Refilter(b);
  }
}

void PhysicsWorld::Impl::PlaceBody(RigidBody& b, const btTransform& pose) {
  BodyState& bs = b.physicsState();
  PlaceSimulated(bs, SimulatedPose(bs, pose));
}

void PhysicsWorld::Impl::PlaceSimulated(BodyState& bs, const btTransform& simulated) {
  // Only a body in Bullet's world has contacts to forget (a trigger holder is not in it).
  const bool jumped =
      bs.inWorld && (simulated.getOrigin() - bs.rb->getWorldTransform().getOrigin()).length2() > kContactJump * kContactJump;
  bs.rb->setWorldTransform(simulated);
  bs.rb->setInterpolationWorldTransform(simulated);
  if (!bs.appliedKinematic) bs.rb->activate(true);
  if (!bs.inWorld) return;
  dynamics.updateSingleAabb(bs.rb.get());
  if (jumped) ForgetContactPoints(*bs.rb);
}

// Bullet keeps a pair's contact points from step to step and carries them along with the two
// bodies, dropping those that drift sideways or apart. One carried along its normal, into what
// it touched, stays valid however deep: after a jump the old points would pull the body back
// towards where it was. A body placed further than kContactJump starts its contacts afresh;
// the next narrow phase finds what it touches at its new place, so a contact that goes on is
// not broken by this. Smaller moves (a turn, a scripted walk's step) keep their points, which
// Bullet's own refresh brings up to date well enough.
void PhysicsWorld::Impl::ForgetContactPoints(const btCollisionObject& body) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getBody0() == &body || m->getBody1() == &body) m->clearManifold();
  }
}

void PhysicsWorld::Impl::SyncBody(RigidBody& b) {
  ApplySettings(b);
  BodyState& bs = b.physicsState();
  const uint64_t v = b.transform().version();
  // WriteBack stores the version after its own write, so a difference here means the transform was
  // changed from outside the simulation.
  if (v == bs.syncedVersion) return;
  bs.syncedVersion = v;
  PlaceBody(b, PoseOf(b.transform()));
}

// Colliders are many and mostly still: each is looked at when its transform (or one above it)
// changed or its object changed layer, and all of them only after a write to some collider's
// fields (a new size or centre, a trigger flag), which play makes seldom.
void PhysicsWorld::Impl::SyncAll() {
  for (RigidBody* b : bodies) SyncBody(*b);
  if (ColliderEdits::count != syncedEdits)
    SyncEveryCollider();
  else
    SyncChanged(false);
  NoteSynced();
}

void PhysicsWorld::Impl::SyncChanged(bool withBodies) {
  watched.Take(changed);
  for (Transform* t : changed)
    for (auto& comp : t->sceneObject().components()) {
      auto* c = ComponentAs<Collider>(comp.get());
      if (!c || !c->physicsState().registered) continue;
      if (RigidBody* b = c->physicsState().body; b && withBodies) SyncBody(*b);
      SyncCollider(EntryOf(*c), false);
    }
}

void PhysicsWorld::Impl::SyncEveryCollider() {
  watched.Take(changed);  // all of them are looked at below
  // Their parts live in several heap blocks: fetch a few entries ahead so the checks do not
  // wait on memory one by one.
  constexpr size_t kAhead = 8;
  const size_t n = colliders.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) Prefetch(colliders[i + kAhead]);
    SyncCollider(colliders[i], true);  // a rebuild never adds or removes entries
  }
}

void PhysicsWorld::Impl::NoteSynced() {
  syncedEdits = ColliderEdits::count;
  syncedNewest = Object::LastCreatedId();
  syncedParents = Transform::parentChangeCount();
}

// A query needs the colliders where they are now: those that moved and the bodies they move
// with. After an edit or a new object it takes everything, as a step does.
void PhysicsWorld::Impl::SyncForQuery() {
  const bool edited = ColliderEdits::count != syncedEdits || Object::LastCreatedId() != syncedNewest;
  if (edited) {
    SyncAll();
  } else if (!watched.empty()) {
    SyncChanged(true);
    NoteSynced();
  }
}

void PhysicsWorld::Impl::Prefetch(const SyncEntry& e) {
  auto lines = [](const void* p, size_t size) {
    // One prefetch per 64-byte cache line: 130 bytes touch offsets 0, 64 and 128.
    for (size_t off = 0; off < size; off += 64) __builtin_prefetch(static_cast<const char*>(p) + off);
  };
  lines(e.collider, sizeof(BoxCollider));
  lines(e.owner, sizeof(SceneObject));
  lines(e.transform, sizeof(Transform));
}

}  // namespace engine
