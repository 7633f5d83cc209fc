#pragma once
// A quest giver. The first talk gives the quest: his material taker opens and asks for one
// amount of one material. When the hero has brought all of it, the closing talk follows, the
// reward relic flies to the hero and takes its place in its sanctuary, its bonus is granted
// (by the dialogue system, at the end of that talk) and a tooltip with a short text stays over
// him for good. Progress is stored under his name + "inprogress" and + "completed".
#include "world/NPC.h"

class MaterialTaker;
class QuestData;
class QuickDialog;
class Relic;

class QuestNPC : public NPC {
 public:
  static constexpr float kTakerReadyDelay = 1.0f;
  static constexpr float kTooltipDelay = 10.0f;
  static constexpr float kAdAfterRewardDelay = 2.4f;
  static constexpr float kTooltipSettleDelay = 0.1f;
  static constexpr float kWalkToSpotTime = 0.2f;
  static constexpr const char* kInProgressSuffix = "inprogress";
  static constexpr const char* kCompletedSuffix = "completed";
  static constexpr const char* kCompletedEvent = "Player completed quest for ";

  bool questCompleted = false;

  QuestNPC() { enemiesAround = true; }

  void Awake() override;

  void CheckIfCompleted(bool _tooltip) override;
  void StartDialogue() override;
  void DialogueEnded() override;
  virtual void AddTooltipArea();

  // Bound in the scene data to the quest taker's completion: everything has been brought.
  void QuestCompleted();
  bool HasReward() const { return reward != nullptr; }
  Relic* GetReward() const { return reward; }
  bool QuestInProgress() const { return questInProgress; }
  SceneObject* Tooltip() const { return tooltip.get(); }
  MaterialTaker* Taker() const;

 protected:
  std::string Key(const char* suffix) const { return npcName + suffix; }
  void SetTakerActive(bool on);

  bool questInProgress = false;
  Relic* reward = nullptr;
  QuestData* quest = nullptr;
  Ref<MaterialTaker> materialTaker;
  Ref<Transform> relicStartPos;
  Ref<SceneObject> tooltip;

 private:
  void ObtainDataFromQuestData();
  void SetTakerReady();
  static void AskForInterstitial();

  QuickDialog* quickDialog = nullptr;
  Ref<SceneObject> tooltipAreaPF;

  friend struct QuestNPCReflection;
};
