#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/preferences.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "remote/remote_config.hpp"

namespace tinfold::content {

enum class FetchStatus { Pending, Success, Failure };

// The remote configuration service: a JSON document of key → integer on the content
// server ("remote_config.json"). A fetch goes to the network only when the last one is
// older than the cache expiration, and then with the ETag of the document it had, so an
// unchanged document costs a 304. Fetched values take effect only on Activate. Keys it
// does not know are ignored; a document with anything but integers is refused whole.
class RemoteConfigClient final : public RemoteValueSource {
 public:
  // Preference keys of its own bookkeeping (none carries the cache prefix "rc_").
  static constexpr const char* FetchDateKey = "rcf_date";
  static constexpr const char* EtagKey = "rcf_etag";

  RemoteConfigClient(platform::WebClient& web, platform::Preferences& preferences,
                     const platform::Clock& clock, platform::TaskRunner& runner,
                     std::string documentUrl);

  // Each ends on a later turn of the main queue, never inside the call that starts it.
  platform::Task<void> SetDefaultsAsync(std::map<std::string, std::int64_t> defaults);
  // An error when no usable document came (no network, an HTTP error, a bad document);
  // LastFetchStatus() tells the outcome either way.
  platform::Task<Result<void>> FetchAsync(std::chrono::seconds cacheExpiration);
  platform::Task<void> ActivateAsync();

  // The active value, else the default, else 0.
  std::int64_t GetLong(const std::string& key) const override;
  FetchStatus LastFetchStatus() const { return status; }

  // The document's values, or why it is refused.
  static Result<std::map<std::string, std::int64_t>> ParseDocument(std::string_view text);

 private:
  Result<void> Finish(FetchStatus outcome);

  platform::WebClient& web;
  platform::Preferences& preferences;
  const platform::Clock& clock;
  platform::TaskRunner& runner;
  std::string documentUrl;
  FetchStatus status = FetchStatus::Pending;
  std::map<std::string, std::int64_t> defaults;
  std::map<std::string, std::int64_t> active;
  std::optional<std::map<std::string, std::int64_t>> fetched;
  std::string fetchedEtag;
};

}  // namespace tinfold::content
