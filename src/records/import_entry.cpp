/*
 * Rebuilds picture entries from the files in the import folder. RecoverImportEntries filters the
 * folder listing by name, decodes one file at a time, has ImportedPictureEntry derive each entry
 * from the decoded cells, and sorts with ImportCounterOrder before filling the map. A file that
 * fails is skipped, so one bad picture does not cost the others.
 */
#include "records/import_entry.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/binary_reader.hpp"
#include "picture/file_limits.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"

namespace tinfold::content {

Picture ImportedPictureEntry(const picture::PaintData& paintData) {
  // One flag per index value: cells 3, 3, 7 set two flags and count 2 colours.
  std::array<bool, 256> used{};
  std::int32_t colours = 0;
  for (auto index : paintData.Indexs) {
    if (!used[index]) {
      used[index] = true;
      ++colours;
    }
  }
  Picture entry;
  entry.Width = paintData.Width;
  entry.Height = paintData.Height;
  entry.Color = colours;
  entry.Level = -1;
  entry.IsBig = false;
  // Integer division: a width of 5 gives column 2, a width of 4 also column 2, the right one of
  // the middle pair.
  entry.PivotX = paintData.Width / 2;
  entry.PivotY = paintData.Height / 2;
  return entry;
}

bool ImportCounterOrder(const std::string& a, const std::string& b) {
  auto number = [](const std::string& name) {
    // Stays -1 when the digits are missing or overflow, which puts such a name ahead of those
    // counted from 0 up.
    long long n = -1;
    // The name must be at least as long as the prefix, or substr throws; the recovery below passes
    // only names that IsImportName accepted.
    auto digits = std::string_view(name).substr(std::string_view(Constants::ImportPrefix).size());
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
  };
  auto na = number(a), nb = number(b);
  // Equal numbers fall back to the text, so different names never compare as equal and the sorted
  // order is fixed.
  return na != nb ? na < nb : a < b;
}

platform::Task<OrderedMap<Picture>> RecoverImportEntries(platform::FileSystem& files) {
  std::vector<std::string> names;
  // A folder that cannot be listed leaves the names empty, and the result is an empty map.
  if (auto listed = co_await files.ListFolder("import")) {
    for (const auto& file : *listed) {
      if (!file.ends_with(".bytes")) continue;
      // 6 is the length of ".bytes": "ipx_12.bytes" becomes "ipx_12".
      auto name = file.substr(0, file.size() - 6);
      if (Constants::IsImportName(name)) names.push_back(std::move(name));
    }
  }
  // One file after the other: a single record in memory at a time.
  std::vector<std::pair<std::string, Picture>> found;
  for (const auto& name : names) {
    auto bytes = co_await files.ReadAll("import/" + name + ".bytes", picture::MaxRecordFileBytes);
    Result<picture::PaintData> record = std::unexpected(Error{});
    if (bytes) {
      picture::BinaryReader reader(*bytes);
      record = picture::PaintData::FromBinaryReader(reader);
    } else {
      record = std::unexpected(bytes.error());
    }
    if (record) {
      found.emplace_back(name, ImportedPictureEntry(*record));
    } else {
      platform::LogError("imported picture '", name,
                         "' cannot be recovered: ", record.error().Message);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return ImportCounterOrder(a.first, b.first); });
  OrderedMap<Picture> entries;
  for (auto& [name, entry] : found) entries.Set(name, entry);
  co_return entries;
}

}  // namespace tinfold::content
