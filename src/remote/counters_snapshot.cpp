/*
 * Packs the counters of a list of pictures into compressed JSON and reads them back. The document
 * is stored by column: one array of names and one array per counter, where position i belongs to
 * the same picture in each. Write refuses bad or repeated names, and Read checks the arrays
 * against each other and fails as a whole on the first fault, so a caller gets complete counters
 * or none.
 */
#include "remote/counters_snapshot.hpp"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "codec/gzip.hpp"

namespace tinfold::content {

namespace {

using Json = nlohmann::json;

// Ties a JSON key to the member it fills, so that Write and Read loop over one table and cannot
// disagree. Read requires every column listed here, so adding one makes it refuse snapshots
// written before.
struct Column {
  const char* key;
  std::int32_t PictureSocial::*field;
};
constexpr std::array<Column, 4> Columns{{
    {PictureSocial::LikeKey, &PictureSocial::like},
    {PictureSocial::PaintKey, &PictureSocial::paint},
    {PictureSocial::PaintedKey, &PictureSocial::painted},
    {PictureSocial::TimeKey, &PictureSocial::time},
}};

}  // namespace

// `names` decides the contents and their order: a picture found only in `node` is left out, and
// one missing from `node` is written with zeros.
Result<std::vector<std::uint8_t>> CountersSnapshot::Write(const std::vector<std::string>& names,
                                                          const OrderedMap<PictureSocial>& node,
                                                          const std::string& taken) {
  Json document = Json::object();
  document["format"] = Format;
  // Information only: Read does not look at it.
  if (!taken.empty()) document["taken"] = taken;
  Json pictures = Json::array();
  std::array<Json, Columns.size()> columns;
  // Without this a column would stay null when `names` is empty, and Read refuses a column that is
  // not an array.
  columns.fill(Json::array());
  OrderedMap<bool> seen;
  for (const auto& name : names) {
    if (!IsDatabaseKey(name)) return Fail("'" + name + "' is not a picture name of the database");
    // Refused here because Read would reject the finished file for the same reason.
    if (seen.Contains(name)) return Fail("'" + name + "' is named twice");
    seen.Set(name, true);
    pictures.push_back(name);
    const PictureSocial* counters = node.Find(name);
    PictureSocial zero;
    for (std::size_t c = 0; c < Columns.size(); ++c) {
      // The counters only grow; a negative one in the node is a fault shown as none.
      columns[c].push_back(std::max(0, (counters ? *counters : zero).*Columns[c].field));
    }
  }
  document["pictures"] = std::move(pictures);
  for (std::size_t c = 0; c < Columns.size(); ++c) document[Columns[c].key] = std::move(columns[c]);
  // Compact, with characters outside ASCII written as escapes.
  auto text = document.dump(-1, ' ', true);
  return codec::GzipCompress(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<OrderedMap<PictureSocial>> CountersSnapshot::Read(std::span<const std::uint8_t> file) {
  std::vector<std::uint8_t> unpacked;
  if (codec::IsGzip(file)) {
    // The limit applies to the unpacked size, so a small file cannot expand without bound.
    auto inflated = codec::GzipDecompress(file, MaxTextBytes);
    if (!inflated) return std::unexpected(inflated.error());
    unpacked = std::move(*inflated);
    // From here on both forms take the same path. The view now points into `unpacked`, which is
    // declared outside the block so that it lives through the parse.
    file = unpacked;
  } else if (file.size() > MaxTextBytes) {
    return Fail("the snapshot is larger than allowed");
  }
  auto document = Json::parse(file.begin(), file.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return Fail("the snapshot is not JSON");
  auto format = document.find("format");
  if (format == document.end() || !format->is_number_integer() || *format != Format) {
    return Fail("the snapshot is not of format " + std::to_string(Format));
  }
  auto pictures = document.find("pictures");
  if (pictures == document.end() || !pictures->is_array()) {
    return Fail("the snapshot has no list of pictures");
  }
  std::array<const Json*, Columns.size()> columns{};
  for (std::size_t c = 0; c < Columns.size(); ++c) {
    auto it = document.find(Columns[c].key);
    // Equal lengths are what make the index `i` valid in every column below.
    if (it == document.end() || !it->is_array() || it->size() != pictures->size()) {
      return Fail(std::string("the snapshot's '") + Columns[c].key +
                  "' does not match its pictures");
    }
    columns[c] = &*it;
  }
  OrderedMap<PictureSocial> counters;
  for (std::size_t i = 0; i < pictures->size(); ++i) {
    const Json& name = (*pictures)[i];
    // The type is tested first, as `get_ref` throws on a value that is not a string.
    if (!name.is_string() || !IsDatabaseKey(name.get_ref<const std::string&>())) {
      return Fail("picture " + std::to_string(i) + " of the snapshot has no valid name");
    }
    const auto& key = name.get_ref<const std::string&>();
    if (counters.Contains(key)) return Fail("'" + key + "' is twice in the snapshot");
    PictureSocial social;
    for (std::size_t c = 0; c < Columns.size(); ++c) {
      const Json& value = (*columns[c])[i];
      // Non-negative integers parse as unsigned; anything else is not a counter.
      if (!value.is_number_unsigned() ||
          value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
        return Fail("'" + key + "' has a " + Columns[c].key + " that is not a counter");
      }
      social.*Columns[c].field = static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    counters.Set(key, social);
  }
  return counters;
}

}  // namespace tinfold::content
