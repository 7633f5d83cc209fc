#pragma once
// What every boss shares: the fight starts when the hero is sighted (the boss bar pops up with
// the boss's name, the start-fight feel plays and the hero's health knows whom he fights), the
// bar follows the boss's health and shakes on every hit, and death ends it all without the loot
// and small reward of ordinary enemies. A boss takes every sword contact (no cooldown), a token
// hit from tools, and nothing at all when authored invulnerable. Its bonus damage comes from the
// attribute manager's boss upgrades, kept under "Damage To Bosses".
#include <initializer_list>
#include <string>

#include "enemies/Enemy.h"

class BossLifebar;

namespace engine {
class FeedbackPlayer;
}

class Boss : public Enemy {
 public:
  static constexpr const char* kBossDamageBonusKey = "Damage To Bosses";
  static constexpr int kExperience = 20;
  static constexpr float kStompTime = 0.1f;

  std::string bossName;
  Ref<engine::FeedbackPlayer> startFightFeedback;
  bool invulnerable = false;
  Ref<SceneObject> tiredIndicator;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void UpgradeDamageReceived(float amount) override;
  void Chase(bool on, bool sightDelay) override;
  void RecieveHit(float _damage, Vector3 hitDirection, float knockback) override;
  void Die() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // ---- overridable, after the enemy's ----
  virtual void UpdateLife();
  virtual void StartFight();
  virtual void FastDeath();

 protected:
  static BossLifebar* Bar();
  void PlayFeel(const Ref<engine::FeedbackPlayer>& feel);
  void SetTrigger(const char* name);
  void ResetTrigger(const char* name);
  // The tired mark over the boss: shown at `scale`, breathing down to half and back.
  void ShowTiredIndicator(float scale);
  void HideTiredIndicator();
  // A turn to a world yaw of `yaw` degrees (the tired and dead poses face the camera).
  void TurnTo(float yaw, float duration);
  void ScaleTo(const Ref<SceneObject>& object, float scale);
  // Keeps the body on the floor of its arena.
  void HoldHeight();
  // A landing's stomp: the weapon box on for a tenth of a second.
  void Stomp();
  void ResetTriggers(std::initializer_list<const char*> names);

 private:
  void SubscribeToBossUpgrades();
  Ref<class AttributeManager> bossUpgrades_;
};
