#pragma once

#include <functional>
#include <string>

#include "platform/clock.hpp"
#include "platform/notifications.hpp"
#include "screens/parameters.hpp"

namespace tinfold::app {

// The one question before the daily reminder is set up: nothing goes into the player's
// service manager before a yes. The answer is the player's "ReminderOn" setting, so
// it is asked once; a no, the close button and Back all answer no.
class ReminderQuestion {
 public:
  static constexpr const char* Title = "DAILY REMINDER";

  struct Platform {
    std::string UserSettingsPath;                           // where the answer is kept
    platform::LocalNotifications* Notifications = nullptr;  // none: nothing to schedule
    const platform::Clock* Clock = nullptr;
  };

  // `time` is the reminder's time of day as hhmm (the remote value, 2030 built in).
  ReminderQuestion(Platform platform, int time);

  // "Remind me every day at 20:30?"; a time that is none reads as the fallback 20:30,
  // which is what the reminder would then use.
  std::string Question() const;
  // The "Confirm" popup that asks it; `answered` runs after the answer is kept.
  screens::ConfirmParameters Parameters(std::function<void(bool)> answered = {}) const;
  // Keeps the answer and, on a yes, schedules the reminder at once.
  void Answer(bool yes) const;

 private:
  Platform platform;
  int hour;
  int minute;
};

}  // namespace tinfold::app
