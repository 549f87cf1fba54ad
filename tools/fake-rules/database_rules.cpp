#include "database_rules.hpp"

#include <cmath>

#include "records/social_records.hpp"

namespace tinfold::fakes::rules {

namespace {

using Json = nlohmann::json;

// The game sends no more than the rules take.
static_assert(content::SocialBatch::MaxCountStep == MaxCountStep);
static_assert(content::SocialBatch::MaxTimeStep == MaxTimeStep);

// A snapshot's value as the rules see it: a number, or none.
std::optional<double> NumberAt(const Json& root, const std::vector<std::string>& path) {
  const Json* node = Find(root, path);
  if (!node || !node->is_number()) return std::nullopt;
  return node->get<double>();
}

bool IsCounter(const std::string& key) {
  return key == content::PictureSocial::LikeKey || key == content::PictureSocial::PaintKey ||
         key == content::PictureSocial::PaintedKey || key == content::PictureSocial::TimeKey;
}

// The value a write stores once the server has filled in its server values.
std::optional<Json> Resolve(const Json& root, const std::vector<std::string>& path,
                            const Json& value, std::int64_t nowMs) {
  if (!value.is_object() || !value.contains(".sv")) return value;
  const auto& sv = value[".sv"];
  if (sv == "timestamp") return Json(nowMs);
  if (sv.is_object() && sv.contains("increment") && sv["increment"].is_number()) {
    const auto& step = sv["increment"];
    const Json* old = Find(root, path);
    bool integral =
        step.is_number_integer() && (!old || !old->is_number() || old->is_number_integer());
    if (integral) {
      return Json(step.get<std::int64_t>() +
                  (old && old->is_number() ? old->get<std::int64_t>() : 0));
    }
    return Json(step.get<double>() + NumberAt(root, path).value_or(0.0));
  }
  return std::nullopt;
}

struct Devices {
  const Json& before;
  const Json& after;
  std::int64_t nowMs;

  double StoredBatch(const std::string& uid) const {
    return NumberAt(before, {"devices", uid, "batch"}).value_or(0.0);
  }
  // The update raises `uid`'s batch by exactly one.
  bool BatchRaised(const std::string& uid) const {
    auto next = NumberAt(after, {"devices", uid, "batch"});
    return next && *next == StoredBatch(uid) + 1;
  }
  bool TimeIsNow(const std::string& uid) const {
    auto at = NumberAt(after, {"devices", uid, "at"});
    return at && *at == static_cast<double>(nowMs);
  }
};

bool Allowed(const std::vector<std::string>& path, const std::string& user, const Devices& db) {
  if (path.size() != 3) return false;  // no rule grants a write above or below these nodes
  auto next = NumberAt(db.after, path);
  if (path[0] == "pictures" && IsCounter(path[2])) {
    if (!Find(db.before, {"catalog", path[1]})) return false;
    if (!next || std::floor(*next) != *next) return false;
    double old = NumberAt(db.before, path).value_or(0.0);
    double bound = static_cast<double>(path[2] == content::PictureSocial::TimeKey ? MaxTimeStep
                                                                                  : MaxCountStep);
    return *next > old && *next <= old + bound && db.BatchRaised(user);
  }
  if (path[0] == "devices" && path[1] == user) {
    if (path[2] == "batch") {
      return next && *next == db.StoredBatch(user) + 1 && db.TimeIsNow(user);
    }
    if (path[2] == "at") {
      auto last = NumberAt(db.before, path);
      bool apart = !last || static_cast<double>(db.nowMs) >= *last + MinUpdateGapMs;
      return db.TimeIsNow(user) && apart && db.BatchRaised(user);
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

const Json* Find(const Json& root, const std::vector<std::string>& path) {
  const Json* node = &root;
  for (const auto& part : path) {
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

void Put(Json& root, const std::vector<std::string>& path, const Json& value) {
  Json* node = &root;
  for (const auto& part : path) {
    if (!node->is_object()) *node = Json::object();
    node = &(*node)[part];
  }
  *node = value;
}

std::expected<std::vector<Write>, Refusal> CheckUpdate(const Json& root,
                                                       const std::optional<std::string>& user,
                                                       const Json& update, std::int64_t nowMs) {
  if (!update.is_object() || update.empty()) {
    return std::unexpected(Refusal{400, "Invalid data; couldn't parse JSON object."});
  }
  std::vector<Write> writes;
  std::vector<std::string> paths;
  Json after = root;
  for (const auto& [key, value] : update.items()) {
    auto parts = Segments(key);
    for (const auto& part : parts) {
      if (!content::IsDatabaseKey(part))
        return std::unexpected(Refusal{400, "Invalid key in path"});
    }
    std::string joined;
    for (const auto& part : parts) joined += part + "/";
    for (const auto& other : paths) {
      if (joined.starts_with(other) || other.starts_with(joined)) {
        return std::unexpected(Refusal{400, "Path overlaps another in the update"});
      }
    }
    paths.push_back(joined);
    auto resolved = Resolve(root, parts, value, nowMs);
    if (!resolved) return std::unexpected(Refusal{400, "Invalid server value"});
    Put(after, parts, *resolved);
    writes.push_back(Write{std::move(parts), std::move(*resolved)});
  }
  // Every path is judged on the database as the whole update leaves it.
  Devices db{root, after, nowMs};
  for (const auto& write : writes) {
    if (!user || !Allowed(write.Path, *user, db)) {
      return std::unexpected(Refusal{401, "Permission denied"});
    }
  }
  return writes;
}

}  // namespace tinfold::fakes::rules
