/*
 * Adds save records for pictures that have files on disk but no entry in the save, and returns how
 * many it added. The first pass takes the names in "process" and records them with the last time
 * unset. The optional second pass takes the names in "thumbnails" and records a picture only when
 * its stored thumbnail equals one rendered afresh from its paint data. Existing records are never
 * replaced, so a picture added by the first pass is skipped by the second.
 */
#include "content/save_rebuild.hpp"

#include <optional>
#include <string>
#include <utility>

#include "codec/png_decoder.hpp"
#include "content/catalogue_container.hpp"
#include "content/game_service.hpp"
#include "content/thumbnail_maker.hpp"
#include "picture/binary_reader.hpp"
#include "picture/file_limits.hpp"

namespace tinfold::content {

namespace {

std::optional<std::string> StemOf(const std::string& file, std::string_view ending) {
  // "cat.bytes" gives "cat"; a file named just ".bytes" gives nothing, so a stem is never empty.
  if (file.size() <= ending.size() || !file.ends_with(ending)) return std::nullopt;
  return file.substr(0, file.size() - ending.size());
}

// Whether the thumbnail shows every cell of the picture in its colour, at either size.
bool ShowsFinished(const platform::Bytes& png, picture::PaintData paintData, const Picture& entry) {
  auto shown = codec::DecodePng(png);
  if (!shown) return false;
  for (bool wide : {false, true}) {
    // The stored image's own dimensions tell which of the two sizes to render.
    auto size = ThumbnailSizeFor(entry, wide);
    if (size.Width != shown->Width || size.Height != shown->Height) continue;
    // Returning here keeps the move sound: paintData is given away at most once despite the loop.
    return MakeThumbnail(std::move(paintData), ThumbnailLook::Colour, entry, wide) == *shown;
  }
  return false;
}

}  // namespace

platform::Task<std::size_t> RebuildSaveRecords(platform::FileSystem& files, const GameData& data,
                                               const GameImport& imports, DateTime now,
                                               bool findFinished, GameSave& save) {
  auto entryOf = [&](const std::string& name) -> const Picture* {
    // Imports win over the catalogue on a shared name; the record lookup below keeps the same
    // order, so entry and paint data belong together.
    if (const auto* imported = imports.Pictures.Find(name)) return imported;
    return data.Pictures.Find(name);
  };
  std::size_t added = 0;
  auto progress = co_await files.ListFolder("process");
  if (progress) {
    for (const auto& file : *progress) {
      auto name = StemOf(file, ".bytes");
      const Picture* entry = name ? entryOf(*name) : nullptr;
      if (!entry || save.Pictures.Contains(*name)) continue;
      save.Pictures.Set(*name, PictureSave{static_cast<std::int32_t>(entry->CellCount()), 0, now,
                                           DateTime::Unset()});
      ++added;
    }
  }
  if (!findFinished) co_return added;
  auto thumbnails = co_await files.ListFolder("thumbnails");
  if (!thumbnails) co_return added;
  std::optional<CatalogueContainer> container;
  bool containerTried = false;
  for (const auto& file : *thumbnails) {
    auto name = StemOf(file, ".png");
    const Picture* entry = name ? entryOf(*name) : nullptr;
    if (!entry || save.Pictures.Contains(*name)) continue;
    Result<platform::Bytes> record = Fail("no record");
    if (imports.Pictures.Contains(*name)) {
      record = co_await files.ReadAll("import/" + *name + ".bytes", picture::MaxRecordFileBytes);
    } else if (auto index = data.Pictures.IndexOf(*name)) {
      if (!containerTried) {
        // Set before the attempt, so a container that fails to open is not tried again for each
        // thumbnail.
        containerTried = true;
        auto opened = co_await CatalogueContainer::OpenAsync(files, GameService::ContainerFile);
        if (opened) container = std::move(*opened);
      }
      if (container) record = co_await container->ReadRecordBytesAsync(*index);
    }
    if (!record) continue;
    picture::BinaryReader reader(*record);
    auto paintData = picture::PaintData::FromBinaryReader(reader);
    if (!paintData) continue;
    // Reads at most 16 MiB. A failure at any step skips this picture alone and the loop goes on.
    auto png = co_await files.ReadAll(ThumbnailPath(*name), 16u << 20);
    if (!png || !ShowsFinished(*png, std::move(*paintData), *entry)) continue;
    save.Pictures.Set(*name,
                      PictureSave{static_cast<std::int32_t>(entry->CellCount()), 0, now, now});
    ++added;
  }
  co_return added;
}

}  // namespace tinfold::content
