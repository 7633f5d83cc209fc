/*
 * Switches the shield's flag and its effect object together, and brings a broken shield back
 * through a countdown routine that runs on the owning MagicManager.
 */
#include "player/BubbleShield.h"

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/MagicManager.h"
#include "player/SpellUnlock.h"

void BubbleShield::Unlock() {
  unlocked = true;
  spell::StoreOwned(kKey);
}

void BubbleShield::ActivateShield() {
  if (!unlocked) return;
  active = true;
  if (shieldVFX) shieldVFX->SetActive(true);
}

void BubbleShield::DeactivateShield() {
  active = false;
  if (shieldVFX) shieldVFX->SetActive(false);
}

// Stops the running countdown first, so hits at 0 s and 3 s with the default 8 s delay bring one
// return, at 11 s.
void BubbleShield::ResetShieldTimer() {
  StopShieldTimer();
  if (!magicManager) return;
  currentTimer = magicManager->StartRoutine(ReturnAfterDelay());
}

void BubbleShield::StopShieldTimer() {
  if (currentTimer && magicManager) magicManager->StopRoutine(currentTimer);
  currentTimer = {};
}

Routine BubbleShield::ReturnAfterDelay() {
  co_await Wait(respawnTime);
  ActivateShield();
}

REFLECT_TYPE(BubbleShield, void) {
  t.field("unlocked", &BubbleShield::unlocked);
  t.field("active", &BubbleShield::active);
  t.field("shieldVFX", &BubbleShield::shieldVFX);
  t.field("respawnTime", &BubbleShield::respawnTime, engine::kNotNegative);
}
