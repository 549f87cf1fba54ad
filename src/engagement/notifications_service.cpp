/*
 * Schedules the daily reminder through the platform's local notifications. The constructor
 * registers the channel that SendNotification later names, and SendNotification clears the earlier
 * reminders before it adds the new one.
 */
#include "engagement/notifications_service.hpp"

#include "platform/log.hpp"

namespace tinfold::engagement {

NotificationsService::NotificationsService(platform::LocalNotifications& notifications,
                                           const platform::Clock& clock, bool enabled)
    : notifications(notifications), clock(clock), enabled(enabled) {
  notifications.RegisterChannel({ChannelId, ChannelName, ChannelDescription, 3});
}

std::chrono::local_seconds NotificationsService::NextFireTime(const platform::LocalTime& now,
                                                              int hour, int minute) {
  using namespace std::chrono;
  auto local = now.Local();
  auto fire = local_seconds(floor<days>(local)) + hours(hour) + minutes(minute);
  // Strictly later: for 20:30, a call at 20:30:00 still gives today and one at 20:30:01 gives
  // tomorrow.
  if (local > fire) fire += days(1);
  return fire;
}

void NotificationsService::SendNotification(int hour, int minute) {
  notifications.CancelAllDisplayed();
  notifications.CancelAllScheduled();
  // Tested only after the two cancels; returning sooner would leave an earlier reminder repeating.
  if (!enabled) return;
  // NextFireTime adds the hours unchecked, so 25 would land at 01:00 on the following day.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    platform::LogWarning("reminder: ", hour, ":", minute, " is no time of day; using ",
                         FallbackHour, ":", FallbackMinute);
    hour = FallbackHour;
    minute = FallbackMinute;
  }
  platform::ScheduledNotification reminder;
  reminder.Title = Title;
  reminder.Text = Text;
  reminder.FireTime = NextFireTime(clock.Now(), hour, minute);
  reminder.RepeatDaily = true;
  reminder.Channel = ChannelId;
  notifications.Schedule(reminder);
}

}  // namespace tinfold::engagement
