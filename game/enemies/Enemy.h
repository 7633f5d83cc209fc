#pragma once
// What every hostile creature shares. An enemy spawns at its home point (or waits despawned
// until something spawns it), turns to and chases what it has seen, gives up and walks home
// when its target runs too far, takes hits from the hero's sword (and a token hit from his
// tools) with knockback, a short stun and a short cooldown between hits, and dies a moment
// after its health runs out: experience, the loot of the looting spell, and its own killed
// notification. Kinds override the operations below; the order of the overridable operations
// is the order the kinds rely on.
#include "prelude.h"

class GameMaterial;
class HandWeapon;
class EnemyDamageBox;
class Lifebar;
class AttributeManager;

namespace engine {
class Animator;
class Collider;
class FeedbackPlayer;
class RigidBody;
struct Collision;
}  // namespace engine

class Enemy : public Behaviour {
 public:
  using EnemyKilled = Event<Enemy*>;

  static constexpr const char* kDamageBonusKey = "Damage To Enemies";
  static constexpr float kLeashDistance = 11.0f;
  // Below this height an enemy is in an interior (they lie 40 under the lands).
  static constexpr float kInteriorDepth = -20.0f;
  static constexpr float kTurnRate = 7.0f;
  static constexpr float kToolDamage = 0.5f;
  static constexpr float kHitCooldown = 0.1f;
  static constexpr float kHitStun = 0.3f;
  static constexpr float kDeathDelay = 0.25f;
  static constexpr int kExperience = 10;
  static constexpr int kLootMin = 10;
  static constexpr int kLootMax = 20;
  // Animator speed while walking home, and seconds per unit of the way.
  static constexpr float kWalkHomeAnimSpeed = 10.0f;
  static constexpr float kWalkHomeTimePerUnit = 0.3f;
  static constexpr float kWalkHomeTurnTime = 0.3f;

  bool alive = false;
  bool aliveOnStart = true;
  bool checkDistance = true;
  float hp = 10.0f;
  float damage = 1.0f;
  float knockbackReaction = 1.0f;
  float damageReceivedAttribute = 0.0f;
  bool chase = false;
  float speed = 1.0f;
  GameMaterial* materialToLoot = nullptr;
  Ref<SceneObject> model;
  Ref<engine::RigidBody> rb;
  Ref<engine::Animator> anim;
  Ref<EnemyDamageBox> damageBox;
  Ref<engine::Collider> col;
  Ref<engine::Collider> hitCol;
  Ref<engine::Collider> sightCol;
  Ref<engine::FeedbackPlayer> spawnFeedback;
  Ref<engine::FeedbackPlayer> hitFeedback;
  Ref<engine::FeedbackPlayer> deadFeedback;
  Ref<Lifebar> lifebar;
  Ref<SceneObject> exclamationMark;
  Ref<Transform> target;
  // Raised with this enemy when it dies (never on a despawn).
  EnemyKilled enemyKilled;
  Vector3 spawnPosition{0.0f};
  Vector3 spawnRotation{0.0f};
  bool onGround = false;
  Ref<HandWeapon> playerWeapon;
  float maxHp = 0.0f;
  bool hitCD = true;

  // ---- overridable, in this order ----
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  virtual void UpgradeDamageReceived(float amount);
  virtual void Patrol() {}
  virtual void LookAtPlayerAndMove();
  virtual void RecieveHit(float _damage, Vector3 hitDirection, float knockback);
  virtual void Die();
  virtual void SetSpawnPosition(Vector3 position) { spawnPosition = position; }
  virtual void Spawn();
  virtual void SetTarget(Transform* _target);
  virtual void Chase(bool on, bool sightDelay);
  virtual void Attack() {}
  virtual void Despawn();
  virtual void AttackingStop(int on);
  virtual void MoveToDestination(Vector3 destination);
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision&) override {}
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // ---- fixed ----
  void HideHP();
  void ShowHP();
  void ResetHitCD() { hitCD = true; }
  float GetDamage() const { return damage; }
  bool IsAlive() const { return alive; }
  void DamageBox(int on);

 protected:
  // The leash: stop chasing and walk home once the target is farther than `distance`.
  void CheckLeash(float distance);
  // Body, weapon and sight colliders together.
  void EnableColliders(bool on);
  // Out of play: hidden, kinematic, colliders off (despawn and death).
  void TakeOutOfPlay();
  // The damage and knockback of a contact with the hero's hand; false for anything else.
  bool ReadWeaponHit(engine::Collider& other, bool startChase, float& hitDamage, Vector3& direction, float& knockback);
  Vector3 BodyPosition() const;
  void SetAnimatorFloat(const char* name, float value);
  Routine ExclamationMarkAnimation();

 private:
  void Subscribe();
  Ref<AttributeManager> subscribedTo_;
};
