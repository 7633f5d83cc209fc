#include "engine/physics/PhysicsWorld.h"

#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleBoxCollision.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Bullet keeps pools of contact manifolds and pair algorithms and falls back to the heap when
// they run out. Its default of 4,096 each touches some 5 MB at creation, which was a good part
// of the game's start-up; a step of the shipped world needs far fewer.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

PhysicsWorld::Impl::Impl(World& w)
    : world(w), config(PoolSizes()), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  CapsuleBoxCollision::Register(dispatcher);  // walkers on the ground: exact, not the general convex search
  dynamics.setGravity(btVector3(0, 0, 0));  // gravity is ours, applied with drag (RigidBody.h)
  // Static objects are few to move and many to keep: their boxes are refreshed when they move.
  dynamics.setForceUpdateAllAabbs(false);
  gContactAddedCallback = &CombineMaterials;
  layerMasks.fill(0xFFFFFFFFu);
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  const std::string file = world.assets().Resolve(std::string(PhysicsSettings::kAssetPath) + ".json");
  std::error_code ec;
  // Having no settings file is normal and keeps the defaults without a message. With the
  // error_code overload a failed lookup counts as missing instead of throwing.
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  if (auto* s = dynamic_cast<PhysicsSettings*>(world.assets().LoadAsset(PhysicsSettings::kAssetPath)))
    ApplySettings(*s);
  else
    Log::Error(std::string(PhysicsSettings::kAssetPath) + ".json is not a PhysicsSettings asset; using the defaults");
}

// The loops end only because each Forget shortens its list, so every listed object must still be
// flagged registered; Forget returns early otherwise.
PhysicsWorld::~PhysicsWorld() {
  // Everything should have unregistered by now; whatever is left is let go without hooks.
  while (!impl_->colliders.empty()) Forget(*impl_->colliders.back().collider);
  while (!impl_->bodies.empty()) Forget(*impl_->bodies.back());
}

void PhysicsWorld::OnWorldTeardown() {
  impl_->contacts.Clear();
  // Layer names live in Layers, outside this object, and would outlast the world. They are reset
  // only if this world's settings set some.
  if (impl_->namedLayers) Layers::ResetNames();
}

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
  impl_->AddEntry(c);
  impl_->Rebuild(c);
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderState& s = c.physicsState();
  if (!s.registered) return;
  RigidBody* body = s.body;
  // Worked out before detaching, while the link to the body is intact. A trigger has its own
  // Bullet object, so removing one leaves the body's shape as it was.
  const bool part = body && !s.builtTrigger;
  impl_->RemoveOwnObject(s);
  impl_->DetachFromBody(c);
  if (part) impl_->RebuildBody(*body);
  // Released only after the body was rebuilt without this part; until then the body's shape may
  // still point at it.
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
    // The empty shape goes in first, so rb never points at the compound freed next or at the
    // collider shape released below.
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
  // Placed at its origin; the rebuild below moves Bullet's body to its part when it has one.
  bs.center = btTransform::getIdentity();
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
  // The loop below runs over a copy, since rebuilding a collider moves it to another owner and may
  // edit these lists.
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
  // With 4 bodies and slot 1, the body from slot 3 moves to 1, its stored slot becomes 1 and the
  // list shrinks to 3. The order of the list is therefore not stable. A body that is already last
  // just overwrites itself.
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
    impl_->ForceRebuild(*c);
  }
  for (Collider* c : bs.triggers) {
    impl_->RemoveOwnObject(c->physicsState());
    c->physicsState().body = nullptr;
    c->physicsState().bodyOwner = nullptr;
    c->physicsState().handle.body = nullptr;
    impl_->ForceRebuild(*c);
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
  // Marks the move as already known, so position() and rotation() read the Bullet pose and the
  // move is not taken for a new one.
  bs.syncedVersion = b.transform().version();
  impl_->PlaceBody(b, ToBt(position, rotation));
  // Its parts follow at the next sync (their transforms moved with it).
}

}  // namespace engine
