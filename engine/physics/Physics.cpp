/*
 * Forwards static calls to the PhysicsWorld system of whichever World is current. Each function
 * fetches that system through Current() at the moment of the call, so no state is kept here and a
 * later call follows a change of World. Arguments and results pass through unchanged.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

// Throws std::logic_error when no World is current, so even reading gravity needs one. Callers use
// the reference at once and do not store it, since another World may be current by the next call.
PhysicsWorld& Physics::Current() {
  World* w = World::Current();
  if (!w) throw std::logic_error("Physics used with no World alive");
  return w->GetSystem<PhysicsWorld>();
}

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::setGravity(const Vector3& g) { Current().setGravity(g); }
void Physics::SetLayerCollision(int a, int b, bool collide) { Current().SetLayerCollision(a, b, collide); }
bool Physics::GetLayerCollision(int a, int b) { return Current().GetLayerCollision(a, b); }

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                           LayerMask mask, bool includeTriggers) {
  return Current().OverlapBox(center, halfExtents, rotation, mask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask, bool includeTriggers) {
  return Current().OverlapSphere(center, radius, mask, includeTriggers);
}

// `hit` is passed on as given, including the null default for callers that want only the yes or
// no.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, RaycastHit* hit,
                      bool includeTriggers) {
  return Current().Raycast(origin, direction, maxDistance, mask, hit, includeTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, LayerMask mask, bool includeTriggers) {
  return Current().Raycast(ray, hit, maxDistance, mask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask, bool includeTriggers) {
  return Current().RaycastAll(origin, direction, maxDistance, mask, includeTriggers);
}

void Physics::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace engine
