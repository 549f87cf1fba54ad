/*
 * Checks the ways a photo can be found: an address turned into a path, an external chooser
 * program, and the list offered when there is none. Choosers are small shell scripts in a
 * temporary folder that replaces PATH, and the picker sees a made-up environment with its own home
 * folder. Since PATH belongs to the whole process, the fixture saves it before a test and puts it
 * back afterwards.
 */
#include "platform/desktop/desktop_photo_picker.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/headless/await.hpp"
#include "platform/main_queue.hpp"

namespace tinfold::platform {
namespace {

namespace fs = std::filesystem;

TEST(DesktopPhotoPicker, FileAddressesBecomePathsAndNothingElseDoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"file:///home/ann/Pictures/a%20b.jpg", "/home/ann/Pictures/a b.jpg"},
      {"file:///tmp/plain.png", "/tmp/plain.png"},
      {"https://example.invalid/a.png", ""},
      {"file://relative.png", ""},
      {"file:///tmp/nul%00.png", ""},
  };
  for (const auto& [uri, path] : cases) {
    EXPECT_EQ(DesktopPhotoPicker::PathOfFileUri(uri), path) << uri;
  }
}

class PickerFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share files; clearing it first removes what an
    // aborted run left.
    root =
        fs::path(::testing::TempDir()) /
        ("picker_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "home/Photos");
    fs::create_directories(root / "bin");
    env["HOME"] = (root / "home").string();
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(root);
  }
  EnvironmentLookup Environment() {
    // The lookup reads the map when it is called, and names not in it count as unset. It holds a
    // pointer to the fixture and must not outlive it.
    return [this](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
  }
  // A chooser on PATH that prints `answer` and ends with `status`.
  void FakeChooser(const std::string& name, const std::string& answer, int status) {
    auto path = root / "bin" / name;
    // The interpreter is given by its full path, so the script starts even with PATH reduced to
    // one folder. The echo adds a newline, which the picker has to strip from the answer.
    std::ofstream(path) << "#!/bin/sh\necho '" << answer << "'\nexit " << status << "\n";
    // Without the execute permission the script could not be started.
    fs::permissions(path, fs::perms::owner_all);
  }
  PhotoChoice Pick() {
    setenv("PATH", (root / "bin").c_str(), 1);  // no system chooser is found
    PooledTaskRunner runner(1);
    DesktopPhotoPicker picker(runner, Environment());
    return Await<PhotoChoice>(runner, [&](auto done) { picker.PickPhoto(done); });
  }

  fs::path root;
  std::map<std::string, std::string> env;
  std::string savedPath;
};

TEST_F(PickerFolder, TheChoosersAnswerIsTheChosenPath) {
  FakeChooser("zenity", "/photos/cat.jpg", 0);
  auto choice = Pick();
  EXPECT_EQ(choice.Answer, PhotoChoice::Kind::Chosen);
  // The test creates no such file: picking passes the answer on, and checking it is the job of
  // IsReadableFile.
  EXPECT_EQ(choice.Path, "/photos/cat.jpg");
}

TEST_F(PickerFolder, AClosedChooserChoosesNothingAndNoChooserOffersTheList) {
  FakeChooser("kdialog", "", 1);
  EXPECT_EQ(Pick().Answer, PhotoChoice::Kind::Nothing);
  // PATH now leads to an empty folder, which must be told apart from a chooser that the user
  // closed.
  fs::remove(root / "bin/kdialog");
  EXPECT_EQ(Pick().Answer, PhotoChoice::Kind::NoChooser);
}

TEST_F(PickerFolder, TheListHoldsThePicturesFolderThenTheHomeFolder) {
  fs::create_directories(root / "home/.config");
  // The value holds a literal $HOME, which the picker must replace with the home folder from the
  // given environment, not the real one.
  std::ofstream(root / "home/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Photos\"\n";
  // The capital extension of b.JPG still counts as a picture, notes.txt does not. The files are
  // made b before a, so the expected list also shows the sorting within a folder.
  for (const char* name : {"Photos/b.JPG", "Photos/a.png", "Photos/notes.txt", "c.jpeg"}) {
    std::ofstream(root / "home" / name) << "x";
  }
  PooledTaskRunner runner(1);
  DesktopPhotoPicker picker(runner, Environment());
  auto home = root / "home";
  EXPECT_EQ(picker.PhotoFiles(), (std::vector<std::string>{(home / "Photos/a.png").string(),
                                                           (home / "Photos/b.JPG").string(),
                                                           (home / "c.jpeg").string()}));
}

TEST_F(PickerFolder, OnlyAReadableRegularFileIsAnAnswer) {
  std::ofstream(root / "photo.jpg") << "x";
  std::ofstream(root / "locked.jpg") << "x";
  fs::permissions(root / "locked.jpg", fs::perms::none);
  fs::create_directories(root / "folder.jpg");
  // The link must be judged by its target, a regular file, and not as a link.
  fs::create_symlink(root / "photo.jpg", root / "link.jpg");
  PooledTaskRunner runner(1);
  DesktopPhotoPicker picker(runner, Environment());
  EXPECT_TRUE(picker.IsReadableFile((root / "photo.jpg").string()));
  EXPECT_TRUE(picker.IsReadableFile((root / "link.jpg").string()));
  EXPECT_FALSE(picker.IsReadableFile((root / "folder.jpg").string()));
  EXPECT_FALSE(picker.IsReadableFile((root / "missing.jpg").string()));
  // Can be read, but is a device and not a regular file.
  EXPECT_FALSE(picker.IsReadableFile("/dev/null"));
  // root reads anything; elsewhere a file without read access is refused
  EXPECT_EQ(picker.IsReadableFile((root / "locked.jpg").string()), geteuid() == 0);
}

}  // namespace
}  // namespace tinfold::platform
