#pragma once
// A body moved by physics. Its colliders are the ones on its object and on descendants that
// have no nearer body. The public settings may be changed at any time; the physics world
// applies them before the next step (and before any call below that depends on them).
//
// Each fixed step of length dt, a dynamic body that is awake goes through
//     v <- (v + (g + F/m) * dt) / (1 + drag * dt)
//     w <- (w + I^-1 * torque * dt) / (1 + angularDrag * dt)
// (g only with useGravity; F and torque are the Force/Acceleration-mode pushes of the step),
// then Bullet resolves contacts and moves it by v * dt. Impulses and velocity changes apply
// at once. Frozen axes (constraints, world axes) keep no velocity.
// Angular velocities are in radians per second.
//
// A body turns about its centre of mass, and its velocity is that point's: the centre of its
// solid collider when it has exactly one (wherever that sits, on its object or a child), its
// origin otherwise. Its transform, position() and rotation() are always its origin's; moves
// and teleports name where the origin goes. A one-collider body's inertia is that collider's.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct BodyState;

enum class ForceMode {
  Force,           // newtons, spread over the next step
  Acceleration,    // metres per second squared, over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes a body may not move along or turn about; flags, written in data as a list of names.
enum class RigidBodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.0f;          // kilograms
  float drag = 0.0f;          // linear drag, per second (see the step above)
  float angularDrag = 0.05f;  // angular drag, per second
  float maxAngularVelocity = 7.0f;  // radians per second; faster spins are clamped each step
  bool useGravity = true;
  // Moved only by its transform or MovePosition; pushes dynamic bodies, is never
  // pushed. Switching it either way stops the body.
  bool isKinematic = false;
  RigidBodyConstraints constraints = RigidBodyConstraints::None;

  Vector3 velocity() const;  // of the centre of mass (see above)
  void setVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const Vector3& w);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // Where the body is in the simulation. Setting them teleports the body and its transform at
  // once; velocities are kept.
  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  // Moves the body there during the next step: a kinematic body sweeps there (and pushes what
  // is in the way, with the velocity the move implies); a dynamic body is placed there.
  void MovePosition(const Vector3& p);

  void Sleep();
  void WakeUp();
  bool isSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  // Simulation state, for the physics module only.
  BodyState& physicsState() const { return *state_; }

 private:
  std::unique_ptr<BodyState> state_;
};

}  // namespace engine
