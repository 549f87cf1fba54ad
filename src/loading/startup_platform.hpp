#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engagement/analytics.hpp"
#include "platform/attribution.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/file_system.hpp"
#include "platform/graphics.hpp"
#include "platform/notifications.hpp"
#include "platform/photo_picker.hpp"
#include "platform/preferences.hpp"
#include "platform/result.hpp"
#include "platform/settings.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "platform/window.hpp"
#include "screens/services.hpp"

namespace tinfold::content {

// What the start-up scenes take from the platform. All of it outlives the scenes.
struct StartupPlatform {
  platform::Preferences& Preferences;
  platform::FileSystem& Files;
  platform::WebClient& Web;
  const platform::Clock& Clock;
  platform::TaskRunner& Tasks;
  platform::Window& Window;
  platform::Graphics* Graphics = nullptr;  // null in logic tests
  platform::Settings Settings;
  std::string PackagedUrl;  // the packaged files' folder as an address, ending in '/'
  std::function<void(const std::string& url, std::function<void(Result<void>)> done)> OpenLink;
  // Registered after the start-up services; null registers none (logic tests).
  std::shared_ptr<engagement::Analytics> Analytics = nullptr;
  // The daily reminder's and the attribution's platform side; null makes no such
  // service (logic tests). `Settings.ReminderOn` off removes the reminder.
  platform::LocalNotifications* Notifications = nullptr;
  platform::Attribution* Attribution = nullptr;
  // The audio holder's music player and the package loader; null: no music service.
  platform::MusicPlayer* Music = nullptr;
  std::shared_ptr<const platform::MusicPackageReader> MusicPackages = nullptr;
  std::uint32_t Seed = 0;  // of the music's track choice
  // The system's photo chooser behind NativeService; null: every pick offers the list.
  platform::PhotoPicker* Photos = nullptr;
  // Handed the services once they are made, for the screens built after; null: the
  // holder object alone (logic tests).
  ServiceHub* Hub = nullptr;
};

}  // namespace tinfold::content
