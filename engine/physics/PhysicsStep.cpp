// The fixed step: sync, forces and drag, Bullet, write-back, contacts.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/physics/PhysicMaterial.h"
#include "engine/run/Time.h"

namespace engine {

namespace {

// These defaults stand for a collider without a material, or a contact whose part cannot be
// resolved.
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

}  // namespace

// Has the signature of Bullet's contact-added callback, which Bullet calls for objects flagged
// CF_CUSTOM_MATERIAL_CALLBACK. It replaces the friction and restitution Bullet had combined from
// the objects themselves.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  const MaterialValues a = ValuesOf(w0, index0), b = ValuesOf(w1, index1);
  cp.m_combinedFriction = PhysicMaterial::Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
  return true;
}

// Bullet's pose of a body once its MovePosition/MoveRotation of this step is done.
btTransform PhysicsWorld::Impl::MoveTarget(const BodyState& bs) {
  const btTransform& now = bs.rb->getWorldTransform();
  if (!bs.hasMoveRotation) return WithOriginAt(bs, now, ToBt(bs.movePosition));
  btTransform target = OriginPose(bs, now);
  if (bs.hasMovePosition) target.setOrigin(ToBt(bs.movePosition));
  target.setRotation(ToBt(bs.moveRotation));
  return SimulatedPose(bs, target);
}

void PhysicsWorld::Impl::ApplyMotion(float dt) {
  for (RigidBody* b : bodies) {
    BodyState& bs = b->physicsState();
    btRigidBody& rb = *bs.rb;
    bs.movedThisStep = false;
    if (bs.appliedKinematic) {
      // A kinematic move sets only the target pose: Bullet derives the velocity that pushes.
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        rb.setWorldTransform(MoveTarget(bs));
        bs.movedThisStep = true;
      }
      bs.pendingLinear = bs.pendingAngular = Vector3(0.0f);
      continue;
    }
    if (bs.hasMovePosition || bs.hasMoveRotation) {
      PlaceSimulated(bs, MoveTarget(bs));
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

void PhysicsWorld::Impl::WriteBack() {
  for (RigidBody* b : bodies) {
    BodyState& bs = b->physicsState();
    if (!bs.movedThisStep) continue;
    const btTransform pose = OriginPose(bs, bs.rb->getWorldTransform());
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

void PhysicsWorld::Impl::Step(float dt) {
  SyncAll();
  ApplyMotion(dt);
  // What Bullet does first for the kinematic bodies in its world: velocity from the move. A
  // holder that did not move since it was last placed keeps the zero velocity it has.
  for (RigidBody* b : bodies) {
    BodyState& bs = b->physicsState();
    if (!bs.follower) continue;
    btRigidBody& rb = *bs.rb;
    if (rb.getLinearVelocity().isZero() && rb.getWorldTransform() == rb.getInterpolationWorldTransform())
      continue;
    rb.saveKinematicState(dt);
  }
  dynamics.stepSimulation(dt, 0, dt);
  WriteBack();  // what it moves is looked at by the next sync, once, with whatever hooks move
  contacts.Collect(dispatcher, kTouchDistance);
  contacts.Deliver();
}

void PhysicsWorld::FixedStep() {
  // A zero or negative step skips everything, including the transform sync and contact delivery.
  if (Time::fixedDeltaTime <= 0.0f) return;
  impl_->Step(Time::fixedDeltaTime);
}

}  // namespace engine
