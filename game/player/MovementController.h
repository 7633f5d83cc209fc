#pragma once
// The hero's body: a physics-driven character that runs at its attribute speed wherever the
// joystick points, turns smoothly that way, and can be taken over by scripted walks, teleports,
// knockback and short cinematic pauses. It also points an arrow at a travel target, shows the
// run dust and tells the blizzard spell whether the hero stands still. The level manager
// drives it on travels and deaths; the attribute manager keeps a reference to it.
#include <vector>

#include "prelude.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
class RigidBody;
}  // namespace engine

namespace Velmo::TouchJoypadSystem {
class TouchJoypad;
}

class Entrance;

class MovementController : public Behaviour {
 public:
  using TouchJoypad = Velmo::TouchJoypadSystem::TouchJoypad;

  static inline MovementController* instance = nullptr;

  static constexpr int kTargetFrameRate = 90;
  // Knockback strength of a melee hit and of a projectile (one fifth of it), and the lift.
  static constexpr float kMeleeKnockback = 4.0f;
  static constexpr float kProjectileKnockback = 0.8f;
  static constexpr float kKnockbackLift = 0.7f;
  static constexpr float kKnockbackControlDelay = 0.7f;
  // Above this squared speed the hero counts as running.
  static constexpr float kRunningSquaredSpeed = 1.0f;
  // Arrow scale: the distance range mapped onto the scale range, and the bounds it keeps.
  static constexpr float kArrowNearDistance = 0.5f;
  static constexpr float kArrowFarDistance = 13.0f;
  static constexpr float kArrowFarScale = 0.15f;
  static constexpr float kArrowMinScale = 0.06f;
  static constexpr float kArrowMaxScale = 0.12f;
  static constexpr float kArrowFollowRate = 10.0f;
  static constexpr float kArrowHideTime = 0.2f;
  // Run animation during scripted walks.
  static constexpr float kScriptedWalkVelocity = 10.0f;

  // Factor of the turning interpolation, per second.
  float rotationSpeed = 1.0f;
  Ref<engine::Animator> animator;
  Ref<engine::ParticleSystem> runPs;
  Ref<engine::Collider> col;
  Ref<Transform> arrowIndicator;
  // Torch held in dungeons.
  Ref<SceneObject> torch;
  // Warp points: 0 forest, 1 desert, 2 swamp, 3 winter, 4 spring.
  std::vector<Vector3> biomesSpawnPoints;

  Ref<Transform> myTransform;
  Ref<engine::RigidBody> myRigidbody;
  // The rotation the hero turns towards.
  Quaternion forwardRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Travel target the arrow points at, and whether the arrow is shown.
  Vector3 targetPos{0.0f};
  // Current spawn position; (0, 0, -7) until start.
  Vector3 startSpawnPos{0.0f, 0.0f, -7.0f};
  // The hero obeys the joystick and updates every frame.
  bool active = true;
  bool targetToGo = false;

  // The commanded horizontal velocity.
  const Vector3& Velocity() const { return velocity_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Joystick reports.
  void Move(TouchJoypad* joypad, Vector2 direction);
  void Stop(TouchJoypad* joypad);

  void EnableController();
  void DisableController();
  void Dead();
  // Takes the hero out of control and walks him onto `_target` in `_moveTime` seconds. When
  // `_rotateOnFinish`, he faces the target first and turns to its heading on arrival.
  void MovePlayerToDestination(Transform* _target, bool _rotateOnFinish, float _moveTime);
  void TeleportToDestination(Vector3 _pos, bool _dungeon);
  // Out of control for `_delay` seconds.
  void Cinematic(float _delay);
  void SetTargetToGo(bool _on, Vector3 _pos);
  void SetSpawnPosition(Vector3 _pos) { startSpawnPos = _pos; }
  Vector3 GetSpawnPosition() const { return startSpawnPos; }
  // Thrown along `_dir` (its vertical part unused); a projectile throws a fifth as far.
  void Knockback(Vector3 _dir, bool _projectile);

  void WarpToForest();
  void WarpToDesert();
  void WarpToSwamp();
  void WarpToWinter();
  void WarpToSpring();

 private:
  void Turn();
  void ShowRunning();
  void PointArrow();
  void Warp(int biome);
  void SetAnimatorVelocity(float value);
  // Zeroes the body's horizontal velocity, keeping its fall.
  void StopHorizontally();
  // The hero's position in the simulation (his transform's without a body).
  Vector3 BodyPosition() const;
  // Stops any scripted walk or turn still running on the hero.
  void KillMoves();
  // At the end of an entrance walk: control back unless a travel has taken him.
  void HandBackUnlessTravelling();

  Vector3 velocity_{0.0f};
  // The entrance he is being walked into, and the one that did not take him (not walked into
  // again until he has left it).
  Ref<Entrance> walkingInto_;
  Ref<Entrance> declined_;
  Ref<TouchJoypad> joypad_;
};
