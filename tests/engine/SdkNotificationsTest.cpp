/*
 * Schedules reminders through the notification service of a test world and follows them by id as
 * the world's clock moves. Each reminder gets its fire time from that clock, so a test makes one
 * due by advancing the clock instead of waiting. The channel has to be registered before the first
 * send, which the fixture's constructor does. Tests then read back statuses, the listing and the
 * error log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/ServiceSystem.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

constexpr const char* kChannel = "default_channel";

class SdkNotificationsTest : public ::testing::Test {
 protected:
  SdkNotificationsTest() {
    notifications.RegisterChannel({kChannel, "Reminders", NotificationImportance::Default, "For reminders about the game"});
  }
  // The fire time counts from the clock at the moment of the call, so the same daysAhead gives a
  // later time once the clock has moved.
  Notification Reminder(std::string title, double daysAhead) {
    return {std::move(title), "Come back!", tw.clock().Now().AddDays(daysAhead), "icon_s", "icon_l", Color::Red()};
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> out;
    for (const auto& n : notifications.List())
      out.push_back(n.notification.title + " " + NotificationStatusName(n.status));
    return out;
  }

  test::TestWorld tw;
  LocalNotificationsStandIn& notifications = tw->GetSystem<ServiceSystem>().notifications();
};

TEST_F(SdkNotificationsTest, SentNotificationsAreScheduledUntilTheClockPassesTheirFireTime) {
  const int day1 = notifications.Send(Reminder("Day 1", 1), kChannel);
  const int day3 = notifications.Send(Reminder("Day 3", 3), kChannel);
  EXPECT_GT(day1, 0);
  EXPECT_NE(day1, day3);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Day 1 Scheduled", "Day 3 Scheduled"}));

  // 86399 seconds, one short of the day, so the next single second lands exactly on the fire time.
  tw.clock().Advance(24 * 3600 - 1);
  EXPECT_EQ(notifications.Status(day1), NotificationStatus::Scheduled);
  tw.clock().Advance(1);
  EXPECT_EQ(notifications.Status(day1), NotificationStatus::Delivered) << "due exactly at its fire time";
  EXPECT_EQ(notifications.Status(day3), NotificationStatus::Scheduled);

  // Pushing a delivered reminder back schedules it again under the same id.
  notifications.Update(day1, Reminder("Day 1 again", 1), kChannel);
  // The clock stands at day 1, so the new fire time is day 2 and the reminder is pending again.
  EXPECT_EQ(notifications.Status(day1), NotificationStatus::Scheduled);
  EXPECT_EQ(notifications.List().front().id, day1);
  EXPECT_EQ(notifications.List().front().notification.title, "Day 1 again");
  EXPECT_EQ(notifications.List().front().notification.largeIcon, "icon_l");

  notifications.Cancel(day3);
  // A cancelled id is forgotten and does not keep a status of its own.
  EXPECT_EQ(notifications.Status(day3), NotificationStatus::Unknown);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"Day 1 again Scheduled"}));
  notifications.CancelAll();
  EXPECT_TRUE(notifications.List().empty());
  // The Update is not counted as a Send, so only the first two calls show up.
  EXPECT_EQ(tw->GetSystem<ServiceSystem>().hub().calls().Count("notifications", "Send"), 2);
}

TEST_F(SdkNotificationsTest, IdsStoredByAnEarlierRunAreUpdatedInPlaceAndNeverHandedOutAgain) {
  // The probe reveals which id this run hands out first. The ids just above it are the likeliest
  // to collide with a later Send.
  const int earlier = notifications.Send(Reminder("probe", 1), kChannel);
  notifications.CancelAll();
  // A fresh run only knows the ids the game kept in its store.
  notifications.Update(earlier + 1, Reminder("Day 1", 1), kChannel);
  notifications.Update(earlier + 2, Reminder("Day 3", 3), kChannel);
  // 0.001 days is 86.4 seconds, so the reminder is still pending when the list is counted.
  const int fresh = notifications.Send(Reminder("Test", 0.001), kChannel);
  EXPECT_NE(fresh, earlier + 1);
  EXPECT_NE(fresh, earlier + 2);
  // The list was emptied above, so these are the two updated ids plus the fresh one: Update
  // creates an entry for an id it has not seen.
  EXPECT_EQ(notifications.List().size(), 3u);
  EXPECT_EQ(notifications.Status(earlier + 1), NotificationStatus::Scheduled);
}

TEST_F(SdkNotificationsTest, AnUnregisteredChannelSchedulesNothingAndSaysSo) {
  EXPECT_EQ(notifications.Send(Reminder("lost", 1), "no_such_channel"), LocalNotifications::kNoId);
  const int id = notifications.Send(Reminder("kept", 1), kChannel);
  notifications.Update(id, Reminder("moved", 2), "no_such_channel");
  // The refused Update changes nothing: the old title stays and the reminder remains scheduled.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"kept Scheduled"}));
  // One error for the Send and one for the Update.
  EXPECT_EQ(tw.log().Count(LogType::Error), 2);
  EXPECT_TRUE(tw.log().Contains(LogType::Error, "no_such_channel"));
  // Using an unknown channel name must not register it as a side effect.
  ASSERT_EQ(notifications.Channels().size(), 1u);
  EXPECT_EQ(notifications.Channels()[0].importance, NotificationImportance::Default);
}

}  // namespace
}  // namespace engine
