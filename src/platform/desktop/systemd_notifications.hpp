#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/command_runner.hpp"
#include "platform/notifications.hpp"
#include "platform/result.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

class PathQueue;

// Local notifications on a Linux desktop: a systemd user timer and the service it
// starts, which shows the notification through the desktop's notification service
// (notify-send) even when the game is closed. The units are written atomically and
// enabled through `systemctl --user`; where no user manager answers, the timer's link in
// "timers.target.wants" is made by hand, as enabling would, so the next session's
// manager runs it. The service keeps the id of the notification it showed in the data
// folder, so the next start can close it. Only one notification is supported: the
// game's one reminder. Work runs on workers, one call after the other.
class SystemdNotifications final : public LocalNotifications {
 public:
  static constexpr const char* TimerUnit = "tinfold-reminder.timer";
  static constexpr const char* ServiceUnit = "tinfold-reminder.service";
  static constexpr const char* WantsFolder = "timers.target.wants";
  // In the data folder: what notify-send printed, the id of the reminder on screen.
  static constexpr const char* ShownIdFile = "reminder.id";
  static constexpr const char* ApplicationName = "Tinfold";
  // The desktop entry's id (its file name without ".desktop"), which the desktop starts
  // when the notification is clicked.
  static constexpr const char* DesktopEntry = "com.qvm.tinfold";
  // The game's icon, in the packaged folder.
  static constexpr const char* IconFile = "icon.png";

  struct Options {
    std::string UnitFolder;  // the user's unit folder, absolute ($XDG_CONFIG_HOME/systemd/user)
    std::string DataFolder;  // the game's data folder, absolute
    std::string IconPath;    // absolute; empty: no icon
    // The game's own program, absolute: the units do nothing once it is gone, so a
    // reminder left behind by an uninstalled game never fires. Empty: no such check.
    std::string GameProgram;
    // The program that shows a notification; a bare name is looked up on PATH when
    // the units are written.
    std::string NotifySend = "notify-send";
    std::string Systemctl = "systemctl";
    std::string Busctl = "busctl";
  };

  SystemdNotifications(Options options, CommandRunner& commands, TaskRunner& runner);
  ~SystemdNotifications() override;

  void RegisterChannel(const NotificationChannel& channel) override;
  void CancelAllDisplayed() override;
  void CancelAllScheduled() override;
  void Schedule(const ScheduledNotification& notification) override;

  // The units' text, for tests and checks. Fails for a path that no unit can hold.
  struct Units {
    std::string Timer;
    std::string Service;
  };
  Result<Units> MakeUnits(const ScheduledNotification& notification,
                          const std::string& notifySend) const;

  // One argument of ExecStart=, quoted and escaped so that systemd passes exactly
  // `argument` to the program: no word splitting, no variables, no specifiers.
  static std::string ExecArgument(const std::string& argument);
  // "2021-05-03 20:30:00"
  static std::string CalendarTime(std::chrono::local_seconds time);

 private:
  void Enqueue(std::function<void()> job);
  void CloseShown();
  void Remove();
  void Write(const ScheduledNotification& notification);
  bool Systemctl(const std::vector<std::string>& arguments);
  void LinkByHand();

  Options options;
  CommandRunner& commands;
  std::shared_ptr<PathQueue> queue;
  mutable std::mutex mutex;       // guards what follows
  NotificationChannel channel{};  // the one registered last
  int pending = 0;                // jobs queued and not yet done; the destructor waits for them
  std::condition_variable idle;
};

}  // namespace tinfold::platform
