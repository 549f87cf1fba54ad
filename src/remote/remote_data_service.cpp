/*
 * Brings the cached tuning values and the social records into memory at start-up, then refreshes
 * both from the outside services. The start-up flow reads the two files and fetches the remote
 * configuration, while the counters are merged in a flow of their own. SocialData holds the
 * counters to show and DatabaseTmp the changes not yet confirmed: a merge sends the second, then
 * rebuilds the first. A failed merge is logged and leaves SocialData as it was.
 */
#include "remote/remote_data_service.hpp"

#include <utility>

#include "platform/log.hpp"
#include "util/ascii.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {

namespace {

// Reads a cache file into `record`; a missing file leaves it as it is. A broken one is
// kept aside and its backup read; the one line says what became of it.
template <class Record>
platform::Task<void> LoadInto(RecordFile& file, Record& record) {
  auto load = co_await file.Load(RecordFile::Into(record));
  // Silent when the file was read as it stands, or when neither it nor a backup exists, as on a
  // first run.
  if (!load.Broken() && load.Origin != RecordOrigin::Backup) co_return;
  std::string what = load.Broken() ? " is broken (" + load.Problem + ")" : " is missing";
  std::string kept =
      load.Broken() ? "; the broken file is kept as " + platform::BrokenPath(file.Path()) : "";
  if (load.Origin == RecordOrigin::Backup) {
    platform::LogWarning(file.Path(), what, "; recovered from ", platform::BackupPath(file.Path()),
                         kept);
  } else {
    platform::LogError(file.Path(), what, "; no backup either, starting from what is in memory",
                       kept);
  }
}

}  // namespace

RemoteDataService::RemoteDataService(platform::Preferences& preferences, FileHelpers& files,
                                     std::unique_ptr<RemoteConfigClient> remoteConfig,
                                     std::unique_ptr<SharedCounters> shared,
                                     std::unique_ptr<SnapshotSource> snapshot)
    : preferences(preferences),
      files(files),
      remoteConfig(std::move(remoteConfig)),
      shared(std::move(shared)),
      snapshot(std::move(snapshot)),
      socialFile(files.Files(), content::SocialData::FileName),
      pendingFile(files.Files(), content::DatabaseTmp::FileName) {
  RemoteConfig.LoadCache(preferences);
  starting = platform::StartFlow(Start());
}

std::unique_ptr<RemoteConfigClient> RemoteDataService::ContentServerClient(
    const platform::Settings& settings, platform::WebClient& web,
    platform::Preferences& preferences, const platform::Clock& clock,
    platform::TaskRunner& runner) {
  if (settings.ContentServerUrl.empty()) return nullptr;
  std::string base = settings.ContentServerUrl;
  // The document name is appended directly, so a base ending in "data" must become "data/" to give
  // "data/remote_config.json". back() needs the check for an empty setting above.
  if (base.back() != '/') base += '/';
  return std::make_unique<RemoteConfigClient>(web, preferences, clock, runner,
                                              base + RemoteConfigDocument);
}

std::unique_ptr<SharedCounters> RemoteDataService::SharedCountersClient(
    const platform::Settings& settings, platform::WebClient& web,
    platform::Preferences& preferences, const platform::Clock& clock) {
  if (!settings.HasServiceProject()) return nullptr;
  return std::make_unique<SharedCounters>(web, preferences, clock, settings);
}

std::unique_ptr<SnapshotSource> RemoteDataService::SnapshotClient(
    const platform::Settings& settings, platform::WebClient& web,
    platform::Preferences& preferences, FileHelpers& files) {
  if (settings.ContentServerUrl.empty()) return nullptr;
  std::string base = settings.ContentServerUrl;
  if (base.back() != '/') base += '/';
  return std::make_unique<SnapshotSource>(web, preferences, files, base);
}

platform::Task<void> RemoteDataService::Start() {
  // Both files come before the services: a flush works on DatabaseTmp and a merge replaces
  // SocialData, and a file read after that would overwrite the result.
  co_await SocialDataLoadCacheAsync();
  co_await DatabaseTmpLoadAsync();
  co_await Initialise();
}

platform::Task<void> RemoteDataService::SocialDataLoadCacheAsync() {
  co_await LoadInto(socialFile, SocialData);
  OnSocialLoaded.Raise();
}

platform::Task<void> RemoteDataService::DatabaseTmpLoadAsync() {
  co_await LoadInto(pendingFile, DatabaseTmp);
  // Set even when the file was missing or broken: from here on memory is the record to keep, and
  // Cancel may write it.
  pendingLoaded = true;
  OnSocialLoaded.Raise();
}

platform::Task<void> RemoteDataService::Initialise() {
  if (shared) {
    // Started, not awaited, so a slow counters server does not hold up the remote values; the
    // handle lets Cancel stop it.
    socialFlow = platform::StartFlow(SocialFlow());
  } else {
    // The default on a fresh machine, not a fault.
    platform::LogInfo("shared counters off (no service project set); the counters stay local");
    OnSocialDone.Raise();
  }
  if (!remoteConfig) {
    platform::LogError("remote services unavailable (no content server configured); ",
                       "the cached values stay in force");
    OnInitialised.Raise();
    co_return;
  }
  std::map<std::string, std::int64_t> defaults;
  RemoteConfig.AttachDefaults(defaults);
  // Set before the fetch: a key the document leaves out is answered from these, and would read as
  // 0 without them.
  co_await remoteConfig->SetDefaultsAsync(std::move(defaults));
  co_await FetchRemoteConfigData();
}

platform::Task<void> RemoteDataService::FetchRemoteConfigData() {
  auto fetched = co_await remoteConfig->FetchAsync(CacheExpiration);
  co_await FetchComplete(fetched);
}

platform::Task<void> RemoteDataService::FetchComplete(Result<void> fetchTask) {
  if (fetchTask) OnRemoteConfigLoaded.Raise();
  if (remoteConfig->LastFetchStatus() != FetchStatus::Success) {
    OnInitialised.Raise();
    co_return;
  }
  // The order matters: the client answers from its active values, so a Load before the activation
  // would copy the old ones, and SaveCache keeps what Load took for the next run's constructor.
  co_await remoteConfig->ActivateAsync();
  RemoteConfig.Load(*remoteConfig);
  RemoteConfig.SaveCache(preferences);
  OnInitialised.Raise();
}

void RemoteDataService::SocialDataSaveAsync(std::function<void()> done) {
  SaveDetached(socialFile.SaveLogged(ToAsciiBytes(SocialData.ToJson())), std::move(done));
}

void RemoteDataService::DatabaseTmpSaveAsync(std::function<void()> done) {
  SaveDetached(StorePending(), std::move(done));
}

platform::Task<Result<void>> RemoteDataService::StorePending() {
  // The record becomes bytes at the call, before the task is awaited, so a change made during the
  // write needs another save.
  return pendingFile.SaveLogged(ToAsciiBytes(DatabaseTmp.ToJson()));
}

platform::Task<void> RemoteDataService::SocialFlow() {
  if (!shared->Session.HasIdentity()) {
    auto signedUp = co_await shared->Session.SignUp();
    if (!signedUp) {
      // Nothing is fetched in this run; the next one tries again.
      platform::LogWarning("shared counters: ", signedUp.error().Message);
      OnSocialDone.Raise();
      co_return;
    }
  }
  co_await FetchSocialData();
  OnSocialDone.Raise();
}

// Needs `shared` for its clock. A missing or unreadable date counts as no merge. The comparison is
// in UTC: after a merge at 10:00 on Monday this is true until just before 10:00 on Tuesday.
bool RemoteDataService::MergedRecently() const {
  auto text = preferences.GetString(FetchSocialDateKey, "");
  if (text.empty()) return false;
  auto now = shared->Clock.Now();
  auto last = ParseIsoDate(text, now.UtcOffset);
  if (!last) return false;
  auto nowTicks = DateTime::FromLocalTime(now).Utc();
  // A last merge in the future means the clock went back: merge rather than wait.
  return last->Utc() <= nowTicks && nowTicks < last->Utc() + std::chrono::days(1);
}

platform::Task<void> RemoteDataService::FetchSocialData() {
  if (!shared || fetchStarted || MergedRecently()) co_return;
  // Set before the first await, so a second call during the flush returns at once. It stays set
  // after a failure, which leaves the retry to the next run.
  fetchStarted = true;
  // A snapshot was taken before this flush, so it is shown with what the flush sends on
  // top; the likes the player has on are those of now.
  content::DatabaseTmp unsent = DatabaseTmp;
  // Flush gets the live record, so changes made while it waits are not lost. Success may also mean
  // that nothing was sent and the changes are still pending.
  auto flushed = co_await shared->Flush(DatabaseTmp, [this] { return SavePending(); });
  if (!flushed) {
    platform::LogWarning("shared counters: ", flushed.error().Message,
                         "; the changes stay pending");
    co_return;
  }
  if (snapshot) {
    // Three outcomes: an error ends the merge, counters are shown, and an empty answer falls
    // through to the database.
    auto published = co_await snapshot->Fetch();
    if (!published) {
      platform::LogWarning("shared counters: ", published.error().Message);
      co_return;
    }
    if (*published) {
      unsent.user_likes = DatabaseTmp.user_likes;
      ShowMerged(MergedForDisplay(std::move(**published), unsent));
      co_return;
    }
  }
  auto node = co_await shared->ReadCounters();
  if (!node) {
    platform::LogWarning("shared counters: ", node.error().Message);
    co_return;
  }
  // This node was read after the flush and already counts what was sent, so it is merged with the
  // live record; `unsent` would add those changes twice.
  ShowMerged(MergedForDisplay(std::move(*node), DatabaseTmp));
}

void RemoteDataService::ShowMerged(content::SocialData merged) {
  SocialData = std::move(merged);
  OnSocialLoaded.Raise();
  SocialDataSaveAsync();
  // Reached only with merged counters: a failed attempt leaves the old date, and the next run
  // tries again.
  preferences.SetString(FetchSocialDateKey,
                        FormatRoundTripDate(DateTime::FromLocalTime(shared->Clock.Now())));
}

platform::Task<bool> RemoteDataService::SavePending() {
  auto stored = co_await StorePending();
  // Flush gives up before sending when this is false, so no batch leaves without being on disk.
  co_return stored.has_value();
}

void RemoteDataService::Cancel() {
  // Changes a screen made without writing them yet (the win screen's finish) go to disk
  // now; before the file was read there is nothing to add to it.
  if (pendingLoaded) DatabaseTmpSaveAsync();
  // The write above does not depend on the counters' client; the steps below do.
  if (!shared) return;
  shared->Session.SignOut();
  socialFlow.Cancel();
}

}  // namespace tinfold::content
