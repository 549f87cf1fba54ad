/*
 * Tests how the desktop build hands files, folders and links to an outside handler program, and
 * how share copies are named and kept. Small commands and shell scripts stand in for that program,
 * so a result depends on a real exit status or on the argument a script wrote down. Await turns
 * each callback-style call into a returned Result, using the same runner the object was built
 * with. The address checks at the end are plain function calls and start no process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/desktop/desktop_handler.hpp"
#include "platform/desktop/web_address.hpp"
#include "platform/desktop/xdg_share_target.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "platform/main_queue.hpp"

namespace tinfold::platform {
namespace {

// The runner is declared before the target that uses it, so it is destroyed after it.
Result<void> OpenWith(const std::string& program, const std::string& path) {
  PooledTaskRunner runner(1);
  XdgShareTarget target("/home/player/.local/share/tinfold", runner, program);
  return Await<Result<void>>(runner, [&](auto done) { target.Open(path, done); });
}

TEST(XdgShareTarget, TheHandlersVerdictDecides) {
  // Stand-ins for xdg-open that take the path as their argument and ignore it.
  EXPECT_TRUE(OpenWith("true", "shared/screenshot.png"));
  auto refused = OpenWith("false", "shared/screenshot.png");
  ASSERT_FALSE(refused);
  // `false` exits with 1, so the message must carry the handler's own status; a program that can't
  // be started gets a different text below.
  EXPECT_NE(refused.error().Message.find("status 1"), std::string::npos);
  auto missing = OpenWith("tinfold-no-such-handler", "shared/screenshot.png");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().Message.find("could not start"), std::string::npos);
}

TEST(XdgShareTarget, PathsStayInsideTheDataFolder) {
  // `true` accepts any argument, so these failures can only come from the path check.
  EXPECT_FALSE(OpenWith("true", "../outside.png"));
  EXPECT_FALSE(OpenWith("true", "/etc/passwd"));
  PooledTaskRunner runner(1);
  XdgShareTarget target("/data", runner);
  // The doubled slash collapses to one.
  EXPECT_EQ(target.LocationOf("shared//screenshot.png"), "/data/shared/screenshot.png");
}

// A handler would take a word starting with '-' for one of its options.
TEST(XdgShareTarget, TheHandlerGetsAnAbsolutePathEvenForARelativeFolder) {
  TempDataFolder scratch;
  const std::string handler = scratch / "handler.sh";
  // The script finds its own folder through $0, so the output lands beside it whatever the working
  // directory. The temporary stream closes at the end of this statement, which matters because
  // Linux refuses to execute a file still open for writing.
  std::ofstream(handler) << "#!/bin/sh\nprintf '%s' \"$1\" >\"$(dirname \"$0\")/argument\"\n";
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(scratch.Path());
  PooledTaskRunner runner(1);
  XdgShareTarget target("-data", runner, handler);
  auto opened = Await<Result<void>>(runner, [&](auto done) { target.Open("shared/s.png", done); });
  // The working directory belongs to the whole process. It is restored before the ASSERT, which
  // returns on failure and would leave later tests in the scratch folder.
  std::filesystem::current_path(before);
  ASSERT_TRUE(opened) << opened.error().Message;
  std::ifstream in(scratch / "argument");
  std::string argument((std::istreambuf_iterator<char>(in)), {});
  // shared/s.png was never created, so Open passes the path on without needing the file to exist.
  EXPECT_EQ(argument, scratch.Path() + "/-data/shared/s.png");
}

// A missing file reads as an empty string, so comparing it with expected text fails the test.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every share keeps a copy of its own in the pictures folder the user dirs name.
TEST(XdgShareTarget, CopiesGoToThePicturesFolderAndNeverReplaceOneAnother) {
  TempDataFolder home;
  std::filesystem::create_directories(home / "data/shared");
  std::filesystem::create_directories(home / ".config");
  // $HOME is written literally; the target has to expand it through the lookup below.
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EnvironmentLookup environment = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.Path();
    return std::nullopt;
  };
  PooledTaskRunner runner(1);
  XdgShareTarget target(home / "data", runner, "true", environment, [] { return "2025-03-04"; });
  // Each call overwrites the same source file, so differing copies show that earlier ones were
  // left alone.
  auto copy = [&](const std::string& content, const std::string& name) {
    std::ofstream(home / "data/shared/screenshot.png", std::ios::binary) << content;
    return Await<Result<SavedCopy>>(
        runner, [&](auto done) { target.SaveCopy("shared/screenshot.png", name, done); });
  };
  auto first = copy("first", "cat");
  auto second = copy("second", "cat");
  // Both dots, the slash and the space each become an underscore: "../x y" gives "___x_y", which
  // can't climb out of the folder.
  auto odd = copy("third", "../x y");
  ASSERT_TRUE(first && second && odd);
  EXPECT_EQ(first->Shown, "Bilder/Tinfold/cat-2025-03-04.png");
  EXPECT_EQ(second->Shown, "Bilder/Tinfold/cat-2025-03-04-2.png");
  EXPECT_EQ(odd->Shown, "Bilder/Tinfold/___x_y-2025-03-04.png");
  EXPECT_EQ(first->Folder, home / "Bilder/Tinfold");
  EXPECT_EQ(ReadText(home / "Bilder/Tinfold/cat-2025-03-04.png"), "first");
  EXPECT_EQ(ReadText(home / "Bilder/Tinfold/cat-2025-03-04-2.png"), "second");

  XdgShareTarget homeless("/data", runner, "true",
                          [](const std::string&) { return std::optional<std::string>(); });
  EXPECT_FALSE(Await<Result<SavedCopy>>(
      runner, [&](auto done) { homeless.SaveCopy("shared/screenshot.png", "cat", done); }));
}

// The notice's action: an existing folder by its absolute path, nothing else.
TEST(XdgShareTarget, OnlyAnExistingAbsoluteFolderIsShown) {
  TempDataFolder scratch;
  PooledTaskRunner runner(1);
  XdgShareTarget target(scratch.Path(), runner, "true");
  auto show = [&](const std::string& folder) {
    return Await<Result<void>>(runner, [&](auto done) { target.OpenFolder(folder, done); });
  };
  EXPECT_TRUE(show(scratch.Path()));
  // The third entry is absolute but doesn't exist; the others aren't absolute.
  for (const std::string& refused :
       {std::string("relative"), std::string("-x"), scratch / "missing", std::string()}) {
    EXPECT_FALSE(show(refused)) << refused;
  }
}

TEST(LinkOpener, WebAddressesAndPackagedFilesGoToTheHandlerFailuresAreLogged) {
  TempDataFolder scratch;
  const std::string handler = scratch / "handler.sh";
  std::ofstream(handler) << "#!/bin/sh\nprintf '%s' \"$1\" >\"$(dirname \"$0\")/argument\"\n";
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  PooledTaskRunner runner(1);
  const std::string packaged = "file:///usr/share/tinfold/";
  auto open = [&](XdgLinkOpener& opener, const std::string& url) {
    return Await<Result<void>>(runner, [&](auto done) { opener.Open(url, done); });
  };
  XdgLinkOpener opener(runner, packaged, handler);
  ASSERT_TRUE(open(opener, packaged + "terms.html"));
  EXPECT_EQ(ReadText(scratch / "argument"), packaged + "terms.html");
  ASSERT_TRUE(open(opener, "https://example.org/tinfold"));
  EXPECT_EQ(ReadText(scratch / "argument"), "https://example.org/tinfold");

  // Capture starts after the successful openings. The two failures log different reasons: an
  // address refused by the check, and a handler that exits with 1.
  LogCapture log;
  EXPECT_FALSE(open(opener, "file:///etc/passwd"));
  XdgLinkOpener failing(runner, packaged, "false");
  EXPECT_FALSE(open(failing, "https://example.org"));
  EXPECT_TRUE(log.Contains("the link could not be opened: the address"));
  EXPECT_TRUE(log.Contains("the link could not be opened: no desktop handler"));
}

TEST(WebAddress, PackagedFilesStayInThePackagedFolder) {
  const std::string packaged = "file:///usr/share/tinfold/";
  for (const char* allowed : {"terms.html", "docs/terms.html", "a-b_c.txt"}) {
    EXPECT_TRUE(CheckLinkAddress(packaged + allowed, packaged)) << allowed;
  }
  EXPECT_TRUE(CheckLinkAddress("https://example.org", packaged));
  // Each is appended to the packaged prefix, so the prefix matches and the remainder alone causes
  // the refusal. "%2e%2e" is an escaped "..".
  for (const char* refused : {"", "../etc/passwd", "docs/../../x", "./terms.html", "a//b",
                              "%2e%2e/x", "terms.html?x", "a b"}) {
    EXPECT_FALSE(CheckLinkAddress(packaged + refused, packaged)) << refused;
  }
  EXPECT_FALSE(CheckLinkAddress("file:///etc/passwd", packaged));
  // The prefix's closing slash keeps a sibling folder with a longer name from matching.
  EXPECT_FALSE(CheckLinkAddress("file:///usr/share/tinfold-evil/x", packaged));
  // Every string starts with an empty prefix, so an empty one must allow no file address.
  EXPECT_FALSE(CheckLinkAddress("file:///usr/share/tinfold/terms.html", ""));
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHostGoToTheHandler) {
  // The scheme is matched in either case, and a one-letter host is enough.
  for (const char* allowed : {"https://example.org/terms", "HTTP://example.org", "https://a"}) {
    EXPECT_TRUE(CheckWebAddress(allowed)) << allowed;
  }
  for (const char* refused :
       {"", "-x", "--help", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b",
        "http:/example.org", "https://", "https:///etc/passwd", "http://a b", "http://a\n-x",
        "ftp://example.org", "/home/player/x.png"}) {
    EXPECT_FALSE(CheckWebAddress(refused)) << refused;
  }
}

}  // namespace
}  // namespace tinfold::platform
