/*
 * Ownership is the presence of a save key, whatever its value; without a store nothing is owned or
 * saved.
 */
#include "player/SpellUnlock.h"

#include "core/LevelManager.h"
#include "core/SaveManager.h"

namespace spell {

bool Owned(const std::string& key) {
  SaveManager* store = LevelManager::Store();
  return store && store->CheckIfKeyExist(key);
}

void StoreOwned(const std::string& key) {
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(key, 1);
}

}  // namespace spell
