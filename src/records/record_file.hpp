#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"

namespace tinfold::content {

// Where a record came from when it was loaded.
enum class RecordOrigin {
  File,    // the file itself
  Backup,  // its last good version (BackupPath), the file being broken or gone
  None,    // neither: the record starts empty (a first start, or both lost)
};

struct RecordLoad {
  RecordOrigin Origin = RecordOrigin::None;
  // What was wrong with the file when it was there but could not be used; empty when
  // it was fine or simply missing.
  std::string Problem;
  bool Broken() const { return !Problem.empty(); }
};

// One file of a record the player cannot recreate ("gamesave.json", "socialdata.json",
// ...). It is read within its size limit; a file that is too large or does not parse is
// kept as BrokenPath (renamed, never copied) and the last good version, kept beside it
// as BackupPath at every write, is read instead. A write whose bytes are what the file
// already holds is skipped, so a start that changes nothing writes nothing.
class RecordFile {
 public:
  // Save records and social data stay far below this (a few hundred bytes a picture).
  static constexpr std::uint64_t MaxBytes = 8ull << 20;

  // Parses the file's text into the record; an error leaves the record as it was.
  using Accept = std::function<Result<void>(std::string_view text)>;
  // The Accept of a record type with a static Parse(text).
  template <class Record>
  static Accept Into(Record& record) {
    return [&record](std::string_view text) -> Result<void> {
      auto parsed = Record::Parse(text);
      if (!parsed) return std::unexpected(parsed.error());
      record = std::move(*parsed);
      return {};
    };
  }

  RecordFile(platform::FileSystem& files, std::string path, std::uint64_t maxBytes = MaxBytes)
      : state(std::make_shared<State>(files, std::move(path), maxBytes)) {}

  const std::string& Path() const { return state->Path; }

  platform::Task<RecordLoad> Load(Accept accept);

  // Writes the record's bytes. The previous file is kept as the backup only when it was
  // known good: a broken file must never replace the last good version. The write starts
  // when the task is first awaited; from then on the task uses only the shared state, so it
  // may run on, detached, after the record file is gone.
  platform::Task<Result<void>> Save(platform::Bytes bytes);
  // Save, with a failed write logged: the next save writes the record again.
  platform::Task<Result<void>> SaveLogged(platform::Bytes bytes);

 private:
  struct State {
    State(platform::FileSystem& files, std::string path, std::uint64_t maxBytes)
        : Files(files), Path(std::move(path)), MaxBytes(maxBytes) {}
    platform::FileSystem& Files;
    std::string Path;
    std::uint64_t MaxBytes;
    // What the file holds once the writes started so far have landed; empty when that
    // is not known (never read, or a write failed).
    std::optional<platform::Bytes> Latest;
    bool FileGood = false;  // the file on disk is one this game read or wrote whole
  };
  std::shared_ptr<State> state;
};

// Runs a record's write to its end, whatever becomes of its caller; `done` (may be empty)
// runs when it is over.
void SaveDetached(platform::Task<Result<void>> write, std::function<void()> done);

}  // namespace tinfold::content
