/*
 * Keeps the player's own changes to the shared counters until they are sent, and works out the
 * counts to show. Likes, starts, finishes and times collect in the lists of DatabaseTmp;
 * StartBatch moves a limited part of them into `batch`, and the rest waits for a later one.
 * MergedForDisplay adds the batch and the waiting changes to the database's counters, leaving out
 * the player's own like, which DisplayedLikes puts back while it is on. The two must be changed
 * together, or that like is counted twice or not at all.
 */
#include "records/social_records.hpp"

#include <algorithm>
#include <limits>

#include "records/constants.hpp"
#include "util/json_fields.hpp"

namespace tinfold::content {

namespace {

using json::Json;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483647 + 1 stays
// 2147483647 instead of wrapping to a negative count.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  std::int64_t sum = static_cast<std::int64_t>(a) + b;
  sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(sum);
}

// Declared ahead because ReadBatch passes it on; the definition is in the second unnamed namespace
// below, which is the same namespace within this source.
Result<void> ReadSocial(const Json& object, PictureSocial& social);

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A counter of the database node: any JSON number, clamped; anything else counts 0.
std::int32_t NodeCounter(const Json& child, const char* key) {
  auto it = child.find(key);
  if (it == child.end()) return 0;
  if (it->is_number_integer()) {
    if (it->is_number_unsigned()) {
      // Capped before the cast to signed: a value of 2^63 or more would otherwise come out
      // negative and be clamped to the wrong end.
      return ClampToInt32(static_cast<std::int64_t>(std::min<std::uint64_t>(
          it->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max())));
    }
    return ClampToInt32(it->get<std::int64_t>());
  }
  if (it->is_number_float()) {
    double v = it->get<double>();
    // Clamping lets NaN through, and converting it to an integer is undefined.
    if (!(v == v)) return 0;  // NaN
    // Clamped while still a double, since converting an out-of-range double is undefined as well.
    // The fraction is cut off: 2.9 counts 2.
    return static_cast<std::int32_t>(
        std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
  }
  return 0;
}

// The counterpart of ReadSocial, with the same four keys. Both the shown counters and the steps of
// a batch are written with it, so a new counter has to go into both functions.
Json SocialObject(const PictureSocial& s) {
  Json entry = Json::object();
  entry[PictureSocial::LikeKey] = s.like;
  entry[PictureSocial::PaintKey] = s.paint;
  entry[PictureSocial::PaintedKey] = s.painted;
  entry[PictureSocial::TimeKey] = s.time;
  return entry;
}

Result<void> ReadBatch(const Json& object, SocialBatch& batch) {
  TINFOLD_READ(json::Read(object, "number", batch.number));
  TINFOLD_READ(json::Read(object, "user", batch.user));
  return json::ReadMap(object, "pictures", batch.steps, ReadSocial);
}

// Takes up to `limit` entries of each name out of `list` into `step`.
template <class Step>
void TakeEntries(std::vector<std::string>& list, OrderedMap<PictureSocial>& steps, Step step) {
  std::vector<std::string> left;
  for (auto& name : list) {
    // Dropped, not kept in `left`: such a name could never be sent and would stay in the list for
    // good.
    if (!IsSharedPictureName(name)) continue;
    std::int32_t& counter = step(steps[name]);
    if (counter < SocialBatch::MaxCountStep) {
      ++counter;
    } else {
      left.push_back(std::move(name));
    }
  }
  list = std::move(left);
}

}  // namespace

bool IsSharedPictureName(std::string_view name) {
  return !Constants::IsImportName(name) && IsDatabaseKey(name);
}

bool IsDatabaseKey(std::string_view name) {
  if (name.empty() || name.size() > 768) return false;
  return std::ranges::none_of(name, [](char c) {
    // Where `char` is signed, bytes from 0x80 up are negative and would pass for controls; as
    // unsigned they are accepted, so names in UTF-8 work.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == '.' || c == '$' || c == '#' || c == '[' || c == ']' ||
           c == '/';
  });
}

namespace {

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
  TINFOLD_READ(json::ReadMap(*object, "PictureSocial", data.PictureSocial, ReadSocial));
  return data;
}

std::string SocialData::ToJson() const {
  Json pictures = Json::object();
  for (const auto& [name, s] : PictureSocial) pictures[name] = SocialObject(s);
  Json object = Json::object();
  object["PictureSocial"] = std::move(pictures);
  return json::Dump(object);
}

Result<DatabaseTmp> DatabaseTmp::Parse(std::string_view text) {
  auto object = json::ParseObject(text);
  if (!object) return std::unexpected(object.error());
  DatabaseTmp tmp;
  TINFOLD_READ(json::Read(*object, "likes", tmp.likes));
  TINFOLD_READ(json::Read(*object, "paints", tmp.paints));
  TINFOLD_READ(json::Read(*object, "painteds", tmp.painteds));
  TINFOLD_READ(json::Read(*object, "times", tmp.times));
  TINFOLD_READ(json::Read(*object, "user_likes", tmp.user_likes));
  // A missing `batch` and a null one both mean that nothing is on its way. Any other value that is
  // not an object fails the whole parse.
  if (auto it = object->find("batch"); it != object->end() && !it->is_null()) {
    if (!it->is_object()) return Fail("'batch' is not an object");
    SocialBatch batch;
    if (auto read = ReadBatch(*it, batch); !read) return Fail("'batch': " + read.error().Message);
    tmp.batch = std::move(batch);
  }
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
  if (batch) {
    Json steps = Json::object();
    for (const auto& [name, step] : batch->steps) steps[name] = SocialObject(step);
    Json b = Json::object();
    b["number"] = batch->number;
    b["user"] = batch->user;
    b["pictures"] = std::move(steps);
    object["batch"] = std::move(b);
  }
  return json::Dump(object);
}

// Only import names are turned away here. A name the database would refuse as a key is still
// stored, and is dropped when StartBatch goes through the list.
void DatabaseTmp::AddPaint(const std::string& name) {
  if (Constants::IsImportName(name)) return;
  paints.push_back(name);
}

// Import names are stored as well and filtered out by StartBatch. Without `seconds` the finish is
// counted but `times` gets no entry.
void DatabaseTmp::AddPainted(const std::string& name, std::optional<std::int32_t> seconds) {
  painteds.push_back(name);
  if (seconds) {
    auto& total = times[name];
    total = SaturatingAdd(total, *seconds);
  }
}

// `likes` is the increment still to send, `user_likes` the state of the toggle. StartBatch empties
// only the first, so the like stays on after it is sent.
void DatabaseTmp::Like(const std::string& name) {
  if (!Contains(likes, name)) likes.push_back(name);
  if (!Contains(user_likes, name)) user_likes.push_back(name);
}

// Takes back an increment that is still waiting. One that StartBatch has already moved into
// `batch` is left there and will be sent.
void DatabaseTmp::Unlike(const std::string& name) {
  std::erase(likes, name);
  std::erase(user_likes, name);
}

bool DatabaseTmp::IsLiked(const std::string& name) const {
  return Contains(user_likes, name);
}

// Uses the same filters as StartBatch, so true means that a call of it would produce a batch. A
// batch already on its way is not looked at.
bool DatabaseTmp::HasSharedChanges() const {
  auto shared = [](const std::vector<std::string>& list) {
    return std::ranges::any_of(list, [](const std::string& n) { return IsSharedPictureName(n); });
  };
  return shared(likes) || shared(paints) || shared(painteds) ||
         std::ranges::any_of(times, [](const auto& entry) {
           return entry.second > 0 && IsSharedPictureName(entry.first);
         });
}

void DatabaseTmp::StartBatch(std::int32_t number, std::string user) {
  SocialBatch next{number, std::move(user), {}};
  TakeEntries(likes, next.steps, [](PictureSocial& s) -> std::int32_t& { return s.like; });
  TakeEntries(paints, next.steps, [](PictureSocial& s) -> std::int32_t& { return s.paint; });
  TakeEntries(painteds, next.steps, [](PictureSocial& s) -> std::int32_t& { return s.painted; });
  // A negative time cannot be sent (the counters only grow) and is dropped.
  for (auto& [name, seconds] : times) {
    if (seconds <= 0 || !IsSharedPictureName(name)) {
      seconds = 0;
      continue;
    }
    // A total of 2,500,000 seconds goes out in three batches: 1,000,000, 1,000,000 and 500,000.
    auto step = std::min(seconds, SocialBatch::MaxTimeStep);
    next.steps[name].time = step;
    seconds -= step;
  }
  // The loop only sets finished entries to 0; they are erased here, once nothing iterates over
  // `times` any more.
  times.EraseIf([](const std::string&, std::int32_t seconds) { return seconds == 0; });
  // Names that are not shared may have been all there was. Then the lists are cleared, but no
  // empty batch is left to be sent.
  if (!next.steps.Empty()) batch = std::move(next);
}

Result<OrderedMap<PictureSocial>> ParseSocialNode(std::string_view text) {
  // Parsed without exceptions: a syntax error gives a discarded value, which becomes a failure on
  // the next line.
  auto node = Json::parse(text, nullptr, false);
  if (node.is_discarded()) return Fail("the node is not JSON");
  OrderedMap<PictureSocial> counters;
  if (node.is_null()) return counters;
  if (!node.is_object()) return Fail("the node is not an object");
  for (const auto& [name, child] : node.items()) {
    if (!child.is_object() || counters.Contains(name)) continue;
    counters.Set(name, PictureSocial{NodeCounter(child, PictureSocial::LikeKey),
                                     NodeCounter(child, PictureSocial::PaintKey),
                                     NodeCounter(child, PictureSocial::PaintedKey),
                                     NodeCounter(child, PictureSocial::TimeKey)});
  }
  return counters;
}

// Suppose the node has 5 likes and the player's own is in the batch: the batch makes it 6, the
// last loop takes it back to 5, and DisplayedLikes shows 6. While the like still waits in `likes`,
// the node's 5 is left alone and 6 is shown too, so the number does not jump when the like is
// sent.
SocialData MergedForDisplay(OrderedMap<PictureSocial> node, const DatabaseTmp& pending) {
  auto add = [&node](const std::string& name, const PictureSocial& step, bool withLikes) {
    auto& s = node[name];
    if (withLikes) s.like = SaturatingAdd(s.like, step.like);
    s.paint = SaturatingAdd(s.paint, step.paint);
    s.painted = SaturatingAdd(s.painted, step.painted);
    s.time = SaturatingAdd(s.time, step.time);
  };
  if (pending.batch) {
    for (const auto& [name, step] : pending.batch->steps) add(name, step, true);
  }
  for (const auto& name : pending.paints) {
    if (IsSharedPictureName(name)) add(name, PictureSocial{0, 1, 0, 0}, false);
  }
  for (const auto& name : pending.painteds) {
    if (IsSharedPictureName(name)) add(name, PictureSocial{0, 0, 1, 0}, false);
  }
  for (const auto& [name, seconds] : pending.times) {
    if (seconds > 0 && IsSharedPictureName(name)) add(name, PictureSocial{0, 0, 0, seconds}, false);
  }
  // A like waiting in `likes` is not counted above; any other like that is on is.
  for (const auto& name : pending.user_likes) {
    if (Contains(pending.likes, name)) continue;
    // The node may not have the picture, or may count no likes for it; the test keeps the result
    // from going below 0.
    if (auto* s = node.Find(name); s && s->like > 0) --s->like;
  }
  SocialData shown;
  shown.PictureSocial = std::move(node);
  return shown;
}

std::int32_t DisplayedLikes(const SocialData& social, const DatabaseTmp& pending,
                            const std::string& name) {
  // A picture without counters starts from 0, so the player's own like alone shows as 1.
  const auto* counters = social.PictureSocial.Find(name);
  std::int32_t likes = counters ? counters->like : 0;
  return pending.IsLiked(name) ? SaturatingAdd(likes, 1) : likes;
}

}  // namespace tinfold::content
