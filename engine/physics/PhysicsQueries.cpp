// Overlap and ray queries.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kMaxRayLength = 1e5f;     // an "endless" ray stops here
constexpr float kQueryTouch = 1e-4f;      // overlap queries count shapes this close as touching

bool ColliderPasses(const Collider* c, LayerMask mask, bool includeTriggers) {
  return c && mask.Contains(c->sceneObject().layer()) && (includeTriggers || !c->isTrigger);
}

// Cheap first cut for queries: a collider's own object can be judged before the narrow phase.
bool ObjectMayPass(const btBroadphaseProxy* proxy, LayerMask mask, bool includeTriggers) {
  const PhysicsHandle* h = HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!h) return false;
  // A null collider means a body of several parts or none. Its parts may differ in layer, so it
  // passes here and the hit part is judged once the narrow phase names it.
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
    // The distance is negative when shapes overlap and positive across a gap, so near misses
    // beyond the tolerance are dropped.
    if (cp.getDistance() > kQueryTouch) return 0;
    // Bullet may pass the pair in either order, so the query is identified by address. The child
    // index must then come from the other side.
    const bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
    const PhysicsHandle* h = HandleOf(other);
    Collider* c = h ? ResolveCollider(*h, firstIsQuery ? index1 : index0) : nullptr;
    // One collider can touch at several points and be pushed more than once; Overlap removes the
    // repeats.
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
    // For a compound shape Bullet reports the child index in the triangle index. Without shape
    // info it stays -1, which ResolveCollider ignores for a body that is a single collider.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = h ? ResolveCollider(*h, part) : nullptr;
    // Returning the fraction unchanged keeps the ray's length, so a filtered-out collider does not
    // hide what lies behind it.
    if (!ColliderPasses(c, mask, includeTriggers)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_hitFraction, n, c});
    m_collisionObject = r.m_collisionObject;
    // Shortening the ray lets Bullet skip anything farther away. Otherwise the fraction stays at 1
    // and hits along the whole ray are gathered.
    if (nearestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose, LayerMask mask, bool includeTriggers) {
  SyncForQuery();
  // This object is only tested against the world, never added to it, so other queries and steps do
  // not see it.
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  OverlapCallback cb(&query, mask, includeTriggers);
  dynamics.contactTest(&query, cb);
  auto& found = cb.found;
  // Sorting by id puts repeats side by side, as std::unique needs, and gives a result order that
  // does not depend on Bullet's.
  std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // found is a reference into the callback, so without the move the vector would be copied.
  return std::move(found);
}

std::vector<RaycastHit> PhysicsWorld::Impl::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                            bool includeTriggers, bool nearestOnly) {
  SyncForQuery();
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN also ends here with no hits, as do a zero direction
  // and a zero or negative distance.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return out;
  const Vector3 dir = direction / len;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCallback cb(mask, includeTriggers, nearestOnly);
  dynamics.rayTest(from, to, cb);
  for (const auto& h : cb.hits) {
    RaycastHit hit;
    // Fractions run along the clipped ray: 0.25 of a reach of 20 is a distance of 5.
    hit.distance = h.fraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(h.normal));
    hit.collider = h.collider;
    // Null when the collider belongs to no body.
    hit.rigidbody = h.collider->physicsState().body;
    out.push_back(hit);
  }
  // One hit per collider (its nearest), nearest first, ties by creation order.
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->instanceId() < b.collider->instanceId();
  });
  // The list is sorted by now, so the first hit seen for a collider is its nearest and later ones
  // are dropped.
  std::vector<RaycastHit> unique;
  for (const RaycastHit& h : out)
    if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  return unique;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, LayerMask mask, bool includeTriggers) {
  ScaledShape s;
  s.kind = ColliderShape::Kind::Box;
  // Negative extents are mirrored and flat ones get a minimum thickness: (-2, 0, 1) becomes (2,
  // 0.0001, 1).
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
  // Nearest-only mode can still gather several hits, when a closer one is found after a farther
  // one. CastRay sorts them, so the front is the nearest.
  auto hits = impl_->CastRay(origin, direction, maxDistance, mask, includeTriggers, true);
  if (hits.empty()) return false;
  // Left untouched on a miss; callers who only need a yes or no may pass null.
  if (hit) *hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, bool includeTriggers) {
  return impl_->CastRay(origin, direction, maxDistance, mask, includeTriggers, false);
}

// Runs the full pass even when the change counters have not moved, unlike the sync made before
// queries.
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

}  // namespace engine
