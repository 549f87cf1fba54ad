/*
 * Converts the merged counters and the player's pending changes to and from JSON, and applies the
 * player's actions to the pending lists. Both Parse methods hand back the parser's error when the
 * text is not a usable object. Paints and finishes are appended on every call, while likes are
 * kept unique. DisplayedLikes joins the two sides by adding the player's current like to the
 * merged count.
 */
#include "content/social_records.hpp"

#include <algorithm>
#include <limits>

#include "content/constants.hpp"
#include "content/json_fields.hpp"

namespace tinfold::content {

namespace {

using json::Json;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Adds in 64 bits and then clamps, since signed 32-bit overflow is undefined: 2147483600 plus 100
// gives 2147483647.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(sum);
}

Result<void> ReadSocial(const Json& object, PictureSocial& social) {
  TINFOLD_READ(json::Read(object, PictureSocial::LikeKey, social.like));
  TINFOLD_READ(json::Read(object, PictureSocial::PaintKey, social.paint));
  TINFOLD_READ(json::Read(object, PictureSocial::PaintedKey, social.painted));
  TINFOLD_READ(json::Read(object, PictureSocial::TimeKey, social.time));
  return {};
}

}  // namespace

Result<SocialData> SocialData::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  SocialData data;
  // ReadSocial is the per-entry reader; its keys are the constants ToJson writes, so the two stay
  // in step.
  TINFOLD_READ(json::ReadMap(*object, "PictureSocial", data.PictureSocial, ReadSocial));
  return data;
}

std::string SocialData::ToJson() const {
  Json pictures = Json::object();
  for (const auto& [name, s] : PictureSocial) {
    Json entry = Json::object();
    entry[PictureSocial::LikeKey] = s.like;
    entry[PictureSocial::PaintKey] = s.paint;
    entry[PictureSocial::PaintedKey] = s.painted;
    entry[PictureSocial::TimeKey] = s.time;
    pictures[name] = std::move(entry);
  }
  Json object = Json::object();
  object["PictureSocial"] = std::move(pictures);
  return json::Dump(object);
}

Result<DatabaseTmp> DatabaseTmp::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  DatabaseTmp tmp;
  // These key strings are repeated in ToJson; change both together or saved changes are lost on
  // the next load.
  TINFOLD_READ(json::Read(*object, "likes", tmp.likes));
  TINFOLD_READ(json::Read(*object, "paints", tmp.paints));
  TINFOLD_READ(json::Read(*object, "painteds", tmp.painteds));
  TINFOLD_READ(json::Read(*object, "times", tmp.times));
  TINFOLD_READ(json::Read(*object, "user_likes", tmp.user_likes));
  return tmp;
}

std::string DatabaseTmp::ToJson() const {
  Json object = Json::object();
  object["likes"] = json::StringList(likes);
  object["paints"] = json::StringList(paints);
  object["painteds"] = json::StringList(painteds);
  Json timesJson = Json::object();
  for (const auto& [name, seconds] : times) timesJson[name] = seconds;
  object["times"] = std::move(timesJson);
  object["user_likes"] = json::StringList(user_likes);
  return json::Dump(object);
}

void DatabaseTmp::AddPaint(const std::string& name) {
  if (Constants::IsImportName(name)) return;
  paints.push_back(name);
}

void DatabaseTmp::AddPainted(const std::string& name, std::optional<std::int32_t> seconds) {
  // The finish is recorded even without a time. Finishes of 30 and 45 seconds leave two entries
  // here and add 75 to the picture's total.
  painteds.push_back(name);
  if (seconds) {
    auto& total = times[name];
    total = SaturatingAdd(total, *seconds);
  }
}

void DatabaseTmp::Like(const std::string& name) {
  // Each list is checked by itself, because a name may stand in one and not in the other.
  if (!Contains(likes, name)) likes.push_back(name);
  if (!Contains(user_likes, name)) user_likes.push_back(name);
}

void DatabaseTmp::Unlike(const std::string& name) {
  // Removes every copy, so a duplicate read from the file goes too; an absent name changes
  // nothing.
  std::erase(likes, name);
  std::erase(user_likes, name);
}

bool DatabaseTmp::IsLiked(const std::string& name) const {
  // Asks user_likes, as likes holds only what waits for the next merge.
  return Contains(user_likes, name);
}

std::int32_t DisplayedLikes(const SocialData& social, const DatabaseTmp& pending,
                            const std::string& name) {
  const auto* counters = social.PictureSocial.Find(name);
  // A picture without merged counters starts from 0, so the player's own like shows as 1.
  std::int32_t likes = counters ? counters->like : 0;
  return pending.IsLiked(name) ? SaturatingAdd(likes, 1) : likes;
}

}  // namespace tinfold::content
