/*
 * Keeps registered channels and scheduled notifications in two maps and passes changes to the
 * schedule on to the hub. A channel has to be registered before Send or Update can use it. Send
 * picks a fresh id, Update takes the caller's, and both then write the stored entry to the outbox.
 * Delivery is not an event here: List and Status compare the fire time with the clock whenever
 * they are asked.
 */
#include "engine/sdk/LocalNotifications.h"

#include <limits>

#include <fmt/format.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/sdk/ServiceHub.h"

namespace engine {

namespace {
constexpr const char* kService = "notifications";

std::string Describe(const Notification& n, const std::string& channelId) {
  return fmt::format("title={}, text={}, fire={}, channel={}, icons={}/{}", n.title, n.text, n.fireTime.ToString(),
                     channelId, n.smallIcon, n.largeIcon);
}
}  // namespace

const char* NotificationStatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
    case NotificationStatus::Unknown: break;
  }
  return "Unknown";
}

void LocalNotificationsStandIn::RegisterChannel(const NotificationChannel& channel) {
  hub_.Record(kService, "RegisterChannel",
              fmt::format("id={}, name={}, importance={}, description={}", channel.id, channel.name,
                          static_cast<int>(channel.importance), channel.description));
  if (channel.id.empty()) {
    Log::Error("Notifications: a channel needs an id");
    return;
  }
  // Registering the same id again replaces the earlier channel; notifications already scheduled
  // hold only the channel id and are untouched.
  channels_[channel.id] = channel;
}

std::vector<NotificationChannel> LocalNotificationsStandIn::Channels() const {
  std::vector<NotificationChannel> out;
  for (const auto& [id, channel] : channels_) out.push_back(channel);
  return out;
}

bool LocalNotificationsStandIn::KnownChannel(const std::string& channelId, const char* call) const {
  if (channels_.count(channelId)) return true;
  Log::Error(fmt::format("Notifications: {} on channel \"{}\", which is not registered; nothing is scheduled", call,
                         channelId));
  return false;
}

// With the clock at 1,234,567 seconds the first id is 234567 * 1000 + 1 = 234567001. The remainder
// keeps the highest starting id at 999999001, which fits an int. The loop then steps over ids that
// Update has put in the map.
int LocalNotificationsStandIn::NextId() {
  // Ids start from the clock so that a later run does not hand out the ids an earlier run
  // stored for notifications that are still scheduled on the device.
  if (nextId_ == 0) nextId_ = 1 + static_cast<int>(Clock::Current().Now().SecondsSinceStart() % 1000000) * 1000;
  while (scheduled_.count(nextId_)) ++nextId_;
  return nextId_++;
}

int LocalNotificationsStandIn::Send(const Notification& notification, const std::string& channelId) {
  hub_.Record(kService, "Send", Describe(notification, channelId));
  if (unavailable_) {
    Log::Error("Notifications: the service is unavailable; nothing is scheduled");
    return kNoId;
  }
  if (!KnownChannel(channelId, "Send")) return kNoId;
  const int id = NextId();
  const Entry& entry = scheduled_[id] = Entry{notification, channelId};
  Report("scheduled", id, entry);
  return id;
}

void LocalNotificationsStandIn::Update(int id, const Notification& notification, const std::string& channelId) {
  hub_.Record(kService, "Update", fmt::format("id={}, {}", id, Describe(notification, channelId)));
  // This catches a kNoId kept from a failed Send, which would otherwise become a real entry under
  // -1.
  if (id <= 0) {
    Log::Error(fmt::format("Notifications: Update of id {}, which no notification can have", id));
    return;
  }
  if (unavailable_) {
    Log::Error("Notifications: the service is unavailable; nothing is scheduled");
    return;
  }
  if (!KnownChannel(channelId, "Update")) return;
  const Entry& entry = scheduled_[id] = Entry{notification, channelId};
  // Moves the counter past an id at or above it, so that Send does not hand that id out later:
  // with nextId_ at 5001, updating 5003 makes it 5004. Before the first Send nextId_ stays 0, so
  // NextId still starts from the clock. The upper limit keeps id + 1 from overflowing.
  if (nextId_ != 0 && id >= nextId_ && id < std::numeric_limits<int>::max()) nextId_ = id + 1;
  Report("updated", id, entry);
}

void LocalNotificationsStandIn::Cancel(int id) {
  hub_.Record(kService, "Cancel", fmt::format("id={}", id));
  // The outbox gets a line only when the id was in the map; cancelling an unknown id shows in the
  // call log alone.
  if (scheduled_.erase(id)) hub_.Report(kService, "cancelled", {{"id", id}});
}

void LocalNotificationsStandIn::CancelAll() {
  hub_.Record(kService, "CancelAll");
  scheduled_.clear();
  hub_.Report(kService, "cancelled_all");
}

// An entry counts as delivered from exactly its fire time on. It stays in the map after that, so
// it is still listed until it is cancelled.
NotificationStatus LocalNotificationsStandIn::StatusOf(const Entry& entry) const {
  return Clock::Current().Now() >= entry.notification.fireTime ? NotificationStatus::Delivered
                                                               : NotificationStatus::Scheduled;
}

std::vector<ScheduledNotification> LocalNotificationsStandIn::List() const {
  std::vector<ScheduledNotification> out;
  for (const auto& [id, entry] : scheduled_) out.push_back({id, entry.notification, entry.channelId, StatusOf(entry)});
  return out;
}

NotificationStatus LocalNotificationsStandIn::Status(int id) const {
  auto it = scheduled_.find(id);
  return it == scheduled_.end() ? NotificationStatus::Unknown : StatusOf(it->second);
}

void LocalNotificationsStandIn::Report(const char* event, int id, const Entry& entry) {
  const Notification& n = entry.notification;
  hub_.Report(kService, event,
              {{"id", id},
               {"channel", entry.channelId},
               {"title", n.title},
               {"text", n.text},
               {"fireTime", Outbox::TimeText(n.fireTime)},
               {"smallIcon", n.smallIcon},
               {"largeIcon", n.largeIcon}});
}

}  // namespace engine
