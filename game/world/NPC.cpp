/*
 * Lets the hero start a conversation by walking into a character's trigger, and hides or reveals
 * that character. A trigger entry passes through PlayerInteracted and a delayed StartDialogue to
 * Talk, which hands the current sequence to the dialogue system; DialogueStarted closes the talk
 * area. CheckIfEnemiesAround hides the character by scaling it to zero until Spawn grows it and
 * stores its name as a key, which keeps it revealed at later starts.
 */
#include "world/NPC.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/run/TweenRunner.h"
#include "services/SDKManager.h"
#include "world/DialogueSequence.h"
#include "world/DialogueSystem.h"

void NPC::Start() {
  if (enemiesAround) CheckIfEnemiesAround();
  CheckIfCompleted(true);
  if (SceneObject* marker = exclamation.get()) {
    // An endless pulse between the authored scale and 1.3 times it, 0.6 seconds each way; it runs
    // until SetMarker kills it.
    engine::TweenLocalScale(*marker, marker->transform().localScale() * kMarkerPulse, kMarkerPulseTime)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

bool NPC::CanTalk() const {
  const engine::Collider* area = dialogueArea.get();
  // Hiding sets the scale to zero but leaves the object active, so the height has to be tested as
  // well.
  return area && area->enabled() && sceneObject().activeInHierarchy() && transform().localScale().y > 0.0f;
}

void NPC::CheckIfEnemiesAround() {
  SaveManager* store = LevelManager::Store();
  if (store && store->CheckIfKeyExist(npcName)) return;
  SetTalkArea(false);
  if (exclamation) exclamation->SetActive(false);
  transform().setLocalScale(Vector3(0.0f));
}

void NPC::Spawn() {
  // One authored switched off waits for this call too.
  sceneObject().SetActive(true);
  SetTalkArea(true);
  if (exclamation) exclamation->SetActive(true);
  GrowIn();
  if (SaveManager* store = LevelManager::Store()) store->SaveString(npcName, npcName);
  // Comes after the talk area and marker are switched on, so that a quest giver with stored
  // progress can switch them off again.
  CheckIfCompleted(false);
}

void NPC::GrowIn() {
  transform().setLocalScale(Vector3(1.0f, 0.0f, 1.0f));
  engine::TweenLocalScale(sceneObject(), Vector3(1.0f), kSpawnTime).SetEase(Ease::OutBack);
}

void NPC::OnTriggerEnter(engine::Collider& other) { TriggerEntered(other); }

void NPC::TriggerEntered(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  // Only the talk area starts a conversation (a disabled one reports nothing).
  if (!player) player = Ref<Transform>(other.transform());
  PlayerInteracted(0.0f);
  if (SDKManager::instance) SDKManager::instance->CustomEvent(kTalkedEvent + sceneObject().name());
}

void NPC::PlayerInteracted(float _delay) { Invoke("StartDialogue", _delay); }

void NPC::StartDialogue() { Talk(nullptr); }

void NPC::Talk(QuestNPC* questGiver) {
  SetMarker(false);
  if (!DialogueSystem::instance) return;
  // An index outside the list yields null instead of reading past the vector: with two sequences,
  // 0 and 1 are valid and 2 gives null.
  DialogueSequence* sequence = currentDialogue >= 0 && currentDialogue < static_cast<int>(dialogueSequences.size())
                                   ? dialogueSequences[static_cast<size_t>(currentDialogue)]
                                   : nullptr;
  const Vector3 spot = dialogueSpot ? dialogueSpot->position() : transform().position();
  DialogueSystem::instance->StartDialogue(this, sequence, spot, transform().position(), questGiver);
}

void NPC::DialogueStarted() {
  if (anim) anim->SetTrigger("Talk");
  // A plain NPC talks once per visit to the scene.
  SetTalkArea(false);
}

void NPC::DialogueEnded() {
  if (anim) anim->SetTrigger("Idle");
}

void NPC::SetTalkArea(bool on) {
  if (dialogueArea) dialogueArea->setEnabled(on);
}

void NPC::SetMarker(bool on) {
  SceneObject* marker = exclamation.get();
  if (!marker) return;
  // The endless pulse from Start drives the same scale and would compete with the tween below.
  world().tweens().Kill(marker->instanceId());
  engine::TweenLocalScale(*marker, Vector3(on ? 1.0f : 0.0f), kMarkerHideTime).SetEase(on ? Ease::OutBack : Ease::InBack);
}

// The protected settings are authored in the scene data.
struct NPCReflection {
  static constexpr auto kName = &NPC::npcName;
  static constexpr auto kAnim = &NPC::anim;
  static constexpr auto kDialogueArea = &NPC::dialogueArea;
  static constexpr auto kDialogueSpot = &NPC::dialogueSpot;
  static constexpr auto kExclamation = &NPC::exclamation;
  static constexpr auto kDialogueSequences = &NPC::dialogueSequences;
  static constexpr auto kCurrentDialogue = &NPC::currentDialogue;
};

REFLECT_TYPE(NPC, Behaviour) {
  using R = NPCReflection;
  t.field("name", R::kName);
  t.field("enemiesAround", &NPC::enemiesAround);
  t.field("anim", R::kAnim);
  t.field("dialogueArea", R::kDialogueArea);
  t.field("dialogueSpot", R::kDialogueSpot);
  t.field("exclamation", R::kExclamation);
  t.field("dialogueSequences", R::kDialogueSequences);
  t.field("currentDialogue", R::kCurrentDialogue);
  // The pointer names a virtual method, so calling through it runs a derived class's
  // StartDialogue.
  t.method("StartDialogue", &NPC::StartDialogue);
  t.method("Spawn", &NPC::Spawn);
}
