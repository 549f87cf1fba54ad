#pragma once

#include <chrono>
#include <string>

namespace tinfold::platform {

// A channel the game's notifications are shown on.
struct NotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
  int Importance = 3;  // the default level
};

// A local notification, shown by the system at its time even when the game is closed.
struct ScheduledNotification {
  std::string Title;
  std::string Text;
  std::chrono::local_seconds FireTime{};  // the first showing, local wall-clock time
  bool RepeatDaily = true;                // then every day at the same time of day
  std::string Channel;                    // the id of a registered channel
};

// Local notifications. Calls return at once; the work behind them happens in the order
// of the calls, and a failure is logged, never shown: the game goes on without it.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Closes the game's notifications that are on screen.
  virtual void CancelAllDisplayed() = 0;
  // Removes every scheduled notification of the game.
  virtual void CancelAllScheduled() = 0;
  virtual void Schedule(const ScheduledNotification& notification) = 0;
};

// For runs that must not touch the user's session (scripted and headless runs).
class NullNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel&) override {}
  void CancelAllDisplayed() override {}
  void CancelAllScheduled() override {}
  void Schedule(const ScheduledNotification&) override {}
};

}  // namespace tinfold::platform
