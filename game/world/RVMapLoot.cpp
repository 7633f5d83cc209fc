/*
 * Offers the hero a reward for watching a video: either a pile of material or, with hp set,
 * healing. Update checks at intervals whether a video can be offered and shows or hides the pile,
 * while the hp kind waits for Appear. WatchAd and WatchAdAttribute hide the pivot and pass
 * callbacks to the ads manager, and the reward callback starts the routine that pays out. The
 * canAppear flag ties these together: while it is false, Update does not touch the pivot's
 * visibility.
 */
#include "world/RVMapLoot.h"

#include "buildings/MaterialTaker.h"
#include "buildings/ParticleFeelManager.h"
#include "core/GameMaterial.h"
#include "core/MaterialManager.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/LifeManager.h"
#include "services/AdsManager.h"
#include "services/SDKManager.h"

void RVMapLoot::Start() {
  if (hp) {
    // Keeps Update from showing this kind by itself; Appear does not look at the flag.
    canAppear = false;
    ShowPivot(false);
    return;
  }
  if (material) {
    if (mesh) mesh->mesh = material->pileMesh;
    if (sprite) sprite->sprite = material->sprite;
  } else {
    Log::Error("RVMapLoot '" + sceneObject().name() + "': no material, so its video pays nothing");
  }
  if (textMesh) textMesh->text = std::to_string(amount);
  ShowPivot(false);
}

bool RVMapLoot::OfferAvailable() {
  // A missing manager on either side counts as no offer.
  const bool ready = SDKManager::instance && SDKManager::instance->IsAdReady(AdsManager::kRewarded);
  const bool offered = AdsManager::instance && !AdsManager::instance->noVideoRewards;
  return ready && offered;
}

void RVMapLoot::Update() {
  if (Time::time - checkTime <= kCheckInterval) return;
  // Also hides a pile already on show once the offer is gone.
  if (canAppear) ShowPivot(OfferAvailable());
  // Re-armed whatever the offer does: a completed walk-in switches its area off.
  ArmArea(true);
  checkTime = Time::time;
}

void RVMapLoot::ShowPivot(bool on) {
  // Switches only on a real change, since Update asks for the same state again and again.
  if (pivot && pivot->activeSelf() != on) pivot->SetActive(on);
}

void RVMapLoot::ArmArea(bool on) {
  if (!materialTaker) return;
  if (materialTaker->area) materialTaker->area->SetActive(on);
  materialTaker->SetReady(on);
}

void RVMapLoot::Appear() {
  ShowPivot(true);
  ArmArea(true);
}

void RVMapLoot::Disappear() {
  ShowPivot(false);
  ArmArea(false);
}

namespace {
// The advert may answer after the pile is gone (a scene change while it shows).
AdsManager::Callback Forward(RVMapLoot& loot, void (RVMapLoot::*handler)(const std::string&)) {
  return [self = Ref<RVMapLoot>(loot), handler](const std::string& ad) {
    if (self) (self.get()->*handler)(ad);
  };
}
}  // namespace

void RVMapLoot::WatchAd() {
  if (AdsManager::instance)
    AdsManager::instance->ShowVideoReward(Forward(*this, &RVMapLoot::Hidden), Forward(*this, &RVMapLoot::Clicked),
                                          Forward(*this, &RVMapLoot::ReceiveReward));
  // Hidden even when no video could be requested. While canAppear holds, the next check in Update
  // can show the pile again, for instance after a video that gave no reward.
  ShowPivot(false);
}

void RVMapLoot::WatchAdAttribute() {
  if (AdsManager::instance)
    AdsManager::instance->ShowVideoReward(Forward(*this, &RVMapLoot::Hidden), Forward(*this, &RVMapLoot::Clicked),
                                          Forward(*this, &RVMapLoot::ReceiveRewardAttribute));
  ShowPivot(false);
}

void RVMapLoot::Hidden(const std::string&) {
  Log::Info("Entro en Hidden");
  if (AdsManager::instance) AdsManager::instance->ResetCooldown();
}

void RVMapLoot::Clicked(const std::string&) {
  Log::Info("Entro en Clicked");
  if (AdsManager::instance) AdsManager::instance->ResetCooldown();
}

void RVMapLoot::ReceiveReward(const std::string&) {
  ShowPivot(false);
  Log::Info("Entro en ReceiveReward");
  StartRoutine(GiveReward());
  if (AdsManager::instance) AdsManager::instance->ResetCooldown();
}

void RVMapLoot::ReceiveRewardAttribute(const std::string&) {
  ShowPivot(false);
  Log::Info("Entro en ReceiveReward");
  StartRoutine(GiveRewardAttribute());
}

Routine RVMapLoot::GiveReward() {
  // Cleared through the flights and the rest that follows, so Update cannot offer the pile again
  // in the meantime.
  canAppear = false;
  co_await Wait(kRewardDelay);
  for (int i = 0; i < kFlyIns; ++i) {
    if (ParticleFeelManager::instance) ParticleFeelManager::instance->ToPlayer(transform().position(), material);
    co_await Wait(kFlyInGap);
    if (i % kPayEvery == 0) {
      // Pays at i = 0 and then at each multiple of kPayEvery, a tenth of the amount each time. The
      // total matches the amount on show only with ten payments, so kFlyIns and kPayEvery have to
      // be changed together.
      if (MaterialManager::instance && material) MaterialManager::instance->Modify(material, amount / 10);
      Log::Info("Entro");
    }
  }
  co_await Wait(static_cast<float>(Random::Range(kRestMin, kRestMaxExclusive)));
  canAppear = true;
}

// Leaves canAppear alone: Start cleared it for the hp kind, which returns through Appear rather
// than after a rest.
Routine RVMapLoot::GiveRewardAttribute() {
  co_await Wait(kRewardDelay);
  if (LifeManager* life = LifeManager::Instance()) life->Heal(true, kHealAmount);
}

REFLECT_TYPE(RVMapLoot, Behaviour) {
  using M = RVMapLoot;
  t.field("hp", &M::hp);
  t.field("material", &M::material);
  t.field("amount", &M::amount);
  t.field("mesh", &M::mesh);
  t.field("sprite", &M::sprite);
  t.field("textMesh", &M::textMesh);
  t.field("pivot", &M::pivot);
  t.field("materialTaker", &M::materialTaker);
  t.method("WatchAd", &M::WatchAd);
  t.method("WatchAdAttribute", &M::WatchAdAttribute);
  t.method("CanAppear", &M::CanAppear);
  t.method("Appear", &M::Appear);
  t.method("Disappear", &M::Disappear);
}
