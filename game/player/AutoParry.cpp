/*
 * Unlocking marks the spell as owned in memory and in the store; the query rolls afresh on each
 * call.
 */
#include "player/AutoParry.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/SpellUnlock.h"

void AutoParry::Unlock() {
  unlocked = true;
  spell::StoreOwned(kKey);
}

bool AutoParry::AutoParryActive() const { return Random::Range(1, 101) > kParryAbove; }

REFLECT_TYPE(AutoParry, void) { t.field("unlocked", &AutoParry::unlocked); }
