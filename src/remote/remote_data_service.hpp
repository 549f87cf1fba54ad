#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/preferences.hpp"
#include "platform/settings.hpp"
#include "platform/task.hpp"
#include "records/file_helpers.hpp"
#include "records/record_file.hpp"
#include "records/social_records.hpp"
#include "remote/remote_config.hpp"
#include "remote/remote_config_client.hpp"
#include "remote/shared_counters.hpp"
#include "remote/snapshot_source.hpp"
#include "util/signal.hpp"

namespace tinfold::content {

// The remote tuning values and the shared social counters. Creating it puts the cached
// values in force at once and starts the asynchronous initialisation: the social cache
// files, then the remote values. Every failure of the outside services leaves what is in
// force and shows nothing; none of them blocks the game.
class RemoteDataService {
 public:
  static constexpr const char* RemoteConfigDocument = "remote_config.json";
  // How old the last fetch may be before a new one goes to the network.
  static constexpr std::chrono::hours CacheExpiration{12};

  // The time of the last merge, in the round-trip date form.
  static constexpr const char* FetchSocialDateKey = "fetch_social_date";

  // `remoteConfig` is null when no content server is configured: the remote services
  // then count as unavailable and the cached values stay for the whole run. `shared` is
  // null without a service project: the counters then stay as the last merge left them.
  // `snapshot` is where the merge reads the counters first; without one (or when the
  // content server has none) it reads the database's node.
  RemoteDataService(platform::Preferences& preferences, FileHelpers& files,
                    std::unique_ptr<RemoteConfigClient> remoteConfig,
                    std::unique_ptr<SharedCounters> shared = nullptr,
                    std::unique_ptr<SnapshotSource> snapshot = nullptr);

  // The client of "remote_config.json" below the content server's base address (a
  // setting ending in '/'); null when no server is configured.
  static std::unique_ptr<RemoteConfigClient> ContentServerClient(const platform::Settings& settings,
                                                                 platform::WebClient& web,
                                                                 platform::Preferences& preferences,
                                                                 const platform::Clock& clock,
                                                                 platform::TaskRunner& runner);
  // The shared counters of the service project in the settings; null when it is not set.
  static std::unique_ptr<SharedCounters> SharedCountersClient(const platform::Settings& settings,
                                                              platform::WebClient& web,
                                                              platform::Preferences& preferences,
                                                              const platform::Clock& clock);
  // The counters' snapshot on the content server; null without a content server.
  static std::unique_ptr<SnapshotSource> SnapshotClient(const platform::Settings& settings,
                                                        platform::WebClient& web,
                                                        platform::Preferences& preferences,
                                                        FileHelpers& files);

  // The one instance of the process; its values are replaced in place.
  content::RemoteConfig RemoteConfig;
  Signal OnRemoteConfigLoaded;

  // SocialData is replaced by a new object after each merge; DatabaseTmp changes in place.
  content::SocialData SocialData;
  content::DatabaseTmp DatabaseTmp;
  Signal OnSocialLoaded;

  // Raised when the start-up work of this service has nothing more to do (for tests
  // and tools that wait for it).
  Signal OnInitialised;
  // Raised when the shared counters' work of this run is over, merged or not.
  Signal OnSocialDone;

  // True once "db_tmp.json" has been read (or found missing or broken) at start-up.
  bool DatabaseTmpLoaded() const { return pendingLoaded; }

  // The writes go on when the caller is gone; `done` (may be empty) runs when one is over.
  void SocialDataSaveAsync(std::function<void()> done = {});
  void DatabaseTmpSaveAsync(std::function<void()> done = {});
  // The same, awaited, with the outcome, for the saves the player is told about. Like
  // every write of the two files, skipped when the record is what the file holds already.
  platform::Task<Result<void>> StorePending();

  platform::Task<void> FetchRemoteConfigData();
  platform::Task<void> FetchComplete(Result<void> fetchTask);
  // The daily merge: at most once a run, and only when the last one is a day old. Sends
  // the pending changes, then shows the database's counters with what is still pending.
  platform::Task<void> FetchSocialData();
  // Called when the application quits: ends the session and stops the requests.
  void Cancel();

  std::int32_t LikeCount(const std::string& name) const {
    return DisplayedLikes(SocialData, DatabaseTmp, name);
  }

 private:
  // The start-up: the two cache files, one after the other, then the remote services.
  platform::Task<void> Start();
  platform::Task<void> SocialDataLoadCacheAsync();
  platform::Task<void> DatabaseTmpLoadAsync();
  platform::Task<void> Initialise();
  platform::Task<void> SocialFlow();
  platform::Task<bool> SavePending();
  bool MergedRecently() const;
  void ShowMerged(content::SocialData merged);

  platform::Preferences& preferences;
  FileHelpers& files;
  std::unique_ptr<RemoteConfigClient> remoteConfig;
  std::unique_ptr<SharedCounters> shared;
  std::unique_ptr<SnapshotSource> snapshot;
  bool fetchStarted = false;
  bool pendingLoaded = false;  // "db_tmp.json" has been read
  RecordFile socialFile;
  RecordFile pendingFile;
  platform::FlowHandle socialFlow;
  platform::FlowHandle starting;  // last: a late answer finds the start-up gone first
};

}  // namespace tinfold::content
