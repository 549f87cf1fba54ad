#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/file_helpers.hpp"
#include "content/game_service.hpp"
#include "content/player_service.hpp"
#include "content/remote_data_service.hpp"
#include "engagement/recorded_analytics.hpp"
#include "finished/finished_services.hpp"
#include "picture/binary_writer.hpp"
#include "picture/paint_data.hpp"
#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/log.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"

namespace tinfold::finished::testing {

// Records every opening; refuses those with parameters while one is "pending".
class FakeNavigator final : public ScreenNavigator {
 public:
  bool pending = false;
  std::vector<std::string> opened;  // popup or scene names, in order
  std::optional<popups::ColorPickerParameters> colorPicker;
  int closed = 0;
  int released = 0;

  bool ParametersPending() const override { return pending; }
  bool ShowInformation(popups::InformationParameters p) override {
    return Open("Information:" + p.PictureName);
  }
  bool ShowLikePicture(popups::LikePictureParameters p) override {
    return Open("Like Picture:" + p.PictureName);
  }
  bool ShowRateGame(popups::RateGameParameters p) override {
    return Open("Rate Game:" + p.PictureName);
  }
  bool ShowColorPicker(popups::ColorPickerParameters p) override {
    if (!Open("Color Picker")) return false;
    colorPicker = std::move(p);
    return true;
  }
  bool LoadCompleted(popups::CompletedParameters p) override {
    return Open("Completed:" + p.PictureName);
  }
  bool LoadShape(popups::ShapeParameters p) override { return Open("Shape:" + p.PictureName); }
  void LoadScene(const std::string& name) override { opened.push_back(name); }
  void ReleaseUnusedAssets() override { ++released; }
  void ClosePopup() override { ++closed; }

 private:
  bool Open(std::string what) {
    if (pending) return false;
    opened.push_back(std::move(what));
    return true;
  }
};

// A share target that answers as told and remembers what it was asked to open.
class FakeShareTarget final : public platform::ShareTarget {
 public:
  explicit FakeShareTarget(platform::TaskRunner& runner) : runner(runner) {}
  bool hasHandler = true;
  std::vector<std::string> openedPaths;

  std::string LocationOf(const std::string& dataPath) const override { return "/data/" + dataPath; }
  void Open(const std::string& dataPath, std::function<void(Result<void>)> done) override {
    openedPaths.push_back(dataPath);
    bool ok = hasHandler;
    runner.PostToMain([ok, done = std::move(done)] {
      done(ok ? Result<void>{} : Result<void>(Fail("no handler")));
    });
  }

 private:
  platform::TaskRunner& runner;
};

class LogCapture {
 public:
  LogCapture() {
    previous = platform::SetLogSink(
        [this](platform::LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { platform::SetLogSink(previous); }
  bool Contains(const std::string& part) const {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  platform::LogSink previous;
};

// A picture of w × h cells whose index is (x + y) mod colours.
inline picture::PaintData MakePicture(int w, int h, int colours = 3) {
  picture::PaintData p;
  p.Width = w;
  p.Height = h;
  for (int i = 0; i < colours; ++i) {
    p.Palette.push_back(picture::ToColor(picture::ByteColor{
        static_cast<std::uint8_t>(40 * i + 20), static_cast<std::uint8_t>(200 - 30 * i),
        static_cast<std::uint8_t>(90 + 50 * i)}));
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.Indexs.push_back(static_cast<std::uint8_t>((x + y) % colours));
  }
  return p;
}

// The container: count, offsets, records.
inline platform::Bytes ContainerBytes(const std::vector<picture::PaintData>& pictures) {
  picture::BinaryWriter writer;
  writer.WriteInt32(static_cast<std::int32_t>(pictures.size()));
  std::int64_t offset = 4 + 8 * static_cast<std::int64_t>(pictures.size());
  std::vector<platform::Bytes> records;
  for (const auto& p : pictures) {
    records.push_back(*p.ToBytes());
    writer.WriteInt64(offset);
    offset += static_cast<std::int64_t>(records.back().size());
  }
  for (const auto& r : records) writer.WriteBytes(r);
  return writer.TakeBytes();
}

// The headless platform and the services of one test, with recorded analytics, opening
// and sharing.
struct FinishedHarness {
  platform::PooledTaskRunner runner{2};
  platform::MemoryFileSystem fs{runner};
  platform::FakeWebClient web{runner};
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  platform::ManualScheduler scheduler;
  content::FileHelpers files{fs, web, "file:///packaged/"};
  std::vector<std::string> links;
  content::GameService game{files, MakeSettings(),
                            [this](const std::string& url) { links.push_back(url); }};
  content::PlayerService player{prefs, clock};
  std::unique_ptr<content::RemoteDataService> remote;
  engagement::RecordedAnalytics analytics;
  FakeNavigator navigator;
  FakeShareTarget shareTarget{runner};
  ViewLoader loader{fs, runner};
  PictureSharer sharer{fs, runner, &shareTarget};

  FinishedHarness() {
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
                            scheduler, loader, sharer,  navigator};
  }

  // Catalogue pictures in this order, with their records in the container.
  void Catalogue(const std::vector<std::pair<std::string, picture::PaintData>>& pictures,
                 int level = 2) {
    std::vector<picture::PaintData> records;
    for (const auto& [name, data] : pictures) {
      content::Picture entry;
      entry.Width = data.Width;
      entry.Height = data.Height;
      entry.Color = static_cast<std::int32_t>(data.Palette.size());
      entry.Level = level;
      game.Data.Pictures.Set(name, entry);
      records.push_back(data);
    }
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

  // Runs the main queue and one frame at a time until `done` holds; false after ~10 s.
  bool Pump(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
      scheduler.Tick(1.0 / 60.0);
    }
    return true;
  }
  // The same without moving game time.
  bool PumpQueue(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return true;
  }
  // Drains until nothing more arrives for a while, without moving game time.
  void Settle() {
    int quiet = 0;
    while (quiet < 100) {
      if (runner.Queue().Drain() == 0) {
        ++quiet;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      } else {
        quiet = 0;
      }
    }
  }
};

}  // namespace tinfold::finished::testing
