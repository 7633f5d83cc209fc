/*
 * Ties the five spell records to the hero: it hands them their links, loads which ones are owned
 * and passes events on to them. Awake sets the back pointers first, since the shield needs its
 * manager to run a countdown, and Start then reads ownership from the store. Entering and
 * PlayerDied switch the spells afterwards.
 */
#include "player/MagicManager.h"

#include "core/RenderingMode.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/Magic.h"
#include "player/SpellUnlock.h"

MagicManager* MagicManager::Instance() {
  if (!instance) {
    if (World* w = World::Current()) instance = w->FindFirst<MagicManager>();
  }
  return instance;
}

void MagicManager::Awake() {
  bubbleShield.magicManager = this;
  resourceLooting.magicManager = this;
  autoParry.magicManager = this;
  spinningSword.magicManager = this;
  blizzard.magicManager = this;
  spinningSword.playerParent = &transform();
  instance = this;
}

void MagicManager::Start() {
  // The shield's active flag is a reflected field, so lowering it here gives a known start
  // whatever value was loaded.
  bubbleShield.DeactivateShield();
  bubbleShield.unlocked = spell::Owned(BubbleShield::kKey);
  resourceLooting.unlocked = spell::Owned(ResourceLooting::kKey);
  autoParry.unlocked = spell::Owned(AutoParry::kKey);
  spinningSword.unlocked = spell::Owned(SpinningSword::kKey);
  blizzard.unlocked = spell::Owned(Blizzard::kKey);
}

void MagicManager::FixedUpdate() { spinningSword.Work(transform().position()); }

void MagicManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MagicManager::UnlockMagic(Magic* prize) {
  if (!prize || prize->magicName.empty()) return;
  const std::string& n = prize->magicName;
  if (n == BubbleShield::name)
    bubbleShield.Unlock();
  else if (n == ResourceLooting::name)
    resourceLooting.Unlock();
  else if (n == AutoParry::name)
    autoParry.Unlock();
  else if (n == SpinningSword::name)
    spinningSword.Unlock();
  else if (n == Blizzard::name)
    blizzard.Unlock();
}

void MagicManager::UnlockShield() { bubbleShield.Unlock(); }

void MagicManager::UnlockAllMagic() {
  bubbleShield.Unlock();
  resourceLooting.Unlock();
  autoParry.Unlock();
  spinningSword.Unlock();
  blizzard.Unlock();
}

void MagicManager::Entering(RenderingMode mode) {
  if (mode == RenderingMode::Dungeons) {
    // No ownership check is needed here, as ActivateShield returns at once while the shield is
    // locked.
    bubbleShield.ActivateShield();
    spinningSword.ActivateSpinningSword();
  } else {
    bubbleShield.DeactivateShield();
    // ActivateShield does not look at where the hero is, so a countdown left running would raise
    // the shield outside the dungeon.
    bubbleShield.StopShieldTimer();
    spinningSword.DeactivateSpinningSword();
  }
}

void MagicManager::PlayerDied() {
  bubbleShield.DeactivateShield();
  // Stops a return already counting down, which would otherwise raise the shield over a dead hero.
  bubbleShield.StopShieldTimer();
  blizzard.Dead();
  spinningSword.DeactivateSpinningSword();
}

ENGINE_STATIC_RESET(MagicManager) { MagicManager::instance = nullptr; }

REFLECT_TYPE(MagicManager, Behaviour) {
  using M = MagicManager;
  t.field("bubbleShield", &M::bubbleShield);
  t.field("resourceLooting", &M::resourceLooting);
  t.field("autoParry", &M::autoParry);
  t.field("spinningSword", &M::spinningSword);
  t.field("blizzard", &M::blizzard);
  t.staticField("instance", &M::instance);
  t.method("UnlockShield", &M::UnlockShield);
  t.method("UnlockAllMagic", &M::UnlockAllMagic);
}
