#include "enemies/EnemySightArea.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"

#include "enemies/Enemy.h"
#include "engine/physics/Collider.h"
#include "world/DialogueSequence.h"
#include "world/DialogueSystem.h"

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

// The hero is walked to this area's own spot and the enemy has its say; the dialogue system sets
// it chasing when the speech is over. Without a dialogue system it gives chase at once.
void EnemySightArea::StartDialogue() {
  DialogueSystem* dialogues = DialogueSystem::instance;
  if (!dialogues || !enemy) {
    StartChasing();
    return;
  }
  const Transform* parent = transform().parent();
  const Vector3 enemyPos = parent ? parent->position() : enemy->transform().position();
  dialogues->StartEnemyDialogue(enemy.get(), dialogue, &transform(), enemyPos, feel.get());
}

REFLECT_TYPE(EnemySightArea, Behaviour) {
  t.field("hasDialogue", &EnemySightArea::hasDialogue);
  t.field("enemy", &EnemySightArea::enemy);
  t.field("dialogue", &EnemySightArea::dialogue);
  t.field("feel", &EnemySightArea::feel);
  t.field("ontrigger", &EnemySightArea::ontrigger);
  t.method("StartChasing", &EnemySightArea::StartChasing);
  t.method("StartDialogue", &EnemySightArea::StartDialogue);
}
