#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"
#include "platform/file_system.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "records/player_service.hpp"

namespace tinfold::engagement {

// The version in a content server's "config.txt": the decimal int32 before the first
// "#" (or the whole text), blanks around it allowed; -1 when there is none.
std::int32_t ParseMusicVersion(std::string_view text);

// The background music. At every start it asks the content server for the current
// version of the music package, downloads the package when the device has none or
// another version, opens it and plays one of its tracks at random, once, when the player
// has music on. A download is refused beyond MaxMusicPackageBytes and checked as a
// package before it replaces the stored one; a stored package that does not open is
// deleted, so the next start downloads it again. A package on this machine is read where
// it is installed. Failures are logged and leave the game
// without music for this run. Main thread only.
class AudioService {
 public:
  static constexpr const char* MusicFolder = "musics";
  static constexpr const char* MusicFile = "musics/music";
  // Below the content server's address.
  static constexpr const char* VersionDocument = "config.txt";
  static constexpr const char* PackageDocument = "music";

  struct Platform {
    platform::FileSystem& Files;
    platform::WebClient& Web;
    platform::TaskRunner& Tasks;
    std::shared_ptr<const platform::MusicPackageReader> Reader;  // shared with its workers
    std::string ContentServerUrl;                                // ending in '/'
    std::uint32_t Seed = 0;                                      // of the track choice
  };

  AudioService(platform::MusicPlayer& player, Platform platform);
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // Source of MusicOn and MusicVersion; given by the start-up before Initialize.
  content::PlayerService* Player = nullptr;
  // Called once, when the tracks are loaded (the settings page refreshes its label).
  std::function<void()> LoadDone;

  bool IsLoadDone() const { return loadDone; }
  // The version the server reported in this run; -1 when unknown (or not asked yet).
  std::int32_t OnlineVersion() const { return onlineVersion; }
  std::size_t TrackCount() const { return tracks.size(); }
  // The loading runs (asking, downloading or opening).
  bool IsLoading() const { return flow.Running(); }

  // Starts LoadAsync without waiting for it.
  void Initialize();
  // With music on, the tracks loaded and nothing playing: one track, at random, once.
  void Play();
  void Stop();
  // At quit: stops the music, lets the tracks go and cancels the requests and loading.
  void Cancel();

  // The steps, each awaited by the one before.
  platform::Task<void> LoadAsync();
  platform::Task<std::int32_t> VersionAsync();
  platform::Task<void> DownloadAsync();
  platform::Task<void> LoadFromFileAsync();
  // A content server on this machine (file://, the packaged one by default): its package
  // is opened where it is, never copied into the data folder; a copy an earlier version
  // made there goes.
  platform::Task<void> LoadInPlaceAsync();

 private:
  // Opens the package's tracks; false when it does not open (logged with `what`).
  platform::Task<bool> OpenPackageAsync(std::shared_ptr<platform::Bytes> package, std::string what);

  platform::MusicPlayer& player;
  Platform platform;
  std::minstd_rand random;
  std::vector<std::shared_ptr<platform::MusicTrack>> tracks;
  bool loadDone = false;
  std::int32_t onlineVersion = -1;
  platform::FlowHandle flow;  // the loading; cancelling it cancels its requests
};

}  // namespace tinfold::engagement
