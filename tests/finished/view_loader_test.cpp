/*
 * Checks how a picture's view data is read by name. Catalogue pictures are found by their position
 * in the catalogue and read from the shared container, while names such as "ipx_1" go to a file of
 * their own in the import folder. Load runs the asynchronous task to its end and returns its
 * result. Failures come back as errors and are also logged with the picture's name.
 */
#include <gtest/gtest.h>

#include "finished/view_loader.hpp"
#include "finished_harness.hpp"
#include "platform/headless/await.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;
using testing::LogCapture;
using testing::MakePicture;

Result<ViewData> Load(FinishedHarness& h, const std::string& name) {
  return platform::RunTask(h.runner, h.loader.LoadAsync(h.game.Data, name));
}

ViewData Expected(const picture::PaintData& p) {
  return ViewData{p.Width, p.Height, p.Palette, p.Indexs};
}

// The names are deliberately not in alphabetical order: "b" stays at 0 and "a" at 1. An unknown
// name yields the number of pictures, 2, which is one past the last position.
TEST(ViewLoader, CataloguePositionIsTheEnumerationOrder) {
  FinishedHarness h;
  auto b = MakePicture(4, 3, 2), a = MakePicture(5, 6, 4);
  h.Catalogue({{"b", b}, {"a", a}});
  auto view = Load(h, "a");
  ASSERT_TRUE(view) << view.error().Message;
  EXPECT_EQ(*view, Expected(a));
  EXPECT_EQ(view->Size(), (picture::Int2{5, 6}));
  EXPECT_EQ(ViewLoader::CataloguePosition(h.game.Data, "b"), 0u);
  EXPECT_EQ(ViewLoader::CataloguePosition(h.game.Data, "zz"), 2u);
}

// Both sources hold the same name with different sizes, so a lookup in the wrong place would show
// at once.
TEST(ViewLoader, ImportNamesAreNeverLookedUpInTheCatalogue) {
  FinishedHarness h;
  auto catalogueOne = MakePicture(4, 4, 2), imported = MakePicture(7, 2, 5);
  h.Catalogue({{"ipx_1", catalogueOne}});
  h.Import("ipx_1", imported);
  auto view = Load(h, "ipx_1");
  ASSERT_TRUE(view) << view.error().Message;
  EXPECT_EQ(*view, Expected(imported));
}

TEST(ViewLoader, LoadingTwiceGivesEqualIndependentRecords) {
  FinishedHarness h;
  h.Catalogue({{"a", MakePicture(6, 5)}});
  auto first = Load(h, "a"), second = Load(h, "a");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  // Changing one record must not reach the other, which would happen if both shared their index
  // storage.
  first->Indexs[0] = 99;
  EXPECT_NE(first->Indexs[0], second->Indexs[0]);
}

TEST(ViewLoader, FailuresAreLoggedAndReported) {
  struct Case {
    const char* what;
    std::function<void(FinishedHarness&)> arrange;
    const char* name;
  };
  // Each case gets a fresh harness, and arrange breaks one thing before the load. In the first
  // case the name is listed but no container file exists.
  const std::vector<Case> cases = {
      {"no container", [](FinishedHarness& h) { h.game.Data.Pictures.Set("a", {}); }, "a"},
      {"name not in the catalogue",
       [](FinishedHarness& h) {
         h.Catalogue({{"a", MakePicture(3, 3)}});
       },
       "missing"},
      {"record cut short",
       [](FinishedHarness& h) {
         // The only record is also the last one in the container, so dropping 3 bytes from the end
         // cuts into it.
         h.Catalogue({{"a", MakePicture(8, 8)}});
         auto& bytes = h.fs.Files()["gamedata.bytes"];
         bytes.resize(bytes.size() - 3);
       },
       "a"},
      {"no import file", [](FinishedHarness&) {}, "ipx_9"},
      {"block of the wrong size",
       [](FinishedHarness& h) {
         // The changed width makes the header disagree with the 4 x 4 cells that follow, so the
         // size check has to reject the file.
         auto p = MakePicture(4, 4);
         auto bytes = *p.ToBytes();
         // The width field sits after the count byte and the palette.
         bytes[1 + 3 * p.Palette.size()] = 5;
         h.fs.Files()["import/ipx_2.bytes"] = bytes;
       },
       "ipx_2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FinishedHarness h;
    c.arrange(h);
    // Created after arrange, so it captures only what the load itself logs.
    LogCapture log;
    auto view = Load(h, c.name);
    EXPECT_FALSE(view);
    EXPECT_TRUE(log.Contains(std::string("view record of ") + c.name + " not loaded"));
  }
}

}  // namespace
}  // namespace tinfold::finished
