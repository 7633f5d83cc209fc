/*
 * Takes the storm through charging, raging and ending. Activation grows the charge object, and the
 * end of that growth raises the storm with its particles and collider. Taking it down resets both
 * flags, which makes a new activation possible.
 */
#include "player/Blizzard.h"

#include "core/LevelManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/core/TransformTweens.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "player/MagicManager.h"
#include "player/SpellUnlock.h"

namespace {
bool InDungeon() { return LevelManager::instance && LevelManager::instance->inDungeon; }
}  // namespace

void Blizzard::Unlock() {
  unlocked = true;
  spell::StoreOwned(kKey);
}

void Blizzard::ActivateBlizzard() {
  // The once flag covers charging as well as the raised storm, so a repeated call cannot start a
  // second growth.
  if (!InDungeon() || !unlocked || once) return;
  Charge();
  once = true;
}

void Blizzard::Charge() {
  if (circle) circle->SetActive(true);
  if (!charge) {
    Raise();
    return;
  }
  // The record lives in its manager: the completion checks the manager is still there.
  Ref<MagicManager> owner(magicManager);
  engine::TweenLocalScale(*charge, Vector3(1.0f), kChargeTime).OnComplete([this, owner] {
    if (owner) Raise();
  });
}

void Blizzard::Raise() {
  active = true;
  if (blizzardPs) blizzardPs->Play();
  if (blizzardCol) blizzardCol->setEnabled(true);
}

void Blizzard::DeactivateBlizzard() {
  if (InDungeon()) Dead();
}

// Has no dungeon check of its own, unlike DeactivateBlizzard, so it also works outside one.
void Blizzard::Dead() {
  if (unlocked && active && once) TakeDown();
}

void Blizzard::TakeDown() {
  if (charge) {
    // A growth still running would scale the charge up again; at zero, the next one starts from
    // nothing.
    charge->world().tweens().Kill(charge->instanceId());
    charge->transform().setLocalScale(Vector3(0.0f));
  }
  if (circle) circle->SetActive(false);
  if (blizzardPs) blizzardPs->Stop();
  if (blizzardCol) blizzardCol->setEnabled(false);
  once = false;
  active = false;
}

REFLECT_TYPE(Blizzard, void) {
  t.field("active", &Blizzard::active);
  t.field("unlocked", &Blizzard::unlocked);
  t.field("circle", &Blizzard::circle);
  t.field("charge", &Blizzard::charge);
  t.field("blizzardCol", &Blizzard::blizzardCol);
  t.field("blizzardPs", &Blizzard::blizzardPs);
  t.field("once", &Blizzard::once);
}
