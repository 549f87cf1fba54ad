#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tinfold::fakes {

// The access rules of docs/database.rules.json for one multi-path update, in C++: the fake
// services answer exactly what the hosted database would. Change both together.
//
// - A counter (pictures/NAME/like, paint, painted, time) changes only for a picture listed
//   under catalog/NAME, by a whole step of 1 to its bound, and only in an update that also
//   raises the writer's devices/UID/batch by exactly one.
// - devices/UID/batch and devices/UID/at are written by that user only, together: the batch
//   one more than stored, `at` the server's time, at least `MinUpdateGap` after the stored one.
namespace rules {

inline constexpr std::int64_t MaxCountStep = 10;
inline constexpr std::int64_t MaxTimeStep = 1'000'000;
inline constexpr std::int64_t MinUpdateGapMs = 60'000;

struct Write {
  std::vector<std::string> Path;
  nlohmann::json Value;  // resolved: no server values left
};

struct Refusal {
  int Status = 401;  // 400 for an update that is not well formed
  std::string Message;
};

// The writes `update` makes on `root` when the rules allow all of them (server values
// resolved at `nowMs`, milliseconds since the epoch), or why it is refused as a whole.
// `user` is the signed-in user, none when signed out.
// The database's tree: a path's parts ("pictures/cat/like" → three; empty parts dropped),
// the node at a path (null when it is not there), and a value put at a path, making the
// objects on the way.
std::vector<std::string> Segments(const std::string& path);
const nlohmann::json* Find(const nlohmann::json& root, const std::vector<std::string>& path);
void Put(nlohmann::json& root, const std::vector<std::string>& path, const nlohmann::json& value);

std::expected<std::vector<Write>, Refusal> CheckUpdate(const nlohmann::json& root,
                                                       const std::optional<std::string>& user,
                                                       const nlohmann::json& update,
                                                       std::int64_t nowMs);

}  // namespace rules
}  // namespace tinfold::fakes
