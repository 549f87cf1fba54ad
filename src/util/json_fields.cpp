/*
 * Turns the members of a parsed JSON object into typed values, and values back into JSON.
 * ParseObject yields the object, and a record's code then calls one Read overload per member,
 * chosen by the type of the output argument. Each Read looks the member up through Member, checks
 * its type, and assigns the output only once the whole value has been converted, so a failed read
 * leaves the output as it was. Errors come back as results that name the offending key.
 */
#include "util/json_fields.hpp"

#include <cmath>
#include <limits>

#include "util/ascii.hpp"

namespace tinfold::content::json {

namespace {

Result<void> WrongType(const std::string& key, const char* expected) {
  return Fail("'" + key + "' is not " + expected);
}

// Folds a missing member and an explicit null into one nullptr, which is how every Read comes to
// keep the default for both. The pointer refers into the object, so it holds only while the object
// lives unchanged.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// An integral JSON number within int32 (5 and 5.0 alike).
Result<std::int32_t> AsInt32(const Json& value, const std::string& key) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    // The library counts unsigned numbers as integers too, so they are split off here. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range check below.
    if (value.is_number_unsigned()) {
      auto u = value.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(u);
      }
    } else {
      auto v = value.get<std::int64_t>();
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(v);
      }
    }
    return Fail("'" + key + "' is out of range");
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // The range is tested before the cast because converting a double that does not fit is
    // undefined. 5.0 gives 5; 5.5, and 3e9, which is whole but too large, drop to the error below.
    if (std::trunc(d) == d && d >= std::numeric_limits<std::int32_t>::min() &&
        d <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(d);
    }
  }
  return Fail("'" + key + "' is not an integer");
}

// One item that is not text, null included, fails the whole list.
Result<std::vector<std::string>> AsStringList(const Json& value, const std::string& key) {
  if (!value.is_array()) return Fail("'" + key + "' is not a list");
  std::vector<std::string> list;
  list.reserve(value.size());
  for (const auto& item : value) {
    if (!item.is_string()) return Fail("'" + key + "' holds something other than text");
    list.push_back(item.get<std::string>());
  }
  return list;
}

}  // namespace

Result<Json> ParseObject(std::string_view text) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which has to
  // be checked before anything else is asked of it.
  Json value = Json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return Fail("not valid JSON");
  if (!value.is_object()) return Fail("not a JSON object");
  return value;
}

std::string Dump(const Json& value) {
  // Text that is no valid UTF-8 is replaced rather than thrown on; the ASCII pass
  // then turns every other character into '?'.
  return ToAsciiText(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Result<void> Read(const Json& object, const char* key, std::int32_t& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  auto number = AsInt32(*value, key);
  if (!number) return std::unexpected(number.error());
  out = *number;
  return {};
}

Result<void> Read(const Json& object, const char* key, bool& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  if (!value->is_boolean()) return WrongType(key, "true or false");
  out = value->get<bool>();
  return {};
}

Result<void> Read(const Json& object, const char* key, std::string& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  if (!value->is_string()) return WrongType(key, "a text");
  out = value->get<std::string>();
  return {};
}

Result<void> Read(const Json& object, const char* key, DateTime& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  if (!value->is_string()) return WrongType(key, "a date");
  // No local offset is passed, so a text without one is taken with offset 0.
  auto date = ParseIsoDate(value->get_ref<const std::string&>());
  if (!date) return Fail(std::string("'") + key + "': " + date.error().Message);
  out = *date;
  return {};
}

Result<void> Read(const Json& object, const char* key, std::vector<std::string>& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  auto list = AsStringList(*value, key);
  if (!list) return std::unexpected(list.error());
  out = std::move(*list);
  return {};
}

Result<void> Read(const Json& object, const char* key, OrderedMap<std::int32_t>& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  if (!value->is_object()) return WrongType(key, "an object");
  // Filled aside and moved over at the end: a bad entry leaves the caller's map whole, and a good
  // read replaces its contents instead of merging with them.
  OrderedMap<std::int32_t> map;
  for (const auto& [name, item] : value->items()) {
    // A null entry fails here, since it is not a number, and the error names the entry, not the
    // map.
    auto number = AsInt32(item, name);
    if (!number) return std::unexpected(number.error());
    if (!map.Contains(name)) map.Set(name, *number);
  }
  out = std::move(map);
  return {};
}

Result<void> Read(const Json& object, const char* key, OrderedMap<std::vector<std::string>>& out) {
  const Json* value = Member(object, key);
  if (!value) return {};
  if (!value->is_object()) return WrongType(key, "an object");
  OrderedMap<std::vector<std::string>> map;
  for (const auto& [name, item] : value->items()) {
    std::vector<std::string> list;
    // Unlike in the map of numbers, a null entry is accepted and becomes an empty list under its
    // name.
    if (!item.is_null()) {
      auto read = AsStringList(item, name);
      if (!read) return std::unexpected(read.error());
      list = std::move(*read);
    }
    if (!map.Contains(name)) map.Set(name, std::move(list));
  }
  out = std::move(map);
  return {};
}

Json DateValue(const DateTime& date) {
  return FormatIsoDate(date);
}

Json StringList(const std::vector<std::string>& list) {
  // Starting from an explicit array makes an empty list come out as [], where a default Json value
  // would be null.
  Json array = Json::array();
  for (const auto& item : list) array.push_back(item);
  return array;
}

}  // namespace tinfold::content::json
