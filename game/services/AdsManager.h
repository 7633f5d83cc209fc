#pragma once
// Full-screen adverts as game code asks for them: interstitials at natural breaks, held back by
// a cool-down so that they never come closer together than `cooldown` seconds, and rewarded
// videos the player chooses to watch. A returning player waits one cool-down after start before
// the first interstitial; a new player (the starting land not yet discovered) can get one at once.
#include <functional>
#include <string>

#include "prelude.h"

class LandDynamic;

class AdsManager : public Behaviour {
 public:
  using Callback = std::function<void(const std::string& unitId)>;

  static constexpr const char* kInterstitial = "Interstitial";
  static constexpr const char* kRewarded = "Rewarded";

  static inline AdsManager* instance = nullptr;

  bool noInterstitials = false;
  bool noVideoRewards = false;  // read by the rewarded offers in the world
  bool debug = false;
  float debugCooldown = 0.0f;  // seconds left of the cool-down, kept up to date while `debug` is set
  Ref<LandDynamic> mainLand;
  float cooldown = 45.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Sets the start-up cool-down once the lands have read their saved state.
  void Check();
  // Asks for an interstitial at a natural break in play; ignored while the cool-down runs.
  void ShowInterstitial();
  // Shows a rewarded video; `receiveReward` comes only when it was watched to the end.
  void ShowVideoReward(Callback hidden, Callback clicked, Callback receiveReward);
  void ResetCooldown();
  // The interstitial was closed: the full cool-down starts again from now.
  void Hidden(const std::string& ad);

  bool canShowNow() const { return canShow; }
  float cooldownEndsAt() const { return timer; }

 private:
  void RestartCooldown();

  bool canShow = false;
  float timer = 0.0f;
};
