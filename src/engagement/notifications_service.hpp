#pragma once

#include <chrono>

#include "platform/clock.hpp"
#include "platform/notifications.hpp"

namespace tinfold::engagement {

// Keeps exactly one daily reminder scheduled, replaced at every start. Turned off, it
// removes what an earlier start scheduled and schedules nothing.
class NotificationsService {
 public:
  static constexpr const char* ChannelId = "tinfold";
  static constexpr const char* ChannelName = "Tinfold Channel";
  static constexpr const char* ChannelDescription = "Generic notifications";
  static constexpr const char* Title = "Your art is waiting…";
  static constexpr const char* Text =
      "Let’s finish your beautiful pictures :) You can import your photo to play";
  // Stands in for a remote time of day that cannot be one.
  static constexpr int FallbackHour = 20;
  static constexpr int FallbackMinute = 30;

  // Registers the channel.
  NotificationsService(platform::LocalNotifications& notifications, const platform::Clock& clock,
                       bool enabled = true);

  // The reminder at the next h:m:00 local time and daily from then on; it replaces the
  // one scheduled before and closes the reminders on screen.
  void SendNotification(int hour, int minute);

  bool Enabled() const { return enabled; }

  // Today at h:m:00, or tomorrow when now is later than that.
  static std::chrono::local_seconds NextFireTime(const platform::LocalTime& now, int hour,
                                                 int minute);

 private:
  platform::LocalNotifications& notifications;
  const platform::Clock& clock;
  bool enabled;
};

}  // namespace tinfold::engagement
