#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ordered_map.hpp"
#include "platform/result.hpp"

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

// "db_tmp.json": the player's own changes since the last merge. The operations below
// are the only changes other screens make.
struct DatabaseTmp {
  std::vector<std::string> likes;       // each name at most once
  std::vector<std::string> paints;      // one entry per start
  std::vector<std::string> painteds;    // one entry per finish
  OrderedMap<std::int32_t> times;       // seconds to add per picture
  std::vector<std::string> user_likes;  // what this player likes now; never merged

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
};

// The like count a picture shows: the merged count plus the player's own like while on.
std::int32_t DisplayedLikes(const SocialData& social, const DatabaseTmp& pending,
                            const std::string& name);

}  // namespace tinfold::content
