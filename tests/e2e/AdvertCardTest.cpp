// The advert card the window draws: taps on it close or click the showing advert, and once an
// interstitial is closed the game carries on with a fresh cool-down.
#include <gtest/gtest.h>

#include "app/AdvertCard.h"
#include "engine/sdk/ServiceSystem.h"
#include "game/services/ServiceFixtures.h"
#include "services/AdsManager.h"
#include "services/SDKManager.h"
#include "support/TestWorld.h"

namespace {

const engine::Vector2 kScreen(540.0f, 960.0f);

engine::Vector2 Centre(const app::AdvertCard::Rect& r) { return (r.min + r.max) * 0.5f; }

TEST(AdvertCard, AnInterstitialShowsClosesOnlyOnceAllowedAndTheGameResumes) {
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  services.hub().timing().autoCloseAfter.reset();  // as in the window: a person closes it
  tw.LoadScene(test::ServicesScene());
  tw.Advance(2.0f);
  engine::AdMediationStandIn& ads = services.ads();
  const app::AdvertCard::Layout layout = app::AdvertCard::LayoutFor(kScreen);

  EXPECT_FALSE(app::AdvertCard::Tap(ads, Centre(layout.close), kScreen)) << "no card without an advert";
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(ads.Showing().has_value());

  EXPECT_TRUE(app::AdvertCard::Tap(ads, Centre(layout.click), kScreen));
  EXPECT_TRUE(app::AdvertCard::Tap(ads, Centre(layout.close), kScreen));
  tw.Advance(1.0f);
  EXPECT_TRUE(ads.Showing().has_value()) << "the close button waits for the countdown";
  EXPECT_TRUE(tw.log().Contains("Ad clciked: Interstitial"));

  tw.Advance(services.hub().timing().advertSeconds);
  EXPECT_TRUE(app::AdvertCard::Tap(ads, Centre(layout.close), kScreen));
  tw.Advance(0.5f);
  EXPECT_FALSE(ads.Showing().has_value());
  EXPECT_TRUE(tw.log().Contains("Ad Hidden: Interstitial"));

  // The game runs on, and the next interstitial waits a full cool-down from the close.
  const float closedAt = engine::Time::time;
  EXPECT_NEAR(AdsManager::instance->cooldownEndsAt(), closedAt + AdsManager::instance->cooldown, 0.6f);
  tw.Advance(1.0f);
  EXPECT_GT(engine::Time::time, closedAt + 0.9f);
}

TEST(AdvertCard, ARewardedVideoCanBeClosedEarlyForNoReward) {
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  services.hub().timing().autoCloseAfter.reset();
  tw.LoadScene(test::ServicesScene());
  tw.Advance(2.0f);
  int rewards = 0;
  AdsManager::instance->ShowVideoReward({}, {}, [&](const std::string&) { ++rewards; });
  ASSERT_TRUE(services.ads().Showing().has_value());
  tw.Advance(1.0f);
  EXPECT_TRUE(app::AdvertCard::Tap(services.ads(), Centre(app::AdvertCard::LayoutFor(kScreen).close), kScreen));
  tw.Advance(1.0f);
  EXPECT_FALSE(services.ads().Showing().has_value());
  EXPECT_EQ(rewards, 0);
}

}  // namespace
