/*
 * Writes a file into a temporary packaged folder and reads it back through the curl client by the
 * address that the folder helper builds. A second test checks the address encoding by itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/curl_web_client.hpp"
#include "platform/folders.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

// The packaged folder is read through file:// addresses, like any web address.
TEST(FileUrl, PackagedFilesAreReadThroughTheWebClient) {
  TempDataFolder folder;
  // The space in the name makes the read fail unless the address is encoded and decoded correctly.
  std::filesystem::create_directories(folder / "assets dir/content");
  std::ofstream(folder / "assets dir/gamedata.json", std::ios::binary) << "{\"Checksum\":\"c1\"}";
  Folders folders{folder.Path(), folder / "assets dir"};

  PooledTaskRunner runner(2);
  CurlWebClient web(runner);
  auto get = [&](const std::string& url) {
    return Await<WebResult>(runner, [&](auto done) { web.Get(url, done); });
  };
  auto found = get(folders.PackagedUrl() + "gamedata.json");
  ASSERT_TRUE(found) << found.error().Message;
  // No server is involved, yet a file that was read reports 200, so callers need no special case.
  EXPECT_EQ(found->Status, 200);
  EXPECT_EQ(found->Text(), "{\"Checksum\":\"c1\"}");

  auto missing = get(folders.PackagedUrl() + "gamedata.bytes");
  ASSERT_FALSE(missing);
  // A missing file is a Network error and not an Http one with 404.
  EXPECT_EQ(missing.error().Kind, WebErrorKind::Network);
}

TEST(FileUrl, EncodesWhatAPathMayHoldButAnAddressMayNot) {
  // Slashes stay as separators, while the ü becomes its two UTF-8 bytes, each escaped.
  EXPECT_EQ(FileUrl("/a b/c%d#e?f/ü"), "file:///a%20b/c%25d%23e%3Ff/%C3%BC");
  EXPECT_EQ((Folders{"/d", "/opt/tinfold"}).PackagedUrl(), "file:///opt/tinfold/");
}

}  // namespace
}  // namespace tinfold::platform
