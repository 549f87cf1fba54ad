#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"
#include "util/date_time.hpp"
#include "util/ordered_map.hpp"

// Returns the error of a member read from the enclosing function.
#define TINFOLD_READ(expr)                                      \
  do {                                                          \
    if (auto r = (expr); !r) return std::unexpected(r.error()); \
  } while (false)

namespace tinfold::content::json {

// Member order is part of the files (the catalogue's pictures follow the container).
using Json = nlohmann::ordered_json;

// Parses one record file's text: a JSON object, or an error naming what is wrong.
Result<Json> ParseObject(std::string_view text);
// The compact, ASCII-only form every record file is written in.
std::string Dump(const Json& value);

// Each reader leaves `out` as it is when the member is missing or null (the record's
// default) and fails when the member has another type. Unknown members are never looked at.
Result<void> Read(const Json& object, const char* key, std::int32_t& out);
Result<void> Read(const Json& object, const char* key, bool& out);
Result<void> Read(const Json& object, const char* key, std::string& out);
Result<void> Read(const Json& object, const char* key, DateTime& out);
Result<void> Read(const Json& object, const char* key, std::vector<std::string>& out);
Result<void> Read(const Json& object, const char* key, OrderedMap<std::int32_t>& out);
Result<void> Read(const Json& object, const char* key, OrderedMap<std::vector<std::string>>& out);

// An object member holding a map of records, each read by `readOne(json, record)`.
template <class V, class ReadOne>
Result<void> ReadMap(const Json& object, const char* key, OrderedMap<V>& out, ReadOne readOne) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_object()) return Fail(std::string("'") + key + "' is not an object");
  OrderedMap<V> map;
  for (const auto& [name, value] : it->items()) {
    if (map.Contains(name)) continue;  // the first of duplicate names counts
    V record{};
    if (!value.is_null()) {
      if (!value.is_object()) return Fail("'" + name + "' in '" + key + "' is not an object");
      if (auto read = readOne(value, record); !read) {
        return Fail("'" + name + "' in '" + key + "': " + read.error().Message);
      }
    }
    map.Set(name, std::move(record));
  }
  out = std::move(map);
  return {};
}

Json DateValue(const DateTime& date);
Json StringList(const std::vector<std::string>& list);

}  // namespace tinfold::content::json
