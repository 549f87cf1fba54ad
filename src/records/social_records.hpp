#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"
#include "util/ordered_map.hpp"

namespace tinfold::content {

// The shared counters of one picture, summed over all players.
struct PictureSocial {
  static constexpr const char* LikeKey = "like";
  static constexpr const char* PaintKey = "paint";
  static constexpr const char* PaintedKey = "painted";
  static constexpr const char* TimeKey = "time";

  std::int32_t like = 0;
  std::int32_t paint = 0;    // players who started it
  std::int32_t painted = 0;  // players who finished it
  std::int32_t time = 0;     // seconds the finishers spent on it

  bool operator==(const PictureSocial&) const = default;
};

// "socialdata.json": the counters of the last merge, as shown to the player.
struct SocialData {
  OrderedMap<content::PictureSocial> PictureSocial;

  static constexpr const char* FileName = "socialdata.json";
  static Result<SocialData> Parse(std::string_view json);
  std::string ToJson() const;
};

// Whether a picture's counters are shared: catalogue names only (an imported picture is
// another picture on every device), and only names the database accepts as keys.
bool IsSharedPictureName(std::string_view name);
// A name the database takes as a key: 1 to 768 bytes, none of . $ # [ ] / or controls.
bool IsDatabaseKey(std::string_view name);

// One flush of a device's changes: the increments per picture, numbered per device so
// the database can tell whether it has applied them. Kept in "db_tmp.json" until the
// database confirms it.
struct SocialBatch {
  // The largest step of `like`, `paint` and `painted`, and of `time`, in one write; the
  // database's access rules refuse more, so a larger change goes in later batches.
  static constexpr std::int32_t MaxCountStep = 10;
  static constexpr std::int32_t MaxTimeStep = 1'000'000;

  std::int32_t number = 0;  // greater than the device's last applied batch
  std::string user;         // the user id the number belongs to
  OrderedMap<PictureSocial> steps;

  bool operator==(const SocialBatch&) const = default;
};

// "db_tmp.json": the player's own changes since the last merge. The operations below
// are the only changes other screens make.
struct DatabaseTmp {
  std::vector<std::string> likes;       // each name at most once
  std::vector<std::string> paints;      // one entry per start
  std::vector<std::string> painteds;    // one entry per finish
  OrderedMap<std::int32_t> times;       // seconds to add per picture
  std::vector<std::string> user_likes;  // what this player likes now; never merged
  // The changes on their way to the database; changes made meanwhile wait above for the
  // next batch. Written as "batch" only while there is one.
  std::optional<SocialBatch> batch;

  static constexpr const char* FileName = "db_tmp.json";
  static Result<DatabaseTmp> Parse(std::string_view json);
  std::string ToJson() const;

  // The first save record of a catalogue picture; imported pictures have no counters
  // and are ignored.
  void AddPaint(const std::string& name);
  // A finish, with the seconds of the picture's save record when it has one. Two
  // finishes before a merge add both times, as they add two to `painted`.
  void AddPainted(const std::string& name, std::optional<std::int32_t> seconds);
  void Like(const std::string& name);
  // A like already merged stays counted in the database.
  void Unlike(const std::string& name);
  bool IsLiked(const std::string& name) const;

  // True when the lists above hold something a batch would carry.
  bool HasSharedChanges() const;
  // Moves the changes into a new `batch` numbered `number` for `user`, at most a
  // step's worth per counter and picture (the rest waits for the next batch). Changes
  // of pictures without shared counters are dropped. Leaves `batch` empty when nothing
  // is left to send. Only called while there is no batch.
  void StartBatch(std::int32_t number, std::string user);
};

// The counters of a database node "pictures" as the database sends it: `null` (absent)
// is empty; children that are not objects are skipped, a missing or non-numeric key
// counts 0, numbers are clamped to 32 bits. Fails on anything but an object or null.
Result<OrderedMap<PictureSocial>> ParseSocialNode(std::string_view json);

// What the player is shown after a merge: the node, plus the batch still on its way,
// plus the changes waiting for the next one; minus the player's own like where the
// node already counts it, since the like toggle adds it while it is on.
SocialData MergedForDisplay(OrderedMap<PictureSocial> node, const DatabaseTmp& pending);

// The like count a picture shows: the merged count plus the player's own like while on.
std::int32_t DisplayedLikes(const SocialData& social, const DatabaseTmp& pending,
                            const std::string& name);

}  // namespace tinfold::content
