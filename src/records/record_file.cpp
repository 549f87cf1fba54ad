#include "records/record_file.hpp"

#include <utility>

#include "platform/log.hpp"
#include "util/ascii.hpp"

namespace tinfold::content {

platform::Task<RecordLoad> RecordFile::Load(Accept accept) {
  auto& files = state->Files;
  const std::string path = state->Path;
  RecordLoad load;
  auto bytes = co_await files.ReadAll(path, state->MaxBytes);
  if (bytes) {
    auto accepted = accept(FromAsciiBytes(*bytes));
    if (accepted) {
      state->Latest = std::move(*bytes);
      state->FileGood = true;
      load.Origin = RecordOrigin::File;
      co_return load;
    }
    load.Problem = accepted.error().Message;
  } else if (bytes.error().Kind != ErrorKind::Missing) {
    load.Problem = bytes.error().Message;
  }
  // A file that is there but unusable goes out of the way of the next write, by name
  // only. One that could not be read for another reason (a failing disk) stays put.
  if (bytes || bytes.error().Kind == ErrorKind::TooLarge) {
    auto kept = co_await files.KeepAsBroken(path);
    if (!kept) platform::LogError(path, " cannot be kept aside: ", kept.error().Message);
  }
  auto backup = co_await files.ReadAll(platform::BackupPath(path), state->MaxBytes);
  if (backup) {
    if (auto accepted = accept(FromAsciiBytes(*backup)); accepted) {
      load.Origin = RecordOrigin::Backup;
      co_return load;
    } else if (!load.Broken()) {
      load.Problem = "its backup is broken too: " + accepted.error().Message;
    }
  }
  co_return load;
}

void RecordFile::Save(platform::Bytes bytes, std::function<void(Result<void>)> done) {
  auto& s = *state;
  if (s.Latest && *s.Latest == bytes) {
    // Answered after the writes in flight, like a write would be.
    if (done) s.Files.Exists(s.Path, [done](bool) { done({}); });
    return;
  }
  s.Latest = bytes;
  auto finished = [state = state, bytes, done = std::move(done)](Result<void> written) {
    if (written) {
      state->FileGood = true;
    } else if (state->Latest && *state->Latest == bytes) {
      state->Latest.reset();  // the file holds the earlier bytes, or none
    }
    if (done) done(std::move(written));
  };
  if (s.FileGood) {
    s.Files.WriteAllKeepingBackup(s.Path, std::move(bytes), std::move(finished));
  } else {
    s.Files.WriteAll(s.Path, std::move(bytes), std::move(finished));
  }
}

}  // namespace tinfold::content
