/*
 * Checks how engagement events are written out and recorded. JsonLinesAnalytics stamps each event
 * with the clock's time and appends it to a file as one line of JSON, while RecordedAnalytics
 * keeps the events in memory to be compared. Both take an event with a number, with a text or with
 * no parameter at all.
 */
#include <gtest/gtest.h>

#include <thread>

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
  // The clock moves only when told to, so the three lines carry the same time. The 45 ms must
  // appear as .045, with the leading zero.
  clock.Advance(std::chrono::milliseconds(45));
  JsonLinesAnalytics analytics(fs, clock);
  analytics.LogEvent(events::Ingame, "select_color", 1);
  analytics.LogEvent(events::RateGame, "like_game_yes", std::string("cat \"7\""));
  analytics.LogTutorialBegin();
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

TEST(Analytics, ParametersMadeFromPatterns) {
  EXPECT_EQ(events::GiftParameter(2), "gift_2");
  // An imported picture wins over its level, even -1. Levels outside 1 to 3 give an empty
  // parameter.
  struct Case {
    bool Imported;
    int Level;
    const char* Parameter;
  } cases[] = {{true, -1, "import_image"}, {false, 3, "hard_image"}, {false, 2, "normal_image"},
               {false, 1, "easy_image"},   {false, 0, ""},           {false, 4, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(events::FinishParameter(c.Imported, c.Level), c.Parameter) << c.Level;
  }
}

TEST(Analytics, RecorderKeepsTheThreeFormsAndTheTutorialEvents) {
  RecordedAnalytics recorded;
  // The calls go through the base class, as code that knows only Analytics makes them.
  Analytics& analytics = recorded;
  analytics.LogEvent(events::Settings, "help", 1);
  analytics.LogEvent(events::RateGame, "rate_game_no", std::string("p1"));
  analytics.LogTutorialComplete();
  ASSERT_EQ(recorded.Events().size(), 3u);
  // The plain 1 is stored as a 64-bit integer, so the expected value has to name that type.
  EXPECT_EQ(recorded.Events()[0], (RecordedAnalytics::Event{"settings", "help", std::int64_t{1}}));
  EXPECT_EQ(recorded.Events()[1].Value, (decltype(recorded.Events()[1].Value){std::string("p1")}));
  EXPECT_EQ(recorded.Events()[2].Name, Analytics::TutorialCompleteEvent);
}

}  // namespace
}  // namespace tinfold::engagement
