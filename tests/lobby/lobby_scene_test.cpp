/*
 * Runs the real lobby scene on a headless stage and checks what a player would notice: which page
 * opens, which pictures are listed, and where buttons, swipes, wheel and keys lead. The fixture
 * fills the records and registers the scene. A test then hands over the services, loads "Lobby"
 * and runs frames before it looks anything up, since scene changes take effect over frames. Input
 * is put into a shared input state and read by the stage during the next frame. Scenes the lobby
 * opens are replaced by empty ones that keep their parameters, so a test can read what was asked
 * for. Two small groups at the end check how category names become control names and labels.
 */
#include "lobby/view/lobby_scene.hpp"

#include <gtest/gtest.h>

#include "build_info/version.hpp"
#include "import/native_service.hpp"
#include "lobby/view/category_toggle.hpp"
#include "lobby/view/lobby_view.hpp"
#include "lobby/view/picture_button_view.hpp"
#include "lobby_fixture.hpp"
#include "platform/input.hpp"
#include "popups/stage_opener.hpp"
#include "records/file_helpers.hpp"
#include "screens/parameters.hpp"
#include "screens/services.hpp"
#include "support/fake_photo_picker.hpp"
#include "support/scene_services.hpp"
#include "ui/button.hpp"
#include "ui/control_query.hpp"
#include "ui/graphic.hpp"
#include "ui/pager.hpp"
#include "ui/recording_graphics.hpp"
#include "ui/scene.hpp"
#include "ui/stage.hpp"
#include "ui/toggle.hpp"

namespace tinfold::lobby {
namespace {

// The lobby scene on a 1080 × 1920 stage, with the services of the harness handed over
// as the loading scene leaves them.
class LobbySceneTest : public ::testing::Test {
 protected:
  // Animals holds an untouched, a started and a finished picture, so the filters and the "my art"
  // page have something to tell apart, while Food has a single picture that shows when a list
  // crosses tabs. Confirm gets no scene here, because tests that need it register it in their own
  // way.
  LobbySceneTest() {
    h.AddCatalogue({"a1", "a2", "a3", "done", "b1"});
    h.game.Data.Categories = {"Animals", "Food"};
    h.game.Data.CategoriesPictures.Set("Animals", {"a1", "a2", "a3", "done"});
    h.game.Data.CategoriesPictures.Set("Food", {"b1"});
    h.Save("done", true, true);
    h.Save("a2", true, false);
    RegisterLobbyScene(opener, services, platform);
    // The lobby falls back to "Loading" when it has no services, so a scene of that name has to
    // exist for the change to succeed.
    opener.Register("Loading", [](ui::Scene&) {});
    Receive<screens::AlertParameters>();
    Receive<screens::GameParameters>();
    Receive<screens::ImportParameters>();
  }
  void AddServices(import::NativeService* native = nullptr) {
    // The hub receives a plain pointer to these helpers, so the fixture owns them. Call it before
    // loading the lobby; leaving it out is how a test gets an empty hub.
    files = std::make_unique<content::FileHelpers>(h.counting, h.web, "file:///packaged/");
    services.Set({h.game, h.player, h.remote, h.display, files.get(), nullptr, nullptr, native});
  }
  // The screen of T is built empty, keeping what it was handed.
  template <class T>
  void Receive() {
    opener.Register<T>([this](ui::Scene&, std::optional<T> p) {
      // A scene opened without parameters adds nothing to the list.
      if (p) handed.emplace_back(std::move(*p));
    });
  }
  template <class T>
  const T* Handed() const {
    // Searches from the newest entry back, so repeated openings give the latest. The pointer leads
    // into the vector and may dangle once another scene hands something over, so read it before
    // running further frames.
    for (auto it = handed.rbegin(); it != handed.rend(); ++it) {
      if (const T* p = std::get_if<T>(&*it)) return p;
    }
    return nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.Frame();
      // The input state moves on after the tick, so a key or touch added before the call is still
      // there for the first of the frames.
      input.NextFrame(h.scheduler.Time());
    }
  }
  void Drag(ui::Vec2 from, ui::Vec2 to) {
    // Spreads a gesture over ten frames: one for the press, eight equal moves and one for the
    // release. From y 1500 to y 700 each move covers 100 units, which gives the stage a movement
    // to follow rather than a single jump.
    input.PointerDown(0, from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      const float t = static_cast<float>(i) / 8.0f;
      input.PointerMove(0, {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t});
      Frames(1);
    }
    input.PointerUp(0, to);
    Frames(1);
  }
  LobbyView* Screen() {
    // Looked up afresh on each call, because loading the lobby again builds a new view. Pointers
    // and references taken from an earlier view must not be used after that. Null while the scene
    // or its object is missing.
    ui::Scene* scene = stage.Scenes().FindScene("Lobby");
    ui::SceneObject* object = scene ? scene->FindObject("Lobby") : nullptr;
    return object ? object->GetComponent<LobbyView>() : nullptr;
  }
  // The import page's button, once the page has been shown.
  ui::Button* ImportButton() {
    Screen()->GetPager()->SetStartingScreen(ImportPage);
    Frames(2);
    ui::SceneObject* found = Screen()->Owner().FindDescendant("ImportButton");
    return found ? found->GetComponent<ui::Button>() : nullptr;
  }
  std::vector<PictureButtonView*> Buttons() {
    std::vector<PictureButtonView*> views;
    // The pool can hold buttons that have no picture at the moment, so callers look at the
    // button's ID before they rely on it.
    Screen()->Owner().GetComponentsInChildren(views, true);
    return views;
  }

  // Declaration order sets lifetimes: the stage and its scenes are destroyed before the services,
  // graphics, input and harness they refer to. Moving the stage above any of these would leave the
  // scenes with dangling references during teardown.
  testing::LobbyHarness h;
  tinfold::testing::RecordingGraphics graphics;
  platform::InputState input;
  std::unique_ptr<content::FileHelpers> files;
  content::ServiceHub services;
  std::vector<screens::Parameters> handed;
  ui::Stage stage{h.scheduler, &graphics, &input, {1080, 1920}};
  popups::StageOpener opener{stage.Scenes(), &graphics};
  LobbyPlatform platform{h.runner, &graphics, {}};
};

TEST_F(LobbySceneTest, WithoutServicesTheGameStartsOver) {
  // AddServices is left out on purpose, so the hub is still empty when the lobby opens.
  opener.LoadScene("Lobby");
  Frames(4);
  ASSERT_NE(stage.Scenes().ActiveScene(), nullptr);
  EXPECT_EQ(stage.Scenes().ActiveScene()->Name(), "Loading");
}

TEST_F(LobbySceneTest, OpensOnTheLibraryWithItsThumbnails) {
  for (const char* name : {"a1", "a2", "a3", "done"}) {
    h.Put(std::string("thumbnails/") + name + ".png", testing::PngOf(8, 5, 120));
  }
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  LobbyView* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->Controller(), nullptr);
  auto& grid = screen->Controller()->PicturesView();
  EXPECT_EQ(grid.Host(), LibraryPage);
  // With no tab stored yet, the first category is selected, and its list is shown in the order the
  // category gives. "b1" belongs to Food and must not appear.
  EXPECT_EQ(grid.Layout().NameOrder, (std::vector<std::string>{"a1", "a2", "a3", "done"}));
  EXPECT_EQ(h.player.LobbyStartingScreen, 0);
  // Each entry of the grid's pool has one button view in the scene, no more and no fewer.
  EXPECT_EQ(Buttons().size(), grid.Pool().size());

  // Thumbnails are read and decoded asynchronously, so a fixed number of frames would be a gamble.
  // The pump goes on until four buttons have a texture.
  ASSERT_TRUE(h.Pump([&] {
    int loaded = 0;
    for (auto* b : Buttons()) loaded += b->Button().Texture() ? 1 : 0;
    return loaded == 4;
  }));
  // A texture on the button's model is not yet a picture on the screen; the view gets one more
  // frame to take it over.
  Frames(1);
  int shown = 0;
  for (auto* b : Buttons()) {
    auto* thumb = b->Owner().Find("Thumbnail")->GetComponent<ui::Image>();
    // Counts a thumbnail as visible only if its button has a picture, a sprite is set and the tint
    // is fully opaque, so one that is still fading in would fail.
    if (b->Button().ID >= 0 && thumb->Sprite && thumb->Tint.A == 1) ++shown;
  }
  EXPECT_EQ(shown, 4);
}

TEST_F(LobbySceneTest, TapOpensTheGameAndTheLobbyComesBackOnTheSamePage) {
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  ui::Pager* pager = Screen()->GetPager();
  pager->SetStartingScreen(MyArtPage);  // jumps and settles there
  Frames(2);
  EXPECT_EQ(h.player.LobbyStartingScreen, MyArtPage);
  auto& grid = Screen()->Controller()->PicturesView();
  EXPECT_EQ(grid.Host(), MyArtPage);
  // "a2" is started and unfinished. "done" is finished and the others have no save, so the page
  // lists a single name.
  EXPECT_EQ(grid.Layout().NameOrder, std::vector<std::string>{"a2"});

  PictureButtonView* a2 = nullptr;
  for (auto* b : Buttons()) {
    // The list has one name, so the button with ID 0 is the one for "a2"; the rest of the pool is
    // passed over.
    if (b->Button().ID == 0) a2 = b;
  }
  ASSERT_NE(a2, nullptr);
  a2->Owner().GetComponent<ui::Button>()->Press();
  Frames(2);
  ASSERT_EQ(stage.Scenes().ActiveScene()->Name(), "Game");
  ASSERT_NE(Handed<screens::GameParameters>(), nullptr);
  EXPECT_EQ(Handed<screens::GameParameters>()->PictureName, "a2");
  EXPECT_EQ(h.player.PictureOpenedCount, 1);

  // The page comes back from LobbyStartingScreen in the player record, which outlives the scene.
  // The view is a new one, so pager and controller are fetched again instead of using the
  // variables above.
  opener.LoadScene("Lobby");
  Frames(3);
  EXPECT_EQ(Screen()->GetPager()->CurrentPage(), MyArtPage);
  EXPECT_EQ(Screen()->Controller()->PicturesView().Host(), MyArtPage);
}

TEST_F(LobbySceneTest, SwipesOverTheListTurnThePageAndUpAndDownScrollsIt) {
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("m" + std::to_string(i));
  // Thirty pictures make the list taller than the viewport; with the usual four there would be
  // nothing to scroll.
  h.AddCatalogue(many);
  h.game.Data.CategoriesPictures.Set("Animals", many);
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  auto& grid = Screen()->Controller()->PicturesView();
  ASSERT_EQ(grid.Layout().NameOrder.size(), 30u);

  Drag({540, 1500}, {540, 700});  // up: the list scrolls
  Frames(30);
  // Opening the lobby lays the grid out once already, so more than one computation is needed to
  // show that the scrolling reached it.
  EXPECT_GT(Screen()->Controller()->PicturesView().Recomputations(), 1);
  EXPECT_EQ(Screen()->GetPager()->CurrentPage(), LibraryPage);

  Drag({900, 1200}, {200, 1200});  // sideways over the list: the next page
  // At 60 frames a second this is one and a half seconds, enough for the page to finish sliding
  // and settle. The stored page and the grid's host are checked after that.
  Frames(90);
  EXPECT_EQ(Screen()->GetPager()->CurrentPage(), MyArtPage);
  EXPECT_EQ(h.player.LobbyStartingScreen, MyArtPage);
  EXPECT_EQ(grid.Host(), MyArtPage);
}

// The desktop's wheel scrolls the list under the pointer; Page Down and Page Up turn
// the pages one at a time and stop at the ends.
TEST_F(LobbySceneTest, TheWheelScrollsTheListAndThePageKeysTurnThePages) {
  std::vector<std::string> many;
  for (int i = 0; i < 30; ++i) many.push_back("m" + std::to_string(i));
  h.AddCatalogue(many);
  h.game.Data.CategoriesPictures.Set("Animals", many);
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  ui::SceneObject* grid = Screen()->Owner().FindDescendant("Pictures");
  ASSERT_NE(grid, nullptr);
  ui::SceneObject* content = grid->FindDescendant("Content");
  // Positions are compared with this starting value, so the check does not depend on where the
  // layout puts the content at rest.
  const float top = content->Rect().AnchoredPosition.Y;
  for (int notch = 0; notch < 5; ++notch) {
    input.AddWheel({{540, 1200}, -1});  // towards the player: down the list
    Frames(1);
  }
  Frames(30);
  // Five notches of -1 move the content by five steps. The next event of +2 takes two of them back
  // in one go, which leaves three. The frames in between let the movement come to rest, and the
  // tolerance of 1 absorbs rounding.
  EXPECT_NEAR(content->Rect().AnchoredPosition.Y - top, 5 * LobbyView::WheelStep, 1);
  input.AddWheel({{540, 1200}, 2});
  Frames(30);
  EXPECT_NEAR(content->Rect().AnchoredPosition.Y - top, 3 * LobbyView::WheelStep, 1);
  EXPECT_GT(Screen()->Controller()->PicturesView().Recomputations(), 1);

  auto press = [&](const char* key) {
    input.AddKey(key);
    // The slide has to be over before the next key, or the page read here could still be the old
    // one.
    Frames(90);
    return Screen()->GetPager()->CurrentPage();
  };
  EXPECT_EQ(press("PageUp"), LibraryPage);  // the first page stays
  EXPECT_EQ(press("PageDown"), MyArtPage);
  EXPECT_EQ(press("PageDown"), ImportPage);
  EXPECT_EQ(press("PageDown"), SettingsPage);
  EXPECT_EQ(press("PageDown"), SettingsPage);
  EXPECT_EQ(press("PageUp"), ImportPage);
  EXPECT_EQ(h.player.LobbyStartingScreen, ImportPage);
}

// One Escape too many keeps the game: the lobby asks, and only Yes ends the program.
TEST_F(LobbySceneTest, BackAsksWithConfirmBeforeQuitting) {
  int quits = 0;
  // Set before the scene is loaded. The scene was registered with this platform object in the
  // fixture's constructor, so the test relies on the lobby seeing later changes to it.
  platform.Quit = [&] { ++quits; };
  Receive<screens::ConfirmParameters>();
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  input.AddKey("Escape");
  Frames(2);
  const auto* asked = Handed<screens::ConfirmParameters>();
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Title, LobbyController::QuitTitle);
  // Asking alone must not quit. The counter may rise only after the answer below has been given.
  EXPECT_EQ(quits, 0);
  asked->OnYes();
  EXPECT_EQ(quits, 1);
}

TEST_F(LobbySceneTest, WithoutAQuitActionBackIsLeftUnhandled) {
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  int unhandled = 0;
  stage.Events().OnUnhandledBack = [&] { ++unhandled; };
  input.AddKey("Escape");
  Frames(2);
  EXPECT_EQ(unhandled, 1);
  // An unhandled key must leave no trace: no scene is waiting to open, and none of the receiving
  // scenes has been handed anything.
  EXPECT_FALSE(opener.Pending());
  EXPECT_TRUE(handed.empty());
}

TEST_F(LobbySceneTest, ImportOpensTheChosenPhotoAndKeepsTheEmptyNoteUntilThen) {
  testsupport::FakePhotoPicker picker;
  picker.Answer = {platform::PhotoChoice::Kind::Chosen, "/photos/cat.jpg"};
  // The picker has to report the path as readable as well as chosen; a choice that cannot be read
  // opens nothing.
  picker.Readable = {"/photos/cat.jpg"};
  import::NativeService native(&picker);
  AddServices(&native);
  opener.LoadScene("Lobby");
  Frames(3);
  ui::Button* import = ImportButton();
  ASSERT_NE(import, nullptr);
  EXPECT_TRUE(import->Owner().ActiveInHierarchy());
  ui::SceneObject* page = Screen()->Owner().FindDescendant("ImportPage");
  ASSERT_NE(page, nullptr);
  ui::SceneObject* note = page->FindDescendant("Empty");
  ASSERT_NE(note, nullptr);
  // No picture has been imported, so the page shows its note before the button is pressed.
  EXPECT_TRUE(note->ActiveInHierarchy());

  import->Press();
  // The answer is not acted on inside the press; the import scene opens over the following frames.
  Frames(2);
  ASSERT_NE(Handed<screens::ImportParameters>(), nullptr);
  EXPECT_EQ(Handed<screens::ImportParameters>()->FilePath, "/photos/cat.jpg");
}

TEST_F(LobbySceneTest, ControlsAreNamedAfterWhatTheyDo) {
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  std::vector<ui::Toggle*> toggles;
  Screen()->Owner().GetComponentsInChildren(toggles, true);
  std::vector<std::string> names;
  for (auto* t : toggles) names.push_back(t->Owner().Name);
  // The comparison covers the order too: category tabs in catalogue order, then the two filters.
  // Adding a toggle to the lobby means extending this list.
  EXPECT_EQ(names, (std::vector<std::string>{"CategoryAnimalsToggle", "CategoryFoodToggle",
                                             "ShowFinishedToggle", "LikedToggle"}));
  for (std::size_t i = 0; i < Buttons().size(); ++i) {
    // The numbers run from 0 to the pool size without a gap, whether or not a button has a
    // picture.
    EXPECT_NE(Screen()->Owner().FindDescendant("PictureButton" + std::to_string(i)), nullptr) << i;
  }
  Screen()->GetPager()->SetStartingScreen(SettingsPage);
  Frames(2);
  for (const char* name :
       {"MusicButton", "ColorAidButton", "HelpButton", "RateButton", "TermsButton", "AboutButton",
        "SearchButton", "LibraryTabButton", "SettingsTabButton"}) {
    ui::SceneObject* found = Screen()->Owner().FindDescendant(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_NE(found->GetComponent<ui::Button>(), nullptr) << name;
  }
}

TEST_F(LobbySceneTest, TypingInTheSearchFieldAndTheHeartFilterTheGrid) {
  h.remote.DatabaseTmp.Like("a3");
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  const auto& grid = Screen()->Controller()->PicturesView();
  // Pressing the button starts the typing; until then typed text does not reach the search.
  ASSERT_TRUE(ui::PressControl(stage, "SearchButton"));
  input.AddText("B");
  Frames(1);
  EXPECT_EQ(grid.Layout().NameOrder, std::vector<std::string>{"b1"}) << "across the tabs";
  // Removes the "B" first, so the search is "a" and not "Ba". That finds a1, a2 and a3, and "done"
  // as well, because its category Animals contains an "a". "b1" stays out, since neither its name
  // nor Food has one.
  input.AddKey("Backspace");
  input.AddText("a");
  input.AddKey("A");  // the key of the typed letter goes to the field, not to the screen
  Frames(1);
  EXPECT_EQ(grid.Layout().NameOrder, (std::vector<std::string>{"a1", "a2", "a3", "done"}));
  // The toggle applies within the search and takes effect during the press, so no frame is needed
  // before the check.
  ASSERT_TRUE(ui::PressControl(stage, "LikedToggle"));
  EXPECT_EQ(grid.Layout().NameOrder, std::vector<std::string>{"a3"});
  ASSERT_TRUE(ui::PressControl(stage, "ClearSearchButton"));
  ASSERT_TRUE(ui::PressControl(stage, "LikedToggle"));
  EXPECT_EQ(grid.Layout().NameOrder, (std::vector<std::string>{"a1", "a2", "a3", "done"}));
  // No name or category contains "zz", so an empty grid would mean that the field was still taking
  // text. The same probe is used again after the first Escape.
  input.AddText("zz");
  Frames(1);
  EXPECT_EQ(grid.Layout().NameOrder.size(), 4u) << "typing ends with the clear button";
  // Escape while typing ends the typing; the next asks to quit.
  platform.Quit = [] {};
  // Registered by name without parameters, because this test looks only at which scene takes the
  // input.
  opener.Register("Confirm", [](ui::Scene&) {});
  ASSERT_TRUE(ui::PressControl(stage, "SearchButton"));
  input.AddKey("Escape");
  Frames(2);
  ASSERT_NE(stage.Scenes().InputScene(), nullptr);
  EXPECT_EQ(stage.Scenes().InputScene()->Name(), "Lobby")
      << "the first Escape only ends the typing";
  input.AddText("zz");
  Frames(1);
  EXPECT_EQ(grid.Layout().NameOrder.size(), 4u);
  // Typing has ended by now, so this Escape reaches the lobby itself and opens the question.
  input.AddKey("Escape");
  Frames(3);
  ASSERT_NE(stage.Scenes().InputScene(), nullptr);
  EXPECT_EQ(stage.Scenes().InputScene()->Name(), "Confirm");
}

TEST_F(LobbySceneTest, AChosenCategoryTabAtTheEdgeScrollsWhollyIntoView) {
  // Adds CategoryA to CategoryL, which makes fourteen tabs and a row wider than the bar.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "Category" + std::string(1, static_cast<char>('A' + i));
    h.game.Data.Categories.push_back(name);
    h.game.Data.CategoriesPictures.Set(name, {"a1"});
  }
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  ui::SceneObject* bar = Screen()->Owner().FindDescendant("Categories");
  ASSERT_NE(bar, nullptr);
  const auto edge = bar->Rect().ScreenRect();
  std::vector<CategoryToggle*> tabs;
  bar->GetComponentsInChildren(tabs);
  // Picks the tab whose left side lies inside the bar and whose right side lies beyond it. The row
  // has to be wide enough for one to exist, and the assertion below reports it if not.
  auto clipped = std::ranges::find_if(tabs, [&](CategoryToggle* tab) {
    const auto r = tab->Owner().Rect().ScreenRect();
    return r.X < edge.X + edge.Width && r.X + r.Width > edge.X + edge.Width;
  });
  ASSERT_NE(clipped, tabs.end()) << "a tab cut by the bar's right edge";
  const auto before = (*clipped)->Owner().Rect().ScreenRect();
  // The touch lands ten units inside the bar's right edge, at half the tab's height. It hits the
  // clipped tab as long as more than ten units of it are visible.
  input.PointerDown(0, {edge.X + edge.Width - 10, before.Y + before.Height / 2});
  Frames(1);
  input.PointerUp(0, {edge.X + edge.Width - 10, before.Y + before.Height / 2});
  Frames(2);
  EXPECT_TRUE((*clipped)->Toggle().IsOn());
  const auto after = (*clipped)->Owner().Rect().ScreenRect();
  // Both sides are checked, so scrolling too far and cutting the tab off on the left would fail as
  // well.
  EXPECT_LE(after.X + after.Width, edge.X + edge.Width);
  EXPECT_GE(after.X, edge.X);

  // Back on the lobby, the stored tab far along the row shows from the start.
  opener.LoadScene("Lobby");
  Frames(3);
  bar = Screen()->Owner().FindDescendant("Categories");
  // The old pointers belong to the tabs of the previous scene, so they are dropped before the new
  // ones are collected.
  tabs.clear();
  bar->GetComponentsInChildren(tabs);
  auto on = std::ranges::find_if(tabs, [](CategoryToggle* tab) { return tab->Toggle().IsOn(); });
  ASSERT_NE(on, tabs.end());
  // The first tab would be in view without any scrolling, so the check below would prove nothing
  // for it.
  EXPECT_NE(on, tabs.begin());
  const auto shown = (*on)->Owner().Rect().ScreenRect();
  EXPECT_LE(shown.X + shown.Width, edge.X + edge.Width);
  EXPECT_GE(shown.X, edge.X);
}

// Under the sanitizers too: each button calls its handler through a member-function pointer.
TEST_F(LobbySceneTest, SettingsButtonsRunTheirHandlers) {
  opener.Register("Game Help", [](ui::Scene&) {});
  AddServices();
  opener.LoadScene("Lobby");
  Frames(3);
  Screen()->GetPager()->SetStartingScreen(SettingsPage);
  Frames(2);
  auto press = [&](const char* name) {
    ui::SceneObject* found = Screen()->Owner().FindDescendant(name);
    // A failed assertion leaves this lambda and not the test, so the checks after the call still
    // run.
    ASSERT_NE(found, nullptr) << name;
    found->GetComponent<ui::Button>()->Press();
    Frames(2);
  };
  const bool musicOn = h.player.MusicOn;
  press("MusicButton");
  // Compared with the value before the press, so the test holds whatever the default is.
  EXPECT_NE(h.player.MusicOn, musicOn);
  press("HelpButton");
  EXPECT_NE(stage.Scenes().FindScene("Game Help"), nullptr);
  press("AboutButton");
  const auto* about = Handed<screens::AlertParameters>();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->Title, "About Tinfold");
  EXPECT_EQ(about->Description,
            std::string("Version ") + build::Version() + "\nCommit " + build::Commit());
}

TEST(CategoryToggleTest, ControlNameIsTheCategoryInUpperCamelCase) {
  // Words are split at characters that are not letters or digits, and each starts with a capital:
  // "food & drink" gives Food and Drink, and the sign disappears. A word all in capitals is
  // lowered after its first letter, so "NEW" becomes New, while MyArt keeps its inner capital. An
  // empty category leaves just the fixed parts.
  const std::pair<const char*, const char*> cases[] = {
      {"Animals", "CategoryAnimalsToggle"},        {"NEW", "CategoryNewToggle"},
      {"food & drink", "CategoryFoodDrinkToggle"}, {"MyArt", "CategoryMyArtToggle"},
      {"3d art", "Category3dArtToggle"},           {"", "CategoryToggle"}};
  for (const auto& [category, name] : cases) {
    EXPECT_EQ(CategoryToggle::ControlNameFor(category), name) << category;
  }
}

// The tab shows the player a word; the key it selects stays "*NEW*".
TEST(CategoryToggleTest, TheLabelIsAWordAndTheKeyStays) {
  // The surrounding stars are what make the difference: "*NEW*" becomes "New", while a plain "NEW"
  // keeps its spelling. "**" has no word between the stars and is returned as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"*NEW*", "New"},   {"Animals", "Animals"},           {"NEW", "New"},
      {"MyArt", "MyArt"}, {"food & drink", "food & drink"}, {"**", "**"}};
  for (const auto& [category, label] : cases) {
    EXPECT_EQ(CategoryToggle::LabelFor(category), label) << category;
  }
}

}  // namespace
}  // namespace tinfold::lobby
