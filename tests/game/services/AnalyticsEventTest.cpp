// What the game reports to the analytics services: one call reaches all three, in a fixed order,
// with the studio prefix on the design event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/ServiceSystem.h"
#include "services/SDKManager.h"
#include "support/TestWorld.h"

namespace {

// Loads a scene holding just the SDKManager, makes calls on it and compares the lines that the
// service hub's call log records. SetUp lets no time pass, so the tests begin before the advert
// mediation is ready, and it empties the log so that the expected lines hold nothing but the
// test's own calls. Event calls are logged by the time they return, while the store review needs
// time to advance before its result can be checked.
class AnalyticsEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadScene(R"({"objects": [{"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager"}]}]})");
    ASSERT_NE(SDKManager::instance, nullptr);
    calls().Clear();  // the start-up's own calls are covered with the start-up
  }
  engine::CallLog& calls() { return services.hub().calls(); }

  // Must stay declared above services: members are initialised in this order, and services is a
  // reference taken out of this world.
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
};

TEST_F(AnalyticsEventTest, OneEventReachesEveryServiceInOrderAfterTheLogLine) {
  // The log line comes first: when it is written, no service has been called yet.
  std::vector<size_t> callsAtLogLine;
  // The listener notes how many service calls exist at the moment the message is logged. It
  // captures the local vector by reference, so it has to be removed before the test ends.
  const int listener = engine::Log::Current().AddListener([&](const engine::LogEntry& e) {
    if (e.message == "Player opened chest") callsAtLogLine.push_back(calls().entries().size());
  });
  SDKManager::instance->CustomEvent("Player opened chest");
  engine::Log::Current().RemoveListener(listener);

  // One element with the value zero: the message was logged once, and at that moment the call log
  // was still empty.
  EXPECT_EQ(callsAtLogLine, std::vector<size_t>{0});
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Log, "Player opened chest"));
  // The prefix goes on the design event alone; the other two get the name as it was passed. The
  // progression line carries no fields at all.
  EXPECT_EQ(calls().Lines(), (std::vector<std::string>{
                                 "progression.CustomEvent(name=Player opened chest)",
                                 "design.Event(name=velmo_Player opened chest, fields={})",
                                 "publisher.Event(name=Player opened chest, fields={})",
                             }));
}

TEST_F(AnalyticsEventTest, EventsGoOutAtOnceBeforeTheAdvertsAreReadyAndKeepTheirOrder) {
  // The premise of the test: if the mediation were already up, sending at once would prove
  // nothing.
  ASSERT_FALSE(SDKManager::instance->mediationReady());
  // The start-up may have work of its own waiting, so the count is compared with this value and
  // not with zero.
  const size_t pendingBefore = services.hub().pendingCount();
  SDKManager::instance->CustomEvent("Sword Upgraded to level 2");
  // The fields reach the design and publisher events, in the order given here, but are dropped
  // from the progression event, which records the name alone.
  SDKManager::instance->CustomEvent("Player Dead (Killed by Slime)", {{"land", "Isle"}, {"wave", 3}});

  EXPECT_EQ(calls().Lines(), (std::vector<std::string>{
                                 "progression.CustomEvent(name=Sword Upgraded to level 2)",
                                 "design.Event(name=velmo_Sword Upgraded to level 2, fields={})",
                                 "publisher.Event(name=Sword Upgraded to level 2, fields={})",
                                 "progression.CustomEvent(name=Player Dead (Killed by Slime))",
                                 "design.Event(name=velmo_Player Dead (Killed by Slime), fields={land=Isle, wave=3})",
                                 "publisher.Event(name=Player Dead (Killed by Slime), fields={land=Isle, wave=3})",
                             }));
  EXPECT_EQ(services.hub().pendingCount(), pendingBefore) << "nothing is held back for later";
}

TEST_F(AnalyticsEventTest, LevelProgressReachesBothServicesAndTheSecondLevelAsksForAReview) {
  // The first number is the level and the second the attempt, which the progression event calls
  // stage: LevelStarted(2, 3) becomes place "Level: 2" with stage 3.
  SDKManager::instance->LevelStarted(2, 3);
  SDKManager::instance->LevelRestarted(2, 4);
  SDKManager::instance->LevelComplete(1, 1);
  // A restart has no progression status of its own and goes out as a custom event with the attempt
  // as its value. None of these calls sends a design event.
  EXPECT_EQ(calls().Lines(), (std::vector<std::string>{
                                 "progression.ProgressionEvent(status=Start, place=Level: 2, stage=3)",
                                 "publisher.LevelStart(level=2, attempt=3)",
                                 "progression.CustomEvent(name=Level Restarted: 2, value=4)",
                                 "publisher.LevelRestart(level=2, attempt=4)",
                                 "progression.ProgressionEvent(status=Complete, place=Level: 1, stage=1)",
                                 "publisher.LevelComplete(level=1, attempt=1)",
                             }));

  // Level 1 was completed above. Waiting first gives a delayed review request time to appear, so
  // the zero is meaningful.
  tw.Advance(2.0f);
  EXPECT_EQ(calls().Count("review", "RequestReviewFlow"), 0) << "only the second level asks";
  SDKManager::instance->LevelComplete(2, 1);
  tw.Advance(2.0f);
  EXPECT_EQ(services.review().reviewsShown(), 1);

  // A refused request only leaves an error line with its code.
  services.review().FailNextRequest();
  // Asks directly, without completing a level. The count stays at one from the earlier review
  // because the refused request shows nothing.
  SDKManager::instance->RequestStoreRating();
  tw.Advance(2.0f);
  EXPECT_EQ(services.review().reviewsShown(), 1);
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Error, "ErrorRequestingFlow"));
}

}  // namespace
