// A data folder of the layout before the cache and state folders: every file moves,
// nothing is lost, a second start changes nothing, and a move cut short goes on.
#include "platform/desktop/folder_migration.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/desktop/split_file_system.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

namespace fs = std::filesystem;

// Every file below a folder with its content, by path relative to it.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

class FolderMigrationTest : public testing::Test {
 protected:
  FolderMigrationTest() {
    folders.Data = root / "data";
    folders.Cache = root / "cache";
    folders.State = root / "state";
    for (const auto& f : {folders.Data, folders.Cache, folders.State}) fs::create_directories(f);
    // The old layout: everything in the data folder, the window beside the settings.
    Put(folders.Data + "/gamesave.json", "{\"Pictures\":{}}");
    Put(folders.Data + "/process/cat.bytes", "progress");
    Put(folders.Data + "/import/ipx_1.bytes", "photo");
    Put(folders.Data + "/preferences.sqlite", "prefs");
    Put(folders.Data + "/gamedata.bytes", "container");
    Put(folders.Data + "/gamedata.bytes.broken", "kept aside");
    Put(folders.Data + "/thumbnails/cat.png", "cat");
    Put(folders.Data + "/thumbnails/ipx_1.png", "ipx");
    Put(oldWindow, "{\"Width\":600}");
    migration.CacheNames = {"thumbnails", "gamedata.bytes"};
    migration.OldWindowState = oldWindow;
  }
  static void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  TempDataFolder root;
  Folders folders;
  std::string oldWindow = root / "config/tinfold/window.json";
  FolderMigration migration;
};

const std::map<std::string, std::string> DataAfter = {{"gamesave.json", "{\"Pictures\":{}}"},
                                                      {"process/cat.bytes", "progress"},
                                                      {"import/ipx_1.bytes", "photo"},
                                                      {"preferences.sqlite", "prefs"}};
const std::map<std::string, std::string> CacheAfter = {{"gamedata.bytes", "container"},
                                                       {"gamedata.bytes.broken", "kept aside"},
                                                       {"thumbnails/cat.png", "cat"},
                                                       {"thumbnails/ipx_1.png", "ipx"}};

TEST_F(FolderMigrationTest, EveryFileMovesOnceAndASecondStartChangesNothing) {
  EXPECT_EQ(MigrateFolderLayout(folders, migration), 5);
  EXPECT_EQ(Tree(folders.Data), DataAfter);
  EXPECT_EQ(Tree(folders.Cache), CacheAfter);
  EXPECT_EQ(Tree(folders.State),
            (std::map<std::string, std::string>{{"window.json", "{\"Width\":600}"}}));
  EXPECT_FALSE(fs::exists(folders.Data + "/thumbnails")) << "the emptied folder goes";
  EXPECT_FALSE(fs::exists(oldWindow));

  EXPECT_EQ(MigrateFolderLayout(folders, migration), 0);
  EXPECT_EQ(Tree(folders.Data), DataAfter);
  EXPECT_EQ(Tree(folders.Cache), CacheAfter);
}

// Killed after a few files: some moved, one copied across file systems but its
// original not yet deleted. The next start finishes the move with the originals.
TEST_F(FolderMigrationTest, AMoveCutShortGoesOnAtTheNextStart) {
  Put(folders.Cache + "/thumbnails/cat.png", "ca");  // a copy the kill cut short
  fs::rename(folders.Data + "/gamedata.bytes", folders.Cache + "/gamedata.bytes");
  Put(folders.State + "/window.json", "{\"Width\":700}");  // this version's own, newer
  EXPECT_EQ(MigrateFolderLayout(folders, migration), 3);
  EXPECT_EQ(Tree(folders.Data), DataAfter);
  EXPECT_EQ(Tree(folders.Cache), CacheAfter);
  EXPECT_EQ(Tree(folders.State).at("window.json"), "{\"Width\":700}");
}

TEST_F(FolderMigrationTest, AcrossFileSystemsFilesAreCopiedThenTheOriginalsGo) {
  migration.RenameFile = [](const char* from, const char* to) {
    // Within one folder (the copy's temporary name into place) rename works.
    if (fs::path(from).parent_path() == fs::path(to).parent_path()) return std::rename(from, to);
    errno = EXDEV;
    return -1;
  };
  EXPECT_EQ(MigrateFolderLayout(folders, migration), 5);
  EXPECT_EQ(Tree(folders.Data), DataAfter);
  EXPECT_EQ(Tree(folders.Cache), CacheAfter);
}

TEST_F(FolderMigrationTest, OneFolderForEverythingMovesNothing) {
  folders.Cache = folders.State = folders.Data;
  EXPECT_EQ(MigrateFolderLayout(folders, migration), 0);
  EXPECT_EQ(Tree(folders.Data).size(), 8u);
  EXPECT_TRUE(fs::exists(oldWindow));
}

// Runs background work at once, so each call is done when it returns.
class InlineRunner final : public TaskRunner {
 public:
  void RunInBackground(std::function<void()> work) override { work(); }
  void PostToMain(std::function<void()> continuation) override { continuation(); }
};

// The game's paths stay as they were; only where they land differs.
TEST(SplitFileSystem, TheRebuiltFilesLandInTheCacheAndTheRestInTheData) {
  InlineRunner runner;
  MemoryFileSystem data(runner), cache(runner);
  SplitFileSystem files(data, cache, {"thumbnails", "gamedata.bytes"});
  for (const std::string path : {"thumbnails/cat.png", "gamedata.bytes", "gamedata.bytes.broken"}) {
    EXPECT_TRUE(files.InCache(path)) << path;
  }
  for (const std::string path :
       {"gamesave.json", "process/cat.bytes", "thumbnailsx/a.png", "gamedata.bytesx", "shared"}) {
    EXPECT_FALSE(files.InCache(path)) << path;
  }
  bool written = false;
  files.CreateFolder("thumbnails", [](Result<void>) {});
  files.WriteCache("thumbnails/cat.png", {1, 2}, [&](Result<void> r) { written = bool(r); });
  files.WriteAll("gamesave.json", {3}, [&](Result<void> r) { written = written && bool(r); });
  ASSERT_TRUE(written);
  bool inCache = false, inData = false, acrossData = true;
  cache.Exists("thumbnails/cat.png", [&](bool there) { inCache = there; });
  data.Exists("gamesave.json", [&](bool there) { inData = there; });
  data.Exists("thumbnails/cat.png", [&](bool there) { acrossData = there; });
  EXPECT_TRUE(inCache && inData);
  EXPECT_FALSE(acrossData);
  // A rename from one side to the other still moves the file.
  bool renamed = false;
  files.Rename("gamesave.json", "gamedata.bytes", [&](Result<void> r) { renamed = bool(r); });
  EXPECT_TRUE(renamed);
  bool moved = false;
  cache.Exists("gamedata.bytes", [&](bool there) { moved = there; });
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace tinfold::platform
