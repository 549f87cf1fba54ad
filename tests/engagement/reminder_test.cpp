/*
 * Checks the daily reminder and the attribution start against recorders that stand in for the
 * platform and keep the calls they get in order. The notifications service registers its channel
 * when made; each SendNotification then clears what is shown and what is scheduled before it plans
 * a new reminder from a virtual clock. The attribution service makes its calls in its constructor,
 * or logs one line and makes none if a setting is empty. Log captures check that messages appear
 * when expected and do not give the key away.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engagement/attribution_service.hpp"
#include "engagement/notifications_service.hpp"
#include "engagement/recorded_analytics.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/virtual_clock.hpp"

namespace tinfold::engagement {
namespace {

using namespace std::chrono;

// What the service asked of the platform, in order.
class RecordingNotifications final : public platform::LocalNotifications {
 public:
  // Logged in the shared list for the order of calls and kept whole for its fields. Cancelling
  // removes nothing from the lists, so a test sees reminders that were later replaced.
  void RegisterChannel(const platform::NotificationChannel& channel) override {
    calls.push_back("channel " + channel.Id);
    channels.push_back(channel);
  }
  void CancelAllDisplayed() override { calls.push_back("cancel displayed"); }
  void CancelAllScheduled() override { calls.push_back("cancel scheduled"); }
  void Schedule(const platform::ScheduledNotification& notification) override {
    calls.push_back("schedule");
    scheduled.push_back(notification);
  }

  std::vector<std::string> calls;
  std::vector<platform::NotificationChannel> channels;
  std::vector<platform::ScheduledNotification> scheduled;
};

// 2021-05-03 at h:m:s on the local calendar, with the clock's UTC offset.
sys_seconds LocalInstant(int h, int m, int s, seconds offset) {
  return sys_days{year{2021} / 5 / 3} + hours(h) + minutes(m) + seconds(s) - offset;
}

// A local time without any offset, the form in which FireTime is compared.
local_seconds LocalDay(int day, int h, int m) {
  return local_days{year{2021} / 5 / day} + hours(h) + minutes(m);
}

TEST(NotificationsService, RegistersItsChannelWhenMade) {
  RecordingNotifications platform;
  platform::VirtualClock clock;
  NotificationsService service(platform, clock);
  ASSERT_EQ(platform.channels.size(), 1u);
  EXPECT_EQ(platform.channels[0].Id, "tinfold");
  EXPECT_EQ(platform.channels[0].Name, "Tinfold Channel");
  EXPECT_EQ(platform.channels[0].Description, "Generic notifications");
  EXPECT_EQ(platform.channels[0].Importance, 3);
  EXPECT_TRUE(platform.scheduled.empty());
}

TEST(NotificationsService, FiresAtTheNextOccurrenceOfTheTimeOfDay) {
  struct Case {
    int nowH, nowM, nowS;
    // Hours times 100 plus minutes: 2030 is 20:30, 930 is 9:30 and 0 is midnight.
    int notificationsTime;
    local_seconds expected;
    // True where the hour or the minute is out of range. The service then takes 20:30 and logs one
    // line.
    bool fallback;
  } cases[] = {
      {19, 0, 0, 2030, LocalDay(3, 20, 30), false},
      {21, 0, 0, 2030, LocalDay(4, 20, 30), false},
      {20, 30, 5, 2030, LocalDay(4, 20, 30), false},
      {20, 30, 0, 2030, LocalDay(3, 20, 30), false},  // not later than the fire time
      {8, 0, 0, 930, LocalDay(3, 9, 30), false},
      {10, 0, 0, 930, LocalDay(4, 9, 30), false},
      {23, 59, 59, 0, LocalDay(4, 0, 0), false},
      {19, 0, 0, 2460, LocalDay(3, 20, 30), true},  // hour 24
      {19, 0, 0, 2075, LocalDay(3, 20, 30), true},  // minute 75
      {21, 0, 0, -5, LocalDay(4, 20, 30), true},    // minute -5
  };
  // The offset moves UTC, never the local time of day the reminder fires at.
  for (auto offset : {seconds(0), seconds(3 * 3600), seconds(-7 * 3600 - 1800)}) {
    // The same local times are expected under each offset. The last one, -7 h 30 min, also covers
    // an offset that is not in whole hours.
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.notificationsTime) + " at " + std::to_string(c.nowH) + ":" +
                   std::to_string(c.nowM) + ":" + std::to_string(c.nowS) + " offset " +
                   std::to_string(offset.count()));
      RecordingNotifications platform;
      platform::VirtualClock clock(LocalInstant(c.nowH, c.nowM, c.nowS, offset), offset);
      NotificationsService service(platform, clock);
      // Made after the service, so the count of lines below belongs to the SendNotification call.
      platform::LogCapture log;
      // Splits the number: 2075 gives hour 20 and minute 75. Division truncates toward zero, so -5
      // gives hour 0 and minute -5, which is refused for its minute.
      service.SendNotification(c.notificationsTime / 100, c.notificationsTime % 100);
      ASSERT_EQ(platform.scheduled.size(), 1u);
      const auto& reminder = platform.scheduled[0];
      EXPECT_EQ(reminder.FireTime, c.expected);
      EXPECT_TRUE(reminder.RepeatDaily);
      EXPECT_EQ(reminder.Channel, "tinfold");
      EXPECT_EQ(log.Lines().size(), c.fallback ? 1u : 0u);
    }
  }
}

TEST(NotificationsService, ReplacesTheReminderAndClosesTheOnesShown) {
  RecordingNotifications platform;
  platform::VirtualClock clock;
  NotificationsService service(platform, clock);
  service.SendNotification(20, 30);
  service.SendNotification(9, 30);
  // Both cancels come before each schedule; the other way round, the new reminder would be
  // cancelled with the old one.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{
                                "channel tinfold", "cancel displayed", "cancel scheduled",
                                "schedule", "cancel displayed", "cancel scheduled", "schedule"}));
  ASSERT_EQ(platform.scheduled.size(), 2u);
  EXPECT_EQ(platform.scheduled[0].Title, "Your art is waiting\u2026");
  EXPECT_EQ(platform.scheduled[0].Text,
            "Let\u2019s finish your beautiful pictures :) You can import your photo to play");
}

TEST(NotificationsService, TurnedOffItRemovesTheReminderAndSchedulesNone) {
  RecordingNotifications platform;
  platform::VirtualClock clock;
  // The last argument turns reminders off. The channel is still registered and both cancels still
  // run, so a reminder from an earlier run does not stay behind.
  NotificationsService service(platform, clock, false);
  service.SendNotification(20, 30);
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{"channel tinfold", "cancel displayed", "cancel scheduled"}));
}

class RecordingAttribution final : public platform::Attribution {
 public:
  // Keeps both settings in the recorded text, so a swapped key and id would show.
  void Init(const std::string& devKey, const std::string& appId) override {
    calls.push_back("init " + devKey + " " + appId);
  }
  void Start() override { calls.push_back("start"); }
  std::vector<std::string> calls;
};

TEST(AttributionService, InitialisesThenStartsOnce) {
  RecordingAttribution attribution;
  AttributionService service(attribution, "KEY0123456789abcdefghi", "1234567890");
  EXPECT_TRUE(service.Started());
  EXPECT_EQ(attribution.calls,
            (std::vector<std::string>{"init KEY0123456789abcdefghi 1234567890", "start"}));

  // Without its settings it makes no call, and says which one is missing without a value.
  RecordingAttribution unset;
  platform::LogCapture log;
  // Only the app id is empty. The key is given, so the check below can tell whether it slips into
  // the log.
  AttributionService none(unset, "KEY0123456789abcdefghi", "");
  EXPECT_FALSE(none.Started());
  EXPECT_TRUE(unset.calls.empty());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_FALSE(log.Contains("KEY0123456789abcdefghi"));
}

TEST(AttributionService, OnTheDesktopTheStartIsAnAnalyticsEventWithoutTheKey) {
  RecordedAnalytics analytics;
  AnalyticsAttribution attribution(analytics);
  platform::LogCapture log;
  AttributionService service(attribution, "KEY0123456789abcdefghi", "1234567890");
  using Event = RecordedAnalytics::Event;
  // Init and Start together leave a single event, and it carries the app id only.
  EXPECT_EQ(analytics.Events(),
            (std::vector<Event>{{"attribution_start", "app_id", std::string("1234567890")}}));
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace tinfold::engagement
