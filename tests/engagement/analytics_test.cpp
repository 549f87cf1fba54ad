/*
 * Checks what logged events turn into: lines of JSON in a file, entries in a recorder's list, and
 * parameter names built from numbers. The file sink writes through a memory file system whose work
 * runs on a task runner, so those tests drain the runner's queue and wait before they read a file.
 * A virtual clock supplies the time stamps, which makes whole lines comparable as text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engagement/analytics_events.hpp"
#include "engagement/json_lines_analytics.hpp"
#include "engagement/recorded_analytics.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/main_queue.hpp"

namespace tinfold::engagement {
namespace {

TEST(Analytics, JsonLinesSinkAppendsOneLinePerEventInOrder) {
  platform::PooledTaskRunner runner(1);
  platform::MemoryFileSystem fs(runner);
  platform::VirtualClock clock;
  // The clock stands still between events, so the three lines share the stamp ending in .045.
  clock.Advance(std::chrono::milliseconds(45));
  JsonLinesAnalytics analytics(fs, clock);
  analytics.LogEvent(events::Ingame, "select_color", 1);
  // The quotes inside the value must come out escaped, or the line would no longer be valid JSON.
  analytics.LogEvent(events::RateGame, "like_game_yes", std::string("cat \"7\""));
  analytics.LogTutorialBegin();
  // An empty queue alone proves little, because the worker may not have written yet. The loop
  // therefore also waits for the file to exist.
  while (runner.Queue().Drain() > 0 || !fs.Files().contains("analytics.jsonl")) {
    std::this_thread::yield();
  }
  runner.Queue().Drain();
  const auto& bytes = fs.Files().at("analytics.jsonl");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "{\"time\":\"2021-05-03T10:20:30.045Z\",\"event\":\"ingame\",\"parameter\":"
            "\"select_color\",\"value\":1}\n"
            "{\"time\":\"2021-05-03T10:20:30.045Z\",\"event\":\"rate_game\",\"parameter\":"
            "\"like_game_yes\",\"value\":\"cat \\\"7\\\"\"}\n"
            "{\"time\":\"2021-05-03T10:20:30.045Z\",\"event\":\"tutorial_begin\"}\n");
}

// The values of the lines of a log, in file order; -1 for a line cut or joined.
std::vector<int> LoggedValues(platform::MemoryFileSystem& fs, const std::string& path) {
  std::vector<int> values;
  auto it = fs.Files().find(path);
  if (it == fs.Files().end()) return values;
  std::string text(it->second.begin(), it->second.end());
  for (std::size_t start = 0; start < text.size();) {
    // For a last line without a newline `end` is npos, and substr then takes the rest of the text.
    const auto end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    const auto value = line.rfind("\"value\":");
    // The 8 skips the characters of "value": including its quotes and colon, and stoi stops at the
    // closing brace, so "value":12} gives 12. Two lines run together would start correctly but
    // shorten the list, which the caller's sequence check notices.
    values.push_back(line.starts_with("{\"time\"") && value != std::string::npos
                         ? std::stoi(line.substr(value + 8))
                         : -1);
    // Needed to end the scan: npos + 1 wraps round to 0 and would start again at the first line.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

TEST(Analytics, TheLogMovesAsideAtItsLimitKeepingOneOlderLogAndEveryRecentLine) {
  platform::PooledTaskRunner runner(2);
  platform::MemoryFileSystem fs(runner);
  platform::VirtualClock clock;
  // Waits for 50 rounds of 1 ms in a row in which the queue had nothing to run. Work found in
  // between starts the count again, as finished work may lead to more.
  auto settle = [&] {
    for (int quiet = 0; quiet < 50; ++quiet) {
      if (runner.Queue().Drain() > 0) quiet = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  // A log of a run from before the limit, well past it.
  std::string before;
  while (before.size() < 900) before += "{\"time\":\"2020-01-01T00:00:00.000Z\",\"event\":\"x\"}\n";
  // Nineteen lines of 48 bytes make 912, more than twice the limit, and they are there before the
  // sink is created.
  fs.Files()["analytics.jsonl"] = platform::Bytes(before.begin(), before.end());
  constexpr std::uint64_t Limit = 400;  // about five lines
  JsonLinesAnalytics analytics(fs, clock, JsonLinesAnalytics::DefaultPath, Limit);
  const std::string older = JsonLinesAnalytics::OlderPath(JsonLinesAnalytics::DefaultPath);

  analytics.LogEvent(events::Ingame, "select_color", 0);
  // The first event moves the oversized log aside unchanged and then starts a new file, which
  // holds that event alone.
  settle();
  const auto& moved = fs.Files().at(older);
  EXPECT_EQ(std::string(moved.begin(), moved.end()), before);
  EXPECT_EQ(LoggedValues(fs, "analytics.jsonl"), std::vector<int>{0});

  // A burst logged while the log moves, more than once, then events one by one.
  for (int i = 1; i < 30; ++i) analytics.LogEvent(events::Ingame, "select_color", i);
  settle();
  for (int i = 30; i < 34; ++i) {
    analytics.LogEvent(events::Ingame, "select_color", i);
    settle();
  }
  EXPECT_LE(fs.Files().at("analytics.jsonl").size(), Limit);
  EXPECT_LE(fs.Files().at(older).size(), Limit);
  // The two logs hold the latest events, whole and in order, with none left out.
  auto values = LoggedValues(fs, older);
  const auto current = LoggedValues(fs, "analytics.jsonl");
  values.insert(values.end(), current.begin(), current.end());
  ASSERT_GE(values.size(), 5u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The newest value is 33, so the list must count up to it without a gap. With six values the
    // first is 34 - 6 = 28. A lost, repeated or swapped event breaks the sequence, and a damaged
    // line shows as -1.
    EXPECT_EQ(values[i], 34 - static_cast<int>(values.size() - i)) << i;
  }
  // Older logs do not pile up: each move replaces the previous older one.
  EXPECT_EQ(fs.Files().size(), 2u);
}

TEST(Analytics, ParametersMadeFromPatterns) {
  EXPECT_EQ(events::GiftParameter(2), "gift_2");
  struct Case {
    bool Imported;
    int Level;
    const char* Parameter;
  } cases[] = {{true, -1, "import_image"}, {false, 3, "hard_image"}, {false, 2, "normal_image"},
               {false, 1, "easy_image"},   {false, 0, ""},           {false, 4, ""}};
  for (const auto& c : cases) {
    // An imported picture gets its own name whatever its level, here -1. Levels outside 1 to 3
    // give an empty parameter.
    EXPECT_EQ(events::FinishParameter(c.Imported, c.Level), c.Parameter) << c.Level;
  }
}

TEST(Analytics, RecorderKeepsTheThreeFormsAndTheTutorialEvents) {
  RecordedAnalytics recorded;
  // Events are logged through the base type and read back from the recorder.
  Analytics& analytics = recorded;
  analytics.LogEvent(events::Settings, "help", 1);
  analytics.LogEvent(events::RateGame, "rate_game_no", std::string("p1"));
  analytics.LogTutorialComplete();
  ASSERT_EQ(recorded.Events().size(), 3u);
  EXPECT_EQ(recorded.Events()[0], (RecordedAnalytics::Event{"settings", "help", std::int64_t{1}}));
  EXPECT_EQ(recorded.Events()[1].Value, (decltype(recorded.Events()[1].Value){std::string("p1")}));
  EXPECT_EQ(recorded.Events()[2].Name, Analytics::TutorialCompleteEvent);
}

}  // namespace
}  // namespace tinfold::engagement
