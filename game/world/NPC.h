#pragma once
// A character the hero talks to; so far the spot the hero is walked to when he steps into its
// dialogue volume, and its arrival on a land. Conversations and quests are still to come.
#include "prelude.h"

class NPC : public Behaviour {
 public:
  Transform* GetDialogueSpot() const { return dialogueSpot.get(); }
  // Brings the character into the world (it waits switched off until its land is cleared).
  void Spawn() { sceneObject().SetActive(true); }

 protected:
  // Where the hero stands during the conversation.
  Ref<Transform> dialogueSpot;

  friend struct NPCReflection;
};
