/*
 * Checks the page controllers of the lobby without a scene, calling them as the view would and
 * reading the result from the grid they share. One LobbyController owns that grid, and a page's
 * ShowPictures brings it over to that page, so the order of these calls decides whose list is
 * visible. The tests cover the category, search, liked and finished filters, the lists of started
 * and imported pictures, and the way from the import button to the import scene. Choices a page
 * stores are read back from the harness's player record.
 */
#include "lobby/pictures_page.hpp"

#include <gtest/gtest.h>

#include "lobby_fixture.hpp"
#include "support/fake_photo_picker.hpp"

namespace tinfold::lobby {
namespace {

using testing::FakeScroll;
using testing::LobbyHarness;

// A catalogue of two categories; "done" is finished, "half" started, "new1" new.
class PagesTest : public ::testing::Test {
 protected:
  PagesTest() {
    scroll.Width = 1280;
    h.AddCatalogue({"a1", "done", "half", "new1", "b1"});
    h.game.Data.Categories = {"Animals", "Food", "*NEW*"};
    h.game.Data.CategoriesPictures.Set("Animals", {"a1", "done", "half"});
    h.game.Data.CategoriesPictures.Set("Food", {"b1"});
    h.game.Data.CategoriesPictures.Set("*NEW*", {"new1"});
    h.Save("done", true, true);
    h.Save("half", true, false);
    h.Save("b1", false, false);  // a record without a start
    // The controller is built together with the members, before this body runs, so it is started
    // only once the records are in place.
    lobby.Start();
  }
  std::vector<std::string> GridOrder() { return lobby.PicturesView().Layout().NameOrder; }

  // The controller refers to the harness and the scroll area, so both are declared before it and
  // outlive it.
  LobbyHarness h;
  FakeScroll scroll;
  LobbyController lobby{h.services, scroll};
};

TEST_F(PagesTest, InitialCategoryFallsBackToTheFirst) {
  // The arguments are the stored index and the number of categories. Of five, 4 is the last valid
  // index, so 7 and -1 both fall back to 0. Without any category there is no first one either, and
  // the answer is -1.
  EXPECT_EQ(LibraryController::InitialCategoryIndex(7, 5), 0);
  EXPECT_EQ(LibraryController::InitialCategoryIndex(-1, 5), 0);
  EXPECT_EQ(LibraryController::InitialCategoryIndex(4, 5), 4);
  EXPECT_EQ(LibraryController::InitialCategoryIndex(0, 0), -1);
}

TEST_F(PagesTest, LibraryShowsTheSelectedCategoryAndStoresIt) {
  LibraryController library(lobby);
  library.ShowPictures();
  EXPECT_TRUE(GridOrder().empty());  // no category selected yet
  library.OnCategorySelected("Food");
  EXPECT_EQ(GridOrder(), std::vector<std::string>{"b1"});
  // What is stored is the position in the category list, not the name: Food is second, so 1.
  EXPECT_EQ(h.player.CategorySelected, 1);
  library.OnCategorySelected("Animals");
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "done", "half"}));
  EXPECT_EQ(h.player.CategorySelected, 0);
  // "new1" is not in the selected category, yet it has a view model: the models cover more than
  // the list on display.
  EXPECT_TRUE(library.ViewModels().Find("new1")->IsNew);
  EXPECT_TRUE(library.ViewModels().Find("done")->IsCompleted);
  EXPECT_FALSE(library.ViewModels().Find("half")->IsCompleted);
  // A category without a picture list shows nothing.
  h.game.Data.Categories.push_back("Empty");
  library.OnCategorySelected("Empty");
  EXPECT_TRUE(GridOrder().empty());
  // The choice is stored even though the grid is empty; the new category is fourth, so its index
  // is 3.
  EXPECT_EQ(h.player.CategorySelected, 3);
}

TEST_F(PagesTest, FinishedFilterHidesAndShowsAgainFromTheTop) {
  LibraryController library(lobby);
  library.ShowPictures();
  library.OnCategorySelected("Animals");
  library.OnCompleted(false);
  EXPECT_FALSE(h.player.IsFilterCompleted);
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "half"}));

  // Pretends the player has scrolled down, so that a return to the top can be told from never
  // having moved.
  scroll.ContentPos = 300;
  library.OnCompleted(true);
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "done", "half"}));
  EXPECT_EQ(scroll.ContentPos, 0);  // back at the top
  // The same value again changes nothing.
  scroll.ContentPos = 300;
  library.OnCompleted(true);
  EXPECT_EQ(scroll.ContentPos, 300);
}

TEST_F(PagesTest, SearchFindsNamesAndCategoriesAcrossTabsAndLikedNarrowsTheList) {
  LibraryController library(lobby);
  library.ShowPictures();
  library.OnCategorySelected("Food");
  // Finished pictures have to be let through here, or "done" would be missing from the category
  // search.
  h.player.IsFilterCompleted = true;
  h.remote.DatabaseTmp.Like("half");
  h.remote.DatabaseTmp.Like("b1");
  struct Case {
    const char* Typed;
    bool Liked;
    std::vector<std::string> Shown;
  };
  // A search matches a part of the name or of the category. "1" finds a1, new1 and b1 but not
  // "done" or "half". "a" matches the three Animals pictures, and of those only "half" is liked.
  // An empty search goes back to the chosen tab, Food.
  const Case cases[] = {
      {"", false, {"b1"}},                        // the chosen tab
      {"HALF", false, {"half"}},                  // a name, any letter case
      {" anim ", false, {"a1", "done", "half"}},  // a category, spaces around
      {"new", false, {"new1"}},                   // "*NEW*" by its word
      {"1", false, {"a1", "new1", "b1"}},         // catalogue order across tabs
      {"zebra", false, {}},
      {"", true, {"b1"}},     // Liked within the tab
      {"a", true, {"half"}},  // and within a search
  };
  // The cases share one library, so each sets both the text and the liked filter and leaves
  // nothing over from the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.Typed + "' liked " + std::to_string(c.Liked));
    library.OnSearchChanged(c.Typed);
    library.OnLikedOnly(c.Liked);
    EXPECT_EQ(GridOrder(), c.Shown);
  }
  // The finished filter still holds while searching.
  library.OnLikedOnly(false);
  library.OnSearchChanged("animals");
  // "animals" finds a1, done and half; hiding the finished ones removes "done".
  library.OnCompleted(false);
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "half"}));
  EXPECT_EQ(h.player.CategorySelected, 1) << "searching keeps the chosen tab";
}

TEST_F(PagesTest, MyArtAndImportListsAndTheirEmptyState) {
  MyArtController myArt(lobby);
  myArt.ShowPictures();
  // "done" is finished and "b1" has a save without a start, so neither counts as work in progress.
  EXPECT_EQ(myArt.Names(), std::vector<std::string>{"half"});
  EXPECT_FALSE(myArt.ShowEmptyState());

  ImportController imports(lobby);
  imports.Initialize();
  EXPECT_TRUE(imports.ShowEmptyState());

  // A second world is needed because the first lobby has already started without any imports.
  LobbyHarness h2;
  h2.AddImport("ipx_2");
  h2.AddImport("ipx_1");
  FakeScroll scroll2;
  LobbyController lobby2(h2.services, scroll2);
  lobby2.Start();
  ImportController imports2(lobby2);
  imports2.ShowPictures();
  // The order is the one the records were added in; sorting by name would put "ipx_1" first.
  EXPECT_EQ(imports2.Names(), (std::vector<std::string>{"ipx_2", "ipx_1"}));
  // The record's level is -1, and the page gives its view models -2.
  EXPECT_EQ(imports2.ViewModels().Find("ipx_1")->Level, -2);
  EXPECT_FALSE(imports2.ShowEmptyState());
  EXPECT_EQ(lobby2.PicturesView().Layout().NameOrder, imports2.Names());

  // Deleting the last picture does not bring the note back before the lobby reopens.
  lobby2.PicturesView().DeletePicture("ipx_2");
  lobby2.PicturesView().DeletePicture("ipx_1");
  EXPECT_TRUE(imports2.Names().empty());
  // The list is empty now, but the answer stays the one found when the page was filled.
  EXPECT_FALSE(imports2.ShowEmptyState());
}

TEST_F(PagesTest, ShowPicturesRebuildsOnlyWhenTheGridArrives) {
  LibraryController library(lobby);
  MyArtController myArt(lobby);
  int moves = 0;
  myArt.OnGridMoved = [&] { ++moves; };
  myArt.ShowPictures();
  // Taken after the first showing, so any later difference comes from the second call.
  const long long runs = lobby.PicturesView().Recomputations();
  scroll.ContentPos = 200;
  myArt.ShowPictures();  // the same page settled again
  EXPECT_EQ(lobby.PicturesView().Recomputations(), runs);
  EXPECT_EQ(scroll.ContentPos, 200);
  // The callback runs on both calls, also on the one that finds the grid already there and
  // rebuilds nothing.
  EXPECT_EQ(moves, 2);

  // The library changes its list while it only slides past: my art keeps its grid.
  library.OnCategorySelected("Animals");
  // The grid's host is still my art, so the library only remembers the category. Its list appears
  // when ShowPictures brings the grid over.
  EXPECT_EQ(GridOrder(), std::vector<std::string>{"half"});
  library.ShowPictures();
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "done", "half"}));
  myArt.ShowPictures();
  EXPECT_EQ(GridOrder(), std::vector<std::string>{"half"});
}

TEST_F(PagesTest, ImportClickOpensTheChosenFileOnTheNextFrame) {
  using Kind = platform::PhotoChoice::Kind;
  struct Case {
    const char* Name;
    platform::PhotoChoice Answer;
    std::vector<std::string> Opened;
    std::string Path;
  };
  // A chosen file opens the import scene only if it can be read. Without a chooser the scene opens
  // with an empty path, whereas a chooser that was closed opens nothing.
  const Case cases[] = {
      {"a readable file", {Kind::Chosen, "/photos/cat.jpg"}, {"Import"}, "/photos/cat.jpg"},
      {"a path without a readable file", {Kind::Chosen, "/photos/gone.jpg"}, {}, ""},
      {"the chooser closed", {Kind::Nothing, ""}, {}, ""},
      {"no chooser: the game's own list", {Kind::NoChooser, ""}, {"Import"}, ""},
  };
  for (const auto& c : cases) {
    testsupport::FakePhotoPicker picker;
    picker.Readable = {"/photos/cat.jpg"};
    picker.Answer = c.Answer;
    import::NativeService native(&picker);
    // The lobby refers to these services, so the change reaches a controller that is already
    // running. The pointer leads to an object of this loop pass, which is why it is replaced each
    // time and cleared after the loop.
    h.services.Native = &native;
    h.opener.Opened.clear();
    ImportController imports(lobby);
    imports.OnImportClick();
    EXPECT_TRUE(h.opener.Opened.empty()) << c.Name;  // not before the next frame
    // Two frames, so that the cases expecting nothing also have time to go wrong.
    h.Frame();
    h.Frame();
    EXPECT_EQ(h.opener.Opened, c.Opened) << c.Name;
    if (!c.Opened.empty()) {
      EXPECT_EQ(h.opener.Last<screens::ImportParameters>()->FilePath, c.Path) << c.Name;
    }
  }
  h.services.Native = nullptr;
}

TEST_F(PagesTest, ImportClickAsksOnceWhileTheChooserIsOpenAndNotAfterTheLobbyWent) {
  testsupport::FakePhotoPicker picker;
  // Keeps the answer back until Reply is called, which leaves the chooser open for as long as the
  // test needs.
  picker.Hold = true;
  picker.Answer = {platform::PhotoChoice::Kind::Chosen, "/photos/cat.jpg"};
  picker.Readable = {"/photos/cat.jpg"};
  import::NativeService native(&picker);
  h.services.Native = &native;
  {
    ImportController imports(lobby);
    imports.OnImportClick();
    // The second click comes while the first is still waiting for its answer and must not open
    // another chooser.
    imports.OnImportClick();
    EXPECT_EQ(picker.Picks, 1);
  }
  // The controller was destroyed at the end of the block above. The late answer must neither touch
  // it nor open a scene, even though the chosen file is readable.
  picker.Reply();  // the lobby has gone meanwhile
  h.Frame();
  h.Frame();
  EXPECT_TRUE(h.opener.Opened.empty());
  h.services.Native = nullptr;
}

}  // namespace
}  // namespace tinfold::lobby
