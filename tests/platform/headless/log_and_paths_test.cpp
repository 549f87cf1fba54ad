/*
 * Covers three text helpers of the platform layer: the log with its replaceable sink, the removal
 * of private parts from URLs, and the normalising of relative data paths. The sink is shared by
 * the whole process, so the test that replaces it also puts the old one back. The other two run
 * tables of inputs through one function.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/data_path.hpp"
#include "platform/log.hpp"

namespace tinfold::platform {
namespace {

TEST(Log, LinesGoToTheSinkWholeAndInOrder) {
  std::vector<std::string> lines;
  // The vector is filled without a lock here, so the logger must call the sink for one line at a
  // time. The sink refers to a local and must be replaced before that local is gone.
  auto previous = SetLogSink([&](LogLevel level, const std::string& line) {
    lines.push_back(std::string(LogLevelName(level)) + "|" + line);
  });
  LogInfo("read ", 3, " files");
  LogWarning("slow: ", 1.5, "s");
  LogError("lost");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) LogInfo("thread ", t, " line ", i);
    });
  }
  // Every thread must finish before the sink is swapped, or late lines would miss the capture.
  for (auto& thread : threads) thread.join();
  SetLogSink(previous);
  LogInfo("after the capture");  // goes to standard error again

  // Three single lines plus 4 × 100 from the threads; the line logged after the restore is not
  // among them. Order is checked only for the first three, as the threads may interleave.
  ASSERT_EQ(lines.size(), 403u);
  EXPECT_EQ(lines[0], "info|read 3 files");
  EXPECT_EQ(lines[1], "warning|slow: 1.5s");
  EXPECT_EQ(lines[2], "error|lost");
}

TEST(Log, RedactUrlDropsQueriesAndUserInfo) {
  struct Case {
    const char* url;
    const char* redacted;
  } cases[] = {
      {"https://db.example/pictures.json?auth=TOKEN", "https://db.example/pictures.json"},
      {"https://id.example/v1/accounts:signUp?key=KEY#x", "https://id.example/v1/accounts:signUp"},
      {"https://user:pw@host.example/a", "https://host.example/a"},
      {"http://host.example/a@b", "http://host.example/a@b"},
      {"file:///opt/tinfold/gamedata.json", "file:///opt/tinfold/gamedata.json"},
  };
  // An @ counts as user info only before the host's first slash, so "/a@b" keeps its own. A
  // fragment goes along with the query.
  for (const auto& c : cases) EXPECT_EQ(RedactUrl(c.url), c.redacted) << c.url;
}

TEST(DataPath, CanonicalFormsAndRejections) {
  struct Case {
    std::string path;
    // Lets the empty path through as the root itself; it does not excuse "..", and "/" is refused
    // as absolute.
    bool allowRoot;
    std::string canonical;  // empty with ok=false: rejected
    bool ok;
  } cases[] = {
      {"gamesave.json", false, "gamesave.json", true},
      {"process//pic_1.bytes", false, "process/pic_1.bytes", true},
      {"thumbnails/", false, "thumbnails", true},
      {"", true, "", true},
      {"", false, "", false},
      {"/", false, "", false},
      {"/etc/passwd", false, "", false},
      {"..", true, "", false},
      {"a/../b", false, "", false},
      {"a/.", false, "", false},
      {"a\\..\\b", false, "", false},
      {"...", false, "...", true},  // a name, not a step up
      {"..a", false, "..a", true},
  };
  for (const auto& c : cases) {
    auto result = NormalizeDataPath(c.path, c.allowRoot);
    EXPECT_EQ(result.has_value(), c.ok) << c.path;
    // A rejected path has no value to read, so the canonical form is compared only when acceptance
    // was expected.
    if (result && c.ok) {
      EXPECT_EQ(*result, c.canonical) << c.path;
    }
  }
}

}  // namespace
}  // namespace tinfold::platform
