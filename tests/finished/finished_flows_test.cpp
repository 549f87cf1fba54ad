// Whole flows of the finished-picture screens, pressed by taps as a player would.
#include <gtest/gtest.h>

#include "codec/png_decoder.hpp"
#include "finished/picture_sharer.hpp"
#include "finished/share_image.hpp"
#include "finished/view/completed_view.hpp"
#include "finished/view/popup_views.hpp"
#include "finished/view/shape_view.hpp"
#include "finished/view/win_view.hpp"
#include "finished_scenes_fixture.hpp"
#include "ui/color_picker.hpp"
#include "ui/skin.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedScenes;

class FinishedFlows : public FinishedScenes {
 protected:
  // Taps the colour picker's hue bar, then its square, where they give `hsv`.
  void PickColour(ui::Hsv hsv) {
    auto* scene = stage.Scenes().FindScene("Color Picker");
    ASSERT_NE(scene, nullptr);
    std::vector<ui::ColorPicker*> pickers;
    scene->Root().GetComponentsInChildren(pickers);
    ASSERT_EQ(pickers.size(), 1u);
    auto& rect = pickers[0]->Owner().Rect();
    auto hue = pickers[0]->HueRect(), square = pickers[0]->SquareRect();
    Tap(rect.LocalToScreen({hue.X + hsv.H * hue.Width, hue.Y + hue.Height / 2}));
    Tap(rect.LocalToScreen({square.X + hsv.S * square.Width, square.Y + hsv.V * square.Height}));
  }
  std::string ActiveScene() {
    auto* s = stage.Scenes().ActiveScene();
    return s ? s->Name() : std::string();
  }
};

// Completed: a like by a tap on the heart; Shape by its button; a shape, a new colour
// for number 2, reset of the colours, a second recolour, share; the PNG is what the
// screen draws; back to Completed.
TEST_F(FinishedFlows, ShapeTriedRecolouredAndSharedThenBackToCompleted) {
  Load(screens::CompletedParameters{"cat"});
  auto* completed = Find<CompletedView>("Completed");
  ASSERT_NE(completed, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !completed->CellCountText()->Content.empty(); }));
  EXPECT_EQ(completed->LikeText()->Content, "0");
  ASSERT_TRUE(Press("Completed", "LikeToggle"));
  EXPECT_EQ(completed->LikeText()->Content, "1") << "a tap on the heart likes the picture";
  EXPECT_TRUE(remote->DatabaseTmp.IsLiked("cat"));
  ASSERT_TRUE(Press("Completed", "ShapeButton"));
  Run(0.1);
  ASSERT_EQ(ActiveScene(), "Shape");
  EXPECT_TRUE(fs.Files().contains("db_tmp.json")) << "leaving for the shapes saves the likes";
  auto* shape = Find<ShapeView>("Shape");
  ASSERT_NE(shape, nullptr);
  ASSERT_TRUE(RunUntil([&] { return shape->NumberButtons().size() == 4; }));

  for (const char* button : {"ShapeButton3", "ShapeButton4", "ShapeButton1"})
    ASSERT_TRUE(Press("Shape", button));
  EXPECT_EQ(shape->Material()->Material.GetTexture("_Shape")->ReadBack(),
            ShapeMask(ShapeKind::Circle, ShapeTextureSize));
  EXPECT_EQ(shape->ShapeButton(1)->Tint, ui::Skin::Current.SoftAccent) << "the chosen one shows";
  EXPECT_EQ(shape->ShapeButton(4)->Tint, ui::Skin::Panel);

  auto recolour = [&](ui::Hsv hsv) {
    ASSERT_TRUE(Press("Shape", "NumberButton2"));
    Run(0.05);
    PickColour(hsv);
    ASSERT_TRUE(Press("Color Picker", "OkButton"));
    Run(0.05);
    EXPECT_EQ(stage.Scenes().FindScene("Color Picker"), nullptr);
  };
  recolour({0.0f, 1.0f, 1.0f});  // red
  auto palette = [&] { return shape->Material()->Material.GetTexture("_Palette")->ReadBack(); };
  EXPECT_EQ(palette()[3], 255);
  EXPECT_EQ(palette()[4], 0);
  ASSERT_TRUE(Press("Shape", "ResetButton"));
  const auto original = picture::ToByteColor(picture.Palette[1]);
  EXPECT_EQ(palette()[3], original.R) << "reset gives number 2 its own colour back";
  EXPECT_EQ(shape->Material()->Material.GetTexture("_Shape")->ReadBack(),
            ShapeMask(ShapeKind::Circle, ShapeTextureSize))
      << "reset keeps the shape";
  recolour({2.0f / 3, 1.0f, 1.0f});  // blue
  EXPECT_EQ(shape->NumberButtons()[1].Background->Tint.B, 1.0f);

  ASSERT_TRUE(Press("Shape", "ShareButton"));
  ASSERT_TRUE(RunUntil([&] { return share.copies.size() == 1; }));
  EXPECT_EQ(share.copies[0], std::string(PictureSharer::SharedFile) + " cat");
  auto png = codec::DecodePng(fs.Files()[PictureSharer::SharedFile]);
  ASSERT_TRUE(png);
  const int k = ShareImage::CellPixels(picture.Width, picture.Height);
  EXPECT_EQ(png->Width, k * picture.Width);
  EXPECT_EQ(png->Height, k * picture.Height);
  auto colours = picture.Palette;
  colours[1] = {0, 0, 1, 1};
  auto expected = ShareImage::Render(ViewData::FromPaintData(picture::PaintData(picture)), colours,
                                     ShapeKind::Circle);
  ASSERT_TRUE(expected);
  EXPECT_EQ(png->Pixels, expected->Pixels) << "the shared PNG is the picture as drawn";

  ASSERT_TRUE(Press("Shape", "BackButton"));
  Run(0.1);
  EXPECT_EQ(ActiveScene(), "Completed");
}

// A player in like mode: the win screen continues by itself 12 s after the reveal, asks
// about the picture, a like is counted and saved; the end shows share and back.
TEST_F(FinishedFlows, WinContinuesByItselfAndALikeIsCounted) {
  player->RateCount = 1;
  Load(screens::WinParameters{"cat"});
  auto* win = Find<WinView>("Win");
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !win->StatusText()->Content.empty(); }));
  Run(0.5 + 12.0 + 0.5 + 0.8 + 0.1);
  ASSERT_NE(stage.Scenes().FindScene("Like Picture"), nullptr);
  EXPECT_FALSE(win->ContinueButton()->ActiveSelf());
  ASSERT_TRUE(Press("Win", "ShareButton"));
  Run(0.1);
  EXPECT_TRUE(share.copies.empty()) << "the popup takes the tap";

  ASSERT_TRUE(Press("Like Picture", "LikeButton"));
  Run(0.05);
  EXPECT_EQ(stage.Scenes().FindScene("Like Picture"), nullptr);
  EXPECT_TRUE(remote->DatabaseTmp.IsLiked("cat"));
  ASSERT_TRUE(RunUntil([&] { return fs.Files().contains("db_tmp.json"); }));

  // The share opens nothing over the game: the notice names the file and offers its
  // folder.
  share.copyLocation = "Pictures/Tinfold/cat-2027-01-02.png";
  ASSERT_TRUE(Press("Win", "ShareButton"));
  ASSERT_TRUE(RunUntil([&] { return share.copies.size() == 1; }));
  Run(0.1);
  EXPECT_TRUE(share.openedPaths.empty());
  ASSERT_TRUE(Press("Win", "OpenFolderButton"));
  ASSERT_TRUE(RunUntil([&] { return share.openedFolders.size() == 1; }));
  EXPECT_EQ(share.openedFolders[0], "/home/player/Pictures/Tinfold");
  ASSERT_TRUE(Press("Win", "BackButton"));
  Run(0.1);
  EXPECT_EQ(ActiveScene(), "Lobby");
}

// A tap on the screen under a popup reaches nothing: the follow-up popup and the colour
// picker take every touch, and closing them changes nothing.
TEST_F(FinishedFlows, PopupsTakeTheTouchesMeantForTheScreenBelow) {
  Load(screens::ShapeParameters{"cat"});
  auto* shape = Find<ShapeView>("Shape");
  ASSERT_NE(shape, nullptr);
  ASSERT_TRUE(RunUntil([&] { return shape->NumberButtons().size() == 4; }));
  const auto before = shape->Material()->Material.GetTexture("_Palette")->ReadBack();
  ASSERT_TRUE(Press("Shape", "NumberButton1"));
  Run(0.05);
  ASSERT_NE(stage.Scenes().FindScene("Color Picker"), nullptr);
  PickColour({0.3f, 1.0f, 1.0f});
  ASSERT_TRUE(Press("Shape", "ShareButton"));  // under the dim: taken by the popup
  Run(0.1);
  EXPECT_TRUE(share.copies.empty());
  ASSERT_TRUE(Press("Color Picker", "CloseButton"));
  Run(0.05);
  EXPECT_EQ(stage.Scenes().FindScene("Color Picker"), nullptr);
  EXPECT_EQ(shape->Material()->Material.GetTexture("_Palette")->ReadBack(), before);
}

}  // namespace
}  // namespace tinfold::finished
