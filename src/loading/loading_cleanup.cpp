// The cleanup and the conversion of first-version data: the steps of the start-up that
// change the player's records and files.
#include <algorithm>
#include <set>
#include <utility>

#include "loading/loading_pipeline.hpp"
#include "picture/paint_history.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

namespace {

// "ipx_3.bytes" -> "ipx_3"
std::string Stem(const std::string& file) {
  auto dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

platform::Task<Result<void>> DeleteLogged(platform::FileSystem& files, std::string path) {
  auto deleted = co_await files.Delete(path);
  if (!deleted) platform::LogWarning("start-up: ", path, " not deleted: ", deleted.error().Message);
  co_return deleted;
}

// Deletes the files all at once and waits for every one.
platform::Task<void> DeleteAll(platform::FileSystem& files, std::vector<std::string> paths) {
  std::vector<platform::StartedTask<Result<void>>> deleting;
  for (auto& path : paths) deleting.emplace_back(DeleteLogged(files, std::move(path)));
  co_await platform::WhenAll(std::move(deleting));
}

}  // namespace

platform::Task<Result<void>> LoadingPipeline::Cleanup() {
  listener.Status(0.12f, "Cleanup ...");
  auto& fs = context.Files.Files();
  auto& game = context.Game;

  // 1. The thumbnails are all made again.
  if (auto deleted = co_await fs.DeleteFolder("thumbnails"); !deleted) {
    platform::LogWarning("start-up: thumbnails not deleted: ", deleted.error().Message);
  }
  co_await fs.CreateFolder("thumbnails");

  // 2. Imported pictures: files without an entry go, entries without a file go.
  co_await CleanImports();

  // 3. Progress files of pictures that exist nowhere.
  if (auto files = co_await fs.ListFolder("process"); !files) {
    platform::LogError("start-up: the folder process cannot be listed: ", files.error().Message);
  } else {
    std::vector<std::string> stray;
    for (const auto& file : *files) {
      auto name = Stem(file);
      // A kept copy of a file that did not decode is the player's, not ours.
      if (file.ends_with(".broken")) continue;
      if (!game.Data.Pictures.Contains(name) && !game.Import.Pictures.Contains(name)) {
        stray.push_back("process/" + file);
      }
    }
    co_await DeleteAll(fs, std::move(stray));
  }

  // 3b. Painting histories of pictures that exist nowhere (a data folder from before
  // histories has no such folder).
  if (auto files = co_await fs.ListFolder("history")) {
    std::vector<std::string> stray;
    for (const auto& file : *files) {
      auto name = Stem(file);
      if (file.ends_with(".broken")) continue;  // the player's, as in "process"
      if (!game.Data.Pictures.Contains(name) && !game.Import.Pictures.Contains(name)) {
        stray.push_back("history/" + file);
      }
    }
    co_await DeleteAll(fs, std::move(stray));
  }

  // 4. Save records of pictures that are gone or changed size, and 5. progress files of
  // finished pictures.
  std::vector<std::string> progress;
  game.Save.Pictures.EraseIf([&](const std::string& name, const PictureSave& save) {
    if (game.Import.Pictures.Contains(name)) return false;
    const Picture* entry = game.Data.Pictures.Find(name);
    bool keep = entry && static_cast<std::int64_t>(save.Size) ==
                             static_cast<std::int64_t>(entry->Width) * entry->Height;
    if (!keep) {
      platform::LogInfo("start-up: dropping the save record of '", name, "'");
      if (auto path = picture::ProgressFile::PathFor(name)) progress.push_back(*path);
      if (auto path = picture::PaintHistory::PathFor(name)) progress.push_back(*path);
    }
    return !keep;
  });
  for (const auto& [name, save] : game.Save.Pictures) {
    if (!save.End.IsSet()) continue;
    if (auto path = picture::ProgressFile::PathFor(name)) progress.push_back(*path);
  }
  co_await DeleteAll(fs, std::move(progress));
  co_return Result<void>{};
}

// When "importsave.json" did not parse, its entries were rebuilt from the files as it was
// read; a file still without one did not read as a picture and is kept for the person.
platform::Task<void> LoadingPipeline::CleanImports() {
  auto& fs = context.Files.Files();
  auto& game = context.Game;
  auto files = co_await fs.ListFolder("import");
  if (!files) {
    // Without the list nothing can be told apart: keep every entry and every file.
    platform::LogError("start-up: the folder import cannot be listed: ", files.error().Message);
    co_return;
  }
  std::set<std::string> present;
  std::vector<std::string> unknown;
  for (const auto& file : *files) {
    auto name = Stem(file);
    if (game.Import.Pictures.Contains(name)) {
      present.insert(name);
    } else {
      unknown.push_back("import/" + file);
    }
  }
  game.Import.Pictures.EraseIf(
      [&](const std::string& name, const Picture&) { return !present.contains(name); });
  if (!game.ImportWasBroken()) co_await DeleteAll(fs, std::move(unknown));
}

platform::Task<Result<void>> LoadingPipeline::Convert() {
  auto files = co_await context.Files.Files().ListFolder("process");
  if (!files) co_return Fail("the folder process cannot be listed: " + files.error().Message);
  for (const auto& file : *files) co_await ConvertFile(file);
  co_return Result<void>{};
}

// The first version kept the dates of a picture under name + "_start_date" and
// name + "_end_date" and its marks in the older form of the progress file.
platform::Task<void> LoadingPipeline::ConvertFile(std::string file) {
  auto& fs = context.Files.Files();
  auto& prefs = context.Preferences;
  auto& save = context.Game.Save.Pictures;
  const std::string name = Stem(file);
  const std::string path = "process/" + file;
  const std::string startKey = name + "_start_date";
  const std::string endKey = name + "_end_date";
  if (!prefs.Has(startKey)) co_return;
  const Picture* entry = context.Game.Data.Pictures.Find(name);
  if (!entry) {
    // Nothing to convert it against: the file and its dates stay for a later edition.
    ++failedSteps;
    platform::LogError("start-up: first-version picture '", name, "' is not in the catalogue");
    co_return;
  }
  if (auto start = ParseLegacyDate(prefs.GetString(startKey, ""), context.Clock); !start) {
    platform::LogWarning("start-up: first-version start date of '", name,
                         "' does not parse: ", start.error().Message);
  } else {
    auto end = ParseLegacyDate(prefs.GetString(endKey, ""), context.Clock);
    const auto cells = static_cast<std::int64_t>(entry->Width) * entry->Height;
    PictureSave record;
    record.Size = static_cast<std::int32_t>(cells);
    record.Start = *start;
    record.End = end ? *end : DateTime::Unset();
    save.Set(name, record);
    if (record.End.IsSet()) {
      co_await fs.Delete(path);
    } else {
      auto bytes = co_await fs.ReadAll(path);
      auto legacy = bytes
                        ? picture::LegacyProgressFile::Read(*bytes, static_cast<std::size_t>(cells))
                        : Result<picture::LegacyProgress>(std::unexpected(bytes.error()));
      auto encoded = legacy ? picture::ProgressFile::Encode(legacy->Process)
                            : Result<std::vector<std::uint8_t>>(std::unexpected(legacy.error()));
      if (!encoded) {
        platform::LogWarning("start-up: first-version progress of '", name,
                             "' cannot be kept: ", encoded.error().Message);
        save.Erase(name);
        co_await fs.Delete(path);
      } else {
        if (auto* kept = save.Find(name)) kept->Time = legacy->Time;
        if (auto written = co_await fs.WriteAll(path, std::move(*encoded)); !written) {
          platform::LogError("start-up: converted progress of '", name,
                             "' not written: ", written.error().Message);
        }
      }
    }
  }
  prefs.Delete(startKey);
  prefs.Delete(endKey);
}

}  // namespace tinfold::content
