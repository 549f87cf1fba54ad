/*
 * Checks how the settings are put together from the packaged JSON file and the player's own file,
 * and how the folders those files live in are chosen. The settings tests write one or both files
 * into a temporary folder, call LoadSettings afresh after each change and look at the merged
 * result, and some also read the captured log. The folder tests hand LocateFolders a made-up
 * environment or fixed options, so the results do not hang on the XDG variables of the machine
 * that runs them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/desktop/folder_locator.hpp"
#include "platform/desktop/settings_loader.hpp"
#include "platform/desktop/web_address.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

// Gives each test its own temporary root. The members are built in the order they are declared, so
// root has to stay first: folders and userFile are paths inside it.
class SettingsTest : public ::testing::Test {
 protected:
  TempDataFolder root;
  Folders folders{root / "data", root / "assets"};
  std::string userFile = root / "config/tinfold/settings.json";

  // An ofstream makes a file but not its parent folder, so both folders must exist before Put is
  // called. The settings files themselves are not made here: a test that calls no Put starts with
  // neither.
  SettingsTest() {
    std::filesystem::create_directories(folders.Packaged);
    std::filesystem::create_directories(root / "config/tinfold");
  }
  // Replaces the whole file. The unnamed stream is closed at the end of the statement, so the text
  // is on disk before the next LoadSettings reads it.
  void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

// Each value shows one way through the merge: StoreUrl stands in the packaged file alone, TermsUrl
// in both, where the player's wins, and IdentityApiKey in the player's alone. The key "Unknown"
// must not make the loader drop the file around it.
TEST_F(SettingsTest, ThePlayersFileOverridesKeyByKey) {
  Put(folders.Packaged + "/settings.json",
      R"({"StoreUrl":"https://store.example/app","TermsUrl":"https://example.org/terms",)"
      R"("DatabaseUrl":"https://db.example","Unknown":5})");
  Put(userFile, R"({"TermsUrl":"https://mine.example/terms","IdentityApiKey":"K-123"})");
  auto settings = LoadSettings(folders, userFile);
  EXPECT_EQ(settings.StoreUrl, "https://store.example/app");
  EXPECT_EQ(settings.TermsUrl, "https://mine.example/terms");
  EXPECT_EQ(settings.IdentityApiKey, "K-123");
  EXPECT_EQ(settings.DatabaseUrl, "https://db.example/");  // base addresses end in '/'
  // Neither file sets this one, so it falls back to a folder inside the packaged files.
  EXPECT_EQ(settings.ContentServerUrl, folders.PackagedUrl() + "content/");
  EXPECT_FALSE(settings.HasServiceProject());  // no identity address

  // Put drops the earlier text, so the player's TermsUrl is gone from here on, while the untouched
  // packaged file still supplies DatabaseUrl.
  Put(userFile, R"({"IdentityUrl":"https://id.example","IdentityApiKey":"K-123",)"
                R"("TokenUrl":"https://token.example"})");
  settings = LoadSettings(folders, userFile);
  EXPECT_EQ(settings.TokenUrl, "https://token.example/");
  EXPECT_TRUE(settings.HasServiceProject());
}

// The shipped links: the project's page and the terms page that ships with the game,
// both of which the link check lets through to the desktop's handler.
TEST_F(SettingsTest, LinksWithoutASchemeArePackagedFiles) {
  Put(folders.Packaged + "/settings.json",
      R"({"StoreUrl":"https://tinfold.example","TermsUrl":"terms.html"})");
  auto settings = LoadSettings(folders, userFile);
  // A link is kept as written, without the '/' that a base address such as DatabaseUrl gets.
  EXPECT_EQ(settings.StoreUrl, "https://tinfold.example");
  EXPECT_EQ(settings.TermsUrl, folders.PackagedUrl() + "terms.html");

  // Uses the real assets folder instead of the temporary one, so this part fails when the shipped
  // settings name a link that CheckLinkAddress refuses.
  const Folders shipped{root / "data", TINFOLD_ASSETS_DIR};
  settings = LoadSettings(shipped, "");
  EXPECT_TRUE(CheckLinkAddress(settings.StoreUrl, shipped.PackagedUrl())) << settings.StoreUrl;
  ASSERT_TRUE(CheckLinkAddress(settings.TermsUrl, shipped.PackagedUrl())) << settings.TermsUrl;
  // Cuts off the packaged prefix to get a path relative to the folder: PackagedUrl() +
  // "terms.html" leaves "terms.html". substr throws when the text is shorter than the prefix,
  // hence the ASSERT before it.
  const std::string terms = settings.TermsUrl.substr(shipped.PackagedUrl().size());
  EXPECT_TRUE(std::filesystem::is_regular_file(shipped.Packaged + "/" + terms));
}

TEST_F(SettingsTest, MissingFilesLeaveTheDefaults) {
  LogCapture log;
  auto settings = LoadSettings(folders, userFile);
  EXPECT_EQ(settings.StoreUrl, "");
  EXPECT_EQ(settings.ContentServerUrl, folders.PackagedUrl() + "content/");
  // The packaged file should be there, the player's need not.
  EXPECT_TRUE(log.Contains("settings.json"));
  // Both files are called settings.json, so the check above cannot tell which one was reported.
  // The full path can.
  EXPECT_FALSE(log.Contains(userFile));
}

// Steps through the packaged value alone, a player's false over it, and a player's value of the
// wrong type.
TEST_F(SettingsTest, TheReminderSwitchIsOnUnlessAFileTurnsItOff) {
  Put(folders.Packaged + "/settings.json", R"({"ReminderOn":true})");
  EXPECT_TRUE(LoadSettings(folders, userFile).ReminderOn);
  Put(userFile, R"({"ReminderOn":false})");
  EXPECT_FALSE(LoadSettings(folders, userFile).ReminderOn);
  // A text is no switch: the player's file is ignored whole.
  Put(userFile, R"({"ReminderOn":"no","TermsUrl":"https://mine.example/terms"})");
  auto settings = LoadSettings(folders, userFile);
  EXPECT_TRUE(settings.ReminderOn);
  // This address is well formed, yet it is dropped along with the bad switch beside it.
  EXPECT_EQ(settings.TermsUrl, "");
}

// The player's answer to the reminder's question is kept in the player's own file, beside
// what the player wrote there; the packaged default is no answer.
TEST_F(SettingsTest, TheReminderAnswerIsStoredInThePlayersFileAndReadBackAsAnswered) {
  Put(folders.Packaged + "/settings.json", R"({"ReminderOn":true})");
  // Takes away the folder the fixture made, so that StoreUserSwitch has to create it again.
  std::filesystem::remove_all(root / "config");
  EXPECT_FALSE(LoadSettings(folders, userFile).ReminderAnswered);

  ASSERT_TRUE(StoreUserSwitch(userFile, "ReminderOn", false));  // folder and file made
  auto settings = LoadSettings(folders, userFile);
  EXPECT_TRUE(settings.ReminderAnswered);
  EXPECT_FALSE(settings.ReminderOn);

  Put(userFile, R"({"TermsUrl":"https://mine.example/terms","ReminderOn":false})");
  // Changes one key of an existing file from false to true; TermsUrl has to come through the
  // rewrite.
  ASSERT_TRUE(StoreUserSwitch(userFile, "ReminderOn", true));
  settings = LoadSettings(folders, userFile);
  EXPECT_TRUE(settings.ReminderOn);
  EXPECT_EQ(settings.TermsUrl, "https://mine.example/terms");

  // A file the player broke is not replaced by one that loses what it held.
  Put(userFile, R"({"TermsUrl": )");
  EXPECT_FALSE(StoreUserSwitch(userFile, "ReminderOn", true));
  std::ifstream in(userFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"TermsUrl": )");
  EXPECT_FALSE(LoadSettings(folders, userFile).ReminderAnswered);
}

TEST_F(SettingsTest, NumbersAreWholeAndWithinTheirRange) {
  Put(folders.Packaged + "/settings.json", R"({"BombReach":2})");
  // Tries both ends of the range, 1 and 7, their outer neighbours 0 and 8, then a negative number,
  // a fraction, a text and 2^64 - 1, which is too large for a signed 64-bit integer.
  const struct {
    const char* User;
    int Expected;  // the packaged 2 when the player's file is ignored
  } cases[] = {{R"({"BombReach":1})", 1},   {R"({"BombReach":7})", 7},
               {R"({"BombReach":0})", 2},   {R"({"BombReach":8})", 2},
               {R"({"BombReach":-3})", 2},  {R"({"BombReach":3.5})", 2},
               {R"({"BombReach":"4"})", 2}, {R"({"BombReach":18446744073709551615})", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.User);
    Put(userFile, c.User);
    // A new capture for each case, so a line logged for an earlier one cannot satisfy the check
    // below.
    LogCapture log;
    EXPECT_EQ(LoadSettings(folders, userFile).BombReach, c.Expected);
    // The expected 2 doubles as the mark of a refused value. A case where the player validly asks
    // for 2 would not fit this table, as it would log nothing.
    if (c.Expected == 2) {
      EXPECT_TRUE(log.Contains("\"BombReach\" is not a whole number from 1 to 7"));
    }
  }
}

TEST_F(SettingsTest, AHugeFileIsRefusedUnread) {
  Put(userFile, R"({"TermsUrl":"https://example.org/terms"})");
  // Grows the file to 1 GiB (2^30 bytes). The added part reads as zeros and the valid JSON stays
  // at the front, so the empty TermsUrl comes from the refusal and not from missing text.
  std::filesystem::resize_file(userFile, std::uintmax_t{1} << 30);
  LogCapture log;
  auto settings = LoadSettings(folders, userFile);
  EXPECT_EQ(settings.TermsUrl, "");
  EXPECT_TRUE(log.Contains("more than the"));
}

TEST_F(SettingsTest, ABrokenFileIsSkippedWholeAndNoValueIsLogged) {
  Put(folders.Packaged + "/settings.json",
      R"({"ContentServerUrl":"http://127.0.0.1:8080/c","AttributionDevKey":"DEV-SECRET"})");
  // Three ways to be broken: cut off in the middle, a number where a text belongs, and an array
  // instead of an object at the top.
  for (const std::string broken :
       {R"({"IdentityApiKey":"USER-SECRET","TermsUrl":)",
        R"({"IdentityApiKey":"USER-SECRET","TermsUrl":3})", R"(["USER-SECRET"])"}) {
    SCOPED_TRACE(broken);
    Put(userFile, broken);
    LogCapture log;
    auto settings = LoadSettings(folders, userFile);
    // In the first two texts the key stands before the fault, so an empty value shows that nothing
    // is taken over before the whole file has proved good.
    EXPECT_EQ(settings.IdentityApiKey, "");
    EXPECT_EQ(settings.AttributionDevKey, "DEV-SECRET");
    EXPECT_EQ(settings.ContentServerUrl, "http://127.0.0.1:8080/c/");
    EXPECT_TRUE(log.Contains("ignored"));
    // The packaged key and the player's both contain this word, so one check covers the two.
    EXPECT_FALSE(log.Contains("SECRET"));
  }
}

// --data-dir holds everything; else each kind of file has its XDG base folder.
TEST(FolderLocator, FoldersFollowTheOptionThenXdgThenHome) {
  TempDataFolder root;
  std::filesystem::create_directories(root / "assets");
  const std::map<std::string, std::string> xdg = {{"XDG_DATA_HOME", root / "xdg/data"},
                                                  {"XDG_CACHE_HOME", root / "xdg/cache/"},
                                                  {"XDG_STATE_HOME", root / "xdg/state"},
                                                  {"HOME", root / "home"}};
  // A data folder given as an option serves all three kinds and loses its trailing slash. Relative
  // XDG values are passed over in favour of HOME, as are unset ones: the third case has no
  // XDG_STATE_HOME at all.
  struct Case {
    std::string dataDir;
    std::map<std::string, std::string> environment;
    std::string data, cache, state;
  } cases[] = {
      {root / "mine/", xdg, root / "mine", root / "mine", root / "mine"},
      {"", xdg, root / "xdg/data/tinfold", root / "xdg/cache/tinfold", root / "xdg/state/tinfold"},
      {"",
       {{"XDG_DATA_HOME", "relative/xdg"}, {"XDG_CACHE_HOME", "rel"}, {"HOME", root / "home"}},
       root / "home/.local/share/tinfold",
       root / "home/.cache/tinfold",
       root / "home/.local/state/tinfold"},
      {"",
       {{"HOME", root / "home"}},
       root / "home/.local/share/tinfold",
       root / "home/.cache/tinfold",
       root / "home/.local/state/tinfold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    FolderOptions options;
    options.DataDir = c.dataDir;
    options.AssetsDir = root / "assets";
    // Stands in for the process environment, with nullopt for a variable that is not set. It
    // refers to c, so it must not be called after this round of the loop.
    options.Environment = [&](const std::string& name) -> std::optional<std::string> {
      auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    };
    auto folders = LocateFolders(options);
    ASSERT_TRUE(folders) << folders.error().Message;
    EXPECT_EQ(folders->Data, c.data);
    EXPECT_EQ(folders->Cache, c.cache);
    EXPECT_EQ(folders->State, c.state);
    // The folders must have been created, not merely named.
    for (const auto& made : {c.data, c.cache, c.state}) {
      EXPECT_TRUE(std::filesystem::is_directory(made)) << made;
    }
    EXPECT_EQ(folders->Packaged, root / "assets");
  }
}

// With no AssetsDir given, the packaged files are looked for from the program's folder: usr/bin
// leads to usr/share/tinfold.
TEST(FolderLocator, PackagedFolderIsFoundBesideAnInstalledProgram) {
  TempDataFolder root;
  std::filesystem::create_directories(root / "usr/bin");
  std::filesystem::create_directories(root / "usr/share/tinfold");
  FolderOptions options;
  options.DataDir = root / "data";
  options.ExecutableDir = root / "usr/bin";
  auto folders = LocateFolders(options);
  ASSERT_TRUE(folders) << folders.error().Message;
  EXPECT_EQ(folders->Packaged, root / "usr/share/tinfold");
}

TEST(FolderLocator, UnusableFoldersAreErrors) {
  TempDataFolder root;
  // A plain file where a parent folder is needed, so "file/data" cannot be created. Each half of
  // the test spoils one option and keeps the other usable.
  std::ofstream(root / "file") << "x";
  FolderOptions options;
  options.DataDir = root / "file/data";
  options.AssetsDir = root.Path();
  EXPECT_FALSE(LocateFolders(options));
  options.DataDir = root / "data";
  options.AssetsDir = root / "no-assets";
  EXPECT_FALSE(LocateFolders(options));
}

TEST(FolderLocator, UserSettingsFollowXdgConfigHome) {
  auto env = [](std::map<std::string, std::string> values) {
    // Takes its own copy of values, because the returned lambda outlives the parameter of env.
    return [values](const std::string& name) -> std::optional<std::string> {
      auto it = values.find(name);
      if (it == values.end()) return std::nullopt;
      return it->second;
    };
  };
  EXPECT_EQ(UserSettingsPath(env({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}})),
            "/c/tinfold/settings.json");
  EXPECT_EQ(UserSettingsPath(env({{"HOME", "/h"}})), "/h/.config/tinfold/settings.json");
  EXPECT_EQ(UserUnitFolder(env({{"XDG_CONFIG_HOME", "/c/"}, {"HOME", "/h"}})), "/c/systemd/user");
  EXPECT_EQ(UserUnitFolder(env({{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}})),
            "/h/.config/systemd/user");
}

}  // namespace
}  // namespace tinfold::platform
