/*
 * Turns the hero's entry into a chase: the contact becomes the enemy's target, and both the
 * dialogue and the direct path end in Enemy::Chase.
 */
#include "enemies/EnemySightArea.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"

#include "enemies/Enemy.h"
#include "engine/physics/Collider.h"

void EnemySightArea::OnTriggerEnter(engine::Collider& other) {
  if (other.sceneObject().tag() != "Player" || !enemy) return;
  // The target goes in before the chase starts, because Enemy::FixedUpdate needs both to pursue.
  enemy->SetTarget(&other.transform());
  if (hasDialogue)
    StartDialogue();
  else
    StartChasing();
  // Listeners run last, when the enemy already has its target and is chasing.
  ontrigger.Invoke();
}

void EnemySightArea::StartChasing() {
  if (enemy) enemy->Chase(true, false);
}

// Enemy conversations come with the dialogue system; until then the enemy simply gives chase.
void EnemySightArea::StartDialogue() { StartChasing(); }

REFLECT_TYPE(EnemySightArea, Behaviour) {
  t.field("hasDialogue", &EnemySightArea::hasDialogue);
  t.field("enemy", &EnemySightArea::enemy);
  t.field("feel", &EnemySightArea::feel);
  t.field("ontrigger", &EnemySightArea::ontrigger);
  t.method("StartChasing", &EnemySightArea::StartChasing);
  t.method("StartDialogue", &EnemySightArea::StartDialogue);
}
