// Adverts as the game asks for them: the interstitial cool-down and its start-up wait, rewarded
// videos that fail, are closed early or are watched, and a unit's retries after failed loads.
#include <gtest/gtest.h>

#include <string>

#include "ServiceFixtures.h"
#include "engine/sdk/ServiceSystem.h"
#include "services/AdsManager.h"
#include "services/SDKManager.h"
#include "support/TestWorld.h"

namespace {

class AdsTest : public ::testing::Test {
 protected:
  void Start(bool returningPlayer) {
    tw.LoadScene(test::ServicesScene(returningPlayer));
    ASSERT_NE(AdsManager::instance, nullptr);
    tw.Advance(2.0f);  // the mediation starts and both units load
    ASSERT_TRUE(SDKManager::instance->IsAdReady("Interstitial"));
    ASSERT_TRUE(SDKManager::instance->IsAdReady("Rewarded"));
  }
  int Shows() const { return services.hub().calls().Count("ads", "Show"); }
  // Asks for an interstitial; true when one came up.
  bool Interstitial() {
    const int before = Shows();
    AdsManager::instance->ShowInterstitial();
    return Shows() > before;
  }

  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
};

TEST_F(AdsTest, ANewPlayerIsShownTheFirstInterstitialAtOnce) {
  Start(/*returningPlayer=*/false);
  EXPECT_TRUE(Interstitial());
  EXPECT_TRUE(services.ads().Showing().has_value());
}

TEST_F(AdsTest, AReturningPlayerWaitsOneCooldownAfterStart) {
  Start(/*returningPlayer=*/true);
  EXPECT_FALSE(Interstitial());
  tw.Advance(AdsManager::instance->cooldown - 4.0f);  // 43 s in
  EXPECT_FALSE(Interstitial());
  tw.Advance(3.0f);
  EXPECT_TRUE(Interstitial());
}

TEST_F(AdsTest, AnInterstitialWithinTheCooldownOfTheLastClosedOneIsRefused) {
  Start(/*returningPlayer=*/false);
  ASSERT_TRUE(Interstitial());
  EXPECT_FALSE(Interstitial()) << "a second request at once";
  tw.Advance(services.hub().timing().advertSeconds + 0.5f);  // it closes by itself
  ASSERT_FALSE(services.ads().Showing().has_value());
  ASSERT_TRUE(tw.log().Contains("Ad Hidden: Interstitial"));
  // The close restarts the full cool-down, and the unit loads again meanwhile.
  tw.Advance(44.0f);
  EXPECT_FALSE(Interstitial());
  tw.Advance(2.0f);
  EXPECT_TRUE(Interstitial());

  AdsManager::instance->noInterstitials = true;
  tw.Advance(60.0f);
  EXPECT_FALSE(Interstitial()) << "switched off";
}

struct RewardCase {
  const char* name;
  bool failDisplay;
  float closeAfter;  // seconds the player watches before closing; < 0: to the end
  int hidden;
  int rewards;
};

class RewardedVideoTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedVideoTest, PaysOnlyAWatchedVideoAndOnlyOnce) {
  const RewardCase& c = GetParam();
  services.hub().timing().autoCloseAfter.reset();  // a person closes it
  Start(/*returningPlayer=*/false);
  if (c.failDisplay) services.ads().FailNextShows(1);
  int hidden = 0, rewards = 0;
  AdsManager::instance->ShowVideoReward([&](const std::string&) { ++hidden; }, {},
                                        [&](const std::string&) { ++rewards; });
  EXPECT_TRUE(tw.log().Contains("rewarded_video_level 1"));
  EXPECT_FALSE(AdsManager::instance->canShowNow()) << "a video holds interstitials back too";

  const float advert = services.hub().timing().advertSeconds;
  tw.Advance(c.closeAfter < 0.0f ? advert + 0.5f : c.closeAfter);
  services.ads().CloseAdvert();
  tw.Advance(1.0f);
  EXPECT_EQ(hidden, c.hidden);
  EXPECT_EQ(rewards, c.rewards);
  // Whatever happened, the unit loads again for the next offer.
  tw.Advance(2.0f);
  EXPECT_TRUE(SDKManager::instance->IsAdReady("Rewarded"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedVideoTest,
                         ::testing::Values(RewardCase{"FailsToDisplay", true, -1.0f, 0, 0},
                                           RewardCase{"ClosedEarly", false, 2.0f, 1, 0},
                                           RewardCase{"Watched", false, -1.0f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AFailedLoadRetriesWithAGrowingWaitUntilItLoads) {
  services.ads().FailNextLoads(8);
  tw.LoadScene(test::ServicesScene());
  tw.Advance(20.0f);
  EXPECT_TRUE(SDKManager::instance->IsAdReady("Interstitial"));
  EXPECT_TRUE(SDKManager::instance->IsAdReady("Rewarded"));
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Error, "Ad load failed: Interstitial"));

  for (auto [attempt, ms] : {std::pair{1, 2}, {2, 4}, {6, 64}, {7, 64}, {30, 64}})
    EXPECT_EQ(SDKManagerAd::BackOffMilliseconds(attempt), ms) << attempt;
}

TEST_F(AdsTest, AnUnknownAdvertNameIsLoggedAndIgnored) {
  Start(/*returningPlayer=*/false);
  SDKManager::instance->ShowAd("Banner Video", {});
  EXPECT_FALSE(SDKManager::instance->IsAdReady("Banner Video"));
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Error, "AD not found: Banner Video"));
  EXPECT_EQ(Shows(), 0);
}

}  // namespace
