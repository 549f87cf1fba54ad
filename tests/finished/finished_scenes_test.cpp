/*
 * Runs the completed, shape and win screens on a headless stage, with real controllers and
 * services behind them. Each test opens a screen with its parameters, waits with RunUntil for the
 * picture that the workers load, and then acts through the view or its controller. Checks read the
 * texts, transforms, textures and services that result. Waiting for loads uses real time, whereas
 * Run moves game time by a fixed amount for animations and popups. The picture "cat" of the
 * fixture is 30 × 20 cells in 4 colours.
 */
#include <gtest/gtest.h>

#include "finished/view/completed_view.hpp"
#include "finished/view/finished_scenes.hpp"
#include "finished/view/picture_area.hpp"
#include "finished/view/popup_views.hpp"
#include "finished/view/shape_view.hpp"
#include "finished/view/win_view.hpp"
#include "finished_harness.hpp"
#include "finished_scenes_fixture.hpp"
#include "loading/game_services.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/stage_fixture.hpp"
#include "util/display_service.hpp"

namespace tinfold::finished {
namespace {

using popups::PopupHelpers;
using testing::MakePicture;

using testing::FinishedScenes;

// The cell count is 30 × 20 = 600, and the saved 3723 seconds are 3600 + 2 × 60 + 3, shown as
// 01:02:03. Switching the toggle on raises the count of 9 by one and puts the picture among the
// player's own likes.
TEST_F(FinishedScenes, CompletedShowsThePictureAndTogglesTheLike) {
  remote->SocialData.PictureSocial.Set("cat", content::PictureSocial{9, 0, 0, 0});
  Load(screens::CompletedParameters{"cat"});
  auto* view = Find<CompletedView>("Completed");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return view->CellCountText()->Content == "600"; }));
  EXPECT_EQ(view->TimeText()->Content, "01:02:03");
  EXPECT_EQ(view->LikeText()->Content, "9");
  EXPECT_FLOAT_EQ(view->Area()->Zoom().Scale(), view->Area()->Zoom().ScaleMin());
  view->LikeToggle()->SetIsOn(true);
  EXPECT_EQ(view->LikeText()->Content, "10");
  EXPECT_TRUE(remote->DatabaseTmp.IsLiked("cat"));
}

// LoadScene goes to the scene directly, without the parameters that Open would pass. The screen
// must then lead to "Loading", which the fixture registers as an empty scene so that it can be
// found.
TEST_F(FinishedScenes, WithoutParametersTheScreensStartOver) {
  opener.LoadScene("Shape");
  Run(0.1);
  EXPECT_NE(stage.Scenes().FindScene("Loading"), nullptr);
}

TEST_F(FinishedScenes, ShapeRecoloursThroughTheColourPicker) {
  Load(screens::ShapeParameters{"cat"});
  auto* view = Find<ShapeView>("Shape");
  ASSERT_NE(view, nullptr);
  // One button for each palette colour; they appear only when the picture has loaded, so nothing
  // below may run earlier.
  ASSERT_TRUE(RunUntil([&] { return view->NumberButtons().size() == 4; }));
  EXPECT_EQ(view->NumberButtons()[3].Label->Content, "4");
  ASSERT_TRUE(view->Material());
  EXPECT_EQ(view->Material()->Material.Shader, platform::shaders::PictureShape);
  EXPECT_NE(view->Material()->Material.GetTexture("_Shape"), nullptr);

  view->Controller()->OnShapeClick(1);
  // Compares the texture's bytes with a freshly made mask, which proves that index 1 selects the
  // circle and that the material really holds it.
  EXPECT_EQ(view->Material()->Material.GetTexture("_Shape")->ReadBack(),
            ShapeMask(ShapeKind::Circle, ShapeTextureSize));
  view->Controller()->OnNumberClick(0);
  Run(0.05);
  auto* picker = Find<ColorPickerView>("Color Picker");
  ASSERT_NE(picker, nullptr);
  // Nearly black, so that the button's label has to turn white to stay readable.
  picker->Controller()->SetCurrent({0.05f, 0.05f, 0.05f, 1});
  picker->Controller()->OnOkClick();
  Run(0.05);
  EXPECT_EQ(stage.Scenes().FindScene("Color Picker"), nullptr);
  EXPECT_EQ(view->NumberButtons()[0].Label->TextColor.R, 1.0f);  // a white label on dark
  // Byte 0 is the red channel of the first palette colour, the one whose button was clicked.
  EXPECT_EQ(view->Material()->Material.GetTexture("_Palette")->ReadBack()[0],
            picture::ChannelToByte(0.05f));
}

TEST_F(FinishedScenes, WinRevealsContinuesAndAsksForARating) {
  Load(screens::WinParameters{"cat"});
  auto* view = Find<WinView>("Win");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !view->StatusText()->Content.empty(); }));
  EXPECT_EQ(view->StatusText()->Content, "Good job!");
  Run(0.5);  // the zoom-out
  // The picture is 30 cells wide, so the reveal ends at 600 / 30 = 20 units a cell; after the
  // continue click it grows to 1000 / 30, about 33.3.
  EXPECT_FLOAT_EQ(view->Picture()->Rect().LocalScale.X, 600.0f / 30.0f);
  EXPECT_FALSE(view->ContinueButton()->ActiveSelf());
  Run(3);
  EXPECT_TRUE(view->ContinueButton()->ActiveSelf());
  view->Controller()->OnContinueClick();
  Run(1.0);
  EXPECT_FLOAT_EQ(view->Picture()->Rect().LocalScale.X, 1000.0f / 30.0f);
  auto* rate = Find<RateGameView>("Rate Game");
  ASSERT_NE(rate, nullptr);
  // Month first: the popup stamps the clock's day, 3 May 2021, when it opens.
  EXPECT_EQ(player->RateDate, "05/03/2021");
  // Forgets the draws of earlier frames, so that the count below covers exactly one drawing of the
  // stage.
  graphics.Draws.clear();
  stage.Draw();
  int pictures = 0;
  for (const auto& d : graphics.Draws) {
    // The ended screen draws it through the time-lapse's form of the shader.
    pictures += d.Material.Shader == platform::shaders::Picture ||
                d.Material.Shader == platform::shaders::PictureReplay;
  }
  EXPECT_EQ(pictures, 1) << "the picture stays under the popup";
  rate->Controller()->OnCloseClick();
  Run(0.05);
  EXPECT_EQ(stage.Scenes().FindScene("Rate Game"), nullptr);
}

// The picture fills the space the window gives it: larger in landscape, where the old
// fixed box left it a quarter of the width, and fitted again after a resize while it rests.
TEST_F(FinishedScenes, WinPictureFillsItsSpaceInEitherShapeAndAfterResizes) {
  Load(screens::WinParameters{"cat"});
  auto* view = Find<WinView>("Win");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !view->StatusText()->Content.empty(); }));
  Run(0.5);  // the zoom-out
  const auto& rect = view->Picture()->Rect();
  // 2272 design units high less header and lower area (720), less margins (200).
  const WinRules::Box landscape = WinRules::PictureBoxIn(1920 / (1080.0f / 2272), 1552);
  const float portraitFit = 1000.0f / 30.0f;  // the cat is 30 × 20
  const float landscapeFit = WinRules::FitScale(30, 20, landscape);
  EXPECT_GT(landscapeFit, portraitFit);
  stage.SetScreenSize({1920, 1080});
  Run(0.05);
  // Resized before the continue click, the picture is fitted to the new box but keeps the smaller
  // share of the reveal.
  EXPECT_FLOAT_EQ(rect.LocalScale.X, landscapeFit * WinRules::RevealEndShare);
  Run(3);  // until the continue button shows
  view->Controller()->OnContinueClick();
  Run(1.0);
  EXPECT_FLOAT_EQ(rect.LocalScale.X, landscapeFit);
  // Ends in portrait after passing through landscape, so a scale or an offset left over from the
  // wider window would fail the checks below.
  for (const ui::Vec2 size : {ui::Vec2{1080, 1920}, ui::Vec2{1920, 1080}, ui::Vec2{1080, 1920}}) {
    stage.SetScreenSize(size);
    Run(0.05);
  }
  EXPECT_FLOAT_EQ(rect.LocalScale.X, portraitFit);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition.X, 0);
  EXPECT_FLOAT_EQ(rect.AnchoredPosition.Y, 0);
}

}  // namespace
}  // namespace tinfold::finished
