/*
 * Saves, loads and deletes painting progress through a ProgressStore backed by an in-memory file
 * system, checking both what comes back and which files remain. Tests plant bytes straight into
 * the file map under process/ and history/, then load through the store, so those paths are part
 * of what is checked. The fake calls back before it returns, which lets AtOnce finish each store
 * task without an event loop. A file that fails to decode is expected under its old path plus
 * .broken, with one log line naming that path.
 */
#include <gtest/gtest.h>

#include <map>

#include "picture/file_limits.hpp"
#include "picture/progress_file.hpp"
#include "picture/progress_store.hpp"
#include "picture_fixture.hpp"
#include "platform/headless/log_capture.hpp"

namespace tinfold::picture {
namespace {

// The persistent data folder in memory; every callback runs at once.
class MemoryFileSystem final : public platform::FileSystem {
 public:
  // Keyed by the exact path the store passes. Operations not overridden here, such as Rename, run
  // the base class's own version.
  std::map<std::string, platform::Bytes> Files;
  // Raised by WriteAll alone; Append leaves it unchanged.
  int Writes = 0;

  void ReadAll(const std::string& path,
               std::function<void(Result<platform::Bytes>)> done) override {
    auto it = Files.find(path);
    if (it == Files.end()) return done(Fail("no file " + path));
    done(it->second);
  }
  void WriteAll(const std::string& path, platform::Bytes data,
                std::function<void(Result<void>)> done) override {
    ++Writes;
    Files[path] = std::move(data);
    done({});
  }
  void Append(const std::string& path, platform::Bytes data,
              std::function<void(Result<void>)> done) override {
    // The [] lookup makes an empty entry for an unknown path, so appending also creates the file.
    Files[path].insert(Files[path].end(), data.begin(), data.end());
    done({});
  }
  void Delete(const std::string& path, std::function<void(Result<void>)> done) override {
    // Erasing an absent key does nothing, so deleting a missing file succeeds, as the real file
    // systems do.
    Files.erase(path);
    done({});
  }
  void CreateFolder(const std::string&, std::function<void(Result<void>)> done) override {
    done({});
  }
  void ListFolder(const std::string&,
                  std::function<void(Result<std::vector<std::string>>)> done) override {
    done(std::vector<std::string>{});
  }
  void DeleteFolder(const std::string&, std::function<void(Result<void>)> done) override {
    done({});
  }
  void Exists(const std::string& path, std::function<void(bool)> done) override {
    done(Files.contains(path));
  }
};

// The memory file system answers at once, so these tasks end inside the call.
template <class T>
std::optional<T> AtOnce(platform::Task<T> task) {
  // Stays empty if the task suspends instead of finishing, which is why callers test the optional
  // before its value.
  std::optional<T> got;
  auto flow =
      platform::StartFlow([](platform::Task<T> t, std::optional<T>& out) -> platform::Task<void> {
        // The task and the output are parameters, not captures: a coroutine keeps its parameters
        // in its frame, while the lambda object is gone once the statement ends.
        out.emplace(co_await std::move(t));
      }(std::move(task), got));
  return got;
}

class ProgressStoreTest : public ::testing::Test {
 protected:
  // Uses EXPECT and a fallback value because ASSERT needs a function returning void.
  std::vector<std::uint8_t> Load(const std::string& name, std::size_t cells) {
    auto got = AtOnce(store.Load(name, cells));
    EXPECT_TRUE(got.has_value());
    return got.value_or(std::vector<std::uint8_t>{});
  }

  // Declared before the store that is built on it, so it is constructed first and destroyed last.
  MemoryFileSystem files;
  ProgressStore store{files};
};

TEST_F(ProgressStoreTest, SavesAndLoadsTheMarks) {
  PaintData data = testing::Picture({"012", "345", "678"});
  testing::SetMarks(data, {"x.x", "...", "..x"});
  GameViewModel model;
  model.UpdatePaintState(data);
  auto saved = AtOnce(store.Save("cat", &data, model));
  // The outer optional says the task finished; the value inside says whether it saved.
  ASSERT_TRUE(saved);
  EXPECT_TRUE(*saved);
  ASSERT_TRUE(files.Files.contains("process/cat.bytes"));
  EXPECT_EQ(Load("cat", 9), *data.Process);

  auto deleted = AtOnce(store.Delete("cat"));
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(*deleted);
  // An empty map shows that Delete leaves no file of the picture behind, whatever its folder.
  EXPECT_TRUE(files.Files.empty());
}

TEST_F(ProgressStoreTest, MissingOrBadFilesLoadUnpaintedAndABadOneIsKeptAside) {
  platform::LogCapture log;
  // Without a usable file the result still has the requested length, all zero, and nothing is
  // logged.
  EXPECT_EQ(Load("none", 5), std::vector<std::uint8_t>(5, 0));
  EXPECT_EQ(Load("../gamesave", 2), std::vector<std::uint8_t>(2, 0));
  EXPECT_TRUE(log.Lines().empty());

  // Marks of 9 cells for a picture of 24, then bytes that are no block at all.
  // and a file larger than any progress of 24 cells, refused unread.
  for (const auto& bad :
       {ProgressFile::Encode(std::vector<std::uint8_t>(9, 255)).value(),
        platform::Bytes{0xF0, 0x01}, platform::Bytes(MaxProgressFileBytes(24) + 1, 0)}) {
    // Drops the .broken file of the previous round, so each round sees only its own.
    files.Files.clear();
    files.Files["process/bad.bytes"] = bad;
    // A fresh capture for each case lets the check below demand exactly one line.
    platform::LogCapture oneLine;
    EXPECT_EQ(Load("bad", 24), std::vector<std::uint8_t>(24, 0));
    EXPECT_FALSE(files.Files.contains("process/bad.bytes"));  // moved, not copied
    EXPECT_EQ(files.Files["process/bad.bytes.broken"], bad);
    ASSERT_EQ(oneLine.Lines().size(), 1u);
    EXPECT_TRUE(oneLine.Contains("process/bad.bytes.broken"));
  }
}

// The history is the one record of the painting order, and the next save replaces it.
TEST_F(ProgressStoreTest, ADamagedHistoryIsKeptAsideAndTheNextSaveStartsANewOne) {
  PaintData data = testing::Picture({"012", "345", "678"});
  testing::SetMarks(data, {"x.x", "...", "..x"});
  PaintHistory played(3, 3);
  // Together the two actions paint cells 2, 0 and 8, the same three that are marked x above.
  played.Record({2, 0});
  played.Record({8});
  const auto good = played.Encode();
  // Edits a copy, so each case differs from the good history in one way only.
  auto changed = [&](auto change) {
    auto bytes = good;
    change(bytes);
    return bytes;
  };
  struct Case {
    const char* What;
    platform::Bytes History;
    // Whether the history must be moved aside and logged.
    bool Damaged;
  };
  const Case cases[] = {
      {"cut short", changed([](auto& b) { b.pop_back(); }), true},
      {"padded", changed([](auto& b) { b.push_back(0); }), true},
      {"another magic", changed([](auto& b) { b[3] = '9'; }), true},
      {"more actions than it holds", changed([](auto& b) { b[12] = 3; }), true},
      {"not a history at all", platform::Bytes{'{', '}'}, true},
      // Decodes, but paints other cells: the picture was started again.
      {"another painting", PaintHistory::ByColor(3, 3, data.Indexs).Encode(), false},
  };
  for (const auto& c : cases) {
    files.Files.clear();
    // The marks are intact in every case, so Load must return them whatever state the history is
    // in.
    files.Files["process/cat.bytes"] = ProgressFile::Encode(*data.Process).value();
    files.Files["history/cat.bytes"] = c.History;
    platform::LogCapture log;
    EXPECT_EQ(Load("cat", 9), *data.Process) << c.What;
    EXPECT_EQ(files.Files.contains("history/cat.bytes.broken"), c.Damaged) << c.What;
    if (c.Damaged) {
      EXPECT_EQ(files.Files["history/cat.bytes.broken"], c.History) << c.What;
      ASSERT_EQ(log.Lines().size(), 1u) << c.What;
      EXPECT_TRUE(log.Contains("history/cat.bytes.broken")) << c.What;
    } else {
      EXPECT_TRUE(log.Lines().empty()) << c.What;
    }
    // Either way the painted cells start the history that the next save writes.
    auto& history = store.StartHistory(data);
    // Three is the number of x marks, not the nine cells of the grid.
    EXPECT_EQ(history.CellCount(), 3u) << c.What;
  }
}

TEST_F(ProgressStoreTest, SkipsTheSaveWithNothingPaintedOrNoMarks) {
  PaintData data = testing::Picture({"01"});
  GameViewModel model;
  model.UpdatePaintState(data);
  // True only when the task finished and reported that it did not save.
  auto skipped = [&](const PaintData* d) {
    auto saved = AtOnce(store.Save("p", d, model));
    return saved && !*saved;
  };
  EXPECT_TRUE(skipped(&data));
  data.Process.reset();
  // A nonzero count leaves the missing marks as the reason for the next skip.
  model.PaintedCount = 1;
  EXPECT_TRUE(skipped(&data));
  EXPECT_TRUE(skipped(nullptr));
  // Covers all three attempts above, since one store and one file system serve them.
  EXPECT_EQ(files.Writes, 0);
  EXPECT_FALSE(ProgressStore::ShouldSave(&data, model));
}

}  // namespace
}  // namespace tinfold::picture
