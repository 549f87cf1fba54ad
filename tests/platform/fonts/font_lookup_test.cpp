// Fonts by family through the machine's own fontconfig: what it has, what it lacks, and
// the game's own folder, which never shadows the system's fonts.
#include "platform/fonts/font_lookup.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/temp_data_folder.hpp"

namespace tinfold::platform {
namespace {

namespace fs = std::filesystem;

class FontLookupTest : public testing::Test {
 protected:
  void SetUp() override {
    auto dejavu = FontLookup().Find("DejaVu Sans");
    if (!dejavu || !dejavu->Exact) GTEST_SKIP() << "DejaVu Sans is not installed";
    dejaVuFile = dejavu->File;
  }
  std::string dejaVuFile;
};

TEST_F(FontLookupTest, FindsTheFamilyAskedForAndItsStyles) {
  FontLookup lookup;
  auto regular = lookup.Find("DejaVu Sans");
  auto bold = lookup.Find("DejaVu Sans:bold");
  ASSERT_TRUE(regular && bold);
  EXPECT_EQ(regular->Family, "DejaVu Sans");
  EXPECT_TRUE(bold->Exact);
  EXPECT_NE(bold->File, regular->File);
  EXPECT_TRUE(fs::exists(bold->File));
  EXPECT_FALSE(regular->Color);
}

TEST_F(FontLookupTest, AMissingFamilyGetsFontconfigsStandInMarkedAsSuch) {
  auto found = FontLookup().Find("Tinfold No Such Family");
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->Exact);
  EXPECT_TRUE(fs::exists(found->File));
}

// The game's own copy is for systems without the family, not a second choice that wins.
TEST_F(FontLookupTest, TheSystemsFontComesBeforeTheGamesOwnCopy) {
  TempDataFolder own;
  fs::copy_file(dejaVuFile, own / "DejaVuSans.ttf");
  auto found = FontLookup({own.Path()}).Find("DejaVu Sans");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->File, dejaVuFile);
}

}  // namespace
}  // namespace tinfold::platform
