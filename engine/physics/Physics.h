/*
 * Lets code configure and query physics without holding a PhysicsWorld. The public functions are
 * static and share the private Current() as their one way to the simulation, so a World must exist
 * before the first call. Overlaps and RaycastAll return their results by value, while Raycast
 * answers with a bool and takes an optional RaycastHit pointer.
 */
#pragma once
// Static façade over the current World's physics, for game code:
//   for (Collider* c : Physics::OverlapBox(centre, size * 0.5f, rotation, layerMask)) ...
// Result order and the rest of the rules are written in PhysicsWorld.h.
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
 public:
  // Taken from PhysicsWorld so that the defaults here follow any change made there.
  static constexpr LayerMask kDefaultQueryLayers = PhysicsWorld::kDefaultQueryLayers;
  static constexpr float kInfinity = PhysicsWorld::kInfinity;

  static Vector3 gravity();
  static void setGravity(const Vector3& g);
  static void SetLayerCollision(int a, int b, bool collide);
  static bool GetLayerCollision(int a, int b);

  // Takes half sizes: a box measuring 2 by 4 by 6 is passed as (1, 2, 3).
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                                           LayerMask mask = kDefaultQueryLayers, bool includeTriggers = true);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = kDefaultQueryLayers,
                                              bool includeTriggers = true);
  // Optional arguments run distance, mask, hit here, but hit, distance, mask in the Ray overload,
  // so check their order when switching between the two.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultQueryLayers, RaycastHit* hit = nullptr, bool includeTriggers = true);
  static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                      LayerMask mask = kDefaultQueryLayers, bool includeTriggers = true);
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, LayerMask mask = kDefaultQueryLayers,
                                            bool includeTriggers = true);
  static void SyncTransforms();

 private:
  static PhysicsWorld& Current();
};

}  // namespace engine
