#pragma once
// The boss health bar at the top of the screen: the name of the boss being fought and a fill
// that follows its health. It pops in when a fight starts, shakes on hits and shrinks away
// when the boss or the hero dies. Reached through the level manager.
#include "prelude.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BossLifebar : public Behaviour {
 public:
  static constexpr float kFillSmoothTime = 0.1f;
  static constexpr float kPopTime = 0.4f;
  static constexpr float kShakeScale = 1.07f;
  static constexpr float kShakeTime = 0.3f;

  bool isActive = false;
  Ref<Transform> pivot;
  Ref<engine::Text> bossName;
  Ref<engine::Image> hpFill;
  engine::AnimationCurve vibrateCurve;
  float newFill = 0.0f;
  float refVel = 0.0f;

  void Start() override;
  void Update() override;

  void ActivateAndSetBoss(const std::string& _bossName);
  // The fill's target: `_hp` of `_maxHp`, not clamped.
  void SetHP(float _hp, float _maxHp);
  void Vibrate();
  void Desactivate();

 private:
  void ScalePivot(float to, float duration, Ease ease);
};
