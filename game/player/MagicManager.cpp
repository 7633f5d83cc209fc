#include "player/MagicManager.h"

#include "engine/reflect/Reflect.h"

MagicManager* MagicManager::Instance() {
  if (!instance) {
    if (World* w = World::Current()) instance = w->FindFirst<MagicManager>();
  }
  return instance;
}

void MagicManager::Awake() { instance = this; }

void MagicManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

ENGINE_STATIC_RESET(MagicManager) { MagicManager::instance = nullptr; }

REFLECT_TYPE(Blizzard, void) {}

REFLECT_TYPE(MagicManager, Behaviour) {
  t.field("blizzard", &MagicManager::blizzard);
  t.staticField("instance", &MagicManager::instance);
}
