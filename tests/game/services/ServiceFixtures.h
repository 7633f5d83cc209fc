#pragma once
// The services manager as the shipped boot scene holds it (one interstitial and one rewarded
// unit, the banner, the reminders), with the advert gate, a starting land and the game screen's
// banner strip.
#include <string>

namespace test {

inline std::string ServicesScene(bool mainLandDiscovered = false) {
  return std::string(R"({"objects": [
    {"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager",
      "ads": [{"name": "Interstitial", "ID_Android": "unit-inter", "type": "Interstitial"},
              {"name": "Rewarded", "ID_Android": "unit-reward", "type": "Rewarded"}],
      "banner_ID_Android": "unit-banner", "autoLoadBanner": true, "dailyNotification": true,
      "notificationTitleDay1": "Day 1", "notificationTextDay1": "Come back",
      "notificationTitleDay3": "Day 3", "notificationTextDay3": "Your island waits",
      "notificationTitleDay5": "Day 5", "notificationTextDay5": "The forge is cold",
      "notificationTitleDay7": "Day 7", "notificationTextDay7": "A week away"}]},
    {"id": "land", "name": "Main Land", "components": [{"type": "LandDynamic", "alreadyDiscovered": )") +
         (mainLandDiscovered ? "true" : "false") + R"(}]},
    {"id": "ads", "name": "Ads Manager", "components": [{"type": "AdsManager", "mainLand": {"ref": "land"}}]},
    {"id": "banner", "name": "Banner", "components": [{"type": "BannerArea", "area": {"ref": "strip"}}],
     "children": [{"id": "strip", "name": "Banner Area"}]}
  ]})";
}

}  // namespace test
