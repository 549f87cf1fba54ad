#include "records/import_entry.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/binary_reader.hpp"
#include "picture/file_limits.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"

namespace tinfold::content {

Picture ImportedPictureEntry(const picture::PaintData& paintData) {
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
  entry.PivotX = paintData.Width / 2;
  entry.PivotY = paintData.Height / 2;
  return entry;
}

bool ImportCounterOrder(const std::string& a, const std::string& b) {
  auto number = [](const std::string& name) {
    long long n = -1;
    auto digits = std::string_view(name).substr(std::string_view(Constants::ImportPrefix).size());
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return n;
  };
  auto na = number(a), nb = number(b);
  return na != nb ? na < nb : a < b;
}

namespace {

struct Recovery {
  platform::FileSystem& files;
  std::vector<std::string> names;
  std::size_t next = 0;
  std::vector<std::pair<std::string, Picture>> found;
  std::function<void(OrderedMap<Picture>)> done;
};

// One file after the other: a single record in memory at a time.
void RecoverNext(std::shared_ptr<Recovery> r) {
  if (r->next >= r->names.size()) {
    std::sort(r->found.begin(), r->found.end(),
              [](const auto& a, const auto& b) { return ImportCounterOrder(a.first, b.first); });
    OrderedMap<Picture> entries;
    for (auto& [name, entry] : r->found) entries.Set(name, entry);
    auto done = std::move(r->done);
    return done(std::move(entries));
  }
  const std::string name = r->names[r->next++];
  r->files.ReadAll("import/" + name + ".bytes", picture::MaxRecordFileBytes,
                   [r, name](Result<platform::Bytes> bytes) {
                     auto record = bytes ? [&] {
      picture::BinaryReader reader(*bytes);
      return picture::PaintData::FromBinaryReader(reader);
    }()
                        : Result<picture::PaintData>(std::unexpected(bytes.error()));
                     if (record) {
                       r->found.emplace_back(name, ImportedPictureEntry(*record));
                     } else {
                       platform::LogError("imported picture '", name,
                                          "' cannot be recovered: ", record.error().Message);
                     }
                     RecoverNext(r);
                   });
}

}  // namespace

void RecoverImportEntries(platform::FileSystem& files,
                          std::function<void(OrderedMap<Picture> entries)> done) {
  files.ListFolder(
      "import", [&files, done = std::move(done)](Result<std::vector<std::string>> listed) mutable {
        auto r = std::make_shared<Recovery>(Recovery{files, {}, 0, {}, std::move(done)});
        if (listed) {
          for (const auto& file : *listed) {
            if (!file.ends_with(".bytes")) continue;
            auto name = file.substr(0, file.size() - 6);
            if (Constants::IsImportName(name)) r->names.push_back(std::move(name));
          }
        }
        RecoverNext(r);
      });
}

}  // namespace tinfold::content
