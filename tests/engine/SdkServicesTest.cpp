/*
 * Checks the delayed answers of the service hub and the social, attribution and review services in
 * simulated time. Callbacks append to seen or to a local list, which a test compares after
 * stepping the world: empty right after the call, filled once the delay has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/Time.h"
#include "engine/sdk/ServiceSystem.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

class SdkServicesTest : public ::testing::Test {
 protected:
  // The text is captured by value because the callback runs frames later, when the argument is
  // gone.
  std::function<void()> Note(std::string what) {
    return [this, what] { seen.push_back(what); };
  }

  test::TestWorld tw;
  // Both references point into tw, so tw has to be declared above them.
  ServiceSystem& services = tw->GetSystem<ServiceSystem>();
  ServiceHub& hub = services.hub();
  std::vector<std::string> seen;
};

TEST_F(SdkServicesTest, AnswersComeOnLaterFramesInDueThenCallOrder) {
  hub.After(0.2f, Note("late"));
  hub.After(0.0f, [this] {
    seen.push_back("now");
    hub.After(0.0f, Note("chained"));  // waits for the next frame, however short the delay
  });
  // Two answers with the same due time come in the order they were asked for, and both come before
  // the 0.2 s one, though that was asked for first.
  hub.After(0.1f, Note("early a"));
  hub.After(0.1f, Note("early b"));
  EXPECT_TRUE(seen.empty());
  tw.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"now"}));
  tw.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"now", "chained"}));
  tw.Advance(0.2f);
  EXPECT_EQ(seen, (std::vector<std::string>{"now", "chained", "early a", "early b", "late"}));
}

TEST_F(SdkServicesTest, AnswersFollowUnscaledTimeSoAPausedGameStillHearsBack) {
  Time::timeScale = 0.0f;
  services.social().Init(Note("social ready"), {});
  tw.Advance(0.5f);
  // The time scale is global, so it is put back to keep later tests from running in a stopped
  // game.
  Time::timeScale = 1.0f;
  EXPECT_EQ(seen, (std::vector<std::string>{"social ready"}));
}

TEST_F(SdkServicesTest, SocialNetworkInitialisesActivatesAndReportsCoveringTheGame) {
  std::vector<bool> shown;
  services.social().ActivateApp();  // too early: ignored
  services.social().Init(Note("init"), [&](bool gameShown) { shown.push_back(gameShown); });
  EXPECT_FALSE(services.social().isInitialized());
  tw.Advance(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"init"}));
  EXPECT_TRUE(services.social().isInitialized());
  // Only this call counts; the one before Init left no trace, so the total is 1.
  services.social().ActivateApp();
  EXPECT_EQ(services.social().activations(), 1);

  // The callback gets whether the game is shown, the opposite of covered: true reports false, then
  // false reports true. Both wait for the next frame.
  services.social().CoverGame(true);
  services.social().CoverGame(false);
  EXPECT_TRUE(shown.empty());
  tw.Step();
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST_F(SdkServicesTest, SocialNetworkThatFailsStillAnswersButIsNotInitialised) {
  services.social().FailInit(true);
  services.social().Init(Note("init"), {});
  tw.Advance(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"init"}));
  // The callback carries no result, so a caller has to ask isInitialized to learn whether start-up
  // worked.
  EXPECT_FALSE(services.social().isInitialized());
}

TEST_F(SdkServicesTest, AttributionStartsOnceAndAttributesTheInstallLater) {
  std::vector<std::string> networks;
  services.attribution().attributionChanged.Add([&](const AttributionInfo& info) { networks.push_back(info.network); });
  AttributionConfig config;
  config.appToken = "token-1234";
  config.environment = AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.sendInBackground = true;
  services.attribution().Start(config);
  // The second start only logs a warning, and the install is still attributed once, as the single
  // network below shows.
  services.attribution().Start(config);
  EXPECT_TRUE(services.attribution().isStarted());
  EXPECT_TRUE(tw.log().Contains(LogType::Warning, "already started"));
  EXPECT_TRUE(networks.empty());
  tw.Advance(0.5f);
  EXPECT_EQ(networks, (std::vector<std::string>{"Organic"}));
  // The call log replaces the token with a placeholder, so the token's text must not appear there.
  EXPECT_EQ(hub.calls().Of("attribution").front().args,
            "token=<redacted>, environment=production, logLevel=info, allowSuppress=true, sendInBackground=true");
}

TEST_F(SdkServicesTest, ReviewFlowIsRequestedThenLaunchedOnceWithItsErrorsNamed) {
  ReviewServiceStandIn& review = services.review();
  std::vector<std::string> results;
  ReviewInfo granted;
  review.RequestReviewFlow([&](const ReviewInfo& info, ReviewErrorCode error) {
    results.push_back(std::string("request ") + ReviewErrorName(error));
    // Kept so that the second half can try to launch with an info that was already used.
    granted = info;
    review.LaunchReviewFlow(info, [&](ReviewErrorCode e) { results.push_back(std::string("launch ") + ReviewErrorName(e)); });
  });
  EXPECT_TRUE(results.empty());
  tw.Advance(1.0f);
  EXPECT_EQ(results, (std::vector<std::string>{"request NoError", "launch NoError"}));
  EXPECT_EQ(review.reviewsShown(), 1);

  results.clear();
  // An info is good for one launch, so this one is answered with InvalidRequest and no review is
  // shown.
  review.LaunchReviewFlow(granted, [&](ReviewErrorCode e) { results.push_back(ReviewErrorName(e)); });
  // Affects the next request only; the one after it succeeds and reaches its launch.
  review.FailNextRequest();
  review.RequestReviewFlow([&](const ReviewInfo& info, ReviewErrorCode e) {
    results.push_back(std::string(ReviewErrorName(e)) + (info.valid() ? " with info" : " without info"));
  });
  review.RequestReviewFlow([&](const ReviewInfo& info, ReviewErrorCode) {
    // Set inside the callback, directly before the launch it is meant to fail.
    review.FailNextLaunch();
    review.LaunchReviewFlow(info, [&](ReviewErrorCode e) { results.push_back(ReviewErrorName(e)); });
  });
  tw.Advance(1.0f);
  EXPECT_EQ(results, (std::vector<std::string>{"InvalidRequest", "ErrorRequestingFlow without info", "ErrorLaunchingFlow"}));
  EXPECT_EQ(review.reviewsShown(), 1);
}

}  // namespace
}  // namespace engine
