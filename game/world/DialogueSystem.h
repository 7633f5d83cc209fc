#pragma once
// The conversations with NPCs and the narrator. So far only what the screens use: the single
// instance, the start and end events and the skip request; the conversations themselves are
// still to come.
#include "prelude.h"

class DialogueSystem : public Behaviour {
 public:
  using DialogueStarted = Event<>;
  using DialogueEnded = Event<>;

  static inline DialogueSystem* instance = nullptr;

  // A conversation has started.
  DialogueStarted dialogueStarted;
  // A conversation is over and the hero is back in the player's hands.
  DialogueEnded dialogueEnded;

  void Awake() override;
  void OnDestroy() override;

  // Completes the line being typed, or moves on to the next one.
  void Skip();
};
