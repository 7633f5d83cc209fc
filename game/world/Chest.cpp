/*
 * Opens a chest on touch and hands out its prize in a short timed sequence. OnCollisionEnter
 * reloads the stored state and calls OpenChest, which starts the effects, fixes the amount and
 * launches GivePrize. That routine waits, sends the prize flying, waits again, then credits
 * material and records a first opening. openedAtLeastOnce steers all of it: 0 means the first
 * prize, anything else the ordinary material, so it has to keep its value until UpdateSettings at
 * the end.
 */
#include "world/Chest.h"

#include "buildings/ParticleFeelManager.h"
#include "core/GameMaterial.h"
#include "core/LevelManager.h"
#include "core/MaterialManager.h"
#include "core/SaveManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "player/Magic.h"
#include "player/MagicManager.h"
#include "presentation/RwrdTxtScript.h"
#include "services/SDKManager.h"
#include "world/Relic.h"
#include "world/RelicManager.h"

namespace {

void Play(const Ref<engine::FeedbackPlayer>& feel) {
  if (feel) feel->PlayFeedbacks();
}

}  // namespace

int Chest::LoadOpened() const {
  SaveManager* store = LevelManager::Store();
  // Without a store the answer is 0, so the chest behaves as if never opened.
  return store ? store->LoadInt(Key()) : 0;
}

void Chest::Start() {
  if (chestId.empty())
    Log::Error("Chest '" + sceneObject().name() + "': chestId is empty, so its opening is stored under a key other chests may share");
  openedAtLeastOnce = LoadOpened();
  if (openedAtLeastOnce != 0 && !radiantPrize) {
    if (chestTop) chestTop->setLocalEulerAngles(Vector3(kOpenLidAngle, 0.0f, 0.0f));
    // With the lid already open, touches are ignored until ResetChest clears this flag.
    currentlyOpen = true;
    if (highlightVFX) highlightVFX->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  }
  if (!unlocked) sceneObject().SetActive(false);
}

void Chest::OnCollisionEnter(const engine::Collision&) {
  if (currentlyOpen) return;
  openedAtLeastOnce = LoadOpened();
  OpenChest();
}

void Chest::ResetChest() {
  if (chestTop) chestTop->setLocalEulerAngles(Vector3(0.0f));
  currentlyOpen = false;
}

void Chest::SpawnChest() {
  sceneObject().SetActive(true);
  Play(spawnFeel);
}

void Chest::OpenChest() {
  // Set before the routine starts, so further contacts during the 1.2 seconds of waiting do not
  // open the chest again.
  currentlyOpen = true;
  Play(openedAtLeastOnce != 0 ? feedbackMaterial : feedbackRelic);
  if (glowVFX) glowVFX->Play();
  if (highlightVFX) highlightVFX->Stop();
  AsignPrizeAmount();
  StartRoutine(GivePrize());
  if (SDKManager::instance) SDKManager::instance->CustomEvent(kOpenedEvent);
}

void Chest::AsignPrizeAmount() {
  // Both bounds are truncated before the draw: a range of 2.7 to 5.9 becomes 2 to 5 and yields 2,
  // 3 or 4. The default of 1 to 2 always yields 1.
  if (openedAtLeastOnce != 0)
    actualPrizeAmount =
        Random::Range(static_cast<int>(genericPrizeRange.x), static_cast<int>(genericPrizeRange.y));
  else
    actualPrizeAmount = firstPrizeAmount;
}

Routine Chest::GivePrize() {
  co_await Wait(kPrizeDelay);
  FlyPrizeIn();
  co_await Wait(kTextDelay);
  if (openedAtLeastOnce != 0) {
    if (rwrdTxt) {
      rwrdTxt->transform().setEulerAngles(Vector3(40.0f, 0.0f, 0.0f));
      rwrdTxt->AnimateIn("+ " + std::to_string(actualPrizeAmount), genericPrize ? genericPrize->sprite : nullptr);
    }
    // Kept apart from the text above, so a chest without a reward text still pays out its
    // material.
    if (MaterialManager::instance && genericPrize) MaterialManager::instance->Modify(genericPrize, actualPrizeAmount);
  }
  UpdateSettings();
}

// Unlocking does not depend on the flight: with no ParticleFeelManager the spell or relic is still
// unlocked, just without the visual.
void Chest::FlyPrizeIn() {
  const Vector3 at = transform().position();
  ParticleFeelManager* fly = ParticleFeelManager::instance;
  if (openedAtLeastOnce != 0) {
    if (fly) fly->ToPlayerPrize(at, genericPrize);
  } else if (magicPrize) {
    if (fly) fly->ToPlayerPrize(at, magicPrize, true);
    if (MagicManager* magic = MagicManager::Instance()) magic->UnlockMagic(magicPrize);
  } else if (relicPrize) {
    if (fly) fly->ToPlayerPrize(at, relicPrize, true);
    LevelManager* hub = LevelManager::instance;
    if (hub && hub->relicManager) hub->relicManager->UnlockRelic(relicPrize);
  }
}

void Chest::UpdateSettings() {
  // The first opening turns 0 into 1 and stores it; later ones return here, so the value works as
  // a mark and not as a count of openings.
  if (openedAtLeastOnce == 1) return;
  ++openedAtLeastOnce;
  if (SaveManager* store = LevelManager::Store()) store->SaveInt(Key(), openedAtLeastOnce);
}

REFLECT_TYPE(Chest, Behaviour) {
  using M = Chest;
  t.field("unlocked", &M::unlocked);
  t.field("relicPrize", &M::relicPrize);
  t.field("magicPrize", &M::magicPrize);
  t.field("genericPrize", &M::genericPrize);
  t.field("firstPrizeAmount", &M::firstPrizeAmount);
  t.field("genericPrizeRange", &M::genericPrizeRange);
  t.field("glowVFX", &M::glowVFX);
  t.field("highlightVFX", &M::highlightVFX);
  t.field("radiantPrize", &M::radiantPrize);
  t.field("rwrdTxt", &M::rwrdTxt);
  t.field("feedbackRelic", &M::feedbackRelic);
  t.field("feedbackMaterial", &M::feedbackMaterial);
  t.field("spawnFeel", &M::spawnFeel);
  t.field("currentlyOpen", &M::currentlyOpen);
  t.field("chestId", &M::chestId);
  t.field("chestTop", &M::chestTop);
  t.field("openedAtLeastOnce", &M::openedAtLeastOnce);
  t.field("actualPrizeAmount", &M::actualPrizeAmount);
  t.method("ResetChest", &M::ResetChest);
  t.method("SpawnChest", &M::SpawnChest);
}
