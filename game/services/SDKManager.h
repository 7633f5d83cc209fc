#pragma once
// Starts and fronts every outside service of the game: three analytics services, the advert
// mediation (whose units it owns), install attribution, the social network, local reminder
// notifications and the in-app review. Game code never talks to a service directly.
//
// Start-up runs in two phases: on creation the analytics services and the advert mediation;
// once the mediation reports that it is ready, the social network, attribution, the advert
// units and the banner. The reminders are scheduled once at start.
#include <string>
#include <vector>

#include "engine/sdk/AnalyticsFields.h"
#include "engine/sdk/LocalNotifications.h"
#include "engine/sdk/ProgressionAnalytics.h"
#include "prelude.h"
#include "services/SDKManagerAd.h"

class SDKManager : public Behaviour {
 public:
  // Design events of this game carry the studio's prefix, so they group apart from other
  // titles in the same analytics account.
  static constexpr const char* kDesignEventPrefix = "velmo_";

  static constexpr int kTargetFrameRate = 90;
  static constexpr const char* kNotificationIdKey = "ID_NOTIFICATION_DAY_";
  static constexpr const char* kNotificationDateKey = "DATE_NOTIFICATION_DAY_";
  static constexpr int kReminderDays[] = {1, 3, 5, 7};
  // A schedule whose first reminder is further away than this is left as it is.
  static constexpr double kRescheduleWithinHours = 12.0;
  static constexpr const char* kMediationUserId = "velmo";
  static constexpr int kReviewLevel = 2;  // completing it asks for a store review
  static constexpr const char* kSmallIcon = "icon_s";
  static constexpr const char* kLargeIcon = "icon_l";

  static inline SDKManager* instance = nullptr;
  static const std::string& notifChannelId();

  bool isDebug = false;  // no advert and no banner is shown
  // The attribution app token is a secret: it is read from the settings
  // (engine::Attribution::kAppTokenSetting), so these stay empty in scene data.
  std::string attributionTokenIOS;
  std::string AttributionTokenAndroid;
  std::vector<SDKManagerAd> ads;
  std::string banner_ID_Android;
  std::string banner_ID_IOS;  // kept with the data for the other phone platform; never read here
  bool autoLoadBanner = false;
  bool testNotification = false;
  bool dailyNotification = false;
  Color notificationColor = Color::White();
  std::string notificationTitleDay1, notificationTextDay1;
  std::string notificationTitleDay3, notificationTextDay3;
  std::string notificationTitleDay5, notificationTextDay5;
  std::string notificationTitleDay7, notificationTextDay7;

  // One per game: it survives scene changes, and a copy that a later scene brings destroys
  // itself before doing anything.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Reports one named event to the three analytics services, in this order: a log line, the
  // progression service's custom event, the design service's prefixed design event with the
  // parameters as its fields, and the publisher's event. Events go out at once, whether or not
  // the services have finished starting (they queue on their own).
  void CustomEvent(const std::string& eventName, const engine::AnalyticsFields& parameters = {});

  // ---- adverts ----
  void ShowAd(const std::string& adName, SDKManagerAd::Callback hidden, SDKManagerAd::Callback clicked = {},
              SDKManagerAd::Callback receiveReward = {});
  bool IsAdReady(const std::string& adName);
  void ShowBannerAd();
  void HideBannerAd();
  const std::string& GetBannerID() const { return banner_ID_Android; }
  // The banner is up: the mediation was ready, it was created and shown, and not hidden since.
  bool IsBannerShowing();

  // ---- level progression and review ----
  void LevelStarted(int currentLevel, int tries);
  void LevelFailed(int currentLevel, int tries);
  void LevelComplete(int currentLevel, int tries);
  void LevelRestarted(int currentLevel, int tries);
  void RequestStoreRating();
  void DeleteStoredSettings();

  // ---- start-up steps ----
  void InitializeMediation();
  void Initialize();  // the second phase, once the mediation is ready
  void SocialInitialize();
  void AttributionInitialize();

  bool mediationReady() const { return mediationReady_; }

 private:
  SDKManagerAd* FindAd(const std::string& adName);
  void OnMediationInitialised();
  void ScheduleReminders();
  engine::Notification Reminder(int day, const engine::DateTime& now) const;
  void ReviewFlow();
  void ReportProgression(const char* logLine, engine::ProgressionStatus status, int currentLevel, int tries);

  bool mediationReady_ = false;
  bool attributionStarted_ = false;
};
