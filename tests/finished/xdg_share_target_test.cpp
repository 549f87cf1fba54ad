#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/desktop/web_address.hpp"
#include "platform/desktop/xdg_share_target.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "platform/main_queue.hpp"

namespace tinfold::platform {
namespace {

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
  EXPECT_NE(refused.error().Message.find("status 1"), std::string::npos);
  auto missing = OpenWith("tinfold-no-such-handler", "shared/screenshot.png");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().Message.find("could not start"), std::string::npos);
}

TEST(XdgShareTarget, PathsStayInsideTheDataFolder) {
  EXPECT_FALSE(OpenWith("true", "../outside.png"));
  EXPECT_FALSE(OpenWith("true", "/etc/passwd"));
  PooledTaskRunner runner(1);
  XdgShareTarget target("/data", runner);
  EXPECT_EQ(target.LocationOf("shared//screenshot.png"), "/data/shared/screenshot.png");
}

// A handler would take a word starting with '-' for one of its options.
TEST(XdgShareTarget, TheHandlerGetsAnAbsolutePathEvenForARelativeFolder) {
  TempDataFolder scratch;
  const std::string handler = scratch / "handler.sh";
  std::ofstream(handler) << "#!/bin/sh\nprintf '%s' \"$1\" >\"$(dirname \"$0\")/argument\"\n";
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(scratch.Path());
  PooledTaskRunner runner(1);
  XdgShareTarget target("-data", runner, handler);
  auto opened = Await<Result<void>>(runner, [&](auto done) { target.Open("shared/s.png", done); });
  std::filesystem::current_path(before);
  ASSERT_TRUE(opened) << opened.error().Message;
  std::ifstream in(scratch / "argument");
  std::string argument((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(argument, scratch.Path() + "/-data/shared/s.png");
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHostGoToTheHandler) {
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
