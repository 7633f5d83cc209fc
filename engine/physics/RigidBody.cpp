/*
 * Connects gameplay calls on a body to the Bullet rigid body held in its BodyState, and describes
 * the body's settings to reflection. Enabling a body registers it with the PhysicsWorld. From then
 * on, changes to velocity, force or sleep first go through Live, which brings the Bullet side up
 * to date, and they do nothing while the body is unregistered or kinematic. Force and Acceleration
 * pushes collect in BodyState for the coming step, while impulses and velocity changes alter
 * Bullet's velocity at once. Pose reads choose between the transform and the simulation by
 * comparing transform versions.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Order matters: the six single axes come first because the writer walks exactly those entries.
// The combined names after them are only understood when reading.
const std::pair<const char*, RigidBodyConstraints> kConstraintNames[] = {
    {"FreezePositionX", RigidBodyConstraints::FreezePositionX}, {"FreezePositionY", RigidBodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidBodyConstraints::FreezePositionZ}, {"FreezeRotationX", RigidBodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidBodyConstraints::FreezeRotationY}, {"FreezeRotationZ", RigidBodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidBodyConstraints::FreezePosition},   {"FreezeRotation", RigidBodyConstraints::FreezeRotation},
    {"FreezeAll", RigidBodyConstraints::FreezeAll},             {"None", RigidBodyConstraints::None},
};

// Adds the named flag to `into`, so the names in a list accumulate. "None" adds nothing and clears
// nothing: ["None", "FreezeRotationX"] still freezes X rotation. An unknown name leaves `into` as
// it was.
bool ReadConstraint(const Json& j, RigidBodyConstraints& into, LoadContext& ctx) {
  if (!j.is_string()) {
    ctx.Error("a constraint is a name such as \"FreezeRotationX\", got " + JsonKind(j));
    return false;
  }
  for (const auto& [name, flag] : kConstraintNames)
    if (j.get<std::string>() == name) {
      into = into | flag;
      return true;
    }
  ctx.Error("'" + j.get<std::string>() + "' is not a constraint (FreezePositionX/Y/Z, FreezeRotationX/Y/Z, " +
            "FreezePosition, FreezeRotation, FreezeAll, None)");
  return false;
}

// Constraints in data: a list of names (["FreezeRotationX", "FreezeRotationZ"]), one name, or
// the flags as a number.
FieldInfo ConstraintsField() {
  FieldInfo f;
  f.name = "constraints";
  f.kind = "list<RigidBodyConstraints>";
  f.read = [](void* obj, const Json& j, LoadContext& ctx) {
    auto* b = SelfOf<RigidBody>(obj);
    // Gathered in a local and assigned at the end, so a bad name halfway through a list leaves the
    // body's constraints untouched.
    RigidBodyConstraints c = RigidBodyConstraints::None;
    if (j.is_number_unsigned() || j.is_number_integer()) {
      // The mask drops bits that stand for no axis: 17 (bits 0 and 4) becomes 16, FreezeRotationX.
      c = static_cast<RigidBodyConstraints>(j.get<uint32_t>() & static_cast<uint32_t>(RigidBodyConstraints::FreezeAll));
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) {
        FieldScope scope(ctx, i);
        if (!ReadConstraint(j[i], c, ctx)) return false;
      }
    } else if (!ReadConstraint(j, c, ctx)) {
      return false;
    }
    b->constraints = c;
    return true;
  };
  f.write = [](const void* obj, SaveContext&) {
    const auto* b = SelfOf<RigidBody>(obj);
    Json out = Json::array();
    // Stops before the combined names because HasFlag is true on any shared bit: FreezePositionX
    // alone would also match "FreezePosition" and read back as three axes. No constraints gives an
    // empty list, which reads back as None.
    for (int i = 0; i < 6; ++i)
      if (HasFlag(b->constraints, kConstraintNames[i].second)) out.push_back(kConstraintNames[i].first);
    return out;
  };
  return f;
}

}  // namespace

REFLECT_ENUM(ForceMode, {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3});

REFLECT_TYPE(RigidBody, Component) {
  t.field("mass", &RigidBody::mass);
  t.field("drag", &RigidBody::drag);
  t.field("angularDrag", &RigidBody::angularDrag);
  t.field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
  t.field("useGravity", &RigidBody::useGravity);
  t.field("isKinematic", &RigidBody::isKinematic);
  t.info().fields.push_back(ConstraintsField());
  t.method("Sleep", &RigidBody::Sleep);
  t.method("WakeUp", &RigidBody::WakeUp);
}

// The Bullet body exists from construction, on an empty shape that BodyState owns because Bullet
// keeps only a raw pointer to it. There is no motion state, so poses are read from the body's
// world transform.
RigidBody::RigidBody() : state_(std::make_unique<BodyState>()) {
  state_->emptyShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state_->emptyShape.get(), btVector3(0.1f, 0.1f, 0.1f));
  state_->rb = std::make_unique<btRigidBody>(info);
}

RigidBody::~RigidBody() {
  // The world holds raw pointers to its bodies, so one destroyed while registered has to be
  // dropped before state_ goes.
  if (state_->registered && state_->world) state_->world->Forget(*this);
}

void RigidBody::OnEnable() { world().GetSystem<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
  if (state_->registered && state_->world) state_->world->Remove(*this);
}

namespace {
// The body's Bullet side, brought up to date; null when the body is not in the simulation.
btRigidBody* Live(RigidBody& b) {
  BodyState& s = b.physicsState();
  if (!s.registered || !s.world) return nullptr;
  // Refreshing first means a setting written just before a call counts in it, such as a new mass
  // followed by AddForce.
  s.world->Refresh(b);
  return s.rb.get();
}
}  // namespace

Vector3 RigidBody::velocity() const {
  return state_->registered ? FromBt(state_->rb->getLinearVelocity()) : Vector3(0.0f);
}

void RigidBody::setVelocity(const Vector3& v) {
  btRigidBody* rb = Live(*this);
  // Tested after Live, since the refresh may have just applied a change of isKinematic.
  if (!rb || state_->appliedKinematic) return;
  rb->setLinearVelocity(ToBt(v));
  // A new velocity does not wake a sleeping Bullet body by itself.
  rb->activate(true);
}

Vector3 RigidBody::angularVelocity() const {
  return state_->registered ? FromBt(state_->rb->getAngularVelocity()) : Vector3(0.0f);
}

void RigidBody::setAngularVelocity(const Vector3& w) {
  btRigidBody* rb = Live(*this);
  if (!rb || state_->appliedKinematic) return;
  rb->setAngularVelocity(ToBt(w));
  rb->activate(true);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* rb = Live(*this);
  if (!rb || state_->appliedKinematic) return;
  const float inverseMass = rb->getInvMass();
  switch (mode) {
    // Pending pushes are stored as accelerations, so both modes can share one sum: 10 N on a 2 kg
    // body adds 5 m/s².
    case ForceMode::Force: state_->pendingLinear += force * inverseMass; break;
    case ForceMode::Acceleration: state_->pendingLinear += force; break;
    case ForceMode::Impulse:
      // The linear factor scales the change per world axis, so an axis whose factor is 0 gains no
      // speed.
      rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force * inverseMass) * rb->getLinearFactor());
      break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force) * rb->getLinearFactor()); break;
  }
  rb->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* rb = Live(*this);
  if (!rb || state_->appliedKinematic) return;
  const btVector3 t = ToBt(torque);
  // Uses the world-space tensor, so the result depends on how the body is turned at the moment of
  // the call.
  const btVector3 perInertia = rb->getInvInertiaTensorWorld() * t;  // what the torque does to this body
  switch (mode) {
    case ForceMode::Force: state_->pendingAngular += FromBt(perInertia); break;
    case ForceMode::Acceleration: state_->pendingAngular += torque; break;
    case ForceMode::Impulse: rb->setAngularVelocity(rb->getAngularVelocity() + perInertia * rb->getAngularFactor()); break;
    case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor()); break;
  }
  rb->activate(true);
}

Vector3 RigidBody::position() const {
  // A transform moved by code since the last sync is where the body is about to be.
  if (!state_->registered || transform().version() != state_->syncedVersion) return transform().position();
  // Bullet's transform is that of the centre of mass; OriginPose turns it back into the origin's.
  return FromBt(OriginPose(*state_, state_->rb->getWorldTransform()).getOrigin());
}

Quaternion RigidBody::rotation() const {
  if (!state_->registered || transform().version() != state_->syncedVersion) return transform().rotation();
  return FromBt(OriginPose(*state_, state_->rb->getWorldTransform()).getRotation());
}

void RigidBody::setPosition(const Vector3& p) {
  if (!state_->registered || !state_->world) {
    transform().setPosition(p);
    return;
  }
  state_->world->Teleport(*this, p, rotation());
}

void RigidBody::setRotation(const Quaternion& q) {
  if (!state_->registered || !state_->world) {
    transform().setRotation(q);
    return;
  }
  state_->world->Teleport(*this, position(), q);
}

void RigidBody::MovePosition(const Vector3& p) {
  // Only recorded here, registered or not; a second call before the step replaces the first
  // target.
  state_->hasMovePosition = true;
  state_->movePosition = p;
}

void RigidBody::Sleep() {
  btRigidBody* rb = Live(*this);
  if (!rb || state_->appliedKinematic) return;
  // Velocities are cleared first, so the body does not resume its old motion when something wakes
  // it.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (btRigidBody* rb = Live(*this); rb && !state_->appliedKinematic) rb->activate(true);
}

bool RigidBody::isSleeping() const {
  return state_->registered && !state_->appliedKinematic && !state_->rb->isActive();
}

}  // namespace engine
