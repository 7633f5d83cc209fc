/*
 * Runs one enemy from spawn to death. The alive flag gates both per-frame methods, and FixedUpdate
 * chooses between chasing and Patrol by whether chase and target are both set. A weapon contact
 * goes from OnTriggerEnter through ReadWeaponHit to RecieveHit, which lowers hp and, once it is
 * used up, schedules Die by name. Die and Despawn both end in TakeOutOfPlay, and Spawn undoes that
 * state with the health and pose recorded in Start, so Start has to run before the first Spawn.
 */
#include "enemies/Enemy.h"

#include <algorithm>

#include "buildings/ParticleFeelManager.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "core/SaveManager.h"
#include "enemies/EnemyDamageBox.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "player/AttributeManager.h"
#include "player/ExperienceBar.h"
#include "player/HandWeapon.h"
#include "player/Lifebar.h"
#include "player/MagicManager.h"

namespace {

void Play(const Ref<engine::FeedbackPlayer>& feel) {
  if (feel) feel->PlayFeedbacks();
}

// Enemies drop material only once the hero owns the looting spell.
bool ResourceLootingUnlocked() {
  // Without a magic manager the spell counts as locked and nothing drops.
  MagicManager* magic = MagicManager::Instance();
  return magic && magic->resourceLooting.unlocked;
}

}  // namespace

// ---- lifecycle ----

void Enemy::Start() {
  // The authored hp becomes the full health that Spawn restores and the lifebar is measured
  // against.
  maxHp = hp;
  // Home is on the floor: height 0 on the lands whatever height the enemy was authored at. The
  // interiors lie far below the lands; there it keeps its authored height, its room's floor.
  const Vector3 at = transform().position();
  // An enemy authored at height 3 gets home height 0, while one at -40 is below the interior depth
  // of -20 and keeps -40.
  spawnPosition = Vector3(at.x, at.y < kInteriorDepth ? at.y : 0.0f, at.z);
  spawnRotation = transform().eulerAngles();
  if (damageBox) damageBox->damage = damage;
  alive = aliveOnStart;
  hitCD = true;
  if (alive) return;

  // An enemy that waits gets the same state TakeOutOfPlay leaves, so a later Spawn can undo it in
  // the same way.
  if (rb) rb->isKinematic = true;
  if (model) model->SetActive(false);
  EnableColliders(false);
  if (SaveManager* store = LevelManager::Store()) damageReceivedAttribute = store->LoadFloat(kDamageBonusKey);
}

void Enemy::OnEnable() {
  // One physics step later, so the attribute manager is there whatever the load order.
  Ref<Enemy> self(this);
  world()
      .tweens()
      .Timer(Time::fixedDeltaTime, [self] {
        // Checked again when the timer fires: an enemy disabled within that step has already run
        // OnDisable, and subscribing now would leave a handler on a disabled enemy.
        if (self && self->isActiveAndEnabled()) self->Subscribe();
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

void Enemy::Subscribe() {
  LevelManager* hub = LevelManager::instance;
  // The subscribedTo_ test keeps a quick disable and enable, which can leave two timers pending,
  // from adding the handler twice.
  if (!hub || !hub->attributeManager || subscribedTo_) return;
  subscribedTo_ = hub->attributeManager;
  subscribedTo_->upgradeDamageToEnemies.Add(this, &Enemy::UpgradeDamageReceived);
}

// Removes the handler from the manager it was added to, even if the hub now holds another one, and
// clears the reference so the next OnEnable can subscribe again.
void Enemy::OnDisable() {
  if (subscribedTo_) subscribedTo_->upgradeDamageToEnemies.Remove(this, &Enemy::UpgradeDamageReceived);
  subscribedTo_ = Ref<AttributeManager>();
}

void Enemy::Update() {
  if (!alive) return;
  if (Lifebar* bar = lifebar.get()) bar->SetHP(hp, maxHp);
  CheckLeash(kLeashDistance);
}

void Enemy::CheckLeash(float distance) {
  if (!checkDistance || !chase || !target) return;
  if (glm::distance(target->position(), BodyPosition()) > distance) {
    // Chase comes first because it kills the tweens under this object's id, and the walk home is
    // made of new ones. MoveToDestination then clears target, so the leash fires once and not
    // every frame.
    Chase(false, false);
    MoveToDestination(spawnPosition);
  }
}

void Enemy::FixedUpdate() {
  if (!alive) return;
  // During a hit stun chase is false, so Patrol runs, which is empty unless a kind overrides it.
  if (chase && target)
    LookAtPlayerAndMove();
  else
    Patrol();
}

// ---- overridable ----

void Enemy::UpgradeDamageReceived(float amount) {
  damageReceivedAttribute += amount;
  if (SaveManager* store = LevelManager::Store()) store->SaveFloat(kDamageBonusKey, damageReceivedAttribute);
}

// Only turns the enemy here; kinds add the movement. The facing is blended toward the unnormalised
// offset, so a distant target turns it faster. With a 0.02 s step the weight is 0.14: facing (0,
// 0, 1) with the target 5 to the right gives (0.7, 0, 0.86), a turn of about 39 degrees. The clamp
// keeps a long frame from blending past the target.
void Enemy::LookAtPlayerAndMove() {
  const Transform* goal = target.get();
  if (!goal) return;
  Transform& me = transform();
  const Vector3 at = me.position();
  const Vector3 to = goal->position();
  const Vector3 offset(to.x - at.x, 0.0f, to.z - at.z);
  const float w = std::clamp(Time::deltaTime * kTurnRate, 0.0f, 1.0f);
  const Vector3 facing = me.forward();
  Vector3 forward = facing + (offset - facing) * w;
  // A target straight behind keeps the blend on the line the enemy faces, so it would walk on
  // with its back to him for ever: turn it through its right-hand side instead.
  const float along = glm::dot(offset, facing);
  // True when the target lies within about 0.06 degrees of straight behind, since the cross to dot
  // ratio is the tangent of that angle.
  if (along < 0.0f && glm::length(glm::cross(offset, facing)) < 1e-3f * -along)
    forward += me.right() * (glm::length(offset) * w);
  // Standing on the target gives no direction to face.
  if (glm::dot(forward, forward) > 1e-8f) me.setForward(forward);
}

// The saved bonus is added to every hit, so a bonus of 1 turns a 0.5 tool hit into 1.5. The push
// is horizontal and grows with the length of hitDirection: reaction 1, knockback 3 and direction
// (2, 0.5, 0) give an impulse of (6, 0, 0).
void Enemy::RecieveHit(float _damage, Vector3 hitDirection, float knockback) {
  hp -= damageReceivedAttribute + _damage;
  Play(hitFeedback);
  const float k = knockbackReaction * knockback;
  if (rb) rb->AddForce(Vector3(k * hitDirection.x, 0.0f, k * hitDirection.z), engine::ForceMode::Impulse);

  // The stun works by dropping chase for 0.3 s. The timer sets it again even if the enemy has died
  // or has no target, which is why FixedUpdate tests alive and target as well.
  chase = false;
  Ref<Enemy> self(this);
  world()
      .tweens()
      .Timer(kHitStun, [self] {
        if (self) self->chase = true;
      })
      .SetAlive([self] { return static_cast<bool>(self); });

  // One death per fatal blow: the hits that land in the quarter second before it comes take
  // health but schedule no death of their own. Each used to, so an enemy struck twice in that
  // time (the sword and the spinning sword) died twice: twice the experience, two kills for a
  // challenge step, the late one killing it again as the next wave brought it back.
  if (hp <= 0.0f && !IsInvoking("Die")) Invoke("Die", kDeathDelay);
}

void Enemy::Die() {
  const Vector3 at = transform().position();
  if (ExperienceBar::instance) ExperienceBar::instance->GainExperience(kExperience, at + Vector3(0.0f, 1.0f, 0.0f));
  if (lifebar) lifebar->Activate(false);
  // Listeners run while alive is still true, so a Spawn called from one of them returns at once.
  enemyKilled.Invoke(this);

  Play(deadFeedback);
  TakeOutOfPlay();

  if (ResourceLootingUnlocked() && materialToLoot) {
    // The upper bound is exclusive, hence the + 1: n runs from 10 to 20. The whole amount is
    // credited in one call, then one particle flies per unit.
    const int n = Random::Range(kLootMin, kLootMax + 1);
    if (MaterialManager::instance) MaterialManager::instance->Modify(materialToLoot, n);
    if (ParticleFeelManager::instance)
      for (int i = 0; i < n; ++i) ParticleFeelManager::instance->ToPlayer(at, materialToLoot);
  }
}

void Enemy::Spawn() {
  if (alive) return;
  chase = false;
  hp = maxHp;
  Play(spawnFeedback);
  // The pose is set before the colliders and the dynamic body come back, so the enemy does not
  // touch anything at the place where it died.
  transform().SetPositionAndRotation(spawnPosition, engine::math::Euler(spawnRotation));
  if (model) model->SetActive(true);
  EnableColliders(true);
  if (rb) rb->isKinematic = false;
  alive = true;
  if (exclamationMark) exclamationMark->transform().setLocalScale(Vector3(0.0f));
  if (rb) rb->setVelocity(Vector3(0.0f));
}

void Enemy::SetTarget(Transform* _target) { target = _target ? Ref<Transform>(*_target) : Ref<Transform>(); }

// Switches everything that goes with a chase: it stops a walk home, makes the body dynamic only
// while chasing, and closes the sight trigger meanwhile so the hero is not spotted again. With
// sightDelay the sight collider is left as it is.
void Enemy::Chase(bool on, bool sightDelay) {
  world().tweens().Kill(sceneObject().instanceId());
  if (rb) rb->isKinematic = !on;
  chase = on;
  if (!sightDelay && sightCol) sightCol->setEnabled(!on);
  if (lifebar) lifebar->Activate(on);
  if (on) StartRoutine(ExclamationMarkAnimation());
}

// The mark starts growing at 0.3 s, starts shrinking at 1.1 s and is gone at 1.3 s.
Routine Enemy::ExclamationMarkAnimation() {
  co_await Wait(0.3f);
  if (exclamationMark) engine::TweenLocalScale(*exclamationMark, Vector3(1.0f), 0.2f).SetEase(Ease::OutBounce);
  co_await Wait(0.8f);
  if (exclamationMark) engine::TweenLocalScale(*exclamationMark, Vector3(0.0f), 0.2f).SetEase(Ease::InBack);
}

void Enemy::Despawn() {
  // Taken out of play, not killed: a death still coming from a fatal blow does not come.
  CancelInvoke("Die");
  if (lifebar) lifebar->Activate(false);
  TakeOutOfPlay();
}

void Enemy::TakeOutOfPlay() {
  if (rb) rb->isKinematic = true;
  if (model) model->SetActive(false);
  EnableColliders(false);
  alive = false;
  chase = false;
}

// Zero resumes the chase and a positive value stops both chase and motion; a negative one stops
// the chase but leaves the velocity.
void Enemy::AttackingStop(int on) {
  chase = on == 0;
  if (on > 0 && rb) rb->setVelocity(Vector3(0.0f));
}

// The body is kinematic on the way so that physics does not pull against the position tween.
void Enemy::MoveToDestination(Vector3 destination) {
  target = Ref<Transform>();
  if (rb) rb->isKinematic = true;
  SetAnimatorFloat("Speed", kWalkHomeAnimSpeed);

  // Face the way home (about the vertical axis only) while walking there.
  const Vector3 from = BodyPosition();
  const Vector3 way = destination - from;
  if (way.x * way.x + way.z * way.z > 1e-8f) {
    // Brings the angle into 0 to 360: a way of (-1, 0, 0) gives -90, which becomes 270.
    const float yaw = glm::degrees(std::atan2(way.x, way.z));
    engine::TweenEulerAngles(sceneObject(), Vector3(0.0f, yaw < 0.0f ? yaw + 360.0f : yaw, 0.0f), kWalkHomeTurnTime);
  }
  Ref<Enemy> self(this);
  // The time grows with the distance, so the average pace stays the same: 10 units take 3 seconds.
  engine::TweenPosition(sceneObject(), destination, glm::distance(from, destination) * kWalkHomeTimePerUnit)
      .OnComplete([self] {
        if (!self) return;
        if (self->rb) self->rb->isKinematic = false;
        self->SetAnimatorFloat("Speed", 0.0f);
        if (self->sightCol) self->sightCol->setEnabled(true);
      });
}

// ---- contacts ----

bool Enemy::ReadWeaponHit(engine::Collider& other, bool startChase, float& hitDamage, Vector3& direction,
                          float& knockback) {
  const std::string& tag = other.sceneObject().tag();
  const bool weapon = tag == "PlayerWeapon";
  if (!weapon && tag != "PlayerTool") return false;
  // Only the weapon, not a tool, can wake an enemy that has no target yet.
  if (weapon && startChase && !target) {
    SetTarget(&other.transform());
    Chase(true, false);
  }
  // The first HandWeapon found is kept, and its damage and knockback are read afresh at each hit.
  if (!playerWeapon)
    if (HandWeapon* hand = other.GetComponent<HandWeapon>()) playerWeapon = Ref<HandWeapon>(*hand);
  // A tool deals 0.5 whatever the weapon's damage; a weapon contact with no HandWeapon known deals
  // 0 before the bonus.
  hitDamage = weapon ? (playerWeapon ? playerWeapon->damage : 0.0f) : kToolDamage;
  direction = transform().position() - other.ClosestPoint(other.transform().position());
  knockback = playerWeapon ? playerWeapon->knockback : 0.0f;
  return true;
}

// Here hitCD true means ready to be hit. Contacts that are not a weapon or tool return before the
// cooldown starts, so they do not use it up.
void Enemy::OnTriggerEnter(engine::Collider& other) {
  if (!hitCD) return;
  float hitDamage = 0.0f, knockback = 0.0f;
  Vector3 direction(0.0f);
  if (!ReadWeaponHit(other, true, hitDamage, direction, knockback)) return;
  RecieveHit(hitDamage, direction, knockback);
  hitCD = false;
  Invoke("ResetHitCD", kHitCooldown);
}

// Set on every step of contact, so leaving one ground piece while still standing on another is
// corrected by the next stay.
void Enemy::OnCollisionStay(const engine::Collision& collision) {
  if (collision.sceneObject && collision.sceneObject->CompareTag("Ground")) onGround = true;
}

void Enemy::OnCollisionExit(const engine::Collision& collision) {
  if (collision.sceneObject && collision.sceneObject->CompareTag("Ground")) onGround = false;
}

// ---- fixed ----

void Enemy::HideHP() {
  if (lifebar) lifebar->sceneObject().SetActive(false);
}

void Enemy::ShowHP() {
  if (lifebar) lifebar->sceneObject().SetActive(true);
}

void Enemy::DamageBox(int on) {
  if (hitCol) hitCol->setEnabled(on > 0);
}

// Switching on includes the weapon collider; a kind that must start harmless turns it off
// afterwards, as the knight's Spawn does.
void Enemy::EnableColliders(bool on) {
  if (col) col->setEnabled(on);
  if (hitCol) hitCol->setEnabled(on);
  if (sightCol) sightCol->setEnabled(on);
}

Vector3 Enemy::BodyPosition() const { return rb ? rb->position() : transform().position(); }

void Enemy::SetAnimatorFloat(const char* name, float value) {
  if (anim) anim->SetFloat(name, value);
}

// "Die" and "ResetHitCD" are also the strings given to Invoke above, so renaming either means
// changing both places.
REFLECT_TYPE(Enemy, Behaviour) {
  using M = Enemy;
  t.field("alive", &M::alive);
  t.field("aliveOnStart", &M::aliveOnStart);
  t.field("checkDistance", &M::checkDistance);
  t.field("hp", &M::hp);
  t.field("damage", &M::damage);
  t.field("knockbackReaction", &M::knockbackReaction);
  t.field("damageReceivedAttribute", &M::damageReceivedAttribute);
  t.field("speed", &M::speed);
  t.field("materialToLoot", &M::materialToLoot);
  t.field("model", &M::model);
  t.field("rb", &M::rb);
  t.field("anim", &M::anim);
  t.field("damageBox", &M::damageBox);
  t.field("col", &M::col);
  t.field("hitCol", &M::hitCol);
  t.field("sightCol", &M::sightCol);
  t.field("spawnFeedback", &M::spawnFeedback);
  t.field("hitFeedback", &M::hitFeedback);
  t.field("deadFeedback", &M::deadFeedback);
  t.field("lifebar", &M::lifebar);
  t.field("exclamationMark", &M::exclamationMark);
  t.method("Spawn", &M::Spawn);
  t.method("Despawn", &M::Despawn);
  t.method("Die", &M::Die);
  t.method("ResetHitCD", &M::ResetHitCD);
  t.method("Attack", &M::Attack);
  t.method("AttackingStop", &M::AttackingStop);
  t.method("DamageBox", &M::DamageBox);
  t.method("HideHP", &M::HideHP);
  t.method("ShowHP", &M::ShowHP);
}
