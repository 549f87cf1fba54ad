// What desktop players expect of the game scene: the wheel zooms about the pointer,
// a right or middle drag pans, Escape leaves, and a long colour row scrolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/popups/game_popups.hpp"
#include "game/view/game_scene_fixture.hpp"
#include "ui/control_query.hpp"
#include "ui/geometry.hpp"
#include "ui/scroll_rect.hpp"

namespace tinfold::game::view {
namespace {

class DesktopInputTest : public testing::GameSceneFixture {
 protected:
  void SetUp() override {
    scene = &Open("first");
    Seconds(1.5);  // the first zoom (0.8 s after the start, 0.4 s long) has played
  }
  PaintViewState& State() { return scene->Picture()->State(); }
  GameController& c() { return *scene->Controller(); }

  GameScene* scene = nullptr;
};

TEST_F(DesktopInputTest, TheWheelZoomsAboutThePointer) {
  // Away from the player zooms in; the picture point under the pointer stays there
  // (the pointer off the middle, the picture larger than the body on both axes).
  const platform::RectF body = scene->Hud()->Body().Rect().ScreenRect();
  const ui::Vec2 pointer{body.X + body.Width * 0.4f, body.Y + body.Height * 0.6f};
  const auto before = State().Viewport().ScreenPointToPosition(pointer);
  ASSERT_TRUE(before);
  const float scale = State().Scale();
  input.AddWheel({pointer, 3});
  Frame();
  EXPECT_NEAR(State().Scale(), scale * std::pow(PaintScrollInput::WheelZoomStep, 3.0f), 1e-3f);
  const auto after = State().Viewport().ScreenPointToPosition(pointer);
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->X, before->X, 1e-3f);
  EXPECT_NEAR(after->Y, before->Y, 1e-3f);
  // Towards the player it zooms out, never past the fit; the overview paints nothing.
  for (int i = 0; i < 40; ++i) {
    input.AddWheel({pointer, -1});
    Frame();
  }
  EXPECT_FLOAT_EQ(State().Scale(), State().Limits().ScaleMin);
  EXPECT_FALSE(State().IsPaintMode());
  EXPECT_EQ(c().GameViewModel.PaintedCount, 0);
}

TEST_F(DesktopInputTest, ARightOrMiddleDragPansWithoutPainting) {
  const ui::Vec2 start = CellOnScreen(15, 10);
  input.AddPan({start, {}, true, false});
  Frame();
  input.AddPan({{start.X - 80, start.Y}, {-80, 0}, false, false});
  Frame();
  // The picture is wider than the body here: cell (15, 10) moved with the pointer.
  const ui::Vec2 now = CellOnScreen(15, 10);
  EXPECT_NEAR(now.X, start.X - 80, 1.0f);
  EXPECT_NEAR(now.Y, start.Y, 1.0f);
  input.AddPan({{start.X - 80, start.Y}, {}, false, true});
  Seconds(1.0);
  EXPECT_EQ(c().GameViewModel.PaintedCount, 0);
}

TEST_F(DesktopInputTest, TheColourRowScrollsWhenItHoldsMoreThanFit) {
  // Twelve colours are wider than the footer of a 1080 × 1920 screen.
  auto& numbers = scene->Hud()->ColorButtons();
  ASSERT_FALSE(ui::FindControl(stage, "ColorButton12"));
  const auto first = ui::FindControl(stage, "ColorButton1");
  ASSERT_TRUE(first);
  const ui::Vec2 over{first->ScreenRect.X + first->ScreenRect.Width * 0.5f,
                      first->ScreenRect.Y + first->ScreenRect.Height * 0.5f};
  // The wheel over the row scrolls it sideways (towards the player: onwards), not
  // the picture.
  const float scale = State().Scale();
  for (int i = 0; i < 30; ++i) {
    input.AddWheel({over, -1});
    Frame();
  }
  EXPECT_FLOAT_EQ(State().Scale(), scale);
  EXPECT_TRUE(ui::FindControl(stage, "ColorButton12"));
  EXPECT_FALSE(ui::FindControl(stage, "ColorButton1"));
  // A finger drags it back, and that drag presses no button.
  const int colorIx = c().GameViewModel.ColorIx;
  input.PointerDown(0, over);
  Frame();
  for (int i = 1; i <= 10; ++i) {
    input.PointerMove(0, {over.X + 120.0f * static_cast<float>(i), over.Y});
    Frame();
  }
  input.PointerUp(0, {over.X + 1200, over.Y});
  Seconds(1.0);
  EXPECT_TRUE(ui::FindControl(stage, "ColorButton1"));
  EXPECT_EQ(c().GameViewModel.ColorIx, colorIx);
  EXPECT_NE(numbers.Scroll(), nullptr);
}

TEST_F(DesktopInputTest, EscapeClosesThePixelGiftHintBeforeItLeaves) {
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game"; }));
  player.Gifts = {1, 0, 0, 0};
  c().UpdateGiftInfo();
  c().OnGift(0);
  ASSERT_NE(scene->Hud()->Gift123Panel(), nullptr);
  ASSERT_FALSE(ui::FindControl(stage, "BackButton"));
  input.AddKey("Escape");
  Frame();
  Frame();
  EXPECT_EQ(scene->Hud()->Gift123Panel(), nullptr);
  EXPECT_EQ(c().GameViewModel.CurrentGift, -1);
  EXPECT_EQ(player.Gifts[0], 1);
  EXPECT_EQ(ActiveScene(), "Game");
  input.AddKey("Escape");
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Lobby"; }));
}

TEST_F(DesktopInputTest, AMouseDragPaintsEveryCellItCrossesWithTheToolsOn) {
  ASSERT_TRUE(State().IsPaintMode());
  // Diagonal stripes of 12 colours: each cell is a region of its own, so the bucket
  // paints exactly the cells the pointer crosses, in one fast frame.
  const ui::Vec2 from = CellOnScreen(12, 10), to = CellOnScreen(18, 10);
  input.SetPointer(from);
  input.PointerDown(platform::MouseFinger, from);
  Frame();
  input.PointerMove(platform::MouseFinger, to);
  Frame();
  input.PointerUp(platform::MouseFinger, to);
  Frame();
  const auto& data = *c().PaintData;
  for (int x = 12; x <= 18; ++x) {
    EXPECT_NE((*data.Process)[static_cast<std::size_t>(10 * data.Width + x)], 0) << x;
  }
  EXPECT_EQ(c().GameViewModel.PaintedCount, 7);
  EXPECT_EQ(c().GameViewModel.ColorIx, (18 + 10) % 12);  // the last cell's colour
  // The bomb on: one cell's stroke paints its 7 x 7 square.
  ASSERT_TRUE(ui::PressControl(stage, "BombToggle"));
  ASSERT_TRUE(ui::PressControl(stage, "BucketToggle"));
  Frame();
  const ui::Vec2 a = CellOnScreen(15, 14), b = CellOnScreen(15, 15);
  input.PointerDown(platform::MouseFinger, a);
  Frame();
  input.PointerMove(platform::MouseFinger, b);
  Frame();
  input.PointerUp(platform::MouseFinger, b);
  Frame();
  EXPECT_GT(c().GameViewModel.PaintedCount, 7 + 40);
}

TEST_F(DesktopInputTest, KeysPickColoursSwitchToolsAndShowTheHint) {
  // "3": colour 3 as its button does, analytics and the zoom to its first open cell;
  // its open cells are marked.
  input.AddKey("3");
  Frame();
  EXPECT_EQ(State().CurrentPhase(), PaintViewState::Phase::Animation);
  ASSERT_FALSE(analytics.Events().empty());
  EXPECT_EQ(analytics.Events().back().Parameter, "select_color");
  Seconds(0.6);
  EXPECT_EQ(scene->Picture()->MarkedColor(), 2);
  input.AddKey(platform::KeyPress::Parse("Tab"));
  Frame();
  Seconds(0.6);
  EXPECT_EQ(scene->Picture()->MarkedColor(), 3);
  input.AddKey("B");
  Frame();
  EXPECT_TRUE(scene->Hud()->BombToggle().IsOn());
  EXPECT_TRUE(c().Painter().Bomb);
  input.AddKey("F");
  Frame();
  EXPECT_FALSE(c().Painter().Bucket);
  // H: the whole picture, every open cell ringed for two seconds.
  input.AddKey("H");
  Frame();
  EXPECT_TRUE(scene->Picture()->HintShowing());
  Seconds(0.6);
  EXPECT_FLOAT_EQ(State().Scale(), State().Limits().ScaleMin);
  Seconds(1.6);
  EXPECT_FALSE(scene->Picture()->HintShowing());
  EXPECT_FALSE(scene->Picture()->Animating());  // idle: the marking's pulse is over too
}

TEST_F(DesktopInputTest, TheRemainingCountShowsTheHintOnlyForTheLastTwentyCells) {
  ASSERT_TRUE(State().IsPaintMode());
  EXPECT_FALSE(ui::FindControl(stage, "RemainingHintButton"));
  auto& marks = *c().PaintData->Process;
  std::fill(marks.begin(), marks.end(), 255);
  for (int i = 0; i < 20; ++i) marks[static_cast<std::size_t>(i * 29)] = 0;
  c().UpdatePaintInfo();
  Frame();
  ASSERT_TRUE(ui::PressControl(stage, "RemainingHintButton"));
  Frame();
  EXPECT_TRUE(scene->Picture()->HintShowing());
  EXPECT_FALSE(scene->Picture()->HintRingsShown().empty());
  // The hint button does the same at any count.
  ASSERT_TRUE(ui::FindControl(stage, "HintButton"));
}

TEST_F(DesktopInputTest, GameHelpShowsTheKeysBelowOnAnUprightScreenAndBesideOnAWideOne) {
  popups::RegisterGamePopups(opener, services, true);
  c().OpenHelp();
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game Help"; }));
  auto* help = stage.Scenes().FindScene("Game Help");
  ASSERT_NE(help->FindObject("KeysHelp"), nullptr);
  auto* panel = help->FindObject("Popup");
  ASSERT_NE(panel, nullptr);
  auto inside = [&](ui::Vec2 screen) {
    const auto r = panel->Rect().ScreenRect();
    return r.X >= 0 && r.Y >= 0 && r.X + r.Width <= screen.X && r.Y + r.Height <= screen.Y;
  };
  // Upright: the screens' own scale, the keys under the touch rows.
  EXPECT_FLOAT_EQ(panel->Rect().LocalScale.X, ui::FitScale({1080, 1920}));
  EXPECT_TRUE(inside({1080, 1920}));
  const float tall = panel->Rect().SizeDelta.Y;
  // Wide: side by side, about as large as upright and never off the screen.
  stage.SetScreenSize({1920, 1080});
  Frame();
  EXPECT_LT(panel->Rect().SizeDelta.Y, tall);
  EXPECT_GT(panel->Rect().LocalScale.X, 0.9f * ui::FitScale({1080, 1920}));
  EXPECT_TRUE(inside({1920, 1080}));
  stage.SetScreenSize({1080, 1920});
  Frame();
  EXPECT_FLOAT_EQ(panel->Rect().SizeDelta.Y, tall);
}

}  // namespace
}  // namespace tinfold::game::view
