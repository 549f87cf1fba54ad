/*
 * Builds the in-memory world that the lobby tests run in: records, services, a scroll area and
 * textures that need no screen, disk or network. LobbyHarness wires the record services onto a
 * file system that counts reads, then bundles references to them into the LobbyServices a lobby
 * controller takes. File results come back through the runner's queue and timed work through the
 * scheduler, and both stand still until a test calls Frame, Settle or Pump. Records are therefore
 * filled in first, the lobby is started next, and frames are run last. FakeScroll is separate from
 * the harness, so a test can pair one with a controller directly.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/png_encoder.hpp"
#include "engagement/recorded_analytics.hpp"
#include "lobby/lobby_services.hpp"
#include "records/file_helpers.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/recording_opener.hpp"
#include "support/headless_harness.hpp"
#include "util/display_service.hpp"

namespace tinfold::lobby::testing {

// A scroll view of a fixed viewport: the content position follows the normalised
// position as a real scroll area's does.
class FakeScroll final : public IListScroll {
 public:
  float Width = 1080;
  float Viewport = 1600;
  float ContentPos = 0;
  float Scale = 1;
  float Height = 0;
  bool Active = true;
  platform::Vec2 Speed;
  int Stops = 0;

  float GridWidth() const override { return Width; }
  float ViewportHeight() const override { return Viewport; }
  float ContentY() const override { return ContentPos; }
  float ContentScaleY() const override { return Scale; }
  void SetContentScale(float scale) override { Scale = scale; }
  void SetContentHeight(float height) override { Height = height; }
  void SetVerticalNormalizedPosition(float position) override {
    // The scrollable range is what the scaled content exceeds the viewport by, and never below
    // zero. With Height 2000, Scale 1 and Viewport 1600 it is 400, so position 1 gives content
    // position 0 (the top) and position 0 gives 400 (the bottom). Content shorter than the
    // viewport stays at 0 whatever the position.
    const float range = std::max(0.0f, Height * Scale - Viewport);
    ContentPos = (1 - position) * range;
  }
  bool IsActive() const override { return Active; }
  platform::Vec2 Velocity() const override { return Speed; }
  void StopMovement() override {
    // Clearing the speed makes a later Velocity call report rest, while the counter lets a test
    // tell that a stop was asked for at all.
    Speed = {};
    ++Stops;
  }
  // Scrolls so that content y `contentY` (≤ 0) is at the top of the viewport.
  void ScrollToContent(float contentY) { ContentPos = -contentY * Scale; }
};

// Stands in for a GPU texture by keeping the decoded image. ReadBack returns the pixels it was
// built with, because Upload reports success and drops its data and SetTexel does nothing.
class FakeTexture final : public platform::Texture {
 public:
  explicit FakeTexture(imageutil::RgbImage image) : image(std::move(image)) {}
  int Width() const override { return image.Width; }
  int Height() const override { return image.Height; }
  platform::TextureFormat Format() const override { return platform::TextureFormat::Rgb8; }
  Result<void> Upload(std::span<const std::uint8_t>) override { return {}; }
  void SetTexel(int, int, std::span<const std::uint8_t>) override {}
  std::vector<std::uint8_t> ReadBack() const override { return image.Pixels; }
  imageutil::RgbImage image;
};

// Makes a PNG of one grey: all three channels of each pixel get the same shade. An 8 by 5 picture
// takes 8 * 5 * 3 = 120 bytes before encoding. The result is dereferenced without a check, so
// callers must pass sizes the encoder accepts.
inline platform::Bytes PngOf(int w, int h, std::uint8_t shade) {
  imageutil::RgbImage image{w, h,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 3), shade)};
  return *codec::EncodePng(image);
}

// Passes every call on and counts the reads in flight.
class CountingFileSystem final : public platform::FileSystem {
 public:
  // Keeps a reference, so the wrapped file system must outlive this one.
  explicit CountingFileSystem(platform::FileSystem& inner) : inner(inner) {}
  int Reads = 0;
  int InFlight = 0;
  int MaxInFlight = 0;

  void ReadAll(const std::string& path,
               std::function<void(Result<platform::Bytes>)> done) override {
    ++Reads;
    // The read is counted as in flight before it is passed on, so one that completes inside the
    // call still leaves a maximum of at least 1. The callback captures this object, which
    // therefore has to live until its reads have answered.
    MaxInFlight = std::max(MaxInFlight, ++InFlight);
    inner.ReadAll(path, [this, done = std::move(done)](Result<platform::Bytes> r) {
      // Counted down before the caller's callback runs, so a read that the callback starts is not
      // taken to overlap the one that has just ended.
      --InFlight;
      done(std::move(r));
    });
  }
  void WriteAll(const std::string& path, platform::Bytes data,
                std::function<void(Result<void>)> done) override {
    // Writes, and the other calls below, go straight through without touching the counters, which
    // are about reads alone.
    inner.WriteAll(path, std::move(data), std::move(done));
  }
  void Append(const std::string& path, platform::Bytes data,
              std::function<void(Result<void>)> done) override {
    inner.Append(path, std::move(data), std::move(done));
  }
  void Delete(const std::string& path, std::function<void(Result<void>)> done) override {
    inner.Delete(path, std::move(done));
  }
  void CreateFolder(const std::string& path, std::function<void(Result<void>)> done) override {
    inner.CreateFolder(path, std::move(done));
  }
  void ListFolder(const std::string& path,
                  std::function<void(Result<std::vector<std::string>>)> done) override {
    inner.ListFolder(path, std::move(done));
  }
  void DeleteFolder(const std::string& path, std::function<void(Result<void>)> done) override {
    inner.DeleteFolder(path, std::move(done));
  }
  void Exists(const std::string& path, std::function<void(bool)> done) override {
    inner.Exists(path, std::move(done));
  }

 private:
  platform::FileSystem& inner;
};

// The lobby's world in memory: records, services, a hand-ticked frame loop.
struct LobbyHarness : testsupport::HeadlessHarness {
  // Member order matters from here on: each service is built from the ones above it and from the
  // base harness, and keeps using them.
  CountingFileSystem counting{fs};
  content::FileHelpers files{counting, web, "file:///packaged/"};
  std::vector<std::string> links;
  Result<void> linkResult;  // what opening a link answers
  content::GameService game{
      files, {}, [this](const std::string& url, content::GameService::LinkDone done) {
        links.push_back(url);
        // A caller may pass no callback, and calling an empty function object would throw.
        if (done) done(linkResult);
      }};
  content::PlayerService player{prefs, clock};
  content::RemoteDataService remote{prefs, files, nullptr};
  content::DisplayService display;
  engagement::RecordedAnalytics analytics;
  screens::RecordingOpener opener;
  int texturesMade = 0;
  LobbyServices services{game,
                         player,
                         remote,
                         display,
                         files,
                         analytics,
                         runner,
                         scheduler,
                         opener,
                         [this](const imageutil::RgbImage& image) {
                           // Counts textures as they are made, so a test can compare the number
                           // with the pictures it expects to be loaded.
                           ++texturesMade;
                           return std::make_shared<FakeTexture>(image);
                         }};

  // The remote service reads its cache files when it is made.
  LobbyHarness() {
    Settle();
    // Start-up reads must not show up in a test's numbers, so the counters restart once those
    // reads are done. InFlight is left out because each read's completion brings it down again.
    counting.Reads = counting.MaxInFlight = 0;
  }

  // Catalogue entries; "B" in a name makes it big.
  void AddCatalogue(const std::vector<std::string>& names, int level = 1) {
    for (const auto& name : names) {
      content::Picture p;
      p.Width = 10;
      p.Height = 10;
      p.Level = level;
      // The search is case-sensitive: "b1" stays small, "B1" would be big.
      p.IsBig = name.find('B') != std::string::npos;
      game.Data.Pictures.Set(name, p);
    }
  }
  void AddImport(const std::string& name) {
    content::Picture p;
    // Imported pictures go into their own record set with level -1, apart from the catalogue.
    p.Level = -1;
    game.Import.Pictures.Set(name, p);
  }
  void Save(const std::string& name, bool started, bool finished) {
    // With both flags false a record is still stored, with neither date set. That is how a test
    // gets a picture that has a save but was never started.
    content::PictureSave s;
    if (started) s.Start = content::DateTime::FromLocalTime(clock.Now());
    if (finished) s.End = content::DateTime::FromLocalTime(clock.Now());
    game.Save.Pictures.Set(name, s);
  }
  // Writes into the file map directly, so the file is there at once and no callback has to be
  // waited for.
  void Put(const std::string& path, platform::Bytes bytes) { fs.Files()[path] = std::move(bytes); }
  bool Has(const std::string& path) { return fs.Files().contains(path); }

  // One frame: the main queue, then the frame loop.
  void Frame(double dt = 1.0 / 60.0) {
    // Results waiting in the queue are delivered before the tick, so the frame loop sees them in
    // the same frame. Whatever the tick itself queues waits for the next frame.
    runner.Queue().Drain();
    scheduler.Tick(dt);
  }
  // Drains until nothing more arrives for a while, without advancing the frame loop.
  void Settle() { DrainUntilQuiet(100, false); }
};

}  // namespace tinfold::lobby::testing
