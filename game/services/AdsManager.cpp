/*
 * Decides when a full-screen advert may come up and passes the request to SDKManager. The state is
 * canShow and timer: RestartCooldown clears the first and moves the second ahead, and Update sets
 * canShow again once the game clock has passed timer. Both kinds of advert restart the wait, but
 * only interstitials are refused while it runs.
 */
#include "services/AdsManager.h"

#include <cmath>

#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "player/ExperienceBar.h"
#include "player/MovementController.h"
#include "services/SDKManager.h"
#include "world/LandDynamic.h"

void AdsManager::Awake() { instance = this; }

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Two frames later, so that the starting land has read whether it was discovered.
void AdsManager::Start() { Invoke("Check", Time::deltaTime * 2.0f); }

void AdsManager::Check() {
  canShow = false;
  // A zero end time is already past, so the next Update lets an interstitial through. With the
  // land unlocked at 10 s and a cool-down of 45, that happens after 55 s.
  timer = mainLand && mainLand->IsUnlocked() ? Time::time + cooldown : 0.0f;
}

void AdsManager::Update() {
  if (debug) debugCooldown = canShow ? 0.0f : std::fabs(timer - Time::time);
  if (!canShow && timer < Time::time) canShow = true;
}

void AdsManager::RestartCooldown() {
  canShow = false;
  timer = Time::time + cooldown;
}

void AdsManager::ShowInterstitial() {
  if (noInterstitials || !canShow) return;
  // The hero stands still while the advert comes up, so a held stick does not walk on under it.
  Ref<MovementController> hero(MovementController::instance);
  if (hero) hero->DisableController();
  if (SDKManager::instance)
    SDKManager::instance->ShowAd(kInterstitial, [self = Ref<AdsManager>(this)](const std::string& ad) {
      if (self) self->Hidden(ad);
    });
  // The wait counts from the request, and starts over in Hidden when the advert closes.
  RestartCooldown();
  // Control comes back whether or not an advert appeared; the hero may be gone by then, hence the
  // test.
  world().tweens().Timer(Time::deltaTime * 2.0f, [hero] {
    if (hero) hero->EnableController();
  });
}

void AdsManager::ShowVideoReward(Callback hidden, Callback clicked, Callback receiveReward) {
  const int level = ExperienceBar::instance ? ExperienceBar::instance->level : 1;
  if (SDKManager::instance) {
    SDKManager::instance->CustomEvent("rewarded_video_level " + std::to_string(level));
    SDKManager::instance->ShowAd(kRewarded, std::move(hidden), std::move(clicked), std::move(receiveReward));
  }
  RestartCooldown();
}

void AdsManager::ResetCooldown() { RestartCooldown(); }

void AdsManager::Hidden(const std::string&) { RestartCooldown(); }

ENGINE_STATIC_RESET(AdsManager) { AdsManager::instance = nullptr; }

REFLECT_TYPE(AdsManager, Behaviour) {
  t.field("noInterstitials", &AdsManager::noInterstitials);
  t.field("noVideoRewards", &AdsManager::noVideoRewards);
  t.field("debug", &AdsManager::debug);
  t.field("debugCooldown", &AdsManager::debugCooldown);
  t.field("mainLand", &AdsManager::mainLand);
  t.field("cooldown", &AdsManager::cooldown);
  t.method("Check", &AdsManager::Check);
  t.method("ShowInterstitial", &AdsManager::ShowInterstitial);
  t.method("ResetCooldown", &AdsManager::ResetCooldown);
  t.staticField("instance", &AdsManager::instance);
}
