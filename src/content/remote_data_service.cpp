#include "content/remote_data_service.hpp"

#include <utility>

#include "content/ascii.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

namespace {

// Reads a cache file into `record`; a missing or unreadable file leaves it as it is.
// A file that does not parse is kept beside, so the next save cannot lose it.
template <class Record>
void LoadInto(FileHelpers& files, const AliveToken& alive, Record& record,
              std::function<void()> then) {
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
                                     std::unique_ptr<RemoteConfigClient> remoteConfig)
    : preferences(preferences), files(files), remoteConfig(std::move(remoteConfig)) {
  RemoteConfig.LoadCache(preferences);
  SocialDataLoadCacheAsync([this]() { DatabaseTmpLoadAsync([this]() { Initialise(); }); });
}

std::unique_ptr<RemoteConfigClient> RemoteDataService::ContentServerClient(
    const platform::Settings& settings, platform::WebClient& web,
    platform::Preferences& preferences, const platform::Clock& clock,
    platform::TaskRunner& runner) {
  if (settings.ContentServerUrl.empty()) return nullptr;
  std::string base = settings.ContentServerUrl;
  if (base.back() != '/') base += '/';
  return std::make_unique<RemoteConfigClient>(web, preferences, clock, runner,
                                              base + RemoteConfigDocument);
}

void RemoteDataService::Initialise() {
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
    databaseTmpLoaded = true;
    OnSocialLoaded.Raise();
    if (done) done();
  });
}

void RemoteDataService::SocialDataSaveAsync(std::function<void()> done) {
  files.PersistentWriteAsync(content::SocialData::FileName, ToAsciiBytes(SocialData.ToJson()), {},
                             std::move(done));
}

void RemoteDataService::DatabaseTmpSaveAsync(std::function<void()> done) {
  files.PersistentWriteAsync(content::DatabaseTmp::FileName, ToAsciiBytes(DatabaseTmp.ToJson()), {},
                             std::move(done));
}

void RemoteDataService::Cancel() {
  // Nobody is signed in until the shared counters' sign-in exists.
}

}  // namespace tinfold::content
