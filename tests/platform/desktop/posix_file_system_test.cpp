#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/atomic_file.hpp"
#include "platform/desktop/posix_file_system.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

Bytes B(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Reads past the class under test. A file that cannot be opened gives an empty string, not an
// error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted to make comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the file-size limit for the test's duration, so a write fails partway
// through even for root, who ignores folder permissions.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The signal's default action would end the process, so it must be ignored before the limit
    // drops.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit lowered = previous;
    // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
    // limit again without privileges.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // The reverse of the constructor: the limit is lifted first, while the signal is still
    // ignored.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = nullptr;
};

// The file system is built from the folder's path and the runner, so both are declared before it
// and outlive it.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  PooledTaskRunner runner{4};
  PosixFileSystem files{folder.Path(), runner};

  Result<void> Write(const std::string& path, const std::string& text) {
    return Await<Result<void>>(runner, [&](auto done) { files.WriteAll(path, B(text), done); });
  }
};

TEST_F(PosixFileSystemTest, AFailedWriteLeavesTheOldFileWhole) {
  const std::string old = "{\"Pictures\":{\"a\":1}}";
  ASSERT_TRUE(Write("gamesave.json", old));
  Result<void> failed;
  {
    // The limit applies to the whole process and so reaches the worker that writes: of 100000
    // bytes at most 4096 fit. The scope ends before the checks, so these run under the normal
    // limit.
    FileSizeLimit limit(4096);
    failed = Write("gamesave.json", std::string(100000, 'x'));
  }
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().Message.find("gamesave.json"), std::string::npos);
  // Still the old content: the target is not opened for writing but replaced once the new file is
  // complete.
  EXPECT_EQ(Slurp(folder / "gamesave.json"), old);
  // No half-written temporary file stays behind.
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"gamesave.json"});
}

// A run killed after linking the backup and before replacing the file leaves the backup a
// second name of the file itself.
TEST_F(PosixFileSystemTest, AWriteAfterAKilledBackupLeavesNoTemporaryName) {
  std::ofstream(folder / "db_tmp.json") << "one";
  std::filesystem::create_hard_link(folder / "db_tmp.json", folder / "db_tmp.json.bak");
  ASSERT_TRUE(Await<Result<void>>(
      runner, [&](auto done) { files.WriteAllKeepingBackup("db_tmp.json", B("two"), done); }));
  EXPECT_EQ(Slurp(folder / "db_tmp.json"), "two");
  EXPECT_EQ(Slurp(folder / "db_tmp.json.bak"), "one");
  EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"db_tmp.json", "db_tmp.json.bak"}));
}

TEST_F(PosixFileSystemTest, AFailedWriteWithABackupLeavesFileAndBackupAsTheyWere) {
  auto write = [&](const std::string& text) {
    return Await<Result<void>>(
        runner, [&](auto done) { files.WriteAllKeepingBackup("gamesave.json", B(text), done); });
  };
  ASSERT_TRUE(write("one"));
  ASSERT_TRUE(write("two"));
  Result<void> failed;
  {
    FileSizeLimit limit(4096);
    failed = write(std::string(100000, 'x'));
  }
  ASSERT_FALSE(failed);
  EXPECT_EQ(Slurp(folder / "gamesave.json"), "two");
  EXPECT_EQ(Slurp(folder / "gamesave.json.bak"), "one");
  EXPECT_EQ(Entries(folder.Path()),
            (std::vector<std::string>{"gamesave.json", "gamesave.json.bak"}));
}

// A 1 GiB file (sparse: it takes no disk) is refused from its size, before a byte of it
// is read or allocated; the limit of a plain read is far below it too.
TEST_F(PosixFileSystemTest, AHugeFileIsRefusedByItsSize) {
  std::ofstream(folder / "gamesave.json").close();
  std::filesystem::resize_file(folder / "gamesave.json", std::uintmax_t{1} << 30);
  for (std::uint64_t limit : {std::uint64_t{8} << 20, DefaultReadLimit}) {
    auto read = Await<Result<Bytes>>(
        runner, [&](auto done) { files.ReadAll("gamesave.json", limit, done); });
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Kind, ErrorKind::TooLarge);
  }
}

TEST(DiskErrors, AFullDeviceSaysSo) {
  EXPECT_EQ(AppendToFile("/dev/full", B("x")).error().Kind, ErrorKind::DiskFull);
}

TEST_F(PosixFileSystemTest, AWriteThatCannotStartLeavesTheTargetAlone) {
  // The temporary file cannot be made: its folder is missing.
  auto failed = WriteFileAtomically(folder / "gone/gamesave.json", B("x"));
  ASSERT_FALSE(failed);
  // The failed write must not create the missing folder either.
  EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
  // The target is a folder: the rename fails and the folder stays as it was.
  std::filesystem::create_directory(folder / "thumbnails");
  std::ofstream(folder / "thumbnails/a.png") << "png";
  EXPECT_FALSE(Write("thumbnails", "x"));
  EXPECT_EQ(Slurp(folder / "thumbnails/a.png"), "png");
  // The temporary file was complete when the rename failed and has to be removed all the same.
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"thumbnails"});
}

TEST_F(PosixFileSystemTest, WritesToOnePathLandInTheOrderTheyStarted) {
  ASSERT_TRUE(Await<Result<void>>(runner, [&](auto done) { files.CreateFolder("process", done); }));
  // Text 0 is followed by 10000 dots and text 199 by 50, so a later write would easily overtake if
  // writes to one path ran side by side on the four workers.
  constexpr int count = 200;
  std::vector<int> finished;
  for (int i = 0; i < count; ++i) {
    // Earlier writes are longer: one that could overtake would finish first.
    std::string text = std::to_string(i) + std::string(std::size_t(count - i) * 50, '.');
    files.WriteAll("process/ordered.bytes", B(text), [&finished, i](Result<void> r) {
      EXPECT_TRUE(r) << r.error().Message;
      finished.push_back(i);
    });
    // Writes to other paths run beside them, on the other workers.
    files.WriteAll("process/other" + std::to_string(i % 3), B(text), [](Result<void>) {});
  }
  // The callbacks run on this thread while it waits here, so the vector needs no lock.
  runner.RunUntil([&] { return finished.size() == count; });
  std::vector<int> expected(count);
  for (int i = 0; i < count; ++i) expected[std::size_t(i)] = i;
  EXPECT_EQ(finished, expected);
  auto last = Slurp(folder / "process/ordered.bytes");
  // Order of callbacks alone would not prove the order on disk, so the file must also hold the
  // last text, 199 with its 50 dots.
  EXPECT_EQ(last, std::to_string(count - 1) + std::string(50, '.'));
}

TEST_F(PosixFileSystemTest, AReadSeesTheWritesStartedBeforeIt) {
  // None of these writes is awaited; the read queues behind them and must give the last value, not
  // an earlier one or an error.
  for (int i = 0; i < 50; ++i) files.WriteAll("n.txt", B(std::to_string(i)), [](Result<void>) {});
  auto read = Await<Result<Bytes>>(runner, [&](auto done) { files.ReadAll("n.txt", done); });
  EXPECT_EQ(std::string(read.value().begin(), read.value().end()), "49");
}

TEST_F(PosixFileSystemTest, TemporaryFilesAreNotListedAndAbandonedOnesGo) {
  // One of a writer that still runs (this process) and one of a process long gone.
  auto running = std::string(TemporaryFilePrefix) + std::to_string(::getpid()) + "-0-a.json";
  // The number after the prefix is the writer's process id. This one lies above the largest id
  // Linux hands out, so no such process can be running.
  auto abandoned = std::string(TemporaryFilePrefix) + "999999999-0-gamesave.json";
  std::ofstream(folder / running) << "in progress";
  std::ofstream(folder / abandoned) << "half";
  ASSERT_TRUE(Write("gamesave.json", "{}"));
  auto names = Await<Result<std::vector<std::string>>>(
      runner, [&](auto done) { files.ListFolder("", done); });
  EXPECT_EQ(names.value(), std::vector<std::string>{"gamesave.json"});
  // The listing above hides both files, but on disk just the abandoned one is gone: deleting the
  // other would destroy a write still in progress.
  EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{running, "gamesave.json"}));
}

TEST_F(PosixFileSystemTest, LeftoversOfAnEarlierProcessWithThisIdDoNotStopAWrite) {
  // What a killed process with the same id as this one could have left behind.
  for (int n = 0; n < 2000; ++n) {
    std::ofstream(folder / (std::string(TemporaryFilePrefix) + std::to_string(::getpid()) + "-" +
                            std::to_string(n) + "-gamesave.json"))
        << "half";
  }
  ASSERT_TRUE(Write("gamesave.json", "{}"));
  EXPECT_EQ(Slurp(folder / "gamesave.json"), "{}");
}

TEST(RemoveTemporaryFiles, ClearsEveryFolderBelowAndKeepsTheRest) {
  TempDataFolder folder;
  std::filesystem::create_directories(folder / "process");
  std::filesystem::create_directories(folder / "music/pack");
  // Names process 1, which exists on a running system: this cleanup removes temporary files
  // without asking whether their writer still runs, so it must not run beside a write.
  const std::string temporary = std::string(TemporaryFilePrefix) + "1-0-";
  for (auto name : {temporary + "gamesave.json", "process/" + temporary + "a.bytes",
                    "music/pack/" + temporary + "t.ogg"}) {
    std::ofstream(folder / name) << "half";
  }
  std::ofstream(folder / "gamesave.json") << "{}";
  std::ofstream(folder / "process/a.bytes") << "marks";
  // A folder whose name looks temporary stays, so the count below is 3, one file in each of the
  // three places.
  std::filesystem::create_directories(folder / (temporary + "folder"));

  EXPECT_EQ(RemoveTemporaryFiles(folder.Path()), 3u);
  EXPECT_EQ(Entries(folder.Path()),
            (std::vector<std::string>{temporary + "folder", "gamesave.json", "music", "process"}));
  EXPECT_EQ(Entries(folder / "process"), std::vector<std::string>{"a.bytes"});
  EXPECT_TRUE(Entries(folder / "music/pack").empty());
}

TEST_F(PosixFileSystemTest, ARejectedPathTouchesNothingOutside) {
  auto outside = std::filesystem::path(folder.Path()).parent_path() / "escaped.txt";
  // Clears what an earlier run may have left, as the last check would otherwise fail for the wrong
  // reason.
  std::filesystem::remove(outside);
  EXPECT_FALSE(Write("../escaped.txt", "x"));
  // The same target as an absolute path, which must be refused as well as the one that climbs out
  // with dots.
  EXPECT_FALSE(Write(outside.string(), "x"));
  EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace tinfold::platform
