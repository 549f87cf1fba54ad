// The rules every FileSystem keeps, checked on the POSIX one and on the memory one
// that core tests use in its place, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/posix_file_system.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

// Copies by length, so zero characters inside the text are kept and no terminator is added.
Bytes B(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

struct PosixFiles {
  explicit PosixFiles(PooledTaskRunner& runner) : files(folder.Path(), runner) {}
  // Must stay above files: members are built in declaration order, and files needs the folder's
  // path.
  TempDataFolder folder;
  PosixFileSystem files;
};
// Has the same shape as PosixFiles, a constructor taking the runner and a member called files,
// which is all the fixture asks of a backend.
struct MemoryFiles {
  explicit MemoryFiles(PooledTaskRunner& runner) : files(runner) {}
  MemoryFileSystem files;
};

// Each wrapper below turns a callback operation into a plain return value through Await. The
// lambdas may capture by reference because the wrapper returns only once it has the result.
template <class Backend>
class FileSystemContract : public ::testing::Test {
 protected:
  // Declared before the backend, which is built with it and must be destroyed first.
  PooledTaskRunner runner{2};
  Backend backend{runner};
  // Typed as the interface, so the tests can use only what both backends share.
  FileSystem& files = backend.files;

  Result<void> Write(const std::string& path, const std::string& text) {
    return Await<Result<void>>(runner, [&](auto done) { files.WriteAll(path, B(text), done); });
  }
  Result<void> WriteCache(const std::string& path, const std::string& text) {
    return Await<Result<void>>(runner, [&](auto done) { files.WriteCache(path, B(text), done); });
  }
  Result<void> SyncCache() {
    return Await<Result<void>>(runner, [&](auto done) { files.SyncCache(done); });
  }
  Result<void> Append(const std::string& path, const std::string& text) {
    return Await<Result<void>>(runner, [&](auto done) { files.Append(path, B(text), done); });
  }
  Result<std::string> Read(const std::string& path) {
    auto bytes = Await<Result<Bytes>>(runner, [&](auto done) { files.ReadAll(path, done); });
    // Passes the whole error on, since some tests check its Kind and not just that the read
    // failed.
    if (!bytes) return std::unexpected(bytes.error());
    return std::string(bytes->begin(), bytes->end());
  }
  Result<void> MakeFolder(const std::string& path) {
    return Await<Result<void>>(runner, [&](auto done) { files.CreateFolder(path, done); });
  }
  Result<std::vector<std::string>> List(const std::string& path) {
    return Await<Result<std::vector<std::string>>>(
        runner, [&](auto done) { files.ListFolder(path, done); });
  }
  Result<void> Remove(const std::string& path) {
    return Await<Result<void>>(runner, [&](auto done) { files.Delete(path, done); });
  }
  Result<void> RemoveFolder(const std::string& path) {
    return Await<Result<void>>(runner, [&](auto done) { files.DeleteFolder(path, done); });
  }
  bool Exists(const std::string& path) {
    return Await<bool>(runner, [&](auto done) { files.Exists(path, done); });
  }
};

using Backends = ::testing::Types<PosixFiles, MemoryFiles>;
// Runs every TYPED_TEST below once per backend. The test bodies need this-> because their base
// class depends on the type parameter.
TYPED_TEST_SUITE(FileSystemContract, Backends);

TYPED_TEST(FileSystemContract, WriteReplacesAndAppendExtends) {
  ASSERT_TRUE(this->Write("gamesave.json", "first version, long"));
  // The second text is shorter on purpose: overwriting without truncation would leave
  // "secondversion, long".
  ASSERT_TRUE(this->Write("gamesave.json", "second"));
  EXPECT_EQ(this->Read("gamesave.json").value(), "second");
  // The file does not exist yet, so the first append has to create it.
  ASSERT_TRUE(this->Append("events.log", "a\n"));
  ASSERT_TRUE(this->Append("events.log", "b\n"));
  EXPECT_EQ(this->Read("events.log").value(), "a\nb\n");
  ASSERT_TRUE(this->Write("empty.bytes", ""));
  // An empty file reads as empty content, not as an error.
  EXPECT_EQ(this->Read("empty.bytes").value(), "");
}

// A cache write replaces the file like a record write (a killed process leaves one of the
// two whole) and leaves no temporary file in the listing; the sync afterwards succeeds.
TYPED_TEST(FileSystemContract, CacheWritesReplaceLikeRecordWrites) {
  ASSERT_TRUE(this->MakeFolder("thumbnails"));
  ASSERT_TRUE(this->WriteCache("thumbnails/a.png", "first version, long"));
  ASSERT_TRUE(this->WriteCache("thumbnails/a.png", "second"));
  EXPECT_EQ(this->Read("thumbnails/a.png").value(), "second");
  EXPECT_EQ(this->List("thumbnails").value(), (std::vector<std::string>{"a.png"}));
  // Cache writes keep the same path rules as record writes: the folder must exist and the path
  // must stay inside the data folder.
  EXPECT_FALSE(this->WriteCache("missing/a.png", "x"));
  EXPECT_FALSE(this->WriteCache("../a.png", "x"));
  EXPECT_TRUE(this->SyncCache());
}

TYPED_TEST(FileSystemContract, ReadingWhatIsNotThereFails) {
  EXPECT_FALSE(this->Read("gamesave.json"));
  EXPECT_FALSE(this->Exists("gamesave.json"));
  // A file needs its folder: the writer creates folders first.
  EXPECT_FALSE(this->Write("process/pic_1.bytes", "x"));
  // The refused write must not have created the folder on its way.
  EXPECT_FALSE(this->Exists("process"));
}

TYPED_TEST(FileSystemContract, FoldersAreCreatedListedAndDeletedWhole) {
  ASSERT_TRUE(this->MakeFolder("thumbnails"));
  ASSERT_TRUE(this->MakeFolder("thumbnails"));  // again: nothing to do
  // Creates the missing parents as well.
  ASSERT_TRUE(this->MakeFolder("musics/deep/er"));
  ASSERT_TRUE(this->Write("thumbnails/b.png", "b"));
  ASSERT_TRUE(this->Write("thumbnails/a.png", "a"));
  ASSERT_TRUE(this->MakeFolder("thumbnails/sub"));
  // Names come back sorted, although b.png was written first, without their folder, and with files
  // and subfolders mixed.
  EXPECT_EQ(this->List("thumbnails").value(), (std::vector<std::string>{"a.png", "b.png", "sub"}));
  // The empty path is the data folder itself. Only direct children are listed, so musics/deep does
  // not appear.
  EXPECT_EQ(this->List("").value(), (std::vector<std::string>{"musics", "thumbnails"}));
  // A missing folder is an error, not an empty list.
  EXPECT_FALSE(this->List("nothing"));

  EXPECT_FALSE(this->Remove("thumbnails"));  // a folder is not deleted as a file
  ASSERT_TRUE(this->Remove("thumbnails/a.png"));
  ASSERT_TRUE(this->Remove("thumbnails/a.png"));  // already gone: fine
  EXPECT_FALSE(this->Exists("thumbnails/a.png"));

  EXPECT_FALSE(this->RemoveFolder("thumbnails/b.png"));  // a file is not deleted as a folder
  ASSERT_TRUE(this->RemoveFolder("thumbnails"));
  EXPECT_FALSE(this->Exists("thumbnails"));
  EXPECT_FALSE(this->Exists("thumbnails/b.png"));
  // Deleting a folder that is already gone succeeds, just as it does for a file.
  ASSERT_TRUE(this->RemoveFolder("thumbnails"));
  EXPECT_TRUE(this->Exists("musics/deep/er"));
  EXPECT_TRUE(this->Exists(""));
}

TYPED_TEST(FileSystemContract, PathsOutsideTheDataFolderAreRejected) {
  // Makes the folder real, so that paths through it are refused for their spelling and not because
  // a folder is missing.
  ASSERT_TRUE(this->MakeFolder("a"));
  // Dot segments are refused even where the path would stay inside, as in a/./x. The last entry
  // passes its length of 5 because a plain literal would end at the zero and become the valid path
  // a/x.
  for (std::string path :
       std::vector<std::string>{"/etc/passwd", "../x", "a/../../x", "a/..", "./a/x", "a/./x",
                                "a\\x", std::string("a/x\0y", 5)}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(this->Write(path, "x"));
    EXPECT_FALSE(this->Append(path, "x"));
    EXPECT_FALSE(this->Read(path));
    // Deleting a missing file normally succeeds, so a failure here shows that the path itself was
    // refused.
    EXPECT_FALSE(this->Remove(path));
    EXPECT_FALSE(this->RemoveFolder(path));
    EXPECT_FALSE(this->MakeFolder(path));
    EXPECT_FALSE(this->List(path));
    // Exists has no way to report an error, so a refused path simply counts as absent.
    EXPECT_FALSE(this->Exists(path));
  }
  // The data folder itself can be listed but never deleted or written as a file.
  EXPECT_FALSE(this->RemoveFolder(""));
  EXPECT_FALSE(this->Write("", "x"));
  // The folder survives the attempt to delete it through a/.. and the other spellings.
  EXPECT_TRUE(this->Exists("a"));
}

TYPED_TEST(FileSystemContract, EquivalentSpellingsNameOneFile) {
  // Repeated and trailing slashes are tolerated, unlike the dot segments refused above.
  ASSERT_TRUE(this->MakeFolder("process/"));
  ASSERT_TRUE(this->Write("process//pic.bytes", "x"));
  EXPECT_EQ(this->Read("process/pic.bytes").value(), "x");
  EXPECT_EQ(this->List("process/").value(), std::vector<std::string>{"pic.bytes"});
}

TYPED_TEST(FileSystemContract, ReadRangeGivesThePartAskedFor) {
  ASSERT_TRUE(this->Write("gamedata.bytes", "0123456789"));
  auto range = [&](std::uint64_t offset, std::uint64_t length) {
    auto bytes = Await<Result<Bytes>>(this->runner, [&](auto done) {
      this->files.ReadRange("gamedata.bytes", offset, length, done);
    });
    return std::string(bytes.value().begin(), bytes.value().end());
  };
  // Offset 2 and length 3 cover the bytes at 2, 3 and 4.
  EXPECT_EQ(range(2, 3), "234");
  EXPECT_EQ(range(8, 10), "89");  // cut at the end
  // Starting beyond the ten bytes gives an empty success, while a missing file below is an error.
  EXPECT_EQ(range(12, 4), "");
  auto missing = Await<Result<Bytes>>(
      this->runner, [&](auto done) { this->files.ReadRange("nothing", 0, 1, done); });
  EXPECT_FALSE(missing);
}

TYPED_TEST(FileSystemContract, ResultsArriveOnTheMainQueueNeverInline) {
  bool arrived = false;
  this->files.Exists("x", [&](bool) { arrived = true; });
  // Holds even if a worker has already finished, because the callback waits until this thread runs
  // the main queue in RunUntil.
  EXPECT_FALSE(arrived);
  this->runner.RunUntil([&] { return arrived; });
}

TYPED_TEST(FileSystemContract, ALimitedReadRefusesALargerFileByItsKind) {
  ASSERT_TRUE(this->Write("record.json", "0123456789"));
  auto read = [&](std::uint64_t limit) {
    return Await<Result<Bytes>>(
        this->runner, [&](auto done) { this->files.ReadAll("record.json", limit, done); });
  };
  // The limit is inclusive: ten bytes pass a limit of 10. With 9 the read fails outright and is
  // not cut short as ReadRange would do.
  EXPECT_EQ(read(10).value(), B("0123456789"));
  auto refused = read(9);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().Kind, ErrorKind::TooLarge);
  EXPECT_EQ(this->Read("missing").error().Kind, ErrorKind::Missing);
}

TYPED_TEST(FileSystemContract, RenameMovesAFileOverAnother) {
  ASSERT_TRUE(this->Write("a.json", "new"));
  ASSERT_TRUE(this->Write("a.json.broken", "older"));
  auto rename = [&](const std::string& from, const std::string& to) {
    return Await<Result<void>>(this->runner,
                               [&](auto done) { this->files.Rename(from, to, done); });
  };
  // The target already exists, and its older content is replaced.
  ASSERT_TRUE(rename("a.json", "a.json.broken"));
  EXPECT_EQ(this->Read("a.json.broken").value(), "new");
  EXPECT_EQ(this->Read("a.json").error().Kind, ErrorKind::Missing);
  // The first rename took a.json away, so a second one has no source.
  EXPECT_EQ(rename("a.json", "b.json").error().Kind, ErrorKind::Missing);
  // The destination is checked like any other path, and the refusal leaves the source in place.
  EXPECT_FALSE(rename("a.json.broken", "../b.json"));
  EXPECT_EQ(this->Read("a.json.broken").value(), "new");
}

TYPED_TEST(FileSystemContract, WritingWithABackupKeepsTheFileItReplaces) {
  auto write = [&](const std::string& text) {
    return Await<Result<void>>(this->runner, [&](auto done) {
      this->files.WriteAllKeepingBackup("save.json", B(text), done);
    });
  };
  ASSERT_TRUE(write("first"));
  // The first write replaces nothing, so there is no backup yet.
  EXPECT_EQ(this->Read("save.json.bak").error().Kind, ErrorKind::Missing);
  ASSERT_TRUE(write("second"));
  ASSERT_TRUE(write("third"));
  EXPECT_EQ(this->Read("save.json").value(), "third");
  // Only one generation is kept: the third write puts "second" in the backup, and "first" is gone.
  EXPECT_EQ(this->Read("save.json.bak").value(), "second");
  EXPECT_EQ(this->List("").value(), (std::vector<std::string>{"save.json", "save.json.bak"}));
}

}  // namespace
}  // namespace tinfold::platform
