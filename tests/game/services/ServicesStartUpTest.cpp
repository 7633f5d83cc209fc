// The services' two-phase start, the reminder schedule kept in the store, and the secrets kept
// out of everything the services record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "engine/sdk/ServiceSystem.h"
#include "ServiceFixtures.h"
#include "services/SDKManager.h"
#include "support/TempStoreFile.h"
#include "support/TestWorld.h"

namespace {

// Long and distinctive, so that a text search in the records finds it only if the key itself was
// written there.
const std::string kMediationKey(86, 'k');
const std::string kAttributionToken = "attr-token-0123456789";

// The deployment's secrets, set for one test and taken away after it.
class DeploymentSettings {
 public:
  // The values are filled in before the settings become current. Only a pointer to the member is
  // handed over, so this object has to be created before the services start and outlive them; the
  // tests declare it ahead of their world.
  DeploymentSettings() {
    settings_.Set(engine::AdMediation::kSdkKeySetting, kMediationKey);
    settings_.Set(engine::Attribution::kAppTokenSetting, kAttributionToken);
    engine::Settings::SetCurrent(&settings_);
  }
  // Clears the global pointer, which would otherwise dangle and carry these settings into the next
  // test.
  ~DeploymentSettings() { engine::Settings::SetCurrent(nullptr); }

 private:
  engine::Settings settings_;
};

// A prefix test: rfind with position 0 can match only at the start of a line. So "ads.Show(" finds
// a show of any unit, and callers can leave out trailing arguments they do not care about.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l.rfind(line, 0) == 0) return true;
  return false;
}

// One start-up timeline: how late the mediation answers, how long the test watches, and whether
// the second phase must have begun by then.
struct Phases {
  const char* name;
  float mediationDelay;  // seconds until the mediation reports ready
  float watchFor;        // seconds of play watched
  bool secondPhase;      // whether social, attribution, adverts and banner started
};

class ServicesStartUpTest : public ::testing::TestWithParam<Phases> {};

TEST_P(ServicesStartUpTest, TheSecondPhaseWaitsForTheMediation) {
  DeploymentSettings settings;
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  // The delay has to be set before the scene loads, because loading already calls the mediation's
  // Initialize.
  services.hub().timing().initDelay = GetParam().mediationDelay;
  tw.LoadScene(test::ServicesScene());

  // On creation: the analytics, then the mediation, and nothing of the second phase.
  const std::vector<std::string> first = services.hub().calls().Lines();
  // Stops the test when there are fewer than five calls, since the next check takes a range of
  // five from the front.
  ASSERT_GE(first.size(), 5u);
  // Only the first five lines are compared, in order; later calls are left open. The key shows up
  // redacted although the settings hold a real value for it.
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5),
            (std::vector<std::string>{"design.Initialize()", "progression.Initialize()", "ads.SetSdkKey(key=<redacted>)",
                                      "ads.SetUserId(user=velmo)", "ads.Initialize()"}));
  EXPECT_EQ(engine::Application::targetFrameRate, SDKManager::kTargetFrameRate);

  tw.Advance(GetParam().watchFor);
  const std::vector<std::string> all = services.hub().calls().Lines();
  const bool second = GetParam().secondPhase;
  // Each of these must be true in the cases where the mediation answered in time and false in the
  // others, so one set of checks covers both outcomes.
  EXPECT_EQ(Has(all, "social.Init"), second);
  EXPECT_EQ(Has(all, "attribution.Start"), second);
  EXPECT_EQ(Has(all, "ads.LoadInterstitial(unit=unit-inter)"), second);
  EXPECT_EQ(Has(all, "ads.LoadRewarded(unit=unit-reward)"), second);
  const auto* banner = services.ads().Banner("unit-banner");
  // Before the second phase there may be no banner under this id, so the null test comes first and
  // a missing banner counts as not visible.
  EXPECT_EQ(banner != nullptr && banner->visible, second);
  EXPECT_EQ(SDKManager::instance->IsAdReady("Interstitial"), second);
  // The flag lets the lookup find the strip while it is inactive, which is the expected state in
  // half of the cases.
  SceneObject& strip = *tw->Find("Banner Area", true);
  EXPECT_EQ(strip.activeSelf(), second) << "the game screen's banner strip";
  if (second) {
    EXPECT_EQ(banner->background.r, 0.0f);
    EXPECT_EQ(services.social().activations(), 1);
    EXPECT_TRUE(services.attribution().config().sendInBackground);
    EXPECT_EQ(services.attribution().config().appToken, kAttributionToken);
    SDKManager::instance->HideBannerAd();
    // The strip follows the banner's state on a frame, so one step has to run before it is seen to
    // close.
    tw.Step();
    EXPECT_FALSE(strip.activeSelf());
  } else {
    // Asking for adverts before they exist is harmless.
    SDKManager::instance->ShowAd("Interstitial", {});
    EXPECT_FALSE(Has(services.hub().calls().Lines(), "ads.Show("));
  }
}

// StillWaiting stops watching at 30 s, ten seconds before the mediation would answer at 40 s. Late
// has the same delay but watches for 85 s, so the second phase does begin. Never uses a delay far
// beyond the time watched.
INSTANTIATE_TEST_SUITE_P(Mediation, ServicesStartUpTest,
                         ::testing::Values(Phases{"OnTime", 0.5f, 3.0f, true}, Phases{"Late", 40.0f, 85.0f, true},
                                           Phases{"StillWaiting", 40.0f, 30.0f, false},
                                           Phases{"Never", 1e9f, 60.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServicesCopyTest, ACopyFromALaterSceneDestroysItselfBeforeCallingAnyService) {
  test::TestWorld tw;
  engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
  tw.LoadScene(test::ServicesScene());
  // Remembered so that the check below can tell that the copy did not take over the instance.
  SDKManager* first = SDKManager::instance;
  tw.LoadScene(R"({"objects": [{"id": "copy", "name": "SDKManager Copy", "components": [{"type": "SDKManager"}]}]})",
               engine::LoadSceneMode::Additive, "later");
  tw.Step(2);
  EXPECT_EQ(SDKManager::instance, first);
  EXPECT_EQ(tw->Find("SDKManager Copy"), nullptr);
  const engine::CallLog& calls = services.hub().calls();
  // A count of one is the first manager's own call; a second would mean the copy reached the
  // service before it was destroyed.
  EXPECT_EQ(calls.Count("ads", "Initialize"), 1);
  EXPECT_EQ(calls.Count("publisher", "GameStart"), 1);
  EXPECT_EQ(calls.Count("notifications", "RegisterChannel"), 1);
}

// ---- reminders ----

class RemindersTest : public ::testing::Test {
 protected:
  // One run of the game on the shared save: the services start, and their state is returned.
  struct Run {
    // Kept by value, because the world that produced them is gone once StartAt returns.
    std::vector<engine::ScheduledNotification> scheduled;
    std::vector<std::string> calls;
  };
  // Plays one restart: a new world opens the shared save, so only what was stored carries over
  // from the previous run. The clock and the service's availability are set before the scene
  // loads, because the reminders are scheduled during start-up.
  Run StartAt(engine::DateTime now, bool serviceDown = false) {
    test::TestWorld tw(test::TestWorldOptions::WithStore(save.Open()));
    tw.clock().Set(now);
    engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
    services.notifications().SetUnavailable(serviceDown);
    tw.LoadScene(test::ServicesScene());
    tw.Step(2);
    return {services.notifications().List(), services.hub().calls().Lines()};
  }
  // Days without a stored id are skipped, so the size of the result tells how many reminders have
  // one.
  std::vector<int> StoredIds() {
    auto store = save.Open();
    std::vector<int> ids;
    for (int d : SDKManager::kReminderDays) {
      const std::string key = SDKManager::kNotificationIdKey + std::to_string(d);
      if (store->HasKey(key)) ids.push_back(store->GetInt(key));
    }
    return ids;
  }
  // Unlike the ids, missing dates are not skipped: the result has one entry for each reminder day
  // and can be compared directly with DaysAhead.
  std::vector<std::string> StoredDates() {
    auto store = save.Open();
    std::vector<std::string> dates;
    for (int d : SDKManager::kReminderDays)
      dates.push_back(store->GetString(SDKManager::kNotificationDateKey + std::to_string(d)));
    return dates;
  }
  // The dates a start at the given time should store. For a start on 23 December at 09:00, the
  // reminder one day ahead falls on 24 December at 09:00.
  static std::vector<std::string> DaysAhead(engine::DateTime now) {
    std::vector<std::string> out;
    for (int d : SDKManager::kReminderDays) out.push_back(now.AddDays(d).ToString());
    return out;
  }

  test::TempStoreFile save{"reminders"};
  const engine::DateTime start{2026, 12, 23, 9, 0, 0};
};

TEST_F(RemindersTest, AFirstStartSchedulesFourAndLaterStartsPushThemBackWithoutAddingAny) {
  const Run first = StartAt(start);
  // The checks below index entries 0 and 3, so the test stops here if the count is different.
  ASSERT_EQ(first.scheduled.size(), 4u);
  EXPECT_TRUE(Has(first.calls, "notifications.RegisterChannel(id=default_channel, name=Reminders, importance=3"));
  EXPECT_EQ(first.scheduled[0].notification.title, "Day 1");
  EXPECT_EQ(first.scheduled[3].notification.smallIcon, "icon_s");
  const std::vector<int> ids = StoredIds();
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(StoredDates(), DaysAhead(start));

  // Two hours later the first reminder is still 22 hours away: nothing changes.
  const Run soon = StartAt(start.AddHours(2));
  // Neither a new reminder nor a moved one: a start this soon must leave the service alone as well
  // as the stored dates.
  EXPECT_FALSE(Has(soon.calls, "notifications.Send"));
  EXPECT_FALSE(Has(soon.calls, "notifications.Update"));
  EXPECT_EQ(StoredDates(), DaysAhead(start));

  // Twenty hours later, and long after all have fired: the same four ids move to the new days.
  for (const engine::DateTime later : {start.AddHours(20), start.AddDays(30)}) {
    // The runs build on each other. At twenty hours the first reminder is only 4 hours away; the
    // run thirty days on starts from the dates that the twenty-hour run stored.
    const Run run = StartAt(later);
    EXPECT_FALSE(Has(run.calls, "notifications.Send"));
    ASSERT_EQ(run.scheduled.size(), 4u);
    // Equal ids in equal order show that the reminders were moved, not replaced by new ones.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(run.scheduled[i].id, ids[i]);
    EXPECT_EQ(StoredIds(), ids);
    EXPECT_EQ(StoredDates(), DaysAhead(later));
  }
}

TEST_F(RemindersTest, AServiceThatIsDownStoresNothingAndTheNextStartSchedulesAfresh) {
  const Run down = StartAt(start, /*serviceDown=*/true);
  EXPECT_TRUE(down.scheduled.empty());
  EXPECT_TRUE(StoredIds().empty()) << "no id the service never gave is kept";

  // Only an hour has passed, less than the two hours after which a successful start changes
  // nothing. Four reminders now show that the failed start was not taken for a finished schedule.
  const Run next = StartAt(start.AddHours(1));
  EXPECT_EQ(next.scheduled.size(), 4u);
  EXPECT_EQ(StoredIds().size(), 4u);
}

// ---- secrets ----

TEST(ServiceSecretsTest, NothingTheServicesRecordHoldsTheKeyOrTheToken) {
  DeploymentSettings settings;
  // Its own file: the same test may be running in another checkout at the same time.
  const std::string outboxPath =
      ::testing::TempDir() + "isleforge-services-outbox-" + std::to_string(::getpid()) + ".jsonl";
  // Removes a leftover from an earlier process with the same id, so that the text read below comes
  // from this run.
  std::filesystem::remove(outboxPath);
  {
    test::TestWorld tw;
    engine::ServiceSystem& services = tw->GetSystem<engine::ServiceSystem>();
    // Opened before the scene loads, so that the start-up calls, where the key and the token are
    // used, are recorded too.
    services.hub().OpenOutbox(outboxPath);
    tw.LoadScene(test::ServicesScene());
    tw.Advance(3.0f);
    SDKManager::instance->ShowAd("Interstitial", {});
    tw.Advance(6.0f);
    // Proves that an advert really ran; finding no secret would say little if the services had
    // done nothing.
    ASSERT_TRUE(Has(services.hub().calls().Lines(), "ads.Show(unit=unit-inter"));
    for (const std::string& secret : {kMediationKey, kAttributionToken})
      EXPECT_FALSE(services.hub().calls().Mentions(secret));
    // Closed before the file is read back, so that everything recorded has been written out.
    services.hub().CloseOutbox();
  }
  std::ifstream in(outboxPath);
  std::stringstream text;
  text << in.rdbuf();
  // Guards the two searches below, which would also succeed on an empty or missing file.
  EXPECT_NE(text.str().find("attribution"), std::string::npos) << "the outbox was written";
  EXPECT_EQ(text.str().find(kMediationKey), std::string::npos);
  EXPECT_EQ(text.str().find(kAttributionToken), std::string::npos);
  in.close();
  std::filesystem::remove(outboxPath);
}

}  // namespace
