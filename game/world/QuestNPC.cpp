/*
 * Runs a quest from the first talk to the reward, with its progress kept in the store. When the
 * first conversation ends, DialogueEnded marks the quest in progress and opens the material taker.
 * QuestCompleted then advances to the closing conversation and stores completion, and the end of
 * that talk sends the relic to the hero and schedules the tooltip. CheckIfCompleted rebuilds the
 * matching state from the two stored keys, both at the start and when the character is spawned.
 */
#include "world/QuestNPC.h"

#include "buildings/MaterialTaker.h"
#include "buildings/ParticleFeelManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/TweenRunner.h"
#include "player/MovementController.h"
#include "services/AdsManager.h"
#include "services/SDKManager.h"
#include "world/DialogueSequence.h"
#include "world/DialogueSystem.h"
#include "world/QuestData.h"
#include "world/QuickDialog.h"
#include "world/Relic.h"
#include "world/RelicManager.h"
#include "world/TooltipArea.h"


void QuestNPC::Awake() { ObtainDataFromQuestData(); }

MaterialTaker* QuestNPC::Taker() const { return materialTaker.get(); }

void QuestNPC::ObtainDataFromQuestData() {
  // Without a quest the reward stays null and the taker keeps the steps it already had.
  if (!quest) {
    Log::Error("QuestNPC '" + sceneObject().name() + "' has no quest");
    return;
  }
  reward = quest->reward;
  if (MaterialTaker* taker = materialTaker.get()) {
    Step step;
    step.levelNeeded = 0;
    step.needs.push_back(InventoryItem{quest->need.relatedMaterial, quest->need.amount});
    // Replaces the whole list, so steps authored on the taker do not survive when a quest is set.
    taker->steps = {step};
  }
}

void QuestNPC::CheckIfCompleted(bool _tooltip) {
  SaveManager* store = LevelManager::Store();
  const bool completedStored = store && store->CheckIfKeyExist(Key(kCompletedSuffix));
  const bool inProgressStored = store && store->CheckIfKeyExist(Key(kInProgressSuffix));
  // Completion is tested first because finishing a quest leaves the in-progress key in place, so
  // both can exist. Only their presence counts, not the value. For a giver named Guard the keys
  // are "Guardinprogress" and "Guardcompleted".
  if (completedStored) {
    questCompleted = true;
    SetTakerActive(false);
    SetTalkArea(false);
    if (exclamation) exclamation->SetActive(false);
    // Start passes true and Spawn passes false, so of those two only Start brings the tooltip
    // back.
    if (_tooltip) AddTooltipArea();
  } else if (inProgressStored) {
    questInProgress = true;
    SetTakerActive(true);
    SetTakerReady();
    SetTalkArea(false);
    if (exclamation) exclamation->SetActive(false);
  } else {
    SetTakerActive(false);
    if (exclamation) exclamation->SetActive(true);
  }
}

void QuestNPC::StartDialogue() { Talk(this); }

void QuestNPC::DialogueEnded() {
  NPC::DialogueEnded();
  SaveManager* store = LevelManager::Store();
  // With two conversations, index 0 gives the quest and index 1 pays the reward, since 1 + 1
  // equals the size. An index between the first and the last changes no quest state.
  if (currentDialogue == 0) {
    questInProgress = true;
    if (store) store->SaveInt(Key(kInProgressSuffix), 1);
    SetTakerActive(true);
    AskForInterstitial();
    Ref<QuestNPC> self(*this);
    world().tweens().Timer(kTakerReadyDelay, [self] {
      if (self) self->SetTakerReady();
    });
  } else if (currentDialogue + 1 == static_cast<int>(dialogueSequences.size())) {
    // QuestCompleted has already marked and stored the quest done before this closing talk.
    const Vector3 from = relicStartPos ? relicStartPos->position() : transform().position();
    if (ParticleFeelManager::instance) ParticleFeelManager::instance->ToPlayerPrize(from, reward, true);
    LevelManager* hub = LevelManager::instance;
    if (hub && hub->relicManager && reward) hub->relicManager->UnlockRelic(reward);
    Ref<QuestNPC> self(*this);
    world().tweens().Timer(kTooltipDelay, [self] {
      if (self) self->AddTooltipArea();
    });
    // Captures nothing, so unlike the tooltip timer it needs no check that he still exists.
    world().tweens().Timer(kAdAfterRewardDelay, [] { AskForInterstitial(); });
  }
}

void QuestNPC::QuestCompleted() {
  // Moves from the quest talk to the next one, for example from 0 to 1; Talk and DialogueEnded
  // both read this index.
  ++currentDialogue;
  if (currentDialogue < static_cast<int>(dialogueSequences.size())) {
    Talk(this);
  } else {
    Log::Warning("QuestNPC '" + sceneObject().name() + "' has no closing conversation");
  }
  // Runs with or without a closing conversation, so the quest is stored as done in either case.
  SetTakerActive(false);
  questCompleted = true;
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(Key(kCompletedSuffix), 1);
  if (SDKManager::instance) SDKManager::instance->CustomEvent(kCompletedEvent + sceneObject().name());
  if (MovementController* hero = MovementController::instance)
    hero->MovePlayerToDestination(dialogueSpot.get(), true, kWalkToSpotTime);
}

void QuestNPC::AddTooltipArea() {
  // Start and the timer after the reward can both lead here; the second call must not create
  // another copy.
  if (!tooltipAreaPF || tooltip) return;
  SceneObject& copy = world().Instantiate(*tooltipAreaPF, transform().position(), Quaternion(1, 0, 0, 0));
  copy.SetActive(true);
  tooltip = Ref<SceneObject>(copy);
  if (TooltipArea* area = copy.GetComponent<TooltipArea>()) {
    area->SetText(quickDialog ? quickDialog->message : std::string());
    area->Enable();
  }
  Ref<QuestNPC> self(*this);
  // The copy stays unparented until this timer fires. It then takes his current position and
  // becomes his child, provided both still exist.
  world().tweens().Timer(kTooltipSettleDelay, [self] {
    if (!self || !self->tooltip) return;
    Transform& t = self->tooltip->transform();
    t.setPosition(self->transform().position());
    t.SetParent(&self->transform());
  });
}

void QuestNPC::SetTakerActive(bool on) {
  if (materialTaker) materialTaker->sceneObject().SetActive(on);
}

void QuestNPC::SetTakerReady() {
  if (materialTaker) materialTaker->SetReady(true);
}

void QuestNPC::AskForInterstitial() {
  if (AdsManager::instance) AdsManager::instance->ShowInterstitial();
}

struct QuestNPCReflection {
  static constexpr auto kQuestInProgress = &QuestNPC::questInProgress;
  static constexpr auto kQuest = &QuestNPC::quest;
  static constexpr auto kQuickDialog = &QuestNPC::quickDialog;
  static constexpr auto kMaterialTaker = &QuestNPC::materialTaker;
  static constexpr auto kRelicStartPos = &QuestNPC::relicStartPos;
  static constexpr auto kTooltipAreaPF = &QuestNPC::tooltipAreaPF;
};

REFLECT_TYPE(QuestNPC, NPC) {
  using R = QuestNPCReflection;
  t.field("questCompleted", &QuestNPC::questCompleted);
  t.field("questInProgress", R::kQuestInProgress);
  t.field("quest", R::kQuest);
  t.field("quickDialog", R::kQuickDialog);
  t.field("materialTaker", R::kMaterialTaker);
  t.field("relicStartPos", R::kRelicStartPos);
  t.field("tooltipAreaPF", R::kTooltipAreaPF);
  t.method("QuestCompleted", &QuestNPC::QuestCompleted);
  t.method("AddTooltipArea", &QuestNPC::AddTooltipArea);
}
