#include "music/audio_service.hpp"

#include <charconv>
#include <chrono>

#include "platform/log.hpp"

namespace tinfold::engagement {

// For example " +12 # note" is cut to " +12 ", trimmed to "+12" and gives 12. "12a" gives -1
// because the whole remainder must be a number, and so does 2147483648, which does not fit an
// int32.
std::int32_t ParseMusicVersion(std::string_view text) {
  text = text.substr(0, text.find('#'));
  constexpr std::string_view Blanks = " \t\r\n";
  auto begin = text.find_first_not_of(Blanks);
  if (begin == std::string_view::npos) return -1;
  text = text.substr(begin, text.find_last_not_of(Blanks) - begin + 1);
  // std::from_chars takes a minus sign but no plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t version = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return version;
}

// The seed is read through this-> because the parameter of the same name has been moved from; the
// member is declared before random and so is already set.
AudioService::AudioService(platform::MusicPlayer& player, Platform platform)
    : player(player), platform(std::move(platform)), random(this->platform.Seed + 1) {}

AudioService::~AudioService() {
  Cancel();
}

void AudioService::Initialize() {
  if (!Player) {
    platform::LogError("music: no player service; no music in this run");
    return;
  }
  if (platform.ContentServerUrl.empty()) {
    platform::LogInfo("music: no content server; no music in this run");
    return;
  }
  flow = platform::StartFlow(LoadAsync());
}

platform::Task<void> AudioService::LoadAsync() {
  if (platform.ContentServerUrl.starts_with("file://")) {
    co_await LoadInPlaceAsync();
    co_return;
  }
  // A failure here is only logged and the loading goes on; a later write that fails is reported on
  // its own.
  auto made = co_await platform.Files.CreateFolder(MusicFolder);
  if (!made) {
    platform::LogWarning("music: ", made.error().Message);
  }
  onlineVersion = co_await VersionAsync();
  bool stored = co_await platform.Files.Exists(MusicFile);
  // With version 3 saved, an answer of 3 or of -1 (unknown) uses the stored file, so music works
  // offline, while 4 downloads. Without a stored file the download is tried whatever the answer.
  if (stored && (Player->MusicVersion == onlineVersion || onlineVersion == -1)) {
    co_await LoadFromFileAsync();
  } else {
    co_await DownloadAsync();
  }
}

platform::Task<std::int32_t> AudioService::VersionAsync() {
  platform::WebRequest request;
  request.Url = platform.ContentServerUrl + VersionDocument;
  request.Cancellation = co_await platform::Cancellation();
  request.MaxBodyBytes = 4096;  // a number and a note
  auto answer = co_await platform.Web.Send(std::move(request));
  if (!answer) {
    platform::LogInfo("music: no version (", answer.error().Message, ")");
    co_return -1;
  }
  co_return ParseMusicVersion(answer->Text());
}

platform::Task<void> AudioService::DownloadAsync() {
  auto cancel = co_await platform::Cancellation();
  platform::WebRequest request;
  request.Url = platform.ContentServerUrl + PackageDocument;
  request.Cancellation = cancel;
  request.Timeout = std::chrono::minutes(10);  // a slow line still gets 64 MB through
  request.MaxBodyBytes = platform::MaxMusicPackageBytes;
  auto answer = co_await platform.Web.Send(std::move(request));
  if (!answer) {
    platform::LogInfo("music: the package did not download (", answer.error().Message, ")");
    co_return;
  }
  // Only a whole answer that opens as a package replaces the stored one; the write
  // itself goes through a temporary file.
  auto package = std::make_shared<platform::Bytes>(std::move(answer->Body));
  // A named lambda: GCC 12 destroys a lambda temporary in a co_await expression twice.
  auto check = [reader = platform.Reader, package, cancel] {
    return reader->Read(*package, cancel);
  };
  auto checked = co_await platform.Tasks.Background(std::move(check));
  // Tested before the result, so that a read cut short by a cancel is not logged as a refused
  // package.
  if (cancel.IsCancellationRequested()) co_return;
  if (!checked) {
    platform::LogWarning("music: the downloaded package is refused (", checked.error().Message,
                         ")");
    co_return;
  }
  checked = {};  // the tracks are loaded from the file, as at every later start
  auto written = co_await platform.Files.WriteAll(MusicFile, std::move(*package));
  if (!written) {
    platform::LogWarning("music: the package was not stored (", written.error().Message, ")");
    co_return;
  }
  // Recorded only after the write has succeeded; otherwise a failed write would leave the old file
  // marked as the new version, and later starts would not replace it.
  Player->SetMusicVersion(onlineVersion);
  Player->Save();
  if (cancel.IsCancellationRequested()) co_return;
  co_await LoadFromFileAsync();
}

platform::Task<void> AudioService::LoadFromFileAsync() {
  auto bytes = co_await platform.Files.ReadAll(MusicFile, platform::MaxMusicPackageBytes);
  if (!bytes) {
    platform::LogWarning("music: the stored package cannot be read (", bytes.error().Message, ")");
    // Only a file over the size limit is handed to KeepAsBroken; after other read errors it stays
    // in place for the next start to try.
    if (bytes.error().Kind == ErrorKind::TooLarge) co_await platform.Files.KeepAsBroken(MusicFile);
    co_return;
  }
  auto opened = co_await OpenPackageAsync(std::make_shared<platform::Bytes>(std::move(*bytes)),
                                          "the stored package");
  // A cancelled opening also returns false, so the second test keeps a quit from deleting a good
  // package.
  if (opened || (co_await platform::Cancellation()).IsCancellationRequested()) co_return;
  // The next start downloads it again.
  auto deleted = co_await platform.Files.Delete(MusicFile);
  if (!deleted) {
    platform::LogWarning("music: ", deleted.error().Message);
  }
}

platform::Task<void> AudioService::LoadInPlaceAsync() {
  if (co_await platform.Files.Exists(MusicFile)) {
    auto deleted = co_await platform.Files.Delete(MusicFile);
    if (deleted) platform::LogInfo("music: the copy of the installed package is gone");
  }
  // No version is asked for on this route: the package is read afresh at each start, so there is
  // no stored copy to compare.
  platform::WebRequest request;
  request.Url = platform.ContentServerUrl + PackageDocument;
  request.Cancellation = co_await platform::Cancellation();
  request.MaxBodyBytes = platform::MaxMusicPackageBytes;
  auto answer = co_await platform.Web.Send(std::move(request));
  if (!answer) {
    platform::LogInfo("music: no package on this machine (", answer.error().Message, ")");
    co_return;
  }
  co_await OpenPackageAsync(std::make_shared<platform::Bytes>(std::move(answer->Body)),
                            "the installed package");
}

platform::Task<bool> AudioService::OpenPackageAsync(std::shared_ptr<platform::Bytes> package,
                                                    std::string what) {
  auto cancel = co_await platform::Cancellation();
  // A named lambda: GCC 12 destroys a lambda temporary in a co_await expression twice.
  auto open = [reader = platform.Reader, package, cancel] {
    // The lambda shares ownership of the reader and the bytes, so both stay alive for as long as
    // the worker holds it.
    return reader->Read(*package, cancel);
  };
  auto read = co_await platform.Tasks.Background(std::move(open));
  if (cancel.IsCancellationRequested()) co_return false;
  // Tracks gather here first, so a package counts as a whole: if the third track fails, the first
  // two are dropped and the member list is left as it was.
  std::vector<std::shared_ptr<platform::MusicTrack>> loaded;
  if (read) {
    for (auto& data : *read) {
      auto track = player.Load(std::move(data));
      if (!track) {
        // The assignment destroys the vector this loop walks, so the break has to follow at once.
        // Storing the error in `read` lets one message below serve both kinds of failure.
        read = std::unexpected(track.error());
        break;
      }
      loaded.push_back(std::move(*track));
    }
  }
  if (!read) {
    platform::LogWarning("music: ", what, " does not open (", read.error().Message, ")");
    co_return false;
  }
  tracks = std::move(loaded);
  // Set before LoadDone and Play run, since Play does nothing until it is true.
  loadDone = true;
  platform::LogInfo("music: ", tracks.size(), " tracks loaded");
  if (LoadDone) LoadDone();
  Play();
  co_return true;
}

void AudioService::Play() {
  if (!Player || !Player->MusicOn || !loadDone || tracks.empty() || player.IsPlaying()) return;
  // Both bounds are inclusive, so three tracks draw 0 to 2; the empty test above also keeps size()
  // - 1 from wrapping round.
  std::uniform_int_distribution<std::size_t> pick(0, tracks.size() - 1);
  const auto& track = tracks[pick(random)];
  player.Play(track);
  platform::LogInfo("music: playing \"", track->Name(), "\" (", static_cast<int>(track->Seconds()),
                    " s)");
}

void AudioService::Stop() {
  player.Stop();
}

void AudioService::Cancel() {
  // The loading is cancelled before the tracks are cleared, so that it does not fill the list
  // again. The destructor calls this too, and with the list already empty the second call leaves
  // the player alone.
  flow.Cancel();
  if (!tracks.empty()) {
    player.Stop();
    tracks.clear();
  }
}

}  // namespace tinfold::engagement
