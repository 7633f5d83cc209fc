#include "player/SpellUnlock.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"

namespace spell {

namespace {
SaveManager* Store() {
  LevelManager* hub = LevelManager::instance;
  return hub && hub->saveManager ? hub->saveManager.get() : nullptr;
}
}  // namespace

bool Owned(const std::string& key) {
  SaveManager* store = Store();
  return store && store->CheckIfKeyExist(key);
}

void StoreOwned(const std::string& key) {
  if (SaveManager* store = Store()) store->SaveInt(key, 1);
}

}  // namespace spell
