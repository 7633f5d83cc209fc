#pragma once
// Local notifications: channels, and notifications scheduled for a local date and time. A
// notification counts as delivered once the clock (Clock::Current) reaches its fire time.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/DateTime.h"

namespace engine {

class ServiceHub;

enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  NotificationImportance importance = NotificationImportance::Default;
  std::string description;
};

struct Notification {
  std::string title;
  std::string text;
  DateTime fireTime;
  std::string smallIcon;
  std::string largeIcon;
  std::optional<Color> color;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };
const char* NotificationStatusName(NotificationStatus status);

struct ScheduledNotification {
  int id = 0;
  Notification notification;
  std::string channelId;
  NotificationStatus status = NotificationStatus::Unknown;
};

class LocalNotifications {
 public:
  // What Send returns when nothing was scheduled.
  static constexpr int kNoId = -1;

  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual std::vector<NotificationChannel> Channels() const = 0;
  // Schedules `notification` on a registered channel and returns its id.
  virtual int Send(const Notification& notification, const std::string& channelId) = 0;
  // Replaces the notification with that id, scheduling it again for its new fire time. An id
  // from an earlier run that this run does not know is scheduled under that id.
  virtual void Update(int id, const Notification& notification, const std::string& channelId) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<ScheduledNotification> List() const = 0;  // by id
  virtual NotificationStatus Status(int id) const = 0;
};

// The local stand-in: keeps the schedule in memory and writes every change to the outbox. A
// channel that was never registered is an error: nothing is scheduled and Send returns kNoId.
// SetUnavailable plays a service that refuses everything.
class LocalNotificationsStandIn : public LocalNotifications {
 public:
  explicit LocalNotificationsStandIn(ServiceHub& hub) : hub_(hub) {}

  void RegisterChannel(const NotificationChannel& channel) override;
  std::vector<NotificationChannel> Channels() const override;
  int Send(const Notification& notification, const std::string& channelId) override;
  void Update(int id, const Notification& notification, const std::string& channelId) override;
  void Cancel(int id) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> List() const override;
  NotificationStatus Status(int id) const override;

  // While set, the service is down: Send returns kNoId and Update schedules nothing.
  void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }

 private:
  struct Entry {
    Notification notification;
    std::string channelId;
  };
  bool KnownChannel(const std::string& channelId, const char* call) const;
  NotificationStatus StatusOf(const Entry& entry) const;
  int NextId();
  void Report(const char* event, int id, const Entry& entry);

  ServiceHub& hub_;
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Entry> scheduled_;
  int nextId_ = 0;  // 0: not yet chosen
  bool unavailable_ = false;
};

}  // namespace engine
