#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/sqlite_preferences.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "platform/memory_preferences.hpp"

namespace tinfold::platform {
namespace {

// Binary mode, so that files can be compared byte for byte.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The behaviour both stores share, so the memory store stands in faithfully in tests.
void CheckStoreRules(Preferences& store) {
  // The store passed in must be empty: these first checks expect the defaults.
  EXPECT_FALSE(store.Has("moo"));
  EXPECT_EQ(store.GetInt("moo", 1), 1);
  EXPECT_EQ(store.GetString("rtd", "none"), "none");

  // A failed ASSERT leaves only this helper, not the test that called it, so callers should not
  // rely on the store afterwards.
  ASSERT_TRUE(store.SetInt("ili", 3));
  ASSERT_TRUE(store.SetString("rtd", "05/03/2021"));
  // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit an
  // int.
  ASSERT_TRUE(store.SetInt("neg", -2147483647 - 1));
  EXPECT_TRUE(store.Has("ili"));
  EXPECT_EQ(store.GetInt("ili", 0), 3);
  EXPECT_EQ(store.GetInt("neg", 0), -2147483647 - 1);
  EXPECT_EQ(store.GetString("rtd", ""), "05/03/2021");

  // A key holds one kind at a time; asking for the other kind gives the default.
  EXPECT_EQ(store.GetString("ili", "d"), "d");
  EXPECT_EQ(store.GetInt("rtd", 7), 7);
  ASSERT_TRUE(store.SetString("ili", "text now"));
  EXPECT_EQ(store.GetInt("ili", 9), 9);
  EXPECT_EQ(store.GetString("ili", ""), "text now");

  ASSERT_TRUE(store.Delete("rtd"));
  // Deleting a key that was never set counts as success.
  ASSERT_TRUE(store.Delete("never-there"));
  EXPECT_FALSE(store.Has("rtd"));
}

TEST(MemoryPreferences, KeepsTheStoreRules) {
  MemoryPreferences store;
  CheckStoreRules(store);
}

class SqlitePreferencesTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  std::string path = folder / PreferencesFileName;
};

TEST_F(SqlitePreferencesTest, KeepsTheStoreRules) {
  auto store = SqlitePreferences::Open(path);
  ASSERT_TRUE(store) << store.error().Message;
  // The first star opens the result, the second the owning pointer inside it.
  CheckStoreRules(**store);
}

TEST_F(SqlitePreferencesTest, ValuesSurviveReopening) {
  {
    auto store = SqlitePreferences::Open(path).value();
    // Zero is read back below with a default of 1, so a lost value would show as 1.
    ASSERT_TRUE(store->SetInt("moo", 0));
    ASSERT_TRUE(store->SetString("sgd", "2021-05-03T10:20:30.1234567+03:00"));
    // Pasted into an SQL statement, this text would break it. It has to come back unchanged as
    // plain data.
    ASSERT_TRUE(store->SetString("quote", "it's \"odd\"; DROP TABLE preferences; --"));
    ASSERT_TRUE(store->SetInt("gone", 1));
    ASSERT_TRUE(store->Delete("gone"));
  }
  auto store = SqlitePreferences::Open(path).value();
  EXPECT_TRUE(store->Has("moo"));
  EXPECT_EQ(store->GetInt("moo", 1), 0);
  EXPECT_EQ(store->GetString("sgd", ""), "2021-05-03T10:20:30.1234567+03:00");
  EXPECT_EQ(store->GetString("quote", ""), "it's \"odd\"; DROP TABLE preferences; --");
  EXPECT_FALSE(store->Has("gone"));
}

TEST_F(SqlitePreferencesTest, EachSetIsCommittedAtOnce) {
  auto writer = SqlitePreferences::Open(path).value();
  ASSERT_TRUE(writer->SetInt("ili", 5));
  // A second connection (another instance, or the next run after a crash) sees it
  // while the first is still open.
  auto reader = SqlitePreferences::Open(path).value();
  EXPECT_EQ(reader->GetInt("ili", 0), 5);
}

TEST_F(SqlitePreferencesTest, AFileThatIsNoDatabaseIsAnErrorAndStaysUntouched) {
  const std::string players =
      "this is the player's file, not a database\n" + std::string(5000, 'x');
  std::ofstream(path, std::ios::binary) << players;
  auto store = SqlitePreferences::Open(path);
  ASSERT_FALSE(store);
  EXPECT_NE(store.error().Message.find(path), std::string::npos);
  EXPECT_EQ(Slurp(path), players);
}

TEST_F(SqlitePreferencesTest, PlacesThatCannotHoldADatabaseAreErrors) {
  // SQLite creates a missing file but not a missing parent folder.
  EXPECT_FALSE(SqlitePreferences::Open(folder / "missing/prefs.sqlite"));
  std::filesystem::create_directory(folder / "a-folder");
  EXPECT_FALSE(SqlitePreferences::Open(folder / "a-folder"));
}

TEST_F(SqlitePreferencesTest, AStoreThatCannotOpenFallsBackToMemoryWithOneClearLine) {
  // A folder where the file should be: nothing to keep aside, nothing to replace.
  std::filesystem::create_directory(path);
  LogCapture log;
  auto store = OpenPreferencesOrMemory(path);

  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SetInt("moo", 0));
  EXPECT_EQ(store->GetInt("moo", 1), 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
  EXPECT_TRUE(log.Contains(path));
  EXPECT_TRUE(log.Contains("memory"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// In memory the tutorial would show and the unpack run again at every start.
TEST_F(SqlitePreferencesTest, ABrokenStoreIsKeptAsideAndANewOneStarts) {
  std::string trashed;
  {
    auto store = SqlitePreferences::Open(path).value();
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->SetString("k" + std::to_string(i), "v"));
  }
  trashed = Slurp(path);
  ASSERT_GT(trashed.size(), 4096u);
  // The header stays, the schema page is overwritten.
  std::fill(trashed.begin() + 100, trashed.begin() + 4096, '\x5a');
  for (const std::string& broken :
       {"this is the player's file, not a database\n" + std::string(5000, 'x'), trashed}) {
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::remove(path + ".bak");  // no backup: a new store
    std::ofstream(path, std::ios::binary | std::ios::trunc) << broken;
    LogCapture log;
    {
      auto store = OpenPreferencesOrMemory(path);
      ASSERT_TRUE(store->SetInt("ttd", 1));
    }
    EXPECT_EQ(Slurp(BrokenPreferencesPath(path)), broken);
    auto reopened = SqlitePreferences::Open(path);
    ASSERT_TRUE(reopened) << reopened.error().Message;
    EXPECT_EQ((*reopened)->GetInt("ttd", 0), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(BrokenPreferencesPath(path)));
  }
}

TEST_F(SqlitePreferencesTest, OpeningAMissingFileCreatesTheStore) {
  auto store = OpenPreferencesOrMemory(path);
  ASSERT_TRUE(store->SetInt("ttd", 1));
  EXPECT_TRUE(std::filesystem::exists(path));
  // Reads through a second connection while the first is open, which a store kept in memory could
  // not satisfy.
  EXPECT_EQ(SqlitePreferences::Open(path).value()->GetInt("ttd", 0), 1);
}

// A player who has played keeps the tutorial done, the gifts and the settings, whatever
// happened to the file: its backup is put back.
TEST_F(SqlitePreferencesTest, ABrokenOrEmptyStoreIsPutBackFromItsBackup) {
  {
    auto store = SqlitePreferences::Open(path).value();
    ASSERT_TRUE(store->SetString("game", "tinfold"));
    ASSERT_TRUE(store->SetInt("gft0", 5));
  }
  ASSERT_TRUE(std::filesystem::exists(path + ".bak"));
  const std::string good = Slurp(path);
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  const Case cases[] = {
      {"emptied", ""},
      {"overwritten", std::string(good.size(), 'x')},
      {"truncated", good.substr(0, 100)},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.Name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damage.Bytes;
    LogCapture log;
    {
      auto store = OpenPreferencesOrMemory(path);
      EXPECT_EQ(store->GetString("game", ""), "tinfold");
      EXPECT_EQ(store->GetInt("gft0", 0), 5);
      ASSERT_TRUE(store->SetInt("ttd", 1));
    }
    EXPECT_EQ(Slurp(BrokenPreferencesPath(path)), damage.Bytes);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path + ".bak"));
    EXPECT_EQ(SqlitePreferences::Open(path).value()->GetInt("ttd", 0), 1);
  }
}

// Without room for its journal (a full disk) the store cannot be opened for writing;
// the player's values are read all the same, so the game does not start over.
TEST_F(SqlitePreferencesTest, AStoreThatCannotBeWrittenIsReadNotStartedAnew) {
  {
    auto store = SqlitePreferences::Open(path).value();
    ASSERT_TRUE(store->SetString("game", "tinfold"));
  }
  std::filesystem::remove(path + ".bak");
  const std::string before = Slurp(path);
  std::filesystem::create_directory(path + "-wal");  // no journal can be made
  LogCapture log;
  auto store = OpenPreferencesOrMemory(path);
  EXPECT_EQ(store->GetString("game", ""), "tinfold");
  ASSERT_TRUE(store->SetInt("ttd", 1));
  EXPECT_EQ(store->GetInt("ttd", 0), 1);
  EXPECT_EQ(Slurp(path), before);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("reads its settings from"));
}

}  // namespace
}  // namespace tinfold::platform
