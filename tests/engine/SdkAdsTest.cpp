/*
 * Runs the advert service through simulated time: start-up, loads, shows, rewards, refusals and
 * banners. AdsRig owns a world and turns the events of both advert kinds into lines of text in
 * seen, so a test can check content and order by comparing one list. Calls are answered on later
 * frames, so tests first check that nothing came during the call, then advance the world and look
 * again. Initialize has to come before LoadBoth, and LoadBoth before a show that is meant to
 * succeed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sdk/ServiceSystem.h"
#include "engine/run/Time.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

constexpr const char* kInterstitial = "int-unit";
constexpr const char* kRewarded = "rw-unit";

// A world with its services, and a transcript of every advert event in the order it came.
struct AdsRig {
  // The handlers keep a pointer to this rig, so it must stay where it was built for as long as its
  // world can raise events.
  AdsRig() {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
      AdEvents& e = ads.events(kind);
      e.loaded.Add([this](const AdInfo& i) { Saw("loaded " + i.unitId); });
      e.loadFailed.Add([this](const std::string& unit, const AdError& err) {
        Saw("load-failed " + unit + " " + AdErrorName(err.code));
      });
      e.displayed.Add([this](const AdInfo& i) { Saw("displayed " + i.unitId + " @" + i.placement); });
      e.displayFailed.Add([this](const AdInfo& i, const AdError& err) {
        Saw("display-failed " + i.unitId + " " + AdErrorName(err.code));
      });
      e.clicked.Add([this](const AdInfo& i) { Saw("clicked " + i.unitId); });
      e.hidden.Add([this](const AdInfo& i) { Saw("hidden " + i.unitId); });
      e.rewardReceived.Add([this](const AdInfo& i, const AdReward& r) {
        Saw("reward " + i.unitId + " " + r.label + " x" + std::to_string(r.amount));
      });
      e.revenuePaid.Add([this](const AdInfo& i) { Saw("revenue " + i.currency); });
    }
  }

  void Saw(std::string what) { seen.push_back(std::move(what)); }
  // The wait is read from the service's own timing, so tests that use this helper do not depend on
  // the actual delay. A failed assertion here leaves only the helper, not the calling test.
  void Initialize() {
    ads.Initialize({});
    tw.Advance(services.hub().timing().initDelay);
    ASSERT_TRUE(ads.isInitialized());
  }
  void LoadBoth() {
    ads.LoadInterstitial(kInterstitial);
    ads.LoadRewarded(kRewarded);
    tw.Advance(services.hub().timing().loadDelay);
    ASSERT_TRUE(ads.IsReady(kInterstitial) && ads.IsReady(kRewarded));
    // Drops the two loaded lines, so that a transcript in a test begins with what the test itself
    // does.
    seen.clear();
  }

  // The world must be declared before the references below: members are initialised in order, and
  // services and ads both point into it.
  test::TestWorld tw;
  ServiceSystem& services = tw->GetSystem<ServiceSystem>();
  AdMediationStandIn& ads = services.ads();
  std::vector<std::string> seen;
};

// Inheriting from the rig lets test bodies use its members directly. The case tests build one rig
// per case instead.
class SdkAdsTest : public ::testing::Test, protected AdsRig {};

TEST_F(SdkAdsTest, InitialisationAndLoadsAnswerLaterOnTheFrameLoop) {
  bool initialised = false;
  ads.Initialize([&] { initialised = true; });
  EXPECT_FALSE(initialised) << "answered during the call";
  // The delays are pinned from both sides: still silent at 0.45 s and answered at 0.5 s for
  // start-up, silent at 0.9 s and answered at 1 s for loads.
  tw.Advance(0.45f);
  EXPECT_FALSE(initialised) << "answered before the start-up delay";
  tw.Advance(0.05f);
  EXPECT_TRUE(initialised);

  ads.LoadInterstitial(kInterstitial);
  ads.LoadRewarded(kRewarded);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(ads.IsLoading(kInterstitial));
  tw.Advance(0.9f);
  EXPECT_TRUE(seen.empty());
  tw.Advance(0.1f);
  // Both loads fall due at the same moment, so the order they were asked for decides which is
  // heard first.
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded int-unit", "loaded rw-unit"})) << "not in request order";
  EXPECT_TRUE(ads.IsReady(kInterstitial));
  EXPECT_FALSE(ads.IsLoading(kInterstitial));
}

// The game's way of retrying: wait 2^min(6, failures) ms after each failure, then load again.
TEST_F(SdkAdsTest, FailedLoadsAreRetriedWithGrowingWaitsUntilOneLoads) {
  Initialize();
  int failures = 0;
  std::vector<double> loadRequests;
  // A named std::function lets the failure handler below start the same load again. It is captured
  // by reference, as is the counter, so both have to live until the last step.
  std::function<void()> load = [&] {
    loadRequests.push_back(ServiceHub::Now());
    ads.LoadInterstitial(kInterstitial);
  };
  ads.interstitialEvents().loadFailed.Add([&](const std::string&, const AdError&) {
    ++failures;
    // The counter is raised first, so the three failures wait 2, 4 and 8 ms; from the sixth on the
    // wait would stay at 64 ms.
    services.hub().After(static_cast<float>(std::pow(2.0, std::min(6, failures)) / 1000.0), load);
  });
  ads.interstitialEvents().loaded.Add([&](const AdInfo&) { failures = 0; });

  // Three forced failures make the fourth request the one that loads, hence four requests and four
  // transcript lines.
  ads.FailNextLoads(3, {AdErrorCode::NetworkTimeout, "timed out"});
  load();
  tw.Advance(10.0f);

  EXPECT_EQ(seen, (std::vector<std::string>{"load-failed int-unit NetworkTimeout", "load-failed int-unit NetworkTimeout",
                                            "load-failed int-unit NetworkTimeout", "loaded int-unit"}));
  EXPECT_EQ(services.hub().calls().Count("ads", "LoadInterstitial"), 4);
  ASSERT_EQ(loadRequests.size(), 4u);
  // A retry starts only after the failure was heard, which itself takes the load delay, so two
  // requests are at least that far apart.
  for (size_t i = 1; i < loadRequests.size(); ++i)
    EXPECT_GE(loadRequests[i] - loadRequests[i - 1], services.hub().timing().loadDelay) << "retry " << i;
  EXPECT_TRUE(ads.IsReady(kInterstitial));
  EXPECT_EQ(failures, 0);
}

TEST_F(SdkAdsTest, InterstitialShowsThenHidesByItselfAndMustBeLoadedAgain) {
  Initialize();
  LoadBoth();
  ads.Show(kInterstitial, "");
  EXPECT_TRUE(seen.empty());
  // Readiness and Showing change during the call, whereas the displayed event waits for the next
  // frame.
  EXPECT_FALSE(ads.IsReady(kInterstitial)) << "a shown advert stays ready";
  auto showing = ads.Showing();
  ASSERT_TRUE(showing);
  EXPECT_EQ(showing->unitId, kInterstitial);
  EXPECT_FLOAT_EQ(showing->remainingSeconds, 5.0f);

  tw.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"displayed int-unit @", "revenue USD"}));
  tw.Advance(2.0f);
  ASSERT_TRUE(ads.Showing());
  // One step and 2 s have run off the 5 s countdown, which leaves about 2.98; the tolerance covers
  // the extra frame.
  EXPECT_NEAR(ads.Showing()->remainingSeconds, 3.0f, 0.05f);

  tw.Advance(3.0f);
  EXPECT_FALSE(ads.Showing());
  // The advert has gone from Showing by now; the extra frame makes sure that its hidden event has
  // been delivered as well.
  tw.Step();
  EXPECT_EQ(seen.back(), "hidden int-unit");
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SdkAdsTest, RewardedPaysAtTheEndOfItsCountdownThenHides) {
  Initialize();
  LoadBoth();
  ads.SetReward({"Coins", 25});
  ads.Show(kRewarded, "Material Reward");
  // At 4.9 s the 5 s countdown is still running, so no reward yet. The next 0.2 s crosses its end,
  // and the reward must come before the advert hides.
  tw.Advance(4.9f);
  EXPECT_EQ(seen, (std::vector<std::string>{"displayed rw-unit @Material Reward", "revenue USD"}));
  tw.Advance(0.2f);
  tw.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"displayed rw-unit @Material Reward", "revenue USD",
                                            "reward rw-unit Coins x25", "hidden rw-unit"}));
}

TEST_F(SdkAdsTest, ClosingARewardedAdvertEarlyPaysNothing) {
  // Without an automatic close the advert stays until CloseAdvert, so what ends it at 2 s is the
  // call in this test.
  services.hub().timing().autoCloseAfter.reset();  // the window: a person closes it
  Initialize();
  LoadBoth();
  ads.Show(kRewarded, "Material Reward");
  tw.Advance(2.0f);
  EXPECT_TRUE(ads.ClickAdvert());
  EXPECT_TRUE(ads.CloseAdvert());
  EXPECT_FALSE(ads.CloseAdvert()) << "closed twice";
  // Ten seconds is well past the countdown; a reward that was merely late would show up in the
  // transcript.
  tw.Advance(10.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"displayed rw-unit @Material Reward", "revenue USD", "clicked rw-unit",
                                            "hidden rw-unit"}));
}

TEST(SdkAdsCasesTest, RefusedRequestsAnswerWithTheirErrorLater) {
  struct Case {
    const char* name;
    std::function<void(AdsRig&)> act;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"load before initialisation", [](AdsRig& t) { t.ads.LoadRewarded(kRewarded); },
       {"load-failed rw-unit NotInitialized"}},
      {"load without a unit id",
       [](AdsRig& t) {
         t.Initialize();
         t.ads.LoadInterstitial("");
       },
       {"load-failed  InvalidAdUnit"}},
      {"unit loaded as the other kind",
       [](AdsRig& t) {
         t.Initialize();
         t.LoadBoth();
         // LoadBoth already tied this id to interstitials, so asking for it as a rewarded advert
         // is refused.
         t.ads.LoadRewarded(kInterstitial);
       },
       {"load-failed int-unit InvalidAdUnit"}},
      {"show before the load finished",
       [](AdsRig& t) {
         t.Initialize();
         t.ads.LoadInterstitial(kInterstitial);
         // The load itself still has its delay to run, so after one step the refusal stands alone,
         // with no loaded line.
         t.ads.Show(kInterstitial, "");
       },
       {"display-failed int-unit NotReady"}},
      {"show while another advert shows",
       [](AdsRig& t) {
         t.Initialize();
         t.LoadBoth();
         t.ads.Show(kInterstitial, "");
         t.ads.Show(kRewarded, "");
       },
       {"displayed int-unit @", "revenue USD", "display-failed rw-unit AlreadyShowing"}},
      {"display failure",
       [](AdsRig& t) {
         t.Initialize();
         t.LoadBoth();
         t.ads.FailNextShows(1);
         t.ads.Show(kInterstitial, "");
       },
       {"display-failed int-unit Unspecified"}},
  };
  for (const Case& c : cases) {
    // A new rig per case keeps forced failures, loaded units and a running advert from reaching
    // the next case.
    AdsRig t;
    c.act(t);
    EXPECT_TRUE(t.seen.empty()) << c.name << ": answered during the call";
    // A single frame is enough: refusals do not wait for the load delay.
    t.tw.Step();
    EXPECT_EQ(t.seen, c.expected) << c.name;
  }
}

TEST(SdkAdsCasesTest, FailureChanceIsDrawnFromTheSeededStream) {
  auto outcomes = [](uint64_t seed) {
    AdsRig t;
    // Seeded before the first load, so both runs with the same seed draw the same numbers from the
    // start.
    t.services.hub().random().Seed(seed);
    t.Initialize();
    t.ads.SetLoadFailureChance(0.5f);
    std::string pattern;
    for (int i = 0; i < 24; ++i) {
      t.ads.LoadInterstitial(kInterstitial);
      t.tw.Advance(1.0f);
      pattern += t.ads.IsReady(kInterstitial) ? 'L' : 'F';
      // A loaded advert is shown to use it up, so the next round has to load again. Six seconds
      // outlast its 5 s countdown.
      if (t.ads.IsReady(kInterstitial)) {
        t.ads.Show(kInterstitial, "");
        t.tw.Advance(6.0f);
      }
    }
    return pattern;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(first, outcomes(7)) << "not reproducible from the seed";
  // Both letters must occur in the 24 rounds; otherwise equal patterns would say nothing about the
  // chance.
  EXPECT_NE(first.find('L'), std::string::npos);
  EXPECT_NE(first.find('F'), std::string::npos);
}

TEST_F(SdkAdsTest, BannerNeedsTheSdkAndKeepsWhatTheHostDraws) {
  ads.CreateBanner("banner", BannerPosition::BottomCenter);
  EXPECT_EQ(ads.Banner("banner"), nullptr) << "created before initialisation";
  EXPECT_TRUE(tw.log().Contains(LogType::Warning, "banner"));

  Initialize();
  ads.CreateBanner("banner", BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor("banner", Color::Black());
  ads.ShowBanner("banner");
  const auto* banner = ads.Banner("banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->background, Color::Black());
  EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
  ads.HideBanner("banner");
  // The banner is read through the pointer fetched before the hide, so the pointer shows the live
  // banner and not a copy.
  EXPECT_FALSE(banner->visible);
  EXPECT_EQ(services.hub().calls().Of("ads").back().call, "HideBanner");
  // Opaque black is written as red, green, blue and alpha in two hex digits each.
  EXPECT_TRUE(services.hub().calls().Mentions("color=#000000FF"));
}

}  // namespace
}  // namespace engine
