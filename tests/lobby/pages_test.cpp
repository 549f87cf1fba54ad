#include "lobby/pictures_page.hpp"

#include <gtest/gtest.h>

#include "lobby_fixture.hpp"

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
    lobby.Start();
  }
  std::vector<std::string> GridOrder() { return lobby.PicturesView().Layout().NameOrder; }

  LobbyHarness h;
  FakeScroll scroll;
  LobbyController lobby{h.services, scroll};
};

TEST_F(PagesTest, InitialCategoryFallsBackToTheFirst) {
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
  EXPECT_EQ(h.player.CategorySelected, 1);
  library.OnCategorySelected("Animals");
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "done", "half"}));
  EXPECT_EQ(h.player.CategorySelected, 0);
  EXPECT_TRUE(library.ViewModels().Find("new1")->IsNew);
  EXPECT_TRUE(library.ViewModels().Find("done")->IsCompleted);
  EXPECT_FALSE(library.ViewModels().Find("half")->IsCompleted);
  // A category without a picture list shows nothing.
  h.game.Data.Categories.push_back("Empty");
  library.OnCategorySelected("Empty");
  EXPECT_TRUE(GridOrder().empty());
  EXPECT_EQ(h.player.CategorySelected, 3);
}

TEST_F(PagesTest, FinishedFilterHidesAndShowsAgainFromTheTop) {
  LibraryController library(lobby);
  library.ShowPictures();
  library.OnCategorySelected("Animals");
  library.OnCompleted(false);
  EXPECT_FALSE(h.player.IsFilterCompleted);
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "half"}));

  scroll.ContentPos = 300;
  library.OnCompleted(true);
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "done", "half"}));
  EXPECT_EQ(scroll.ContentPos, 0);  // back at the top
  // The same value again changes nothing.
  scroll.ContentPos = 300;
  library.OnCompleted(true);
  EXPECT_EQ(scroll.ContentPos, 300);
}

TEST_F(PagesTest, MyArtAndImportListsAndTheirEmptyState) {
  MyArtController myArt(lobby);
  myArt.ShowPictures();
  EXPECT_EQ(myArt.Names(), std::vector<std::string>{"half"});
  EXPECT_FALSE(myArt.ShowEmptyState());

  ImportController imports(lobby);
  imports.Initialize();
  EXPECT_TRUE(imports.ShowEmptyState());

  LobbyHarness h2;
  h2.AddImport("ipx_2");
  h2.AddImport("ipx_1");
  FakeScroll scroll2;
  LobbyController lobby2(h2.services, scroll2);
  lobby2.Start();
  ImportController imports2(lobby2);
  imports2.ShowPictures();
  EXPECT_EQ(imports2.Names(), (std::vector<std::string>{"ipx_2", "ipx_1"}));
  EXPECT_EQ(imports2.ViewModels().Find("ipx_1")->Level, -2);
  EXPECT_FALSE(imports2.ShowEmptyState());
  EXPECT_EQ(lobby2.PicturesView().Layout().NameOrder, imports2.Names());

  // Deleting the last picture does not bring the note back before the lobby reopens.
  lobby2.PicturesView().DeletePicture("ipx_2");
  lobby2.PicturesView().DeletePicture("ipx_1");
  EXPECT_TRUE(imports2.Names().empty());
  EXPECT_FALSE(imports2.ShowEmptyState());
}

TEST_F(PagesTest, ShowPicturesRebuildsOnlyWhenTheGridArrives) {
  LibraryController library(lobby);
  MyArtController myArt(lobby);
  int moves = 0;
  myArt.OnGridMoved = [&] { ++moves; };
  myArt.ShowPictures();
  const long long runs = lobby.PicturesView().Recomputations();
  scroll.ContentPos = 200;
  myArt.ShowPictures();  // the same page settled again
  EXPECT_EQ(lobby.PicturesView().Recomputations(), runs);
  EXPECT_EQ(scroll.ContentPos, 200);
  EXPECT_EQ(moves, 2);

  // The library changes its list while it only slides past: my art keeps its grid.
  library.OnCategorySelected("Animals");
  EXPECT_EQ(GridOrder(), std::vector<std::string>{"half"});
  library.ShowPictures();
  EXPECT_EQ(GridOrder(), (std::vector<std::string>{"a1", "done", "half"}));
  myArt.ShowPictures();
  EXPECT_EQ(GridOrder(), std::vector<std::string>{"half"});
}

TEST_F(PagesTest, ImportClickRunsTheFlowOrSaysItIsComing) {
  int runs = 0;
  ImportController withFlow(lobby, [&] { ++runs; });
  withFlow.OnImportClick();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(h.opener.Opened.empty());

  ImportController withoutFlow(lobby);
  h.opener.IsPending = true;  // another screen is on its way in
  withoutFlow.OnImportClick();
  EXPECT_TRUE(h.opener.Opened.empty());
  h.opener.IsPending = false;
  withoutFlow.OnImportClick();
  EXPECT_EQ(h.opener.Opened, std::vector<std::string>{"Alert"});
  EXPECT_EQ(h.opener.Last<screens::AlertParameters>()->Description,
            "Importing photos is coming soon.");
}

}  // namespace
}  // namespace tinfold::lobby
