#include <gtest/gtest.h>

#include "platform/desktop/xdg_share_target.hpp"
#include "platform/headless/await.hpp"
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

}  // namespace
}  // namespace tinfold::platform
