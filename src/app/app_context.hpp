#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/folders.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/notifications.hpp"
#include "platform/preferences.hpp"
#include "platform/rescue_files.hpp"
#include "platform/settings.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "platform/window.hpp"

namespace tinfold::app {

// Which implementation serves which platform interface, for the screens to use.
// Everything here outlives the screens.
struct AppContext {
  platform::Folders Folders;
  platform::Settings Settings;
  platform::TaskRunner* Tasks = nullptr;
  platform::FrameScheduler* Scheduler = nullptr;
  platform::FileSystem* Files = nullptr;
  platform::WebClient* Web = nullptr;
  platform::Clock* Clock = nullptr;
  platform::Preferences* Preferences = nullptr;
  platform::Window* Window = nullptr;
  platform::Graphics* Graphics = nullptr;
  platform::Input* Input = nullptr;
  platform::LocalNotifications* Notifications = nullptr;
  std::uint32_t Seed = 0;
  bool Headless = false;
  std::string ImportPhoto;  // --import
  // The player's settings file, where answers are kept.
  std::string UserSettingsPath;
  // The reminder waits for the player's yes, asked once the lobby is up.
  bool AskReminder = false;
  // Whether a network can be reached now; the chest is found only then.
  std::function<bool()> NetworkAvailable;
  // What the watchdog writes when the main thread cannot save; null: no watchdog.
  platform::RescueFiles* Rescue = nullptr;
};

}  // namespace tinfold::app
