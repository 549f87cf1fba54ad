#include "platform/desktop/sqlite_preferences.hpp"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/desktop/atomic_file.hpp"
#include "platform/file_system.hpp"
#include "platform/log.hpp"

namespace tinfold::platform {
namespace {

// The value column has no declared type, so SQLite keeps each value's own kind:
// an integer stays an integer and a text a text.
constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

std::string Message(sqlite3* db, const std::string& what) {
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// The content itself is the fault, not where it lies or who may read it.
bool ContentIsBroken(sqlite3* db) {
  if (!db) return false;
  int code = sqlite3_extended_errcode(db) & 0xFF;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

}  // namespace

Result<std::unique_ptr<SqlitePreferences>> SqlitePreferences::Open(const std::string& databasePath,
                                                                   bool* broken) {
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences());
  store->path = databasePath;
  if (broken) *broken = false;
  // SQLite takes an empty file for a new database; ours never is one once created.
  struct stat info {};
  if (::stat(databasePath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
    if (broken) *broken = true;
    return Fail("preferences " + databasePath + " are empty");
  }
  auto fail = [&](const std::string& what) {
    if (broken) *broken = ContentIsBroken(store->db);
    return Fail(Message(store->db, what));
  };
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(databasePath.c_str(), &store->db, flags, nullptr) != SQLITE_OK) {
    return fail("cannot open preferences " + databasePath);
  }
  // Another running instance may hold the write lock for a moment.
  sqlite3_busy_timeout(store->db, 2000);
  // Reading the schema first: a file that is not a database fails here, before
  // anything could be written into it.
  if (sqlite3_exec(store->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return fail("cannot read preferences " + databasePath);
  }
  // SQLite quietly opens a file it may not write read-only; sets would then fail one by one.
  if (sqlite3_db_readonly(store->db, "main") == 1) {
    return Fail("cannot write preferences " + databasePath + ": the file is read-only");
  }
  // A full sync of the write-ahead log at every commit makes each set durable.
  for (const char* statement : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", Schema}) {
    if (sqlite3_exec(store->db, statement, nullptr, nullptr, nullptr) != SQLITE_OK) {
      return fail("cannot prepare preferences " + databasePath);
    }
  }
  if (auto prepared = store->Prepare(); !prepared) {
    if (broken) *broken = ContentIsBroken(store->db);
    return std::unexpected(prepared.error());
  }
  if (auto loaded = store->LoadAll(); !loaded) {
    if (broken) *broken = ContentIsBroken(store->db);
    return std::unexpected(loaded.error());
  }
  // A store from before backups, or one whose backup went: it gets one now.
  if (::access(BackupPath(databasePath).c_str(), F_OK) != 0) store->KeepBackup();
  return store;
}

Result<std::unique_ptr<MemoryPreferences>> SqlitePreferences::ReadOnly(
    const std::string& databasePath) {
  struct stat info {};
  if (::stat(databasePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    return Fail("no preferences to read in " + databasePath);
  }
  // First as a reader that still sees the write-ahead log; then, when even its shared
  // memory file cannot be made (a full disk), as an immutable file: a store closed
  // cleanly has everything in the file itself.
  Result<std::unique_ptr<MemoryPreferences>> result = Fail("cannot read " + databasePath);
  const std::string uri = "file:" + databasePath + "?immutable=1";
  for (bool immutable : {false, true}) {
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences());
    store->path = databasePath;
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
    const char* name = immutable ? uri.c_str() : databasePath.c_str();
    if (sqlite3_open_v2(name, &store->db, flags, nullptr) != SQLITE_OK) {
      result = Fail(Message(store->db, "cannot open preferences " + databasePath));
      continue;
    }
    if (auto loaded = store->LoadAll(); !loaded) {
      result = std::unexpected(loaded.error());
      continue;
    }
    auto values = std::make_unique<MemoryPreferences>();
    *values = store->cache;
    return values;
  }
  return result;
}

void SqlitePreferences::KeepBackup() {
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(db, "main", &size, 0);
  if (!image) return;
  std::vector<std::uint8_t> bytes(image, image + size);
  sqlite3_free(image);
  if (bytes == backedUp) return;
  auto written = WriteFileAtomically(BackupPath(path), bytes);
  if (!written) {
    LogWarning("preferences: the backup is not written: ", written.error().Message);
    return;
  }
  backedUp = std::move(bytes);
}

SqlitePreferences::~SqlitePreferences() {
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  sqlite3_close(db);
}

Result<void> SqlitePreferences::Prepare() {
  const char* upsertSql =
      "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
  if (sqlite3_prepare_v3(db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db, "DELETE FROM preferences WHERE key = ?1", -1,
                         SQLITE_PREPARE_PERSISTENT, &remove, nullptr) != SQLITE_OK) {
    return Fail(Message(db, "cannot prepare preferences statements"));
  }
  return {};
}

Result<void> SqlitePreferences::LoadAll() {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &select, nullptr) !=
      SQLITE_OK) {
    return Fail(Message(db, "cannot read preferences"));
  }
  int status;
  while ((status = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
      auto value = sqlite3_column_int64(select, 1);
      (void)cache.SetInt(key, static_cast<std::int32_t>(value));
    } else {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      int size = sqlite3_column_bytes(select, 1);
      (void)cache.SetString(key, std::string(text ? text : "", static_cast<std::size_t>(size)));
    }
  }
  sqlite3_finalize(select);
  if (status != SQLITE_DONE) return Fail(Message(db, "cannot read preferences"));
  return {};
}

// Runs one bound statement as its own transaction (autocommit) and resets it.
Result<void> SqlitePreferences::Step(sqlite3_stmt* statement, const std::string& key) {
  int status = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (status != SQLITE_DONE) {
    auto error = Message(db, "cannot store preference \"" + key + "\"");
    LogError(error);
    return Fail(error);
  }
  KeepBackup();
  return {};
}

Result<void> SqlitePreferences::SetInt(const std::string& key, std::int32_t value) {
  // Unchanged values are not written: a start that changes nothing writes nothing. (The
  // second look tells a stored integer from a text, whose GetInt gives the default.)
  if (cache.Has(key) && cache.GetInt(key, value) == value && cache.GetInt(key, ~value) == value) {
    return {};
  }
  (void)cache.SetInt(key, value);
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(upsert, 2, value);
  return Step(upsert, key);
}

Result<void> SqlitePreferences::SetString(const std::string& key, const std::string& value) {
  if (cache.Has(key) && cache.GetString(key, value) == value &&
      cache.GetString(key, value + "?") == value) {
    return {};
  }
  (void)cache.SetString(key, value);
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return Step(upsert, key);
}

Result<void> SqlitePreferences::Delete(const std::string& key) {
  if (!cache.Has(key)) return {};
  (void)cache.Delete(key);
  sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return Step(remove, key);
}

namespace {

// Moves the database and its journals to `kept`; journals of an older kept copy would
// be read as this one's, so they go first.
bool MoveAside(const std::string& databasePath, const std::string& kept) {
  for (const char* journal : {"-wal", "-shm"}) std::remove((kept + journal).c_str());
  bool moved = std::rename(databasePath.c_str(), kept.c_str()) == 0;
  for (const char* journal : {"-wal", "-shm"}) {
    std::string from = databasePath + journal, to = kept + journal;
    if (std::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) moved = false;
  }
  return moved;
}

// Puts the backup's copy where the broken database was; false when it does not read.
bool RestoreBackup(const std::string& databasePath) {
  const std::string backup = BackupPath(databasePath);
  if (!SqlitePreferences::ReadOnly(backup)) return false;
  auto bytes = ReadWholeFile(backup, 64u << 20);
  return bytes && WriteFileAtomically(databasePath, *bytes);
}

}  // namespace

std::unique_ptr<Preferences> OpenPreferencesOrMemory(const std::string& databasePath) {
  bool broken = false;
  auto opened = SqlitePreferences::Open(databasePath, &broken);
  if (opened) return std::move(*opened);
  const std::string kept = BrokenPreferencesPath(databasePath);
  if (broken && MoveAside(databasePath, kept)) {
    // Running on memory would show the tutorial and unpack again at every start.
    const bool restored = RestoreBackup(databasePath);
    auto fresh = SqlitePreferences::Open(databasePath);
    if (fresh) {
      LogError(opened.error().Message, "; it is kept as ", kept,
               restored ? "; recovered: the preferences are read from " + BackupPath(databasePath)
                        : std::string(" and the game starts a new preferences store"));
      return std::move(*fresh);
    }
    // Not writable (the disk filled up meanwhile): read-only below.
    opened = std::unexpected(fresh.error());
  }
  // Not new, only not writable: the player's values stand, read-only for this run.
  for (const std::string& source : {databasePath, BackupPath(databasePath)}) {
    if (auto values = SqlitePreferences::ReadOnly(source)) {
      LogError(opened.error().Message, "; the game reads its settings from ", source,
               " and keeps changes in memory for this run");
      return std::move(*values);
    }
  }
  LogError(opened.error().Message,
           "; the game keeps its settings in memory for this run, and the file is left as it is");
  return std::make_unique<MemoryPreferences>();
}

}  // namespace tinfold::platform
