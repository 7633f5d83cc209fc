/*
 * Ownership is kept twice: in the flag that ResourceLootingActive reads and in the save store.
 */
#include "player/ResourceLooting.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/SpellUnlock.h"

void ResourceLooting::Unlock() {
  unlocked = true;
  spell::StoreOwned(kKey);
}

REFLECT_TYPE(ResourceLooting, void) { t.field("unlocked", &ResourceLooting::unlocked); }
