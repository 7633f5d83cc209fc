/*
 * Drives the analytics, ads, attribution and publisher services of a test world and checks the two
 * records they leave behind: the hub's in-memory call log and an outbox file of one JSON object
 * per line. The fixture opens that outbox under a path unique to the test, and each test makes
 * service calls, then reads the log and the file back. Further tests check what is kept out of
 * those records. Settings are reached through a current-settings pointer that must be cleared
 * before the local object it points to is destroyed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.h"
#include "engine/sdk/ServiceSystem.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// A world whose services write their outbox to a file of the test's own.
class SdkAnalyticsTest : public ::testing::Test {
 protected:
  // The test name and process id go into the file name, so tests running at the same time do not
  // share an outbox. Any leftover is removed first because opening appends, and old lines would
  // upset the counts.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = (std::filesystem::temp_directory_path() /
            (std::string("isleforge-") + info->name() + "-" + std::to_string(::getpid()) + ".outbox.jsonl"))
               .string();
    std::filesystem::remove(path);
    hub().OpenOutbox(path);
  }
  void TearDown() override {
    // Closed before the removal, so the hub no longer holds the file open when it is deleted.
    hub().CloseOutbox();
    std::filesystem::remove(path);
  }

  ServiceHub& hub() { return services.hub(); }
  std::vector<nlohmann::json> OutboxLines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    // A line that is not valid JSON makes parse throw and fails the test, so reading the outbox
    // also checks its format.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::string OutboxText() const {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::TestWorld tw;
  // Bound to a system inside tw, so it has to be declared after it: members are initialised in
  // declaration order.
  ServiceSystem& services = tw->GetSystem<ServiceSystem>();
  std::string path;
};

TEST_F(SdkAnalyticsTest, EventsAreRecordedInOrderAndWrittenAsJsonLines) {
  tw.Advance(1.0f);
  // Set after the advance, so the expected time stamp is exactly this one, while uptime still
  // shows the one second that was run.
  tw.clock().Set(DateTime(2026, 12, 23, 9, 0, 1));
  services.progression().Initialize();
  services.design().Initialize();
  services.publisher().GameStart();
  services.progression().CustomEvent("Player opened chest", std::nullopt);
  services.design().Event("velmo_Player opened chest", {{"gold", 5}, {"boss", true}, {"ratio", 0.5}, {"land", "Isle"}});
  services.publisher().Event("Player opened chest", {});
  services.progression().ProgressionEvent(ProgressionStatus::Complete, "Level: 2", "3");
  services.progression().CustomEvent("Level Restarted: 2", 4.0);
  services.publisher().LevelFail(2, 3);

  // Fields are listed by key, not in the order passed, an absent value is left out altogether, and
  // 4.0 is printed as 4.
  EXPECT_EQ(hub().calls().Lines(),
            (std::vector<std::string>{
                "progression.Initialize()",
                "design.Initialize()",
                "publisher.GameStart()",
                "progression.CustomEvent(name=Player opened chest)",
                "design.Event(name=velmo_Player opened chest, fields={boss=true, gold=5, land=Isle, ratio=0.5})",
                "publisher.Event(name=Player opened chest, fields={})",
                "progression.ProgressionEvent(status=Complete, place=Level: 2, stage=3)",
                "progression.CustomEvent(name=Level Restarted: 2, value=4)",
                "publisher.LevelFail(level=2, attempt=3)",
            }));

  const auto lines = OutboxLines();
  // Nine calls were logged and two of them were Initialize, which leaves seven lines, the first
  // from GameStart.
  ASSERT_EQ(lines.size(), 7u) << "initialisation is not an event";
  EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2026-12-23T09:00:01"},
                                      {"uptime", 1.0},
                                      {"service", "publisher"},
                                      {"event", "game_start"},
                                      {"fields", nlohmann::json::object()}}));
  EXPECT_EQ(lines[1]["fields"], (nlohmann::json{{"name", "Player opened chest"}}));
  // The event's own fields sit one level down, inside the record's "fields" next to the name.
  EXPECT_EQ(lines[2]["fields"], (nlohmann::json{{"name", "velmo_Player opened chest"},
                                                {"fields", {{"gold", 5}, {"boss", true}, {"ratio", 0.5}, {"land", "Isle"}}}}));
  // The comparison above would also accept 5.0, since the JSON library compares numbers by value,
  // so the integer type needs its own check.
  EXPECT_TRUE(lines[2]["fields"]["fields"]["gold"].is_number_integer());
  EXPECT_EQ(lines[3]["event"], "event");
  EXPECT_EQ(lines[4]["fields"], (nlohmann::json{{"status", "Complete"}, {"place", "Level: 2"}, {"stage", "3"}}));
  EXPECT_EQ(lines[5]["fields"], (nlohmann::json{{"name", "Level Restarted: 2"}, {"value", 4.0}}));
  EXPECT_EQ(lines[6]["fields"], (nlohmann::json{{"level", 2}, {"attempt", 3}}));
}

TEST_F(SdkAnalyticsTest, OutboxIsAppendedAcrossRunsAndSurvivesOddText) {
  services.publisher().Event("first", {});
  hub().CloseOutbox();
  hub().OpenOutbox(path);  // the next run of the game
  // The line break has to be escaped in the file. Written raw, it would split the record in two,
  // and OutboxLines would fail to parse the halves.
  services.publisher().Event("second \"quoted\"\nline", {});
  // The byte 0xFF cannot occur in valid UTF-8, and the JSON library's default serialisation throws
  // on it. The check below asks only that a design record arrives, not what its text became.
  services.design().Event(std::string("bad \xff utf8"), {});
  services.design().Event("", {});  // dropped: no name

  const auto lines = OutboxLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["fields"]["name"], "first");
  EXPECT_EQ(lines[1]["fields"]["name"], "second \"quoted\"\nline");
  EXPECT_EQ(lines[2]["service"], "design");
  EXPECT_TRUE(tw.log().Contains(LogType::Warning, "without a name"));
  EXPECT_EQ(Outbox::PathBeside("saves/game.db"), "saves/game.outbox.jsonl");
}

TEST_F(SdkAnalyticsTest, KeysAndTokensNeverReachTheCallLogOrTheOutbox) {
  const std::string key(86, 'K');
  const std::string token = "tok3n-secret-value";
  Settings settings;
  settings.Set(AdMediation::kSdkKeySetting, key);
  settings.Set(Attribution::kAppTokenSetting, token);
  Settings::SetCurrent(&settings);

  // Both secrets pass through ReadSecret before the event calls below carry them.
  services.ads().SetSdkKey(hub().ReadSecret(AdMediation::kSdkKeySetting));
  services.ads().Initialize({});
  AttributionConfig config;
  config.appToken = hub().ReadSecret(Attribution::kAppTokenSetting);
  services.attribution().Start(config);
  // A careless caller passing a secret along in an event.
  services.design().Event("key " + key, {{"token", token}, {token, 1}});
  // Together with the event above, this puts a secret into an event name, a field value and a
  // field key.
  services.progression().CustomEvent(token, std::nullopt);
  tw.Advance(1.0f);
  // The pointer refers to a local object, so it is cleared before that goes out of scope.
  Settings::SetCurrent(nullptr);

  EXPECT_EQ(services.ads().sdkKey(), key) << "the service itself must get the real key";
  EXPECT_EQ(services.attribution().config().appToken, token);
  EXPECT_FALSE(hub().calls().Mentions(key));
  EXPECT_FALSE(hub().calls().Mentions(token));
  EXPECT_TRUE(hub().calls().Mentions("key=<redacted>"));
  EXPECT_TRUE(hub().calls().Mentions("token=<redacted>"));
  const std::string outbox = OutboxText();
  // A missing or empty file would pass the searches below without proving anything.
  EXPECT_FALSE(outbox.empty());
  EXPECT_EQ(outbox.find(key), std::string::npos);
  EXPECT_EQ(outbox.find(token), std::string::npos);
  EXPECT_NE(outbox.find("<redacted>"), std::string::npos);
  // The ordinary log is a third place where a secret could leak, so each entry is searched as
  // well.
  for (const LogEntry& e : tw.log().entries()) {
    EXPECT_EQ(e.message.find(key), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find(token), std::string::npos) << e.message;
  }
  EXPECT_TRUE(settings.IsSecret(AdMediation::kSdkKeySetting));
}

TEST_F(SdkAnalyticsTest, MissingKeysAreReportedByTheirSettingName) {
  Settings settings;
  Settings::SetCurrent(&settings);
  services.ads().SetSdkKey(hub().ReadSecret(AdMediation::kSdkKeySetting));
  services.ads().Initialize({});
  Settings::SetCurrent(nullptr);
  EXPECT_TRUE(tw.log().Contains(LogType::Warning, AdMediation::kSdkKeySetting));
  // An absent key is logged differently from a hidden one, so the call log shows which of the two
  // happened.
  EXPECT_TRUE(hub().calls().Mentions("key=<empty>"));
}

}  // namespace
}  // namespace engine
