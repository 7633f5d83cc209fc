/*
 * Turns trigger contacts and direct strikes into lost health and runs the cycle of hit, death and
 * respawn. A hit enters through ReceiveHit, where the bubble shield absorbs it or TakeDamage
 * subtracts it, and Die follows once health reaches zero. The later steps (ending invulnerability,
 * hiding the bar, respawning) are delayed calls made by name, and each is registered under that
 * name in the reflection block.
 */
#include "player/LifeManager.h"

#include <algorithm>

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "enemies/Boss.h"
#include "enemies/BossLifebar.h"
#include "enemies/EnemyDamageBox.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "player/ArmorManager.h"
#include "player/AttributeManager.h"
#include "player/Lifebar.h"
#include "player/MagicManager.h"
#include "player/MovementController.h"
#include "presentation/AudioManager.h"
#include "services/SDKManager.h"

namespace {

void Play(const Ref<engine::FeedbackPlayer>& feel) {
  if (feel) feel->PlayFeedbacks();
}

}  // namespace

LifeManager* LifeManager::Instance() {
  if (!instance)
    if (World* w = World::Current()) instance = w->FindFirst<LifeManager>();
  return instance;
}

void LifeManager::Awake() { instance = this; }

void LifeManager::OnDestroy() {
  // Clears the pointer only when it is this object's own, so destroying a second instance leaves
  // the registered one in place.
  if (instance == this) instance = nullptr;
}

void LifeManager::OnEnable() { LevelManager::travel.Add(this, &LifeManager::Arrived); }

void LifeManager::OnDisable() { LevelManager::travel.Remove(this, &LifeManager::Arrived); }

void LifeManager::Start() {
  SaveManager* store = LevelManager::Store();
  // Without a store or a saved key the index is 0. It must be set before MaxHP is called below,
  // which picks the bonus by it.
  currentArmor = store && store->CheckIfKeyExist(kArmorKey) ? store->LoadInt(kArmorKey) : 0;
  alive = true;
  hp = MaxHP();
}

// With bonuses {0, 20, 50} and an index of 5, the clamp picks entry 2, so a base of 100 gives 150.
// An empty table adds nothing.
float LifeManager::MaxHP() const {
  LevelManager* hub = LevelManager::instance;
  const float base = hub && hub->attributeManager ? hub->attributeManager->GetCurrentBaseHP() : kNewGameBaseHP;
  // An index past the authored table (more upgrades than bonuses) keeps the last bonus.
  float bonus = 0.0f;
  if (!armor.empty()) bonus = armor[static_cast<size_t>(std::clamp(currentArmor, 0, static_cast<int>(armor.size()) - 1))];
  return base + bonus;
}

void LifeManager::Update() {
  const float max = MaxHP();
  // Comparing with != rather than < also eases health down when it stands above the maximum.
  if (renderingMode == RenderingMode::Outside && regenTick < Time::time && hp != max)
    hp = engine::SmoothDamp(hp, max, refVel, kRegenSmoothTime);
  if (lifebar) lifebar->SetHP(hp, max);
}

void LifeManager::OnTriggerEnter(engine::Collider& other) {
  if (!alive || invulnerable) return;
  const std::string& tag = other.sceneObject().tag();
  auto* box = other.GetComponent<EnemyDamageBox>();
  if (tag == "EnemyWeapon") {
    // A weapon without a damage box still counts as a hit, but a lethal-type one that costs no
    // health.
    ReceiveHit(box, false, false, false, box && box->nonLethal);
  } else if (tag == "Trap") {
    ReceiveHit(box, true, false, false, false);
    if (movementController) {
      const bool projectile = other.sceneObject().name().find("Projectile") != std::string::npos;
      movementController->Knockback(transform().position() - other.transform().position(), projectile);
    }
    // Set after the hit is dealt, and also when the shield absorbed it, so a trap cannot strike
    // again through this trigger for 1.5 s.
    invulnerable = true;
    Play(invulnerableFeedback);
    Invoke("EndInvulnerability", kInvulnerableTime);
  }
}

void LifeManager::EndInvulnerability() { invulnerable = false; }

void LifeManager::ReceiveHit(EnemyDamageBox* _dmg, bool _knockback, bool overrideBubbleShield, bool,
                             bool nonLethalDamage) {
  // A dead hero takes no more hits. The timed gate strikes him directly, past the trigger
  // checks: its blow falling in the 1.7 s before his respawn started a second death.
  if (!alive) return;
  MagicManager* magic = magicManager ? magicManager.get() : MagicManager::Instance();
  if (magic && magic->bubbleShield.active && !overrideBubbleShield) {
    // The shield takes the whole hit and breaks.
    magic->bubbleShield.DeactivateShield();
  } else {
    TakeDamage(_dmg, _knockback, nonLethalDamage);
  }
  // In a dungeon the shield comes back a while after the last hit.
  if (magic && renderingMode == RenderingMode::Dungeons) magic->bubbleShield.ResetShieldTimer();
}

void LifeManager::TakeDamage(EnemyDamageBox* _dmg, bool _knockback, bool nonLethalDamage) {
  hp -= _dmg ? _dmg->damage : 0.0f;
  // Trap hits pass _knockback as true and skip this effect; OnTriggerEnter plays the
  // invulnerability one for them instead.
  if (!_knockback) Play(hitFeedback);
  if (lifebar) lifebar->Activate(true);
  if (AudioManager::instance) AudioManager::instance->PlayHurtSound();

  const float max = MaxHP();
  // With a maximum of 150 the floor is 15: a non-lethal hit of 40 at 50 health leaves 15, not 10.
  // The floor is above zero, so such a hit does not reach Die.
  if (nonLethalDamage && hp <= kNonLethalFloor * max) hp = kNonLethalFloor * max;
  if (hp <= 0.0f)
    Die(_dmg);
  else
    regenTick = Time::time + regenCooldown;

  // Replaces any pending hide, so the bar stays up from the last hit until one second after the
  // cooldown, 5 s by default.
  CancelInvoke("HideHP");
  Invoke("HideHP", regenCooldown + 1.0f);
}

void LifeManager::Die(EnemyDamageBox* _dmg) {
  // Drops the overshoot: a hit of 100 at 10 health would leave -90, and Lifebar::SetHP does not
  // clamp what it is given.
  hp = -1.0f;
  if (MagicManager* magic = magicManager ? magicManager.get() : MagicManager::Instance()) magic->PlayerDied();
  alive = false;
  const std::string killer = _dmg && _dmg->parent ? _dmg->parent->name() : "";
  if (SDKManager::instance) SDKManager::instance->CustomEvent("Player Dead (Killed by " + killer + ")");
  Play(deadFeedback);
  if (armorManager) armorManager->EnableModel(false);
  if (LevelManager* hub = LevelManager::instance) {
    StartRoutine(hub->PlayerDead());
    if (hub->bossLifebar) hub->bossLifebar->Desactivate();
  }
  // Holds regeneration back for as long as the respawn takes, so health does not climb outdoors
  // while the hero is dead.
  regenTick = Time::time + kDeathToRespawn;
  Invoke("Respawn", kDeathToRespawn);
}

void LifeManager::Respawn() {
  if (armorManager) armorManager->EnableModel(true);
  alive = true;
  hp = MaxHP();
  // A fight still on ends; a boss already beaten is left alone (ending it again would hand out
  // its reward at every later death).
  if (currentBoss && currentBoss->alive) currentBoss->FastDeath();
}

void LifeManager::ResetHP() { hp = MaxHP(); }

// Moves the armour index up and saves it without touching current health; outdoors, Update then
// climbs to the new maximum. The index has no upper bound here because MaxHP clamps it.
void LifeManager::SetMaxHP() {
  ++currentArmor;
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(kArmorKey, currentArmor);
}

void LifeManager::Heal(bool _full, float _amount) {
  if (lifebar) lifebar->Activate(true);
  hp = _full ? MaxHP() : _amount;
  // The heal's 3 s replace whatever hide a recent hit had scheduled, even a later one.
  CancelInvoke("HideHP");
  Invoke("HideHP", kHealShowTime);
}

void LifeManager::HideHP() {
  if (lifebar) lifebar->Activate(false);
}

ENGINE_STATIC_RESET(LifeManager) { LifeManager::instance = nullptr; }

// The armour index is not listed: it lives in the store under kArmorKey and is read in Start.
REFLECT_TYPE(LifeManager, Behaviour) {
  using M = LifeManager;
  t.field("armor", &M::armor);
  t.field("hp", &M::hp);
  t.field("invencible", &M::invencible);
  t.field("lifebar", &M::lifebar);
  t.field("hitFeedback", &M::hitFeedback);
  t.field("deadFeedback", &M::deadFeedback);
  t.field("invulnerableFeedback", &M::invulnerableFeedback);
  t.field("armorManager", &M::armorManager);
  t.field("movementController", &M::movementController);
  t.field("magicManager", &M::magicManager);
  t.field("regenCooldown", &M::regenCooldown);
  t.method("ResetHP", &M::ResetHP);
  t.method("HideHP", &M::HideHP);
  t.method("Respawn", &M::Respawn);
  t.method("EndInvulnerability", &M::EndInvulnerability);
}
