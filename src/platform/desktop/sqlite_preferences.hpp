#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/memory_preferences.hpp"
#include "platform/preferences.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tinfold::platform {

// The preferences store in one SQLite database file: a table of key -> integer or
// text. Each set is its own committed transaction (write-ahead log, full sync), so
// a value is on disk when the call returns; statements are prepared once with bound
// parameters. Values are read once at opening and then served from memory. After every
// set that changed the file, a copy of the whole database is written atomically to
// BackupPath(databasePath), the last good version to go back to.
class SqlitePreferences final : public Preferences {
 public:
  // Opens or creates the database. A file that is not such a database, or cannot be
  // opened, is an error and is left exactly as it was; `broken` (may be null) tells
  // whether the file's content was the reason (not a database, corrupt, or empty),
  // rather than the place (a folder, no access, a full or read-only disk).
  static Result<std::unique_ptr<SqlitePreferences>> Open(const std::string& databasePath,
                                                         bool* broken = nullptr);
  // The values of a database that cannot be written, read without writing anything
  // (not even a journal), into memory.
  static Result<std::unique_ptr<MemoryPreferences>> ReadOnly(const std::string& databasePath);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  bool Has(const std::string& key) const override { return cache.Has(key); }
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override {
    return cache.GetInt(key, defaultValue);
  }
  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    return cache.GetString(key, defaultValue);
  }
  Result<void> SetInt(const std::string& key, std::int32_t value) override;
  Result<void> SetString(const std::string& key, const std::string& value) override;
  Result<void> Delete(const std::string& key) override;

 private:
  SqlitePreferences() = default;
  Result<void> Prepare();
  Result<void> LoadAll();
  Result<void> Step(sqlite3_stmt* statement, const std::string& key);
  void KeepBackup();

  std::string path;
  std::vector<std::uint8_t> backedUp;  // what the backup holds, as this process wrote it
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  MemoryPreferences cache;
};

// The file name of the store in the data folder.
inline constexpr const char* PreferencesFileName = "preferences.sqlite";

// Where a database whose content is broken is kept, its journal files beside it
// (BrokenPreferencesPath(path) + "-wal", + "-shm").
inline std::string BrokenPreferencesPath(const std::string& databasePath) {
  return databasePath + ".broken";
}

// Opens the player's store. A database whose content is broken (an empty file too) is
// moved to BrokenPreferencesPath and the backup put in its place, or a new store started
// when there is none, with one log line. When the file cannot be opened for writing for
// another reason (a full or read-only disk), its values are read into memory: the game
// runs on with them, and the file is never touched. Only when nothing can be read at all
// does it start in memory from nothing, with one clear line.
std::unique_ptr<Preferences> OpenPreferencesOrMemory(const std::string& databasePath);

}  // namespace tinfold::platform
