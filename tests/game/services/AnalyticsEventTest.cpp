// What the game reports to the analytics services: one call reaches all three, in a fixed order,
// with the studio prefix on the design event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/ServiceSystem.h"
#include "services/SDKManager.h"
#include "support/TestWorld.h"

namespace {

class AnalyticsEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadScene(R"({"objects": [{"id": "services", "name": "SDKManager", "components": [{"type": "SDKManager"}]}]})");
    ASSERT_NE(SDKManager::instance, nullptr);
  }
  engine::CallLog& calls() { return services.hub().calls(); }

  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
};

TEST_F(AnalyticsEventTest, OneEventReachesEveryServiceInOrderAfterTheLogLine) {
  // The log line comes first: when it is written, no service has been called yet.
  std::vector<size_t> callsAtLogLine;
  const int listener = engine::Log::Current().AddListener([&](const engine::LogEntry& e) {
    if (e.message == "Player opened chest") callsAtLogLine.push_back(calls().entries().size());
  });
  SDKManager::instance->CustomEvent("Player opened chest");
  engine::Log::Current().RemoveListener(listener);

  EXPECT_EQ(callsAtLogLine, std::vector<size_t>{0});
  EXPECT_TRUE(tw.log().Contains(engine::LogType::Log, "Player opened chest"));
  EXPECT_EQ(calls().Lines(), (std::vector<std::string>{
                                 "progression.CustomEvent(name=Player opened chest)",
                                 "design.Event(name=velmo_Player opened chest, fields={})",
                                 "publisher.Event(name=Player opened chest, fields={})",
                             }));
}

TEST_F(AnalyticsEventTest, EventsGoOutAtOnceBeforeTheServicesStartAndKeepTheirOrder) {
  ASSERT_FALSE(services.progression().initialized());
  ASSERT_FALSE(services.design().initialized());
  SDKManager::instance->CustomEvent("Sword Upgraded to level 2");
  SDKManager::instance->CustomEvent("Player Dead (Killed by Slime)", {{"land", "Isle"}, {"wave", 3}});

  EXPECT_EQ(calls().Lines(), (std::vector<std::string>{
                                 "progression.CustomEvent(name=Sword Upgraded to level 2)",
                                 "design.Event(name=velmo_Sword Upgraded to level 2, fields={})",
                                 "publisher.Event(name=Sword Upgraded to level 2, fields={})",
                                 "progression.CustomEvent(name=Player Dead (Killed by Slime))",
                                 "design.Event(name=velmo_Player Dead (Killed by Slime), fields={land=Isle, wave=3})",
                                 "publisher.Event(name=Player Dead (Killed by Slime), fields={land=Isle, wave=3})",
                             }));
  EXPECT_EQ(services.hub().pendingCount(), 0u) << "nothing is held back for later";
}

}  // namespace
