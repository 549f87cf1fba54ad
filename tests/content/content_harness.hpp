/*
 * Gives content tests a platform that runs in memory, plus helpers to make picture data and read
 * the log. A test fills the data folder with Put and the packaged files with Package, starts work
 * through the members, then calls Pump or Settle so that results queued on the runner are
 * delivered and frames advance. The file system and web client share that one runner, so draining
 * its queue serves both.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/file_helpers.hpp"
#include "picture/binary_writer.hpp"
#include "picture/paint_data.hpp"
#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/log.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"

namespace tinfold::content::testing {

inline constexpr const char* PackagedUrl = "file:///packaged/";

// The headless platform of one test: data folder and preferences in memory, packaged
// files served by address, a virtual clock and a hand-ticked frame loop.
struct ContentHarness {
  // Members are built in this order and destroyed in reverse: the runner must come before fs and
  // web, which are constructed from it, and files must come after both.
  platform::PooledTaskRunner runner{2};
  platform::MemoryFileSystem fs{runner};
  platform::FakeWebClient web{runner};
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  platform::ManualScheduler scheduler;
  FileHelpers files{fs, web, PackagedUrl};

  void Package(const std::string& path, const std::string& bytes) {
    web.Serve(PackagedUrl + path, platform::FakeWebClient::Ok(bytes));
  }
  void Package(const std::string& path, const platform::Bytes& bytes) {
    Package(path, std::string(bytes.begin(), bytes.end()));
  }
  void Put(const std::string& path, const std::string& text) {
    // Writes straight into the file map, replacing an earlier entry, so the file is there at once
    // without pumping.
    fs.Files()[path] = platform::Bytes(text.begin(), text.end());
  }
  void Put(const std::string& path, platform::Bytes bytes) { fs.Files()[path] = std::move(bytes); }
  std::string Text(const std::string& path) {
    auto it = fs.Files().find(path);
    // The marker lets a comparison tell an absent file from an empty one.
    return it == fs.Files().end() ? std::string("<missing>")
                                  : std::string(it->second.begin(), it->second.end());
  }
  bool Has(const std::string& path) { return fs.Files().contains(path); }

  // Runs the main queue and the frame loop until `done` holds; false after ~10 s.
  bool Pump(const std::function<bool()>& done) {
    // The limit is in real time, because the runner's work takes real time; the harness's virtual
    // clock is not moved here.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
      // One frame for each pass, however long the pass took, so the number of ticks before `done`
      // holds varies between runs.
      scheduler.Tick(1.0 / 60.0);
    }
    return true;
  }
  // Drains until nothing more arrives for a while (work of unknown length).
  void Settle() {
    int quiet = 0;
    // 200 empty drains in a row, each with a sleep of at least 50 µs, make 10 ms or more of quiet;
    // one delivered task restarts the count. There is no deadline as in Pump, so the work must
    // come to an end.
    while (quiet < 200) {
      if (runner.Queue().Drain() == 0) {
        ++quiet;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      } else {
        quiet = 0;
      }
      scheduler.Tick(1.0 / 60.0);
    }
  }
};

// Collects log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    // Lines are kept here and not passed on to the previous sink.
    previous = platform::SetLogSink(
        [this](platform::LogLevel, const std::string& line) { lines.push_back(line); });
  }
  // Nested captures must end in reverse order, or a sink of a destroyed capture would be put back.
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
  // The default three colours are (20, 200, 90), (60, 170, 140) and (100, 140, 190). From the
  // fifth on, blue passes 255 and wraps: 290 becomes 34.
  for (int i = 0; i < colours; ++i) {
    p.Palette.push_back(picture::ToColor(picture::ByteColor{
        static_cast<std::uint8_t>(40 * i + 20), static_cast<std::uint8_t>(200 - 30 * i),
        static_cast<std::uint8_t>(90 + 50 * i)}));
  }
  for (int y = 0; y < h; ++y) {
    // Row by row: with w = 4 and three colours, row 0 is 0 1 2 0 and row 1 is 1 2 0 1. `colours`
    // must be at least 1 for the remainder to exist.
    for (int x = 0; x < w; ++x) p.Indexs.push_back(static_cast<std::uint8_t>((x + y) % colours));
  }
  return p;
}

// Expects a picture that ToBytes can write, since the result is dereferenced directly.
inline platform::Bytes RecordBytes(const picture::PaintData& p) {
  return *p.ToBytes();
}

// The container: count, offsets, records.
inline platform::Bytes ContainerBytes(const std::vector<picture::PaintData>& pictures) {
  picture::BinaryWriter writer;
  writer.WriteInt32(static_cast<std::int32_t>(pictures.size()));
  // The first record starts after the 4-byte count and one 8-byte offset per picture. With two
  // pictures that is 20, and if the first record has 100 bytes the second offset is 120. No
  // pictures leave just the count.
  std::int64_t offset = 4 + 8 * static_cast<std::int64_t>(pictures.size());
  std::vector<platform::Bytes> records;
  for (const auto& p : pictures) {
    records.push_back(RecordBytes(p));
    writer.WriteInt64(offset);
    offset += static_cast<std::int64_t>(records.back().size());
  }
  // Records go last and in the same order, because the offsets already written depend on it.
  for (const auto& r : records) writer.WriteBytes(r);
  return writer.TakeBytes();
}

}  // namespace tinfold::content::testing
