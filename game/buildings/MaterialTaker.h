#pragma once
// A deposit station. While the hero stands in its volume it drains the current step's materials
// out of the inventory a few units per tick, flies each unit over and shows the progress on its
// panel. When a step's needs are all met it raises NeedsCompleted (and, after the last step,
// AllNeedsCompleted) so its owner can act; then it moves on or retires for good. Current step,
// deposits and completion are kept in the store under "materialtaker" + id.
#include <string>
#include <vector>

#include "buildings/Step.h"
#include "prelude.h"

namespace engine {
class Collider;
class Sprite;
}  // namespace engine

class BuildingInfo;
class InteractionArea;
class SaveManager;

class MaterialTaker : public Behaviour {
 public:
  // A taker with this id keeps neither its completion nor its deposits across restarts.
  static constexpr const char* kAdId = "AD";
  static constexpr const char* kKeyPrefix = "materialtaker";
  static constexpr float kEnterTickDelay = 0.05f;
  static constexpr float kStepCompletedDelay = 0.5f;
  static constexpr float kRearmTime = 3.0f;
  static constexpr float kAdDelay = 2.0f;

  std::string id;
  bool showInterstitial = true;
  bool adDelay = true;
  bool ready = true;
  bool playerInside = false;
  float startTime = 0.0f;
  float delayBetweenTicks = 0.06f;
  Ref<Transform> targetPoint;
  std::vector<Step> steps;
  Ref<SceneObject> area;
  Ref<SceneObject> infoArea;
  Ref<BuildingInfo> info;
  Ref<InteractionArea> interactionArea;
  bool usingInfo = true;
  EventList NeedsCompleted;
  EventList AllNeedsCompleted;
  int currentStep = 0;
  std::vector<int> initialAmountNeeded;
  bool completed = false;
  bool startCountingAmount = false;
  bool stepInformed = false;
  float percent = 0.0f;
  bool soundOnce = false;
  float timer = 0.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  BuildingInfo* Info() const;
  int CurrentStep() const { return currentStep; }
  void SetReady(bool _on) { ready = _on; }
  void ResetInformation();
  void SetStepInformed() { stepInformed = true; }
  bool GetStepInformed() const { return stepInformed; }
  int GetTotalMaterialsNeeded() const;
  int GetInitialAmountNeeded(int _index) const;
  int GetCurrentAmountNeeded(int _index) const;
  engine::Sprite* GetMaterialSprite(int _index) const;
  // The level the current step asks for; 0 when there is no current step.
  int LevelNeeded() const;

  // Restores completion, step and deposits from the store (at start).
  void CheckIfAlreadyCompleted();
  void CheckForCompletion();
  // Delayed call, 0.5 s after a step's needs are met.
  void StepCompleted();

  // Units taken per tick when `missing` units are still needed.
  static int AmountPerTick(int missing);
  // The hero's level; a new game's 1 when there is no experience bar.
  static int PlayerLevel();

 private:
  Step* Current();
  const Step* Current() const;
  void Tick();
  // Shows the deposits on the panel and saves them.
  void SetInfo();
  void RebuildInitialAmounts();
  void Rearm();
  void RequestInterstitial();
  // Nothing is missing any more (a stored deposit above the need counts as met).
  static bool AllNeedsMet(const Step& step);
  std::string Key(const std::string& suffix = "") const { return kKeyPrefix + id + suffix; }
  std::string NeedKey(size_t i) const { return Key("needs" + std::to_string(i)); }
  bool KeepsProgress() const { return id != kAdId; }
  static SaveManager* Save();
};
