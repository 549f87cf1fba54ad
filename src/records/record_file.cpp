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

platform::Task<Result<void>> RecordFile::Save(platform::Bytes bytes) {
  auto s = state;
  if (s->Latest && *s->Latest == bytes) {
    // Answered after the writes in flight, like a write would be.
    co_await s->Files.Exists(s->Path);
    co_return Result<void>{};
  }
  s->Latest = bytes;
  Result<void> written;
  if (s->FileGood) {
    written = co_await s->Files.WriteAllKeepingBackup(s->Path, bytes);
  } else {
    written = co_await s->Files.WriteAll(s->Path, bytes);
  }
  if (written) {
    s->FileGood = true;
  } else if (s->Latest && *s->Latest == bytes) {
    s->Latest.reset();  // the file holds the earlier bytes, or none
  }
  co_return written;
}

namespace {

platform::Task<Result<void>> Logged(platform::Task<Result<void>> write, std::string path) {
  auto written = co_await std::move(write);
  if (!written) platform::LogWarning("writing ", path, " failed: ", written.error().Message);
  co_return written;
}

platform::Task<void> ThenDone(platform::Task<Result<void>> write, std::function<void()> done) {
  co_await std::move(write);
  if (done) done();
}

}  // namespace

platform::Task<Result<void>> RecordFile::SaveLogged(platform::Bytes bytes) {
  return Logged(Save(std::move(bytes)), state->Path);
}

void SaveDetached(platform::Task<Result<void>> write, std::function<void()> done) {
  platform::StartDetached(ThenDone(std::move(write), std::move(done)));
}

}  // namespace tinfold::content
