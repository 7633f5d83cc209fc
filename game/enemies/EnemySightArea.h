#pragma once
// An enemy's eyes: a trigger around it. When the hero walks in, the enemy takes him as its
// target and starts the chase (or first talks to him, for an enemy with a dialogue), and the
// area's authored listeners run.
#include "prelude.h"

namespace engine {
class Collider;
class FeedbackPlayer;
}  // namespace engine

class DialogueSequence;
class Enemy;

class EnemySightArea : public Behaviour {
 public:
  bool hasDialogue = false;
  Ref<Enemy> enemy;
  // What the enemy says before it attacks, when it has a dialogue.
  DialogueSequence* dialogue = nullptr;
  Ref<engine::FeedbackPlayer> feel;
  EventList ontrigger;

  void OnTriggerEnter(engine::Collider& other) override;

  void StartChasing();
  void StartDialogue();
};
