/*
 * Fetches the document of remote values and puts it in force in two steps. FetchAsync only sets a
 * parsed document aside with its ETag; ActivateAsync makes it the active one and records the ETag
 * and date that later fetches go by. GetLong therefore keeps answering from the earlier values
 * between the two calls.
 */
#include "remote/remote_config_client.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {

RemoteConfigClient::RemoteConfigClient(platform::WebClient& web, platform::Preferences& preferences,
                                       const platform::Clock& clock, platform::TaskRunner& runner,
                                       std::string documentUrl)
    : web(web),
      preferences(preferences),
      clock(clock),
      runner(runner),
      documentUrl(std::move(documentUrl)) {}

platform::Task<void> RemoteConfigClient::SetDefaultsAsync(
    std::map<std::string, std::int64_t> values) {
  // Replaces the earlier defaults as a whole; nothing is merged.
  defaults = std::move(values);
  co_await runner.NextTurn();
}

Result<void> RemoteConfigClient::Finish(FetchStatus outcome) {
  status = outcome;
  // A fetch that got no usable document is a faulted task, as a lost connection is.
  if (outcome == FetchStatus::Failure) return Fail("fetch failed");
  return {};
}

platform::Task<Result<void>> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
  status = FetchStatus::Pending;
  auto now = DateTime::FromLocalTime(clock.Now());
  if (preferences.Has(FetchDateKey)) {
    auto last = ParseIsoDate(preferences.GetString(FetchDateKey, ""));
    // Fetched at 10:00 with an expiration of an hour, the document is recent at 10:59 and no
    // longer at 11:00. A date in the future, as after the clock was set back, or one that does not
    // parse leads to a fetch.
    if (last && now.Utc() >= last->Utc() && now.Utc() < last->Utc() + cacheExpiration) {
      // Recent enough: the values in force are those of the last document.
      co_await runner.NextTurn();
      co_return Finish(FetchStatus::Success);
    }
  }
  platform::WebRequest request;
  request.Url = documentUrl;
  std::string etag = preferences.GetString(EtagKey, "");
  // Lets the server answer 304 without sending the document again.
  if (!etag.empty()) request.Headers.push_back({"If-None-Match", etag});
  auto result = co_await web.Send(std::move(request));
  if (!result) {
    platform::LogWarning("remote values not fetched: ", result.error().Message);
    // The fetch date is left alone, so this failure does not delay the next attempt.
    co_return Finish(FetchStatus::Failure);
  }
  // Only the date moves on; the active values and any document set aside stay as they are.
  if (result->Status == 304) {
    // Unchanged since the document whose values are cached.
    preferences.SetString(FetchDateKey, FormatRoundTripDate(DateTime::FromLocalTime(clock.Now())));
    co_return Finish(FetchStatus::Success);
  }
  auto values = ParseDocument(result->Text());
  if (!values) {
    platform::LogError("remote values refused, ", platform::RedactUrl(documentUrl), ": ",
                       values.error().Message);
    co_return Finish(FetchStatus::Failure);
  }
  // Values and ETag are replaced together, as ActivateAsync stores the tag for exactly these
  // values.
  fetched = std::move(*values);
  fetchedEtag = result->Header("ETag").value_or("");
  co_return Finish(FetchStatus::Success);
}

platform::Task<void> RemoteConfigClient::ActivateAsync() {
  if (fetched) {
    // Replaced whole: a key the new document no longer has falls back to its default in GetLong.
    active = std::move(*fetched);
    // Moving out leaves the optional engaged; without the reset, a second call would activate the
    // emptied map.
    fetched.reset();
    // Stored only now that the values are about to be used: a document fetched but never
    // activated must not be skipped by the next fetch's ETag.
    if (fetchedEtag.empty()) {
      // The stored tag belongs to an earlier document; without it the next request is
      // unconditional.
      preferences.Delete(EtagKey);
    } else {
      preferences.SetString(EtagKey, fetchedEtag);
    }
    preferences.SetString(FetchDateKey, FormatRoundTripDate(DateTime::FromLocalTime(clock.Now())));
  }
  co_await runner.NextTurn();
}

std::int64_t RemoteConfigClient::GetLong(const std::string& key) const {
  if (auto it = active.find(key); it != active.end()) return it->second;
  if (auto it = defaults.find(key); it != defaults.end()) return it->second;
  return 0;
}

// All or nothing: one unfit value refuses the whole document, even under a key no property uses.
// An empty object is accepted and gives no values.
Result<std::map<std::string, std::int64_t>> RemoteConfigClient::ParseDocument(
    std::string_view text) {
  auto document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) return Fail("not valid JSON");
  if (!document.is_object()) return Fail("not a JSON object");
  std::map<std::string, std::int64_t> values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_number_unsigned()) {
      // Non-negative numbers parse as unsigned; above int64 they fit no property.
      auto u = value.get<std::uint64_t>();
      // The largest value accepted is 9223372036854775807; the cast below would turn a greater one
      // negative.
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return Fail("'" + key + "' is out of range");
      values[key] = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
      // Negative integers arrive here, as the branch above took the others.
      values[key] = value.get<std::int64_t>();
    } else {
      // Reached by 1.5, true, null and the text "5" alike; nothing is converted.
      return Fail("'" + key + "' is not an integer");
    }
  }
  return values;
}

}  // namespace tinfold::content
