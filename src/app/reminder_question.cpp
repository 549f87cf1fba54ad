/*
 * Turns a time of day into a confirm popup and acts on the answer, storing it first and then
 * scheduling the reminder on a yes.
 */
#include "app/reminder_question.hpp"

#include <cstdio>
#include <utility>

#include "engagement/notifications_service.hpp"
#include "platform/desktop/settings_loader.hpp"
#include "platform/log.hpp"

namespace tinfold::app {

ReminderQuestion::ReminderQuestion(Platform platform, int time)
    : platform(std::move(platform)), hour(time / 100), minute(time % 100) {
  // 2030 splits into 20 and 30; 1275 has minute 75, so both parts fall back. The sign needs its
  // own test: -5 gives hour 0 and minute -5, which pass the other two.
  if (time < 0 || hour > 23 || minute > 59) {
    hour = engagement::NotificationsService::FallbackHour;
    minute = engagement::NotificationsService::FallbackMinute;
  }
}

std::string ReminderQuestion::Question() const {
  char text[64];
  std::snprintf(text, sizeof text, "Remind me every day at %02d:%02d?", hour, minute);
  return text;
}

screens::ConfirmParameters ReminderQuestion::Parameters(std::function<void(bool)> answered) const {
  screens::ConfirmParameters parameters;
  parameters.Title = Title;
  parameters.Description = Question();
  // Each callback holds its own copy, so the popup may outlive this object, but the services
  // behind the copied pointers must still exist.
  parameters.OnYes = [question = *this, answered] {
    question.Answer(true);
    if (answered) answered(true);
  };
  parameters.OnNo = [question = *this, answered] {
    question.Answer(false);
    if (answered) answered(false);
  };
  return parameters;
}

void ReminderQuestion::Answer(bool yes) const {
  if (auto stored = platform::StoreUserSwitch(platform.UserSettingsPath, "ReminderOn", yes);
      !stored) {
    // Asked again at the next start; this run goes by the answer.
    platform::LogWarning("reminder: the answer is not kept: ", stored.error().Message);
  }
  platform::LogInfo("reminder: the player answered ", yes ? "yes" : "no");
  // A missing service skips the scheduling only; the answer has already been handled.
  if (!yes || !platform.Notifications || !platform.Clock) return;
  engagement::NotificationsService(*platform.Notifications, *platform.Clock, true)
      .SendNotification(hour, minute);
}

}  // namespace tinfold::app
