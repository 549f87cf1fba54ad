// A system without the game's families (a bare container, a Flatpak runtime): the
// game's own font folder supplies them. fontconfig reads its configuration once per
// process, so this runs in a program of its own, on a configuration that names no font
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fonts/font_lookup.hpp"
#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

namespace fs = std::filesystem;

TEST(OwnFonts, AFamilyTheSystemLacksComesFromTheGamesOwnFolder) {
  // Before fontconfig first loads its configuration: the one below is then its only one.
  std::string file;
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
                           "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
    if (fs::exists(path)) file = path;
  }
  if (file.empty()) GTEST_SKIP() << "no DejaVu Sans file to copy";

  TempDataFolder root;
  fs::create_directories(root / "own");
  fs::copy_file(file, root / "own/DejaVuSans.ttf");
  std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n<cachedir>" +
                                            root / "cache" + "</cachedir>\n</fontconfig>\n";
  setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);

  auto bare = FontLookup().Find("DejaVu Sans");
  EXPECT_FALSE(bare && bare->Exact) << "this configuration knows no font";
  auto own = FontLookup({root / "own"}).Find("DejaVu Sans");
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->Exact);
  EXPECT_EQ(own->File, root / "own/DejaVuSans.ttf");
}

}  // namespace
}  // namespace tinfold::platform
