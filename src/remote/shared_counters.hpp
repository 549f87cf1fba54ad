#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/clock.hpp"
#include "platform/preferences.hpp"
#include "platform/settings.hpp"
#include "platform/task.hpp"
#include "platform/web_client.hpp"
#include "records/social_records.hpp"
#include "remote/identity_session.hpp"
#include "remote/realtime_database.hpp"

namespace tinfold::content {

// The shared counters in the realtime database: node "pictures" (name → "like",
// "paint", "painted", "time") and, per device, "devices/UID/batch", the number of the
// last batch of changes the database applied.
//
// A device's changes go out as one multi-path update of server-side increments together
// with the batch's number, so the database applies both or neither; its rules accept
// only a number larger than the stored one. The batch stays in the pending record until
// the database confirms it, and before it is sent again the stored number tells whether
// an earlier attempt arrived: each batch counts exactly once. The update also stamps the
// device's "devices/UID/at" with the server's time, and the rules refuse a device's next
// update within a minute of it, so a flush that comes sooner sends nothing and leaves the
// changes pending.
class SharedCounters {
 public:
  // The rules' shortest time between two updates of one device.
  static constexpr std::chrono::seconds MinUpdateGap{60};
  // Preferences key: when this device last sent an update, seconds since the epoch (UTC).
  static constexpr const char* SentAtKey = "db_sent_at";

  // Larger answers are not a counters node (about 100 bytes a picture).
  static constexpr std::size_t MaxNodeBytes = 8 * 1024 * 1024;

  SharedCounters(platform::WebClient& web, platform::Preferences& preferences,
                 const platform::Clock& clock, const platform::Settings& settings,
                 std::chrono::milliseconds timeout = std::chrono::seconds(15));

  // Writes the pending record to its file; false when it did not get there.
  using SavePending = std::function<platform::Task<bool>()>;

  // Sends the pending changes of `pending` (a batch left from an earlier run first; the
  // changes made while it is on its way wait for the next one). Fails, keeping every
  // change pending, when any step fails; within a minute (and the request timeout) of the
  // last update it sends nothing and succeeds, the changes kept for the next flush.
  platform::Task<Result<void>> Flush(DatabaseTmp& pending, SavePending save);
  // The node "pictures".
  platform::Task<Result<OrderedMap<PictureSocial>>> ReadCounters();

  // The multi-path update that carries `batch`.
  static std::string BatchUpdate(const SocialBatch& batch);

  IdentitySession Session;
  RealtimeDatabase Database;
  const platform::Clock& Clock;

 private:
  // The number of the last batch the database applied for `user`; 0 before the first.
  platform::Task<Result<std::int32_t>> AppliedBatch(std::string user);
  // The names of the database's node "catalog", the pictures it counts; fails when empty.
  // The pictures of the pending changes that the database's catalogue does not list.
  platform::Task<Result<std::set<std::string>>> UncountedPictures(const DatabaseTmp& pending);
  // Whether the last update left too recently for the database to take another.
  bool SentRecently() const;
  void NoteSent();

  platform::Preferences& preferences;
  std::chrono::seconds sendGap;
};

}  // namespace tinfold::content
