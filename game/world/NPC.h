#pragma once
// A character the hero talks to; so far only the spot the hero is walked to when he steps into
// its dialogue volume. Conversations and quests are still to come.
#include "prelude.h"

class NPC : public Behaviour {
 public:
  Transform* GetDialogueSpot() const { return dialogueSpot.get(); }

 protected:
  // Where the hero stands during the conversation.
  Ref<Transform> dialogueSpot;

  friend struct NPCReflection;
};
