/*
 * Sets up the headless world for tests of finished pictures: in-memory files and preferences,
 * services whose outcomes a test can choose, and records of the links, events and shares they
 * cause. A test first puts pictures, imports or saves in place, then hands Services() to a
 * controller, acts on it, and reads back what was recorded. The share target answers through the
 * main queue, so its results arrive only once the test drains that queue, for example with
 * Settle(). Links are answered within the call itself.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engagement/recorded_analytics.hpp"
#include "finished/finished_services.hpp"
#include "platform/headless/log_capture.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/recording_opener.hpp"
#include "support/headless_harness.hpp"
#include "support/picture_records.hpp"

namespace tinfold::finished::testing {

// A share target that answers as told and remembers what it was asked to open.
class FakeShareTarget final : public platform::ShareTarget {
 public:
  // Keeps only a reference, so the runner must outlive this target and be declared before it.
  explicit FakeShareTarget(platform::TaskRunner& runner) : runner(runner) {}
  bool hasHandler = true;
  bool hasFileManager = true;
  std::vector<std::string> openedPaths;
  std::vector<std::string> openedFolders;
  std::optional<std::string> copyLocation;  // none: no pictures folder
  std::vector<std::string> copies;          // "PATH NAME"

  std::string LocationOf(const std::string& dataPath) const override { return "/data/" + dataPath; }
  void Open(const std::string& dataPath, std::function<void(Result<void>)> done) override {
    openedPaths.push_back(dataPath);
    // The answer is fixed at the time of the call: changing hasHandler afterwards does not alter a
    // reply already queued, and the queued task does not need this object any more.
    bool ok = hasHandler;
    runner.PostToMain([ok, done = std::move(done)] {
      done(ok ? Result<void>{} : Result<void>(Fail("no handler")));
    });
  }
  void SaveCopy(const std::string& dataPath, const std::string& name,
                std::function<void(Result<platform::SavedCopy>)> done) override {
    copies.push_back(dataPath + " " + name);
    // Copied for the same reason, so a later change to copyLocation affects only later calls.
    auto copy = copyLocation;
    runner.PostToMain([copy, done = std::move(done)] {
      if (!copy) return done(Fail("no pictures folder"));
      done(platform::SavedCopy{*copy, "/home/player/Pictures/Tinfold"});
    });
  }
  void OpenFolder(const std::string& folder, std::function<void(Result<void>)> done) override {
    openedFolders.push_back(folder);
    bool ok = hasFileManager;
    runner.PostToMain([ok, done = std::move(done)] {
      done(ok ? Result<void>{} : Result<void>(Fail("no file manager")));
    });
  }

 private:
  platform::TaskRunner& runner;
};

using platform::LogCapture;
using testsupport::ContainerBytes;
using testsupport::MakePicture;

// The headless platform and the services of one test, with recorded analytics, opening
// and sharing.
struct FinishedHarness : testsupport::HeadlessHarness {
  // Declaration order matters here: game is built from files, and sharer from loader's neighbours
  // runner and shareTarget, so each must stand after what it takes.
  content::FileHelpers files{fs, web, "file:///packaged/"};
  std::vector<std::string> links;
  Result<void> linkResult;  // what opening a link answers
  content::GameService game{files, MakeSettings(),
                            [this](const std::string& url, content::GameService::LinkDone done) {
                              // The link is recorded even when linkResult is a failure, so a test
                              // can tell an attempt from a success.
                              links.push_back(url);
                              if (done) done(linkResult);
                            }};
  content::PlayerService player{prefs, clock};
  std::unique_ptr<content::RemoteDataService> remote;
  engagement::RecordedAnalytics analytics;
  screens::RecordingOpener opener;
  FakeShareTarget shareTarget{runner};
  ViewLoader loader{fs, runner};
  PictureSharer sharer{fs, runner, &shareTarget};

  FinishedHarness() {
    // The remote service is made in the body, not as a member initializer, so that this capture is
    // already live. It lasts until the constructor ends, covering Settle() too.
    LogCapture quiet;  // the remote services' "unavailable" line
    remote = std::make_unique<content::RemoteDataService>(prefs, files, nullptr);
    Settle();
  }

  static platform::Settings MakeSettings() {
    platform::Settings s;
    s.StoreUrl = "https://store.example/app";
    return s;
  }

  FinishedServices Services() {
    return FinishedServices{game,      player, *remote, analytics, clock,
                            scheduler, loader, sharer,  opener};
  }

  // Catalogue pictures in this order, with their records in the container.
  void Catalogue(const std::vector<std::pair<std::string, picture::PaintData>>& pictures,
                 int level = 2) {
    std::vector<picture::PaintData> records;
    for (const auto& [name, data] : pictures) {
      content::Picture entry;
      entry.Width = data.Width;
      entry.Height = data.Height;
      // The colour count follows the palette, so the catalogue entry and its record cannot
      // disagree.
      entry.Color = static_cast<std::int32_t>(data.Palette.size());
      entry.Level = level;
      game.Data.Pictures.Set(name, entry);
      records.push_back(data);
    }
    // Each call replaces the whole container, so pass all of a test's pictures at once. Records
    // keep the order of the argument.
    fs.Files()["gamedata.bytes"] = ContainerBytes(records);
  }
  void Import(const std::string& name, const picture::PaintData& data) {
    fs.Files()["import/" + name + ".bytes"] = *data.ToBytes();
  }
  void Saved(const std::string& name, std::int32_t seconds) {
    content::PictureSave save;
    save.Time = seconds;
    game.Save.Pictures.Set(name, save);
  }

  // Drains until nothing more arrives for a while, without moving game time.
  void Settle() { DrainUntilQuiet(100, false); }
};

}  // namespace tinfold::finished::testing
