// Colliders' Bullet side: built from the collider's shape, scale, trigger flag and layer, re-placed
// when its transform moves, rebuilt when any of those change.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

RigidBody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->sceneObject().components())
      if (auto* b = ComponentAs<RigidBody>(comp.get()); b && b->physicsState().registered) return b;
  return nullptr;
}

void PhysicsWorld::Impl::AddEntry(Collider& c) {
  ColliderState& s = c.physicsState();
  s.slot = colliders.size();
  colliders.push_back({&c, s.transform, s.owner, 0, {}, 0, false, false});
  watched.Watch(*s.transform);
}

void PhysicsWorld::Impl::DropEntry(const Collider& c) {
  const size_t slot = c.physicsState().slot;
  watched.Unwatch(*c.physicsState().transform);
  colliders[slot] = colliders.back();
  colliders[slot].collider->physicsState().slot = slot;
  colliders.pop_back();
}

void PhysicsWorld::Impl::ForceRebuild(Collider& c) {
  EntryOf(c).forceRebuild = true;
  TransformWatch::Touch(c.transform());
}

// Records what the Bullet side now matches.
void PhysicsWorld::Impl::Stamp(Collider& c) {
  const ColliderState& s = c.physicsState();
  SyncEntry& e = EntryOf(c);
  e.shape = s.builtShape;
  e.layer = s.builtLayer;
  e.trigger = s.builtTrigger;
  e.version = e.transform->version();
  e.forceRebuild = false;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& s) {
  if (s.object && s.objectInWorld) dynamics.removeCollisionObject(s.object.get());
  s.objectInWorld = false;
}

void PhysicsWorld::Impl::AddOwnObject(Collider& c) {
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

void PhysicsWorld::Impl::DetachFromBody(Collider& c) {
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
void PhysicsWorld::Impl::Rebuild(Collider& c) {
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
  // A solid part that left its body, or became a trigger on it, leaves the body's shape.
  if (oldBody && wasSolidPart && (oldBody != s.body || s.builtTrigger)) RebuildBody(*oldBody);
  if (s.body && !s.builtTrigger) RebuildBody(*s.body);
  shapes.Release(oldShape);
  Stamp(c);
}

// Re-places a collider whose transform moved but whose shape did not change.
void PhysicsWorld::Impl::UpdatePose(Collider& c) {
  ColliderState& s = c.physicsState();
  if (s.builtTrigger && !s.objectInWorld) return;  // taken out with its body; rebuilt at the next sync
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
  } else if (bs.solids.size() == 1) {
    MoveSolePart(*s.body, c, local);
  } else {
    RebuildBody(*s.body);
  }
}

// With `fields`, also compares the collider's fields with what its Bullet side was built from;
// without, they are known to be unchanged (no write since the last sync), and what is left to
// find is a new layer, a move, a new scale or a new body above.
void PhysicsWorld::Impl::SyncCollider(SyncEntry& e, bool fields) {
  Collider& c = *e.collider;
  const bool edited = fields && (c.isTrigger != e.trigger || c.shape() != e.shape);
  if (e.forceRebuild || edited || (e.owner->layer() & 31) != e.layer) {
    Rebuild(c);
    return;
  }
  const uint64_t v = e.transform->version();
  if (v == e.version) return;
  e.version = v;
  ColliderState& s = c.physicsState();
  // Its body can only have changed with a new parent somewhere (bodies coming and going rebuild
  // their colliders themselves).
  const bool newParents = Transform::parentChangeCount() != syncedParents;
  if (e.transform->lossyScale() != s.builtScale || (newParents && FindBody(c) != s.body)) {
    Rebuild(c);
    return;
  }
  UpdatePose(c);
}

}  // namespace engine
