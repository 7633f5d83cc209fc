/*
 * Runs a boss fight on top of the ordinary enemy behaviour. Chase leads to StartFight, which tells
 * the hero's life manager who the opponent is and opens the boss bar; Update then feeds the bar
 * while the boss lives, and weapon contacts go through RecieveHit. Die ends the fight through
 * FastDeath and then reports the kill. The remaining helpers serve particular bosses' poses and
 * attacks, and those that start a looping tween or a timer rely on object checks or a matching
 * stop call.
 */
#include "enemies/Boss.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "enemies/BossLifebar.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Reflect.h"
#include "player/AttributeManager.h"
#include "player/ExperienceBar.h"
#include "player/LifeManager.h"
#include "player/Lifebar.h"

// Null when there is no level manager or it has no bar, so callers test the result each time.
BossLifebar* Boss::Bar() {
  LevelManager* hub = LevelManager::instance;
  return hub && hub->bossLifebar ? hub->bossLifebar.get() : nullptr;
}

void Boss::Start() {
  Enemy::Start();
  // Read after Enemy::Start, so the total saved under the boss key is the one that stands.
  if (SaveManager* store = LevelManager::Store()) damageReceivedAttribute = store->LoadFloat(kBossDamageBonusKey);
  if (tiredIndicator) tiredIndicator->SetActive(false);
}

void Boss::OnEnable() {
  // Bosses listen to the boss upgrades, not the enemies' ones, one physics step after waking so
  // the attribute manager is there whatever the load order.
  Ref<Boss> self(this);
  world()
      .tweens()
      .Timer(Time::fixedDeltaTime, [self] {
        // The boss may have been disabled during the wait. OnDisable has then already run, and
        // subscribing now would leave a listener behind.
        if (self && self->isActiveAndEnabled()) self->SubscribeToBossUpgrades();
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

void Boss::SubscribeToBossUpgrades() {
  LevelManager* hub = LevelManager::instance;
  // Disabling and enabling again within one step can leave two timers pending; the bossUpgrades_
  // test lets just the first of them subscribe.
  if (!hub || !hub->attributeManager || bossUpgrades_) return;
  bossUpgrades_ = hub->attributeManager;
  bossUpgrades_->upgradeDamageToBosses.Add(this, &Boss::UpgradeDamageReceived);
}

void Boss::OnDisable() {
  // Unsubscribes through the stored reference, so the listener leaves the same manager it joined
  // even if the hub has since changed.
  if (bossUpgrades_) bossUpgrades_->upgradeDamageToBosses.Remove(this, &Boss::UpgradeDamageReceived);
  bossUpgrades_ = Ref<AttributeManager>();
}

void Boss::UpgradeDamageReceived(float amount) {
  damageReceivedAttribute += amount;
  // Saves the running total, not the increment: 0.5 raised by 0.25 is stored as 0.75, which Start
  // loads next time.
  if (SaveManager* store = LevelManager::Store()) store->SaveFloat(kBossDamageBonusKey, damageReceivedAttribute);
}

void Boss::Update() {
  Enemy::Update();
  UpdateLife();
}

void Boss::UpdateLife() {
  // FastDeath has closed the bar by then, so a dead boss must not keep writing to it.
  if (!alive) return;
  if (BossLifebar* bar = Bar()) bar->SetHP(hp, maxHp);
}

void Boss::Chase(bool on, bool sightDelay) {
  // Being sighted is what starts a boss fight.
  Enemy::Chase(on, sightDelay);
  StartFight();
}

void Boss::StartFight() {
  if (LifeManager* life = LifeManager::Instance()) life->currentBoss = Ref<Boss>(*this);
  PlayFeel(startFightFeedback);
  if (BossLifebar* bar = Bar()) bar->ActivateAndSetBoss(bossName);
}

void Boss::RecieveHit(float _damage, Vector3 hitDirection, float knockback) {
  Enemy::RecieveHit(_damage, hitDirection, knockback);
  if (BossLifebar* bar = Bar()) bar->Vibrate();
}

void Boss::OnTriggerEnter(engine::Collider& other) {
  // Returning here skips RecieveHit altogether, so the bar doesn't shake either.
  if (invulnerable) return;
  // Every contact counts, and a hit never starts the fight: only the sight area does.
  float hitDamage = 0.0f, knockback = 0.0f;
  Vector3 direction(0.0f);
  if (ReadWeaponHit(other, false, hitDamage, direction, knockback)) RecieveHit(hitDamage, direction, knockback);
}

// Closes the fight without raising enemyKilled, which is left to Die; a respawn that calls this
// directly therefore reports no kill. Being virtual, an override in a particular boss also runs
// when Die is called.
void Boss::FastDeath() {
  // No check of `alive`: the hero's respawn ends the last fight whether or not it is still on.
  if (ExperienceBar::instance)
    ExperienceBar::instance->GainExperience(kExperience, transform().position() + Vector3(0.0f, 1.0f, 0.0f));
  if (BossLifebar* bar = Bar()) bar->Desactivate();
  if (lifebar) lifebar->Activate(false);
  if (rb) rb->isKinematic = true;
  EnableColliders(false);
  alive = false;
  chase = false;
}

void Boss::Die() {
  // The death clip hides the model; no loot and no ordinary reward for a boss.
  FastDeath();
  enemyKilled.Invoke(this);
}

void Boss::PlayFeel(const Ref<engine::FeedbackPlayer>& feel) {
  if (feel) feel->PlayFeedbacks();
}

void Boss::SetTrigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void Boss::ResetTrigger(const char* name) {
  if (anim) anim->ResetTrigger(name);
}

void Boss::ShowTiredIndicator(float scale) {
  if (!tiredIndicator) return;
  // The breathing tween loops without end, so an earlier one is stopped before the scale is reset;
  // otherwise two would pull at the same mark. At scale 1 it goes to 0.5 in 0.6 s and back in
  // another 0.6 s.
  world().tweens().Kill(tiredIndicator->instanceId());
  tiredIndicator->transform().setLocalScale(Vector3(scale));
  tiredIndicator->SetActive(true);
  engine::TweenLocalScale(*tiredIndicator, Vector3(0.5f), 0.6f).SetLoops(-1, engine::LoopType::Yoyo);
}

void Boss::HideTiredIndicator() {
  if (!tiredIndicator) return;
  world().tweens().Kill(tiredIndicator->instanceId());
  tiredIndicator->transform().setLocalScale(Vector3(0.0f));
  tiredIndicator->SetActive(false);
}

// The target has zero pitch and roll, so any tilt is levelled out during the turn.
void Boss::TurnTo(float yaw, float duration) {
  engine::TweenEulerAngles(sceneObject(), Vector3(0.0f, yaw, 0.0f), duration).SetEase(Ease::InOutQuad);
}

// Sets the scale at once, first stopping tweens on the object that would overwrite it.
void Boss::ScaleTo(const Ref<SceneObject>& object, float scale) {
  if (!object) return;
  world().tweens().Kill(object->instanceId());
  object->transform().setLocalScale(Vector3(scale));
}

// Restores just the height the boss spawned at, leaving x and z alone, and skips the write when
// nothing has changed.
void Boss::HoldHeight() {
  if (!rb) return;
  Vector3 p = rb->position();
  if (p.y == spawnPosition.y) return;
  p.y = spawnPosition.y;
  rb->setPosition(p);
}

void Boss::Stomp() {
  DamageBox(1);
  Ref<Boss> self(this);
  world()
      .tweens()
      .Timer(kStompTime, [self] {
        // The boss can be destroyed within the 0.1 s, so the reference is tested before the box is
        // switched off.
        if (self) self->DamageBox(0);
      })
      .SetAlive([self] { return static_cast<bool>(self); });
}

void Boss::ResetTriggers(std::initializer_list<const char*> names) {
  for (const char* name : names) ResetTrigger(name);
}

REFLECT_TYPE(Boss, Enemy) {
  using M = Boss;
  t.field("bossName", &M::bossName);
  t.field("startFightFeedback", &M::startFightFeedback);
  t.field("invulnerable", &M::invulnerable);
  t.field("tiredIndicator", &M::tiredIndicator);
  t.method("StartFight", &M::StartFight);
  t.method("FastDeath", &M::FastDeath);
  t.method("UpdateLife", &M::UpdateLife);
}
