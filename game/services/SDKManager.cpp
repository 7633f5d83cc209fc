/*
 * Brings up the outside services and turns game calls into calls on them. Awake keeps one instance
 * and starts analytics and the mediation; the mediation's callback then runs
 * OnMediationInitialised, which starts the social network, attribution, the advert units and the
 * banner. Start, separate from that chain, registers the notification channel and sets the
 * reminders, whose ids and dates live in the key-value store between runs. Level and custom events
 * fan out to several analytics services, and adverts are found by name in the list held here.
 */
#include "services/SDKManager.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/platform/Settings.h"
#include "engine/reflect/Reflect.h"
#include "engine/sdk/ServiceSystem.h"

namespace {
const std::string kChannelId = "default_channel";

engine::ServiceSystem& Services(engine::World& world) { return world.GetSystem<engine::ServiceSystem>(); }

// A key or token the deployment supplies. Local builds have none and play against the local
// stand-ins, so a missing one is only noted.
std::string ConfiguredSecret(engine::ServiceHub& hub, const std::string& setting) {
  // An unset key yields an empty text, so the callers below carry on and start their service
  // either way.
  if (!engine::Settings::Current().Has(setting)) {
    Log::Info("Service setting " + setting + " is not configured");
    return "";
  }
  return hub.ReadSecret(setting);
}
}  // namespace

const std::string& SDKManager::notifChannelId() { return kChannelId; }

void SDKManager::Awake() {
  // The early return keeps a second copy from starting the services again; only the first instance
  // gets past it and is carried across scene loads.
  if (instance && instance != this) {
    world().Destroy(sceneObject());
    return;
  }
  instance = this;
  engine::Application::targetFrameRate = kTargetFrameRate;
  world().DontDestroyOnLoad(sceneObject());
  engine::ServiceSystem& services = Services(world());
  services.design().Initialize();
  services.progression().Initialize();
  InitializeMediation();
}

void SDKManager::OnDestroy() {
  for (SDKManagerAd& ad : ads) ad.Shutdown();
  // A rejected copy is destroyed through here too, so the pointer is cleared only when it names
  // this object.
  if (instance == this) instance = nullptr;
}

void SDKManager::InitializeMediation() {
  engine::ServiceSystem& services = Services(world());
  // The key is the deployment's secret: it comes from the settings and is masked in every record.
  const std::string mediationKey = ConfiguredSecret(services.hub(), engine::AdMediation::kSdkKeySetting);
  services.ads().SetSdkKey(mediationKey);
  services.ads().SetUserId(kMediationUserId);
  // The answer may arrive after this object has gone, so the callback holds a Ref and tests it.
  services.ads().Initialize([self = Ref<SDKManager>(this)] {
    if (self) self->OnMediationInitialised();
  });
  Log::Info("Ad mediation SDK initialisation called");
}

void SDKManager::OnMediationInitialised() {
  Log::Info("Ad mediation SDK initialised");
  mediationReady_ = true;
  Initialize();
  engine::ServiceSystem& services = Services(world());
  // The advert units wait for this point because they work through the mediation, which has only
  // now reported ready.
  for (SDKManagerAd& ad : ads) ad.Initialize(services.ads(), services.hub());
  if (autoLoadBanner) {
    // The banner is created and coloured before it is shown. With isDebug set, ShowBannerAd does
    // nothing, so the banner exists but is not asked to appear.
    services.ads().CreateBanner(banner_ID_Android, engine::BannerPosition::BottomCenter);
    services.ads().SetBannerBackgroundColor(banner_ID_Android, Color::Black());
    ShowBannerAd();
  }
}

void SDKManager::Initialize() {
  SocialInitialize();
  // Both token fields are always "set" (an empty text counts), so attribution always starts.
  AttributionInitialize();
}

void SDKManager::SocialInitialize() {
  engine::SocialSdk& social = Services(world()).social();
  // When the network is already up, only the activation is reported and Init is not called a
  // second time.
  if (social.isInitialized()) {
    social.ActivateApp();
    return;
  }
  Log::Info("Initialising the social network SDK");
  // The callback keeps a reference to the service, which therefore has to outlive the pending
  // call. It checks isInitialized again because it also runs when the start failed.
  social.Init(
      [&social] {
        if (social.isInitialized()) {
          social.ActivateApp();
          Log::Info("Social network SDK initialised");
        } else {
          Log::Info("Failed to initialise the social network SDK");
        }
      },
      // The network's own screens cover the game: it pauses under them.
      [](bool gameShown) { Time::timeScale = gameShown ? 1.0f : 0.0f; });
}

void SDKManager::AttributionInitialize() {
  // Initialize is public and may be called again; the flag keeps attribution to a single start per
  // instance.
  if (attributionStarted_) return;
  attributionStarted_ = true;
  engine::ServiceSystem& services = Services(world());
  Log::Info("Starting the attribution SDK");
  engine::AttributionConfig config;
  config.appToken = ConfiguredSecret(services.hub(), engine::Attribution::kAppTokenSetting);
  config.environment = engine::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = engine::AttributionLogLevel::Info;
  config.sendInBackground = true;
  services.attribution().Start(config);
  Log::Info("Attribution SDK started");
}

// ---- adverts ----

SDKManagerAd* SDKManager::FindAd(const std::string& adName) {
  // The first unit with a matching name wins. The pointer leads into the ads list, so it must not
  // be kept across a change to that list.
  for (SDKManagerAd& ad : ads)
    if (ad.name == adName) return &ad;
  Log::Error("AD not found: " + adName);
  return nullptr;
}

void SDKManager::ShowAd(const std::string& adName, SDKManagerAd::Callback hidden, SDKManagerAd::Callback clicked,
                        SDKManagerAd::Callback receiveReward) {
  SDKManagerAd* ad = FindAd(adName);
  // With an unknown name or isDebug set, nothing is shown and none of the three callbacks is
  // called, so a caller must not depend on hidden to carry on.
  if (ad && !isDebug) ad->Show(std::move(hidden), std::move(clicked), std::move(receiveReward));
}

bool SDKManager::IsAdReady(const std::string& adName) {
  SDKManagerAd* ad = FindAd(adName);
  return ad && ad->IsReady();
}

void SDKManager::ShowBannerAd() {
  if (!isDebug) Services(world()).ads().ShowBanner(banner_ID_Android);
}

bool SDKManager::IsBannerShowing() {
  const engine::AdMediationStandIn::BannerState* banner = Services(world()).ads().Banner(banner_ID_Android);
  // Banner gives a null pointer when it has no state for this id, so that is tested before visible
  // is read.
  return mediationReady_ && banner && banner->visible;
}

void SDKManager::HideBannerAd() { Services(world()).ads().HideBanner(banner_ID_Android); }

// ---- analytics ----

void SDKManager::CustomEvent(const std::string& eventName, const engine::AnalyticsFields& parameters) {
  Log::Info(eventName);
  engine::ServiceSystem& services = Services(world());
  // The progression service gets the bare name without a value, and the parameters go to the other
  // two. For example, "rewarded_video_level 3" reaches the design service as
  // "velmo_rewarded_video_level 3".
  services.progression().CustomEvent(eventName, std::nullopt);
  services.design().Event(kDesignEventPrefix + eventName, parameters);
  services.publisher().Event(eventName, parameters);
}

void SDKManager::ReportProgression(const char* logLine, engine::ProgressionStatus status, int currentLevel, int tries) {
  Log::Info(logLine);
  // Level 4 on try 2 is sent as "Level: 4" and "2". The publisher is left to the callers, since it
  // has a separate method for each outcome.
  Services(world()).progression().ProgressionEvent(status, "Level: " + std::to_string(currentLevel),
                                                   std::to_string(tries));
}

void SDKManager::LevelStarted(int currentLevel, int tries) {
  ReportProgression("LevelStarted Event!", engine::ProgressionStatus::Start, currentLevel, tries);
  Services(world()).publisher().LevelStart(currentLevel, tries);
}

void SDKManager::LevelFailed(int currentLevel, int tries) {
  ReportProgression("LevelFailed Event!", engine::ProgressionStatus::Fail, currentLevel, tries);
  Services(world()).publisher().LevelFail(currentLevel, tries);
}

void SDKManager::LevelComplete(int currentLevel, int tries) {
  ReportProgression("LevelComplete Event!", engine::ProgressionStatus::Complete, currentLevel, tries);
  Services(world()).publisher().LevelComplete(currentLevel, tries);
  // The check looks only at the level number, so completing that level again asks for a review
  // again.
  if (currentLevel == kReviewLevel) ReviewFlow();
}

void SDKManager::LevelRestarted(int currentLevel, int tries) {
  Log::Info("LevelRestarted Event!");
  engine::ServiceSystem& services = Services(world());
  // A restart goes out as a custom event with the tries as its value, so it does not pass through
  // ReportProgression.
  services.progression().CustomEvent("Level Restarted: " + std::to_string(currentLevel), tries);
  services.publisher().LevelRestart(currentLevel, tries);
}

void SDKManager::RequestStoreRating() { ReviewFlow(); }

// The review service answers each step later on its own; nothing here waits on game time.
void SDKManager::ReviewFlow() {
  engine::ReviewService& review = Services(world()).review();
  // Launching needs the info that the request delivers, so the second step is nested in the first,
  // and an error in the request ends the flow there.
  review.RequestReviewFlow([&review](const engine::ReviewInfo& info, engine::ReviewErrorCode error) {
    if (error != engine::ReviewErrorCode::NoError) return Log::Error(engine::ReviewErrorName(error));
    review.LaunchReviewFlow(info, [](engine::ReviewErrorCode launchError) {
      if (launchError != engine::ReviewErrorCode::NoError) Log::Error(engine::ReviewErrorName(launchError));
    });
  });
}

// This empties the whole store, reminder ids and dates included, so the next ScheduleReminders
// sends every reminder as new.
void SDKManager::DeleteStoredSettings() { world().store().DeleteAll(); }

// ---- notifications ----

void SDKManager::Start() {
  if (instance != this) return;  // a copy on its way out
  engine::ServiceSystem& services = Services(world());
  services.publisher().GameStart();
  // The channel is registered before anything is sent, because both the test notification and the
  // reminders name it.
  services.notifications().RegisterChannel(
      {kChannelId, "Reminders", engine::NotificationImportance::Default, "For reminders about the game"});
  const engine::DateTime now = world().clock().Now();
  if (testNotification) {
    services.notifications().Send({"Test Notification!", "This is a test notification...", now.AddMinutes(1),
                                   kSmallIcon, kLargeIcon, notificationColor},
                                  kChannelId);
  }
  if (dailyNotification) ScheduleReminders();
}

engine::Notification SDKManager::Reminder(int day, const engine::DateTime& now) const {
  // The day 1 texts are the starting choice, so a day without texts of its own would get them too.
  // The fire time is counted from now: day 3 fires 72 hours after this start.
  const std::string* title = &notificationTitleDay1;
  const std::string* text = &notificationTextDay1;
  if (day == 3) title = &notificationTitleDay3, text = &notificationTextDay3;
  if (day == 5) title = &notificationTitleDay5, text = &notificationTextDay5;
  if (day == 7) title = &notificationTitleDay7, text = &notificationTextDay7;
  return {*title, *text, now.AddDays(day), kSmallIcon, kLargeIcon, notificationColor};
}

void SDKManager::ScheduleReminders() {
  engine::KeyValueStore& store = world().store();
  engine::LocalNotifications& notifications = Services(world()).notifications();
  const engine::DateTime now = world().clock().Now();
  // The first reminder's record decides for the whole set; the later days are not looked at before
  // the loop.
  const std::string firstId = kNotificationIdKey + std::to_string(kReminderDays[0]);
  if (store.HasKey(firstId)) {
    // A date the store cannot give back is treated as due, so the reminders are set again.
    const auto firstFire = engine::DateTime::Parse(store.GetString(kNotificationDateKey + std::to_string(kReminderDays[0])));
    // The day 1 reminder is set 24 hours ahead. A start 5 hours later finds it 19 hours away and
    // leaves everything alone; a start 13 hours later finds 11 hours left and moves all four,
    // counting from that moment.
    if (firstFire && *firstFire >= now.AddHours(kRescheduleWithinHours)) return;
  }
  for (int day : kReminderDays) {
    const std::string idKey = kNotificationIdKey + std::to_string(day);
    const std::string dateKey = kNotificationDateKey + std::to_string(day);
    const engine::Notification reminder = Reminder(day, now);
    if (store.HasKey(idKey)) {
      // Reusing the stored id moves the existing reminder instead of adding a second one for the
      // same day.
      notifications.Update(store.GetInt(idKey), reminder, kChannelId);
    } else {
      // Also the way back from a start whose service refused a reminder: nothing was stored
      // for it, so it is sent afresh instead of updating an id the service never gave.
      const int id = notifications.Send(reminder, kChannelId);
      if (id == engine::LocalNotifications::kNoId) {
        Log::Warning("The reminder for day " + std::to_string(day) + " could not be scheduled");
        continue;
      }
      store.SetInt(idKey, id);
    }
    // The date is rewritten after an update as well as after a send, because the next start
    // measures the remaining time from it.
    store.SetString(dateKey, reminder.fireTime.ToString());
  }
  // One flush after the loop covers the ids and dates of all the days.
  store.Flush();
}

ENGINE_STATIC_RESET(SDKManager) { SDKManager::instance = nullptr; }

REFLECT_TYPE(SDKManager, Behaviour) {
  t.field("isDebug", &SDKManager::isDebug);
  t.field("attributionTokenIOS", &SDKManager::attributionTokenIOS);
  t.field("AttributionTokenAndroid", &SDKManager::AttributionTokenAndroid);
  t.field("ads", &SDKManager::ads);
  t.field("banner_ID_Android", &SDKManager::banner_ID_Android);
  t.field("banner_ID_IOS", &SDKManager::banner_ID_IOS);
  t.field("autoLoadBanner", &SDKManager::autoLoadBanner);
  t.field("testNotification", &SDKManager::testNotification);
  t.field("dailyNotification", &SDKManager::dailyNotification);
  t.field("notificationColor", &SDKManager::notificationColor);
  t.field("notificationTitleDay1", &SDKManager::notificationTitleDay1);
  t.field("notificationTextDay1", &SDKManager::notificationTextDay1);
  t.field("notificationTitleDay3", &SDKManager::notificationTitleDay3);
  t.field("notificationTextDay3", &SDKManager::notificationTextDay3);
  t.field("notificationTitleDay5", &SDKManager::notificationTitleDay5);
  t.field("notificationTextDay5", &SDKManager::notificationTextDay5);
  t.field("notificationTitleDay7", &SDKManager::notificationTitleDay7);
  t.field("notificationTextDay7", &SDKManager::notificationTextDay7);
  t.method("RequestStoreRating", &SDKManager::RequestStoreRating);
  t.staticField("instance", &SDKManager::instance);
}
