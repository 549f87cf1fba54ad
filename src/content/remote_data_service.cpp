/*
 * Serves remote settings and shared counters from local caches first, then brings them up to date.
 * The constructor loads cached settings, cached counters and pending changes, and then Initialise
 * starts two independent paths: one fetches, activates and caches the settings, the other is a
 * coroutine that signs up if needed, flushes the pending changes and merges fresh counters. Either
 * client may be null, which turns its path off; OnInitialised or OnSocialDone is then raised at
 * once.
 */
#include "content/remote_data_service.hpp"

#include <utility>

#include "content/ascii.hpp"
#include "content/date_time.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

namespace {

// Reads a cache file into `record`; a missing or unreadable file leaves it as it is.
// A file that does not parse is kept beside, so the next save cannot lose it.
template <class Record>
void LoadInto(FileHelpers& files, const AliveToken& alive, Record& record,
              std::function<void()> then) {
  // The last callback runs whether or not the file could be read, so the constructor's chain goes
  // on without files. `record` is held by reference and must belong to the object that owns
  // `alive`.
  files.PersistentReadAsync(Record::FileName, alive.Guard([&files, &record](platform::Bytes bytes) {
    auto parsed = Record::Parse(FromAsciiBytes(bytes));
    if (parsed) {
      record = std::move(*parsed);
      return;
    }
    std::string copy = std::string(Record::FileName) + ".broken";
    platform::LogError(Record::FileName, " is broken (", parsed.error().Message,
                       "); keeping what is in memory, the file is kept as ", copy);
    files.PersistentWriteAsync(copy, std::move(bytes));
  }),
                            {}, alive.Guard(std::move(then)));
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
      snapshot(std::move(snapshot)) {
  RemoteConfig.LoadCache(preferences);
  // The pending changes must be in memory before Initialise starts the flow that flushes them.
  SocialDataLoadCacheAsync([this]() { DatabaseTmpLoadAsync([this]() { Initialise(); }); });
}

std::unique_ptr<RemoteConfigClient> RemoteDataService::ContentServerClient(
    const platform::Settings& settings, platform::WebClient& web,
    platform::Preferences& preferences, const platform::Clock& clock,
    platform::TaskRunner& runner) {
  if (settings.ContentServerUrl.empty()) return nullptr;
  std::string base = settings.ContentServerUrl;
  // The document name is appended directly, so "data" becomes "data/" and "data/" stays as it is.
  // back() relies on the check for an empty string above.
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

void RemoteDataService::Initialise() {
  if (shared) {
    // Kept in a member so that Cancel can stop it. The settings fetch below does not wait for it.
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
    return;
  }
  std::map<std::string, std::int64_t> defaults;
  RemoteConfig.AttachDefaults(defaults);
  remoteConfig->SetDefaultsAsync(std::move(defaults),
                                 alive.Guard([this]() { FetchRemoteConfigData(); }));
}

void RemoteDataService::FetchRemoteConfigData() {
  remoteConfig->FetchAsync(CacheExpiration,
                           alive.Guard([this](Result<void> task) { FetchComplete(task); }));
}

void RemoteDataService::FetchComplete(Result<void> fetchTask) {
  // Raised before RemoteConfig holds the new values, which are loaded after activation below. A
  // listener that needs them waits for OnInitialised.
  if (fetchTask) OnRemoteConfigLoaded.Raise();
  if (remoteConfig->LastFetchStatus() != FetchStatus::Success) {
    OnInitialised.Raise();
    return;
  }
  remoteConfig->ActivateAsync(alive.Guard([this]() {
    RemoteConfig.Load(*remoteConfig);
    RemoteConfig.SaveCache(preferences);
    OnInitialised.Raise();
  }));
}

void RemoteDataService::SocialDataLoadCacheAsync(std::function<void()> done) {
  LoadInto(files, alive, SocialData, [this, done = std::move(done)]() {
    OnSocialLoaded.Raise();
    if (done) done();
  });
}

void RemoteDataService::DatabaseTmpLoadAsync(std::function<void()> done) {
  LoadInto(files, alive, DatabaseTmp, [this, done = std::move(done)]() {
    // Set even when the file is missing or broken; from here on Cancel writes DatabaseTmp over the
    // stored file.
    pendingLoaded = true;
    OnSocialLoaded.Raise();
    if (done) done();
  });
}

void RemoteDataService::SocialDataSaveAsync(std::function<void()> done) {
  // `content::` is needed because the member SocialData hides the type of that name. `done` is not
  // told of a failed write and is not guarded by `alive`, so what it captures must last until the
  // write ends.
  files.PersistentWriteAsync(content::SocialData::FileName, ToAsciiBytes(SocialData.ToJson()), {},
                             std::move(done));
}

void RemoteDataService::DatabaseTmpSaveAsync(std::function<void()> done) {
  files.PersistentWriteAsync(content::DatabaseTmp::FileName, ToAsciiBytes(DatabaseTmp.ToJson()), {},
                             std::move(done));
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

// Needs `shared` for its clock. After a merge at noon, 11:59 the next day is still recent and noon
// is not. A missing or unreadable date counts as not recent, so a merge is tried.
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
  // The null check comes first because MergedRecently uses `shared`. `fetchStarted` stays set
  // after a failure, so this object does not try twice.
  if (!shared || fetchStarted || MergedRecently()) co_return;
  fetchStarted = true;
  // A snapshot was taken before this flush, so it is shown with what the flush sends on
  // top; the likes the player has on are those of now.
  content::DatabaseTmp unsent = DatabaseTmp;
  auto flushed = co_await shared->Flush(DatabaseTmp, [this] { return SavePending(); });
  if (!flushed) {
    platform::LogWarning("shared counters: ", flushed.error().Message,
                         "; the changes stay pending");
    co_return;
  }
  if (snapshot) {
    auto published = co_await snapshot->Fetch();
    if (!published) {
      platform::LogWarning("shared counters: ", published.error().Message);
      co_return;
    }
    // An error has ended the attempt above; a success without a value falls through to
    // ReadCounters.
    if (*published) {
      unsent.user_likes = DatabaseTmp.user_likes;
      ShowMerged(MergedForDisplay(std::move(**published), unsent));
      co_return;
    }
  }
  // Read after the flush, so it already has what was sent, and merging `unsent` would count that
  // twice. With a counter at 10 and 2 pending, the snapshot says 10 and needs the copy; this read
  // says 12.
  auto node = co_await shared->ReadCounters();
  if (!node) {
    platform::LogWarning("shared counters: ", node.error().Message);
    co_return;
  }
  ShowMerged(MergedForDisplay(std::move(*node), DatabaseTmp));
}

// Reached only with fetched counters, so a failed attempt leaves the date for MergedRecently as it
// was and the next run can try again.
void RemoteDataService::ShowMerged(content::SocialData merged) {
  SocialData = std::move(merged);
  OnSocialLoaded.Raise();
  SocialDataSaveAsync();
  preferences.SetString(FetchSocialDateKey,
                        FormatRoundTripDate(DateTime::FromLocalTime(shared->Clock.Now())));
}

platform::Task<bool> RemoteDataService::SavePending() {
  co_return co_await platform::FromCallback<bool>([this](std::function<void(bool)> done) {
    // Shared by both callbacks: the first clears it if the write fails, and the second, which runs
    // last either way, hands it to the waiting coroutine.
    auto stored = std::make_shared<bool>(true);
    files.PersistentWriteAsync(
        content::DatabaseTmp::FileName, ToAsciiBytes(DatabaseTmp.ToJson()),
        [stored] { *stored = false; }, [stored, done = std::move(done)] { done(*stored); });
  });
}

void RemoteDataService::Cancel() {
  // Changes a screen made without writing them yet (the win screen's finish) go to disk
  // now; before the file was read there is nothing to add to it.
  if (pendingLoaded) DatabaseTmpSaveAsync();
  if (!shared) return;
  shared->Session.SignOut();
  socialFlow.Cancel();
}

}  // namespace tinfold::content
