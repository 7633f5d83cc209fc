#pragma once
// Full-screen adverts; so far only the interstitial request that game code makes. The
// cool-down and the rewarded videos are still to come.
#include "prelude.h"

class AdsManager : public Behaviour {
 public:
  static inline AdsManager* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // Asks for an interstitial advert at a natural break in play.
  void ShowInterstitial();
};
