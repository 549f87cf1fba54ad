// The cleanup and the conversion of first-version data: the steps of the start-up that
// change the player's records and files.
#include <algorithm>
#include <set>
#include <utility>

#include "content/join.hpp"
#include "content/loading_pipeline.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"

namespace tinfold::content {

namespace {

// "ipx_3.bytes" -> "ipx_3"
std::string Stem(const std::string& file) {
  auto dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

void DeleteLogged(platform::FileSystem& files, const std::string& path,
                  std::function<void()> done) {
  files.Delete(path, [path, done = std::move(done)](Result<void> deleted) {
    if (!deleted)
      platform::LogWarning("start-up: ", path, " not deleted: ", deleted.error().Message);
    done();
  });
}

}  // namespace

void LoadingPipeline::Cleanup() {
  listener.Status(0.12f, "Cleanup ...");
  auto& fs = context.Files.Files();
  auto& game = context.Game;

  // 5. Save records of pictures that are gone or changed size, and progress files of
  // finished pictures.
  auto saves = Step([this, &fs, &game]() {
    auto join = Join::Create(Step([this]() { Enter(Stage::Convert); }));
    game.Save.Pictures.EraseIf([&](const std::string& name, const PictureSave& save) {
      if (game.Import.Pictures.Contains(name)) return false;
      const Picture* entry = game.Data.Pictures.Find(name);
      bool keep = entry && static_cast<std::int64_t>(save.Size) ==
                               static_cast<std::int64_t>(entry->Width) * entry->Height;
      if (!keep) {
        platform::LogInfo("start-up: dropping the save record of '", name, "'");
        if (auto path = picture::ProgressFile::PathFor(name)) DeleteLogged(fs, *path, join->Add());
      }
      return !keep;
    });
    for (const auto& [name, save] : game.Save.Pictures) {
      if (!save.End.IsSet()) continue;
      if (auto path = picture::ProgressFile::PathFor(name)) DeleteLogged(fs, *path, join->Add());
    }
    join->Seal();
  });

  // 3. Progress files of pictures that exist nowhere.
  auto process = Step([this, &fs, &game, saves]() mutable {
    fs.ListFolder(
        "process", Step([&fs, &game, saves](Result<std::vector<std::string>> files) mutable {
          auto join = Join::Create(saves);
          if (!files) {
            platform::LogError("start-up: the folder process cannot be listed: ",
                               files.error().Message);
          } else {
            for (const auto& file : *files) {
              auto name = Stem(file);
              if (game.Data.Pictures.Contains(name) || game.Import.Pictures.Contains(name))
                continue;
              // A kept copy of a file that did not decode is the player's, not ours.
              if (file.ends_with(".broken")) continue;
              DeleteLogged(fs, "process/" + file, join->Add());
            }
          }
          join->Seal();
        }));
  });

  // 2. Imported pictures: files without an entry go, entries without a file go. When
  // "importsave.json" did not parse, its entries were rebuilt from the files as it was
  // read; a file still without one did not read as a picture and is kept for the person.
  auto imports = Step([this, &fs, &game, process]() mutable {
    fs.ListFolder(
        "import", Step([&fs, &game, process](Result<std::vector<std::string>> files) mutable {
          if (!files) {
            // Without the list nothing can be told apart: keep every entry and every file.
            platform::LogError("start-up: the folder import cannot be listed: ",
                               files.error().Message);
            return process();
          }
          const bool keepStrays = game.ImportWasBroken();
          auto join = Join::Create(process);
          std::set<std::string> present;
          for (const auto& file : *files) {
            auto name = Stem(file);
            if (game.Import.Pictures.Contains(name)) {
              present.insert(name);
              continue;
            }
            if (!keepStrays) DeleteLogged(fs, "import/" + file, join->Add());
          }
          game.Import.Pictures.EraseIf(
              [&](const std::string& name, const Picture&) { return !present.contains(name); });
          join->Seal();
        }));
  });

  // 1. The thumbnails are all made again.
  fs.DeleteFolder("thumbnails", Step([&fs, imports](Result<void> deleted) mutable {
                    if (!deleted) {
                      platform::LogWarning("start-up: thumbnails not deleted: ",
                                           deleted.error().Message);
                    }
                    fs.CreateFolder("thumbnails", [imports](Result<void>) mutable { imports(); });
                  }));
}

void LoadingPipeline::Convert() {
  context.Files.Files().ListFolder(
      "process", Step([this](Result<std::vector<std::string>> files) {
        if (!files) return Fail("the folder process cannot be listed: " + files.error().Message);
        ConvertFile(std::make_shared<std::vector<std::string>>(std::move(*files)), 0);
      }));
}

// The first version kept the dates of a picture under name + "_start_date" and
// name + "_end_date" and its marks in the older form of the progress file.
void LoadingPipeline::ConvertFile(std::shared_ptr<std::vector<std::string>> files, std::size_t at) {
  if (at >= files->size()) return Enter(Stage::Copy);
  auto& fs = context.Files.Files();
  auto& prefs = context.Preferences;
  auto& save = context.Game.Save.Pictures;
  const std::string file = (*files)[at];
  const std::string name = Stem(file);
  const std::string path = "process/" + file;
  const std::string startKey = name + "_start_date";
  const std::string endKey = name + "_end_date";
  auto next = Step([this, files, at]() { ConvertFile(files, at + 1); });
  auto forgetKeys = [&prefs, startKey, endKey, next]() mutable {
    prefs.Delete(startKey);
    prefs.Delete(endKey);
    next();
  };
  if (!prefs.Has(startKey)) return context.Runner.PostToMain(next);
  const Picture* entry = context.Game.Data.Pictures.Find(name);
  if (!entry) {
    // Nothing to convert it against: the file and its dates stay for a later edition.
    ++failedSteps;
    platform::LogError("start-up: first-version picture '", name, "' is not in the catalogue");
    return context.Runner.PostToMain(next);
  }
  auto start = ParseLegacyDate(prefs.GetString(startKey, ""), context.Clock);
  if (!start) {
    platform::LogWarning("start-up: first-version start date of '", name,
                         "' does not parse: ", start.error().Message);
    return forgetKeys();
  }
  auto end = ParseLegacyDate(prefs.GetString(endKey, ""), context.Clock);
  const auto cells = static_cast<std::int64_t>(entry->Width) * entry->Height;
  PictureSave record;
  record.Size = static_cast<std::int32_t>(cells);
  record.Start = *start;
  record.End = end ? *end : DateTime::Unset();
  save.Set(name, record);
  if (record.End.IsSet()) {
    return fs.Delete(path, Step([forgetKeys](Result<void>) mutable { forgetKeys(); }));
  }
  fs.ReadAll(
      path, Step([this, &fs, &save, name, path, cells,
                  forgetKeys](Result<platform::Bytes> bytes) mutable {
        auto legacy =
            bytes ? picture::LegacyProgressFile::Read(*bytes, static_cast<std::size_t>(cells))
                  : Result<picture::LegacyProgress>(std::unexpected(bytes.error()));
        auto encoded = legacy ? picture::ProgressFile::Encode(legacy->Process)
                              : Result<std::vector<std::uint8_t>>(std::unexpected(legacy.error()));
        if (!encoded) {
          platform::LogWarning("start-up: first-version progress of '", name,
                               "' cannot be kept: ", encoded.error().Message);
          save.Erase(name);
          return fs.Delete(path, Step([forgetKeys](Result<void>) mutable { forgetKeys(); }));
        }
        if (auto* kept = save.Find(name)) kept->Time = legacy->Time;
        fs.WriteAll(path, std::move(*encoded),
                    Step([name, forgetKeys](Result<void> written) mutable {
                      if (!written) {
                        platform::LogError("start-up: converted progress of '", name,
                                           "' not written: ", written.error().Message);
                      }
                      forgetKeys();
                    }));
      }));
}

}  // namespace tinfold::content
