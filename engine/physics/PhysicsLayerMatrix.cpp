// The 32 x 32 collision matrix and the broadphase filter that applies it.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both directions must agree: each object's group has to be in the other's mask.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const PhysicsHandle* h0 = HandleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const PhysicsHandle* h1 = HandleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!h0 || !h1) return true;
  return PairMayTouch(*h0, *h1);
}

void PhysicsWorld::Impl::RefilterAll() {
  // Bullet keeps the pairs it has already found and does not ask the filter about them again, so
  // everything in the world is taken out and put back.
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

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto& m = impl_->layerMasks;
  // Both rows are written to keep the matrix symmetric: turning off 8 and 9 clears bit 9 in row 8
  // and bit 8 in row 9.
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
  // One row is enough, since SetLayerCollision writes both.
  return (impl_->layerMasks[static_cast<size_t>(a)] >> b) & 1u;
}

}  // namespace engine
