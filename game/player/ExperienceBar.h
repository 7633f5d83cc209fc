#pragma once
// The HUD bar of the hero's level. Earned experience is counted into the bar one point per
// tick; each full bar raises the level, shows the level-up panel and grants +10 base health and
// +1 sword damage. Level and experience are saved once a drain is complete.
#include <vector>

#include "prelude.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ExpFeel;

class ExperienceBar : public Behaviour {
 public:
  struct SaveStrings {
    static constexpr const char* lvl = "Player Level";
    static constexpr const char* exp = "Player Experience";
  };

  static constexpr float kLevelUpHPGain = 10.0f;
  static constexpr float kLevelUpDamageGain = 1.0f;
  static constexpr int kConsoleExperience = 500;

  static inline ExperienceBar* instance = nullptr;

  int level = 1;
  int currentExperience = 0;
  int experienceNeed = 0;
  int experienceGained = 0;
  Ref<engine::Image> experienceFill;
  Ref<engine::Text> experienceTXT;
  Ref<engine::Text> levelTXT;
  bool runningRoutine = false;
  float delayBetweenTicks = 0.02f;
  Ref<engine::Text> hpCurrentTXT;
  Ref<engine::Text> hpGainTXT;
  Ref<engine::Text> damageCurrentTXT;
  Ref<engine::Text> damageGainTXT;
  Ref<SceneObject> panel;
  Ref<Transform> floatingTextsParent;
  std::vector<Ref<ExpFeel>> floatingTexts;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Experience earned at a world position: counted into the bar and shown as a floating text.
  void GainExperience(int amount, Vector3 position);
  // Developer action: 500 experience at once.
  void GetExperience();
  // Restores level and experience from the store and redraws the bar.
  void Init();
  // Experience needed to finish the current level.
  int GetExperienceToNextLevel() const;
  // Experience needed to finish level `level`.
  static int ExperienceCurve(int level);

  void ShowPopUp();

 private:
  Routine CountExperience();
  void Restore();
  void Redraw(bool withUnit);
};
