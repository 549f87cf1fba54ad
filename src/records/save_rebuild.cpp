/*
 * Rebuilds lost save records from the folders "process" and "thumbnails", matching file names
 * against the imported and catalogue pictures. The progress files come first, so a picture that
 * has both files is recorded as started and the thumbnail pass then skips it. That second pass
 * redraws each remaining candidate in full colour from its picture record and compares the result
 * with the stored PNG, pixel for pixel. Records already in `save` are left as they are, and a file
 * that cannot be read or matched adds nothing.
 */
#include "records/save_rebuild.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "codec/png_decoder.hpp"
#include "picture/binary_reader.hpp"
#include "picture/file_limits.hpp"
#include "records/game_service.hpp"
#include "records/thumbnail_maker.hpp"

namespace tinfold::content {

namespace {

// Empty when the ending is missing or is the whole name, so no picture gets an empty name:
// "cat.bytes" gives "cat", ".bytes" gives nothing.
std::optional<std::string> StemOf(const std::string& file, std::string_view ending) {
  if (file.size() <= ending.size() || !file.ends_with(ending)) return std::nullopt;
  return file.substr(0, file.size() - ending.size());
}

// Whether the thumbnail shows every cell of the picture in its colour, at either size.
bool ShowsFinished(const platform::Bytes& png, picture::PaintData paintData, const Picture& entry) {
  auto shown = codec::DecodePng(png);
  if (!shown) return false;
  // The file does not say for which screen shape it was drawn, so both are tried. `paintData` is
  // passed as a copy because the second round needs it again.
  for (bool wide : {false, true}) {
    if (MakeThumbnail(paintData, ThumbnailLook::Colour, entry, wide) == *shown) return true;
  }
  return false;
}

// Pictures handled per round. An import needs two reads, so up to 32 run together and their bytes
// are held until the round ends.
constexpr std::size_t Window = 16;

struct Read {
  std::string Path;
  std::uint64_t MaxBytes = 0;
};

// Takes `read` by value: the coroutine keeps its own path and limit while it is suspended. `files`
// is only referenced and has to outlive the task.
platform::Task<Result<platform::Bytes>> ReadOne(platform::FileSystem& files, Read read) {
  auto bytes = co_await files.ReadAll(read.Path, read.MaxBytes);
  if (bytes) co_return std::move(*bytes);
  co_return std::unexpected(bytes.error());
}

// Reads all at once; the results in the order of the reads.
platform::Task<std::vector<Result<platform::Bytes>>> ReadEach(platform::FileSystem& files,
                                                              std::vector<Read> reads) {
  std::vector<platform::StartedTask<Result<platform::Bytes>>> started;
  started.reserve(reads.size());
  for (const auto& read : reads) started.emplace_back(ReadOne(files, read));
  co_return co_await platform::WhenAll(std::move(started));
}

// Thumbnails are at most 600 × 380 pixels: well below this as PNG.
constexpr std::uint64_t MaxThumbnailBytes = 4u << 20;

// The picture record of a catalogue picture from the container's bytes, or of an import
// from its file.
Result<picture::PaintData> RecordOf(const std::string& name, const GameData& data,
                                    const GameImport& imports,
                                    const Result<platform::Bytes>& container,
                                    const Result<platform::Bytes>& imported) {
  // Only a view into `container` or `imported`; both must stay alive until the record is parsed.
  std::span<const std::uint8_t> bytes;
  // Imports are asked first, as in `entryOf` below, so the record and the entry belong to the same
  // picture.
  if (imports.Pictures.Contains(name)) {
    if (!imported) return std::unexpected(imported.error());
    bytes = *imported;
  } else {
    auto index = data.Pictures.IndexOf(name);
    if (!index || !container) return Fail("no record of " + name);
    picture::BinaryReader table(*container);
    // The offset table starts after 4 bytes and has 8 bytes per picture: index 3 is read at 4 + 8
    // * 3 = 28.
    if (!table.Seek(4 + 8 * *index)) return Fail("no record of " + name);
    auto offset = table.ReadInt64();
    // The sign is tested before the cast, as a negative offset would turn into a huge unsigned
    // one. An offset equal to the size is refused too, since no byte follows it.
    if (!offset || *offset < 0 || static_cast<std::uint64_t>(*offset) >= container->size()) {
      return Fail("no record of " + name);
    }
    // The table gives only the start, so the view runs to the end of the container and the parser
    // has to find where the record ends.
    bytes = std::span<const std::uint8_t>(*container).subspan(static_cast<std::size_t>(*offset));
  }
  picture::BinaryReader reader(bytes);
  return picture::PaintData::FromBinaryReader(reader);
}

}  // namespace

platform::Task<std::size_t> RebuildSaveRecords(platform::FileSystem& files, const GameData& data,
                                               const GameImport& imports, DateTime now,
                                               bool findFinished, GameSave& save) {
  // The pointers go into `imports` and `data` and are kept in `candidates` across the reads, so
  // neither may change until the rebuild is done.
  auto entryOf = [&](const std::string& name) -> const Picture* {
    if (const auto* imported = imports.Pictures.Find(name)) return imported;
    return data.Pictures.Find(name);
  };
  std::size_t added = 0;
  auto progress = co_await files.ListFolder("process");
  if (progress) {
    for (const auto& file : *progress) {
      auto name = StemOf(file, ".bytes");
      const Picture* entry = name ? entryOf(*name) : nullptr;
      // `entry` is null whenever `name` is empty, so testing it first makes `*name` valid in the
      // rest of the condition.
      if (!entry || save.Pictures.Contains(*name)) continue;
      save.Pictures.Set(*name, PictureSave{static_cast<std::int32_t>(entry->CellCount()), 0, now,
                                           DateTime::Unset()});
      ++added;
    }
  }
  if (!findFinished) co_return added;
  auto thumbnails = co_await files.ListFolder("thumbnails");
  if (!thumbnails) co_return added;
  std::vector<std::pair<std::string, const Picture*>> candidates;
  for (const auto& file : *thumbnails) {
    auto name = StemOf(file, ".png");
    const Picture* entry = name ? entryOf(*name) : nullptr;
    if (entry && !save.Pictures.Contains(*name)) candidates.emplace_back(*name, entry);
  }
  if (candidates.empty()) co_return added;
  // The container copy is read once; the thumbnails a window at a time, so a catalogue
  // of any size costs a few rounds, not one per picture.
  auto container = co_await files.ReadAll(GameService::ContainerFile);
  for (std::size_t from = 0; from < candidates.size(); from += Window) {
    // With 40 candidates the windows are 0 to 16, 16 to 32 and 32 to 40, the end excluded.
    const std::size_t to = std::min(candidates.size(), from + Window);
    // A thumbnail and, for an import, its record, for each picture of the window.
    std::vector<Read> reads;
    for (std::size_t i = from; i < to; ++i) {
      const std::string& name = candidates[i].first;
      reads.push_back({ThumbnailPath(name), MaxThumbnailBytes});
      if (imports.Pictures.Contains(name)) {
        reads.push_back({"import/" + name + ".bytes", picture::MaxRecordFileBytes});
      }
    }
    auto results = co_await ReadEach(files, std::move(reads));
    // Position in `results`, which follows the order of `reads`. For a catalogue picture, an
    // import and a catalogue picture the results are 0, then 1 and 2, then 3. The import test must
    // therefore be the same in both loops.
    std::size_t at = 0;
    for (std::size_t i = from; i < to; ++i) {
      const auto& [name, entry] = candidates[i];
      // Both results are taken before the `continue` below, or a skipped picture would shift those
      // of the pictures after it.
      auto png = std::move(results[at++]);
      Result<platform::Bytes> imported = Fail("not imported");
      if (imports.Pictures.Contains(name)) imported = std::move(results[at++]);
      auto paintData = RecordOf(name, data, imports, container, imported);
      if (!png || !paintData || !ShowsFinished(*png, std::move(*paintData), *entry)) continue;
      // Both dates are set, which is what makes LookOf choose the full-colour look for this
      // record.
      save.Pictures.Set(name,
                        PictureSave{static_cast<std::int32_t>(entry->CellCount()), 0, now, now});
      ++added;
    }
  }
  co_return added;
}

}  // namespace tinfold::content
