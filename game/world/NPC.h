#pragma once
// A character the hero talks to. Walking into its talk area walks the hero to its dialogue spot
// and starts its conversation. On a camp's land it waits hidden until the camp's last enemy has
// fallen, and once revealed (stored under its name) it stays revealed.
#include <string>
#include <vector>

#include "prelude.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

class DialogueSequence;

class NPC : public Behaviour {
 public:
  static constexpr float kMarkerPulse = 1.3f, kMarkerPulseTime = 0.6f;
  static constexpr float kMarkerHideTime = 0.2f;
  static constexpr float kSpawnTime = 0.5f;
  static constexpr const char* kTalkedEvent = "Player talked first time with ";

  // Starts hidden unless its revealed flag is stored.
  bool enemiesAround = true;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  Transform* GetDialogueSpot() const { return dialogueSpot.get(); }
  // The unique name: the key of its revealed flag and the start of its quest keys.
  const std::string& NpcName() const { return npcName; }
  // Revealed, and walking into it now would start a conversation.
  bool CanTalk() const;

  virtual void CheckIfEnemiesAround();
  virtual void CheckIfCompleted(bool _tooltip) {}
  virtual void PlayerInteracted(float _delay);
  virtual void StartDialogue();
  virtual void DialogueStarted();
  virtual void DialogueEnded();
  // Brings the character into the world: it grows out of the ground and can be talked to.
  virtual void Spawn();

 protected:
  // Called through the trigger hook; derived kinds may add to it.
  virtual void TriggerEntered(engine::Collider& other);
  // The conversation to play and the spot the hero stands on, handed to the dialogue system.
  void Talk(class QuestNPC* questGiver);
  void SetTalkArea(bool on);
  void SetMarker(bool on);
  void GrowIn();

  std::string npcName;
  Ref<engine::Animator> anim;
  Ref<engine::Collider> dialogueArea;
  Ref<Transform> dialogueSpot;
  Ref<SceneObject> exclamation;
  std::vector<DialogueSequence*> dialogueSequences;
  int currentDialogue = 0;
  Ref<Transform> player;

  friend struct NPCReflection;
};
