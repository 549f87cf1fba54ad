#include <gtest/gtest.h>

#include <algorithm>

#include "finished/picture_sharer.hpp"
#include "game/popups/gift_help.hpp"
#include "game/popups/information.hpp"
#include "game/view/game_scene_fixture.hpp"
#include "ui/control_query.hpp"

namespace tinfold::game::view {
namespace {

using testing::GameSceneFixture;

class GameSceneTest : public GameSceneFixture {};

TEST_F(GameSceneTest, WithoutItsArgumentsTheSceneStartsOver) {
  opener.LoadScene("Game");
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Loading"; }));
}

TEST_F(GameSceneTest, OpensThePictureWithItsControls) {
  GameScene& scene = Open("first");
  view::GameView& hud = *scene.Hud();
  EXPECT_TRUE(hud.Body().ActiveSelf());
  EXPECT_TRUE(hud.FooterShown());
  // One colour button per palette colour, named by the number it shows.
  EXPECT_EQ(hud.ColorButtons().Buttons().size(), 12u);
  for (const char* name : {"BackButton", "InfoButton", "HelpButton", "LikeToggle", "BucketToggle",
                           "BombToggle", "GiftHelpButton", "ColorButton1"}) {
    EXPECT_TRUE(ui::FindControl(stage, name)) << name;
  }
  // Overview mode: the info panel with the level badge of level 2.
  EXPECT_TRUE(hud.Info().Owner().ActiveSelf());
  EXPECT_FALSE(hud.State().Owner().ActiveSelf());
  EXPECT_TRUE(hud.Info().normalGO->ActiveSelf());
  EXPECT_EQ(hud.Info().pixelInfoText->Content, "0/600");
  EXPECT_TRUE(hud.BucketToggle().IsOn());
  EXPECT_TRUE(hud.BucketToggle().Checkmark->ActiveSelf());
  EXPECT_FALSE(hud.BombToggle().IsOn());
  EXPECT_FALSE(hud.BombToggle().Checkmark->ActiveSelf());
  EXPECT_TRUE(scene.Controller()->Painter().Bucket);
}

TEST_F(GameSceneTest, ATapZoomsInAndTheNextTapPaints) {
  GameScene& scene = Open("first");
  GameController& c = *scene.Controller();
  Seconds(1.0);  // the first zoom to an open cell has played
  PaintView& picture = *scene.Picture();
  // Zoom back out to the overview and tap: that only zooms in.
  picture.State().Scale(picture.State().Limits().ScaleMin);
  // The HUD follows the picture's scale, so a frame runs before the panels are checked.
  Frame();
  EXPECT_FALSE(scene.Hud()->State().Owner().ActiveSelf());
  Tap(CellOnScreen(10, 10));
  EXPECT_EQ(c.GameViewModel.PaintedCount, 0);
  // The zoom is animated; its final scale and the paint mode are checked after it has played.
  Seconds(0.6);
  EXPECT_TRUE(picture.State().IsPaintMode());
  EXPECT_FLOAT_EQ(picture.State().Scale(), picture.State().Limits().ScaleZoom);
  EXPECT_TRUE(scene.Hud()->State().Owner().ActiveSelf());

  // Cells are stored row by row, at y × width + x: here 10 × 30 + 10 = 310. The colour index is
  // zero-based while the header counts from one, so index 8 would read "#9".
  const int colorIx = c.PaintData->Indexs[10 * 30 + 10];
  Tap(CellOnScreen(10, 10));
  EXPECT_EQ((*c.PaintData->Process)[10 * 30 + 10], 255);
  // The bucket is on from the start, so the tap may fill more than the tapped cell and the exact
  // count is left open.
  EXPECT_GT(c.GameViewModel.PaintedCount, 0);
  EXPECT_EQ(c.GameViewModel.ColorIx, colorIx);
  // The mask on the screen has the mark; the selected colour shows in the header.
  EXPECT_EQ(picture.ProcessTexture()->ReadBack()[10 * 30 + 10], 255);
  EXPECT_TRUE(scene.Hud()->State().colorGO->ActiveSelf());
  EXPECT_EQ(scene.Hud()->State().colorIxText->Content, "#" + std::to_string(colorIx + 1));
}

// The zoom buttons for a mouse sit in the tools' row where it has room, else at the end of
// the colours' row, below the picture in both shapes; a click zooms about the view's centre,
// within the view's limits.
TEST_F(GameSceneTest, TheZoomButtonsZoomAboutTheCentreWithinTheLimits) {
  GameScene& scene = Open("first");
  Seconds(2.0);  // the first zoom has played to its end
  for (const char* name : {"ZoomInButton", "ZoomOutButton"}) {
    auto control = ui::FindControl(stage, name);
    ASSERT_TRUE(control) << name << " on a phone's shape";
    EXPECT_GT(control->ScreenRect.Y + control->ScreenRect.Height, 1920 - 260) << name;
  }
  stage.SetScreenSize({1920, 1080});
  Seconds(2.0);
  PaintView& picture = *scene.Picture();
  auto& state = picture.State();
  auto click = [&](const char* name) {
    auto control = ui::FindControl(stage, name);
    ASSERT_TRUE(control) << name;
    const auto& r = control->ScreenRect;
    Tap({r.X + r.Width / 2, r.Y + r.Height / 2});
  };
  const float before = state.Scale();
  const auto centre = state.Viewport().ScreenPointToPosition(state.Viewport().ScreenCenter());
  click("ZoomOutButton");
  EXPECT_NEAR(state.Scale(), std::max(before / GameScene::ZoomButtonStep, state.Limits().ScaleMin),
              1e-3f);
  const auto after = state.Viewport().ScreenPointToPosition(state.Viewport().ScreenCenter());
  ASSERT_TRUE(centre && after);
  EXPECT_NEAR(after->X, centre->X, 0.05f);
  EXPECT_NEAR(after->Y, centre->Y, 0.05f);
  for (int i = 0; i < 40; ++i) click("ZoomInButton");
  EXPECT_FLOAT_EQ(state.Scale(), state.Limits().ScaleMax);
  EXPECT_EQ(scene.Controller()->GameViewModel.PaintedCount, 0);
}

TEST_F(GameSceneTest, BackAndEscapeLeaveForTheLobby) {
  Open("first");
  ASSERT_TRUE(ui::PressControl(stage, "BackButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Lobby"; }));

  Open("ipx_1");
  input.AddKey("Escape");
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Lobby"; }));
}

TEST_F(GameSceneTest, TheInformationPopupTakesItsArgumentsAndGivesTheInputBack) {
  Open("first");
  ASSERT_TRUE(ui::PressControl(stage, "InfoButton"));
  // A second press while the first is pending opens nothing more.
  ASSERT_TRUE(ui::PressControl(stage, "InfoButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Information"; }));
  Frame();
  EXPECT_FALSE(opener.Pending());
  EXPECT_EQ(stage.Scenes().LoadedScenes().size(), 2u);
  auto* info =
      stage.Scenes().ActiveScene()->FindObject("View")->GetComponent<popups::InformationView>();
  EXPECT_NE(info->Body().Content.find("Resolution: 30x20\n"), std::string::npos);
  EXPECT_NE(info->Body().Content.find("Level: Normal\n"), std::string::npos);
  // The game below takes no touches while the popup is open.
  EXPECT_FALSE(ui::FindControl(stage, "ColorButton1"));

  ASSERT_TRUE(ui::PressControl(stage, "BackButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game"; }));
  EXPECT_TRUE(ui::FindControl(stage, "ColorButton1"));
}

// Print on the Information popup: the picture's sheet goes where shares go, the system
// opens it, and the notice says where it is.
TEST_F(GameSceneTest, PrintWritesTheSheetWhereSharesGoAndSaysWhere) {
  for (const std::string name : {"first", "ipx_1"}) {
    SCOPED_TRACE(name);
    Open(name);
    ASSERT_TRUE(ui::PressControl(stage, "InfoButton"));
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "Information"; }));
    Frame();
    auto* info =
        stage.Scenes().ActiveScene()->FindObject("View")->GetComponent<popups::InformationView>();
    harness.fs.Files().erase("shared/sheet.pdf");
    const auto shares = share.Opened.size();
    ASSERT_TRUE(ui::PressControl(stage, "PrintButton"));
    EXPECT_EQ(info->Notice(), "Making the printable sheet...");
    ASSERT_TRUE(Pump([&] { return share.Opened.size() > shares; }));
    Frame();
    EXPECT_EQ(share.Opened.back(), "shared/sheet.pdf");
    EXPECT_EQ(info->Notice(), finished::PictureSharer::SavedMessage("/data/shared/sheet.pdf"));
    const auto& pdf = harness.fs.Files()["shared/sheet.pdf"];
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    ASSERT_TRUE(ui::PressControl(stage, "BackButton"));
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game"; }));
    opener.LoadScene("Lobby");
    Frame();
  }
}

// The undo button: up for 3 s after a bomb tap, taking the tap back when pressed.
TEST_F(GameSceneTest, TheUndoButtonFollowsABombTapForThreeSeconds) {
  GameScene& scene = Open("first");
  GameController& c = *scene.Controller();
  Seconds(1.0);
  PaintView& picture = *scene.Picture();
  picture.State().Scale(picture.State().Limits().ScaleMin);
  Frame();
  Tap(CellOnScreen(10, 10));  // zooms in to paint
  Seconds(0.6);
  ASSERT_TRUE(picture.State().IsPaintMode());
  ASSERT_TRUE(ui::PressControl(stage, "BucketToggle"));
  ASSERT_TRUE(ui::PressControl(stage, "BombToggle"));
  EXPECT_FALSE(ui::FindControl(stage, "UndoButton"));
  Tap(CellOnScreen(10, 10));
  ASSERT_EQ(c.GameViewModel.PaintedCount, 49);
  ASSERT_TRUE(ui::PressControl(stage, "UndoButton"));
  Frame();
  EXPECT_EQ(c.GameViewModel.PaintedCount, 0);
  EXPECT_EQ(picture.ProcessTexture()->ReadBack()[10 * 30 + 10], 0);
  EXPECT_FALSE(ui::FindControl(stage, "UndoButton"));

  Tap(CellOnScreen(10, 10));
  EXPECT_TRUE(ui::FindControl(stage, "UndoButton"));
  Seconds(3.1);
  EXPECT_FALSE(ui::FindControl(stage, "UndoButton"));
  EXPECT_EQ(c.GameViewModel.PaintedCount, 49);
}

TEST_F(GameSceneTest, TheGiftHelpShowsWhatEachGiftIsWorth) {
  remote.RemoteConfig.Gift1Pixels = 50;
  remote.RemoteConfig.Gift1Bonus = 20;
  player.Gifts = {3, 0, 0, 0};
  Open("first");
  ASSERT_TRUE(ui::PressControl(stage, "GiftHelpButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Gift Help"; }));
  Frame();
  ASSERT_FALSE(analytics.Events().empty());
  EXPECT_EQ(analytics.Events().back().Parameter, "gift_box");
  auto* view =
      stage.Scenes().ActiveScene()->FindObject("View")->GetComponent<popups::GiftHelpView>();
  EXPECT_EQ(view->GiftTexts()[0]->Content, "Fill 270 cells")  // 90 × the multiplier 3
      << "the help names the cells a tap fills, as the hint does";
  ASSERT_TRUE(ui::PressControl(stage, "CloseButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game"; }));
}

TEST_F(GameSceneTest, TheFirstGameOpensTheHelpOnce) {
  // Undoes the fixture's setting, so that the help opens by itself; the flag has to be true again
  // once the help has been shown.
  player.TutorialDisplayed = false;
  Open("first");
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game Help"; }));
  ASSERT_TRUE(ui::PressControl(stage, "CloseButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game"; }));
  EXPECT_TRUE(player.TutorialDisplayed);
}

TEST_F(GameSceneTest, APictureThatCannotBeReadSaysSo) {
  harness.fs.Files().erase("gamedata.bytes");
  ASSERT_TRUE(opener.Open(screens::GameParameters{"first"}));
  ASSERT_TRUE(Pump([&] { return Scene() && Scene()->Controller()->LoadError().has_value(); }));
  Frame();
  auto* message = stage.Scenes().FindScene("Game")->FindObject("MessageText");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(ui::FindControl(stage, "BackButton"));
}

}  // namespace
}  // namespace tinfold::game::view
