#pragma once
// The hero's health. Enemy weapons and traps hurt him (a trap also throws him back and leaves
// him untouchable for a moment); a small bar over his head shows while he is hurt; outdoors,
// once he has gone a while without a hit, his health climbs back to the maximum; at zero he
// dies and the level manager carries him back to his spawn point, where he returns whole.
// Maximum health is his base health plus the bonus of his armour index.
#include <vector>

#include "core/RenderingMode.h"
#include "prelude.h"

namespace engine {
class Collider;
class FeedbackPlayer;
}  // namespace engine

class ArmorManager;
class Boss;
class EnemyDamageBox;
class Lifebar;
class MagicManager;
class MovementController;

class LifeManager : public Behaviour {
 public:
  static constexpr const char* kArmorKey = "Current Armor";
  static constexpr float kNewGameBaseHP = 100.0f;
  static constexpr float kInvulnerableTime = 1.5f;
  static constexpr float kRegenSmoothTime = 0.4f;
  static constexpr float kDeathToRespawn = 1.7f;
  static constexpr float kHealShowTime = 3.0f;
  // A non-lethal hit leaves at least this share of the maximum.
  static constexpr float kNonLethalFloor = 0.1f;

  static inline LifeManager* instance = nullptr;

  std::vector<float> armor;
  float hp = 0.0f;
  bool invencible = false;
  Ref<Lifebar> lifebar;
  Ref<engine::FeedbackPlayer> hitFeedback;
  Ref<engine::FeedbackPlayer> deadFeedback;
  Ref<engine::FeedbackPlayer> invulnerableFeedback;
  Ref<ArmorManager> armorManager;
  Ref<MovementController> movementController;
  Ref<MagicManager> magicManager;
  int currentArmor = 0;
  float regenTick = 0.0f;
  float regenCooldown = 4.0f;
  float refVel = 0.0f;
  bool alive = true;
  bool invulnerable = false;
  // Where the hero is; regeneration runs only outdoors. Follows the level manager's arrivals.
  RenderingMode renderingMode = RenderingMode::Outside;
  // The boss whose fight started last; the hero's respawn ends that fight.
  Ref<Boss> currentBoss;

  // The registered instance; when none is, the first one in the loaded scenes becomes it.
  static LifeManager* Instance();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ReceiveHit(EnemyDamageBox* _dmg, bool _knockback, bool overrideBubbleShield, bool overrideAutoParry,
                  bool nonLethalDamage);
  void ResetHP();
  void SetMaxHP();
  float GetCurrentHP() const { return hp; }
  float MaxHP() const;
  void Heal(bool _full, float _amount);
  void HideHP();
  void Respawn();
  void EndInvulnerability();

 private:
  // A hit the shield did not take.
  void TakeDamage(EnemyDamageBox* _dmg, bool _knockback, bool nonLethalDamage);
  void Die(EnemyDamageBox* _dmg);
  void Arrived(RenderingMode mode) { renderingMode = mode; }
};
