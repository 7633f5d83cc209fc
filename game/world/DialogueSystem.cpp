/*
 * The latest object to wake becomes the shared instance, and only that object clears it on
 * destruction, so a replaced one cannot erase its successor.
 */
#include "world/DialogueSystem.h"

#include "engine/reflect/Reflect.h"

void DialogueSystem::Awake() { instance = this; }

void DialogueSystem::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DialogueSystem::Skip() {}

ENGINE_STATIC_RESET(DialogueSystem) { DialogueSystem::instance = nullptr; }

REFLECT_TYPE(DialogueSystem, Behaviour) {
  t.method("Skip", &DialogueSystem::Skip);
  t.staticField("instance", &DialogueSystem::instance);
}
