#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/preferences.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"
#include "platform/web_client.hpp"
#include "records/file_helpers.hpp"
#include "records/social_records.hpp"
#include "util/ordered_map.hpp"

namespace tinfold::content {

// The shared counters' snapshot on the content server, read with the ETag of the copy
// kept in the data folder: an unchanged snapshot costs a 304 and no body.
class SnapshotSource {
 public:
  // The ETag of the copy in the data folder; set only once that copy is written.
  static constexpr const char* EtagKey = "counters_etag";

  // `baseUrl`: the content server's base address, ending in '/'.
  SnapshotSource(platform::WebClient& web, platform::Preferences& preferences, FileHelpers& files,
                 std::string baseUrl, std::chrono::milliseconds timeout = std::chrono::seconds(15));

  // The snapshot's counters; none when the server has no snapshot (a 404, or no file
  // behind a file:// address), which is when the database's node is read instead. Any
  // other failure (no connection, a broken snapshot) is an error: a device must not send
  // its daily read to the database because the content server is down.
  platform::Task<Result<std::optional<OrderedMap<PictureSocial>>>> Fetch();

  const std::string& Url() const { return url; }

 private:
  platform::Task<std::optional<platform::Bytes>> ReadCopy();
  platform::Task<bool> WriteCopy(platform::Bytes bytes);

  platform::WebClient& web;
  platform::Preferences& preferences;
  FileHelpers& files;
  std::string url;
  std::chrono::milliseconds timeout;
};

}  // namespace tinfold::content
