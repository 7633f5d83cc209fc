#pragma once
// The physics of a World, on Bullet: one btDiscreteDynamicsWorld stepped once per fixed step
// (exactly one Bullet substep of Time::fixedDeltaTime, so runs repeat exactly), named layers
// with a 32 x 32 collision matrix, contacts and queries. Get it with
// world.GetSystem<PhysicsWorld>(); colliders and bodies register themselves when enabled.
//
// A step:
//  1. Bodies and colliders whose transform moved since the physics world last wrote it are
//     teleported there (kinematic bodies follow their transform this way); changed settings
//     and shapes are rebuilt.
//  2. Awake dynamic bodies get gravity, their pending forces and drag (see RigidBody.h).
//  3. Bullet steps.
//  4. Dynamic bodies that were awake write their pose back to their transform.
//  5. Contacts are gathered and delivered.
//
// Contacts. After every step the world lists the pairs of colliders that touch (solid pairs:
// contact points at most kTouchDistance apart; pairs with a trigger: the shapes overlap),
// compares the list with the previous step's and delivers Enter (new pair), Stay (every step
// after) and Exit (gone): OnTriggerEnter/Stay/Exit(other) when either collider is a trigger,
// OnCollisionEnter/Stay/Exit(collision) when both are solid. Each side receives them on every
// enabled component of an active object that overrides the hook: the components of the
// collider's object and, when the collider sits on a descendant of its body, of the body's
// object. Pairs go in the order of their two colliders' instance ids (creation order), the
// lower id first; within a pair the side with the lower id hears first. A pair reports when
//   - at least one collider has a body (a trigger on an object without one still sees bodies
//     enter it; two static colliders never report),
//   - for two solids, one of the bodies is dynamic (not kinematic),
//   - the two layers collide, and the colliders do not share a body. The solid colliders of
//     one body move as one Bullet object, filtered by the layer of the body's object; triggers
//     and static colliders are filtered by their own object's layer.
//
// Ending a contact without moving apart:
//   - Disabling a collider or deactivating its object (or an ancestor) takes it out of the
//     simulation at once. At the next step the partner that is still in the simulation
//     receives Exit naming the switched-off collider; nothing is delivered to the switched-off
//     side. If the collider is back before that step and still touching, the contact simply
//     goes on (Stay; no Exit, no Enter).
//   - Changing a layer or a body's kinematic flag so that the pair no longer counts ends it
//     like moving apart: Exit on both sides at the next step. Turning a touching collider into
//     a trigger (or back) ends the old kind of contact and starts the other (Exit, then Enter).
//   - Destroying a collider or its object ends its contacts silently on both sides: nothing is
//     delivered to a destroyed object, and there is no collider left to name in the partner's
//     Exit. Switch the collider off at least a step before destroying it when the partner must
//     hear of it.
//
// Hooks may do anything, including switching colliders off and creating or destroying objects;
// what they change is seen from the next step (a collider created in a hook cannot have touched
// anything yet; one switched off simply stops counting).
//
// Queries see the current transforms: when any transform has moved (or an object changed layer,
// or anything was created) since the last sync, the simulation is brought up to date first;
// otherwise it is used as it stands, so a burst of queries costs one sync at most. Overlap results
// come in collider instance-id order (creation order); Raycast returns the nearest hit
// (equal distances: lower instance id); RaycastAll is sorted by distance, then instance id.
// Masks select colliders by their own object's layer.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;
class Collider;
class RigidBody;
class PhysicsSettings;
struct BodyState;

class PhysicsWorld : public WorldSystem {
 public:
  // Solid colliders count as touching while their contact points are at most this far apart
  // (resting contacts hover around zero; the slack keeps them from flickering).
  static constexpr float kTouchDistance = 0.01f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Layers queries see unless told otherwise: all but "Ignore Raycast" (layer 2).
  static constexpr LayerMask kDefaultQueryLayers = LayerMask(~(1u << 2));

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void FixedStep() override;
  void OnWorldTeardown() override;

  Vector3 gravity() const;
  void setGravity(const Vector3& g);

  // The collision matrix; every pair collides until told otherwise.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  // Gravity, layer names (given to engine::Layers) and ignored layer pairs. Called with
  // assets/settings/Physics.json when the world is created, if the file exists.
  void ApplySettings(const PhysicsSettings& settings);

  // ---- queries ----
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                                    LayerMask mask = kDefaultQueryLayers, bool includeTriggers = true);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = kDefaultQueryLayers,
                                       bool includeTriggers = true);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               LayerMask mask = kDefaultQueryLayers, RaycastHit* hit = nullptr, bool includeTriggers = true);
  bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
               LayerMask mask = kDefaultQueryLayers, bool includeTriggers = true) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask, hit, includeTriggers);
  }
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                     LayerMask mask = kDefaultQueryLayers, bool includeTriggers = true);
  // Brings the simulation up to date with moved transforms and changed settings.
  void SyncTransforms();

  // ---- counters, for tests, the bench and the developer overlay ----
  size_t bodyCount() const;
  size_t colliderCount() const;
  size_t touchingPairCount() const;
  size_t broadphasePairCount() const;  // pairs whose boxes overlap and that may touch

  // ---- used by RigidBody and Collider ----
  void Add(Collider& c);
  void Remove(Collider& c);
  void Forget(Collider& c);  // from a destructor: no scene access
  void Add(RigidBody& b);
  void Remove(RigidBody& b);
  void Forget(RigidBody& b);
  // Applies changed settings and code moves of one body now.
  void Refresh(RigidBody& b);
  // Places a body (and its transform) at once.
  void Teleport(RigidBody& b, const Vector3& position, const Quaternion& rotation);

 private:
  void DropBody(BodyState& bs);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
