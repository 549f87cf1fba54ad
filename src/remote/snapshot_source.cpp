/*
 * Fetches the published counters snapshot and keeps a copy on disk, so that an unchanged snapshot
 * need not be sent again. The copy and the ETag in the preferences belong together: the ETag is
 * sent only when the copy can be read, and stored only once the copy is written.
 */
#include "remote/snapshot_source.hpp"

#include <utility>

#include "platform/log.hpp"
#include "remote/counters_snapshot.hpp"

namespace tinfold::content {

SnapshotSource::SnapshotSource(platform::WebClient& web, platform::Preferences& preferences,
                               FileHelpers& files, std::string baseUrl,
                               std::chrono::milliseconds timeout)
    : web(web),
      preferences(preferences),
      files(files),
      url(std::move(baseUrl) + CountersSnapshot::FileName),
      timeout(timeout) {}

platform::Task<std::optional<platform::Bytes>> SnapshotSource::ReadCopy() {
  auto bytes = co_await files.PersistentReadAsync(CountersSnapshot::FileName);
  // A failed read counts as no copy, which only costs a full download.
  if (!bytes) co_return std::nullopt;
  co_return std::move(*bytes);
}

platform::Task<bool> SnapshotSource::WriteCopy(platform::Bytes bytes) {
  auto written = co_await files.PersistentWriteAsync(CountersSnapshot::FileName, std::move(bytes));
  co_return written.has_value();
}

platform::Task<Result<std::optional<OrderedMap<PictureSocial>>>> SnapshotSource::Fetch() {
  // The ETag is worth sending only while the copy it belongs to can be read.
  std::optional<OrderedMap<PictureSocial>> copy;
  if (auto bytes = co_await ReadCopy()) {
    if (auto counters = CountersSnapshot::Read(*bytes)) copy = std::move(*counters);
  }
  platform::WebRequest request;
  request.Url = url;
  std::string etag = preferences.GetString(EtagKey, "");
  if (copy && !etag.empty()) request.Headers.push_back({"If-None-Match", etag});
  request.Timeout = timeout;
  request.MaxBodyBytes = CountersSnapshot::MaxFileBytes;
  // Ties the request to the flow that awaits it, so cancelling the flow can end the request too.
  request.Cancellation = co_await platform::Cancellation();
  auto answer = co_await web.Send(std::move(request));
  if (!answer) {
    const auto& error = answer.error();
    // A file address has no 404, so there a network error stands for a missing snapshot. The empty
    // result sends the caller to the database, whereas an error ends its merge.
    bool absent = (error.IsHttp() && error.Status() == 404) ||
                  (url.starts_with("file://") && error.Kind == platform::WebErrorKind::Network);
    if (absent) co_return std::nullopt;
    co_return Fail(error.Message);
  }
  if (answer->Status == 304) {
    if (copy) co_return std::move(copy);
    co_return Fail("the content server answered 304 to a request without an ETag");
  }
  // Parsed before anything stored is touched: a bad body leaves the earlier copy and its ETag in
  // place.
  auto counters = CountersSnapshot::Read(answer->Body);
  if (!counters) {
    co_return Fail(platform::RedactUrl(url) + ": " + counters.error().Message);
  }
  // The copy first: an ETag must never name a snapshot this device does not hold.
  preferences.Delete(EtagKey);
  auto newEtag = answer->Header("ETag").value_or("");
  // The write comes first in the condition, so the copy is stored even without an ETag. If it
  // fails, no ETag remains and the next request asks for the whole snapshot; the counters just
  // read are returned either way.
  if (co_await WriteCopy(std::move(answer->Body)) && !newEtag.empty()) {
    preferences.SetString(EtagKey, newEtag);
  }
  co_return std::move(*counters);
}

}  // namespace tinfold::content
