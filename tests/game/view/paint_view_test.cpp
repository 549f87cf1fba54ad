#include "game/view/paint_view.hpp"

#include <gtest/gtest.h>

#include "game/view/game_scene_fixture.hpp"
#include "ui/control_query.hpp"

namespace tinfold::game::view {
namespace {

using Draw = tinfold::testing::RecordingGraphics::DrawCall;

// What the picture view drew in one frame, by shader.
class PaintViewTest : public testing::GameSceneFixture {
 protected:
  std::vector<Draw> DrawFrame() {
    graphics.Draws.clear();
    stage.Draw();
    return graphics.Draws;
  }
  static std::vector<Draw> With(const std::vector<Draw>& draws, const std::string& shader) {
    std::vector<Draw> out;
    for (const auto& d : draws) {
      if (d.Material.Shader == shader) out.push_back(d);
    }
    return out;
  }
  // Label quads: dark grey sprites clipped to the picture's area.
  std::vector<Draw> Labels(const std::vector<Draw>& draws) {
    const auto body = Scene()->Hud()->Body().Rect().ScreenRect();
    std::vector<Draw> out;
    for (const auto& d : With(draws, platform::shaders::Sprite)) {
      if (d.Quad.Clip && *d.Quad.Clip == body && d.Quad.Tint.R == 0.2f) out.push_back(d);
    }
    return out;
  }
  static ui::Vec2 Centre(const platform::RectF& r) {
    return {r.X + r.Width / 2, r.Y + r.Height / 2};
  }
  // Zooms in on a cell and waits until its region's labels are all applied.
  void ZoomTo(int x, int y) {
    Seconds(1.0);
    auto& state = Scene()->Picture()->State();
    state.ZoomInAnimation({static_cast<float>(x), static_cast<float>(y)});
    Seconds(0.5);
    ASSERT_TRUE(Pump([&] {
      for (const auto& r : Scene()->Picture()->Renderer().Regions()) {
        if (!r.Empty()) return true;
      }
      return false;
    }));
    Seconds(0.3);
  }
};

TEST_F(PaintViewTest, MakesTheThreePictureTextures) {
  GameScene& scene = Open("first");
  const PaintView& picture = *scene.Picture();
  const auto& data = *scene.Controller()->PaintData;
  ASSERT_TRUE(picture.IndexTexture() && picture.PaletteTexture() && picture.ProcessTexture());
  EXPECT_EQ(picture.IndexTexture()->Format(), platform::TextureFormat::Red8);
  EXPECT_EQ(picture.IndexTexture()->ReadBack(), data.Indexs);
  EXPECT_EQ(picture.ProcessTexture()->Format(), platform::TextureFormat::Alpha8);
  EXPECT_EQ(picture.ProcessTexture()->Width(), 30);
  // Texel i of the palette row is colour i; the texels past the palette stay zero.
  const auto palette = picture.PaletteTexture()->ReadBack();
  ASSERT_EQ(palette.size(), 256u * 3);
  for (std::size_t i = 0; i < 12; ++i) {
    const auto c = picture::ToByteColor(data.Palette[i]);
    EXPECT_EQ(palette[i * 3], c.R);
    EXPECT_EQ(palette[i * 3 + 2], c.B);
  }
  EXPECT_TRUE(
      std::all_of(palette.begin() + 36, palette.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(PaintViewTest, TheOverviewDrawsBothLayersInOnePassOverThePictureAndNoGrid) {
  GameScene& scene = Open("first");
  Frame();
  const auto draws = DrawFrame();
  const auto grey = With(draws, platform::shaders::Picture);
  ASSERT_EQ(grey.size(), 1u);
  EXPECT_TRUE(With(draws, platform::shaders::PicturePainted).empty());
  EXPECT_EQ(grey[0].Quad.Tint.A, 1.0f);
  // Painted cells cover the grey whatever its alpha: the painted layer is this pass.
  EXPECT_EQ(grey[0].Material.GetFloat("_PaintedAlpha"), 1.0f);
  EXPECT_EQ(grey[0].Material.GetTexture("_Palette"), scene.Picture()->PaletteTexture());
  EXPECT_EQ(grey[0].Material.GetTexture("_Process"), scene.Picture()->ProcessTexture());
  // The layers cover the picture: cell (0, 0) at the lower left, row 0 at the bottom.
  const auto bounds = grey[0].Bounds();
  const ui::Vec2 lowerLeft = CellOnScreen(0, 0), upperRight = CellOnScreen(29, 19);
  EXPECT_LT(bounds.X, lowerLeft.X);
  EXPECT_GT(bounds.Y + bounds.Height, lowerLeft.Y);
  EXPECT_NEAR(bounds.Width / 30 * 29, upperRight.X - lowerLeft.X, 0.01f);
  EXPECT_TRUE(With(draws, platform::shaders::Grid).empty());
  EXPECT_TRUE(Labels(draws).empty());
}

TEST_F(PaintViewTest, PaintModeDrawsTheGridOnWholeCellsAndCentredLabels) {
  GameScene& scene = Open("first");
  ZoomTo(12, 9);
  auto draws = DrawFrame();
  const auto grid = With(draws, platform::shaders::Grid);
  ASSERT_FALSE(grid.empty());
  // The 32 × 57 grid, cut to the 30 × 20 picture: its lines fall on the cells.
  const auto mode = scene.Picture()->State().Mode();
  ASSERT_EQ(scene.Picture()->State().GridSize(), (picture::Int2{32, 57}));
  const int x0 = std::max(mode.GridPosition.X, 0), y0 = std::max(mode.GridPosition.Y, 0);
  const int x1 = std::min(mode.GridPosition.X + 32, 30),
            y1 = std::min(mode.GridPosition.Y + 57, 20);
  const auto& viewport = scene.Picture()->State().Viewport();
  const ui::Vec2 low =
      viewport.PositionToScreenPoint({static_cast<float>(x0), static_cast<float>(y0)});
  const ui::Vec2 high =
      viewport.PositionToScreenPoint({static_cast<float>(x1), static_cast<float>(y1)});
  // Drawn in strips along its lines, each showing its part of the one grid: a strip's
  // texture rectangle is where it lies in the grid, and no two strips overlap.
  float area = 0;
  for (const auto& strip : grid) {
    EXPECT_EQ(strip.Material.GetFloat("_Width"), x1 - x0);
    EXPECT_EQ(strip.Material.GetFloat("_Height"), y1 - y0);
    const auto b = strip.Bounds();
    EXPECT_NEAR(b.X, low.X + strip.Quad.Uv.X * (high.X - low.X), 0.01f);
    EXPECT_NEAR(b.Y + b.Height, low.Y - strip.Quad.Uv.Y * (low.Y - high.Y), 0.01f);
    EXPECT_NEAR(b.Width, strip.Quad.Uv.Width * (high.X - low.X), 0.01f);
    area += b.Width * b.Height;
  }
  // Every line is covered, the cells' insides are not.
  const float cell = (high.X - low.X) / static_cast<float>(x1 - x0);
  const float strip = 2 * PaintView::StripReach + 2;  // out to whole pixels
  EXPECT_LT(area, (high.X - low.X) * (low.Y - high.Y) * 2 * strip / cell);
  auto covered = [&](ui::Vec2 p) {
    return std::any_of(grid.begin(), grid.end(), [&](const Draw& d) {
      const auto b = d.Bounds();
      return p.X >= b.X && p.X <= b.X + b.Width && p.Y >= b.Y && p.Y <= b.Y + b.Height;
    });
  };
  const ui::Vec2 corner =
      viewport.PositionToScreenPoint({static_cast<float>(x0 + 2), static_cast<float>(y0 + 3)});
  EXPECT_TRUE(covered({corner.X + 1, corner.Y - cell / 2}));          // on a column line
  EXPECT_TRUE(covered({corner.X + cell / 2, corner.Y + 1}));          // on a row line
  EXPECT_FALSE(covered({corner.X + cell / 2, corner.Y - cell / 2}));  // a cell's middle
  // The grey layer is lighter in paint mode.
  EXPECT_FLOAT_EQ(With(draws, platform::shaders::Picture)[0].Quad.Tint.A, 0.6f);

  auto labelAt = [&](const std::vector<Draw>& all, ui::Vec2 centre) {
    for (const auto& d : Labels(all)) {
      const ui::Vec2 c = Centre(d.Bounds());
      if (std::abs(c.X - centre.X) < 0.5f && std::abs(c.Y - centre.Y) < 0.5f) return true;
    }
    return false;
  };
  auto& c = *scene.Controller();
  // (x + y) mod 12: "10" at (12, 9), "1" at (15, 9); both centred in their cells.
  ASSERT_EQ(c.PaintData->Indexs[9 * 30 + 12], 9);
  ASSERT_EQ(c.PaintData->Indexs[9 * 30 + 15], 0);
  EXPECT_TRUE(labelAt(draws, CellOnScreen(12, 9)));
  EXPECT_TRUE(labelAt(draws, CellOnScreen(15, 9)));
  EXPECT_TRUE(std::any_of(graphics.Texts.begin(), graphics.Texts.end(), [](const auto& t) {
    return t.Text == "10" && t.Style.Face == platform::Font::Screen;
  }));
  // A painted cell loses its number at once, before its region is rebuilt.
  c.Painter().Bucket = false;
  c.Painter().Bomb = false;
  (*c.PaintData->Process)[9 * 30 + 12] = 255;
  draws = DrawFrame();
  EXPECT_FALSE(labelAt(draws, CellOnScreen(12, 9)));
  EXPECT_TRUE(labelAt(draws, CellOnScreen(13, 9)));
}

TEST_F(PaintViewTest, LabelsOfOneNumberAreDrawnOneAfterAnother) {
  // Equal labels share a texture; drawn together they batch into one draw call.
  Open("first");
  ZoomTo(12, 9);
  const auto labels = Labels(DrawFrame());
  ASSERT_GT(labels.size(), 100u);
  std::vector<const platform::Texture*> runs;
  for (const auto& d : labels) {
    const auto* texture = d.Material.GetTexture("_MainTex").get();
    if (runs.empty() || runs.back() != texture) runs.push_back(texture);
  }
  EXPECT_EQ(runs.size(), 12u) << "one run per colour number";
}

TEST_F(PaintViewTest, TheBombShowsItsHighlightOverTheSquare) {
  GameScene& scene = Open("first");
  ZoomTo(12, 9);
  auto& c = *scene.Controller();
  c.Painter().Bucket = false;
  c.Painter().Bomb = true;
  Tap(CellOnScreen(12, 9));
  const auto rect = scene.Picture()->Overlays().HighlightRect();
  ASSERT_TRUE(rect);
  // 20 × 3 + 10 tenths of a cell: the 7 × 7 square round the cell.
  EXPECT_FLOAT_EQ(rect->X, 9);
  EXPECT_FLOAT_EQ(rect->Width, 7);
  EXPECT_EQ((*c.PaintData->Process)[6 * 30 + 9], 255);
  Seconds(0.6);
  EXPECT_FALSE(scene.Picture()->Overlays().HighlightPlaying());
}

}  // namespace
}  // namespace tinfold::game::view

namespace tinfold::game::view {
namespace {

TEST_F(PaintViewTest, ThePictureStaysDrawnUnderAPopup) {
  Open("first");
  Seconds(2.0);
  // Two fingers pinch the picture small, as a player zooms out.
  for (int frame = 0; frame <= 32; ++frame) {
    const float r = 300.0f * (1.0f - 0.7f * static_cast<float>(std::min(frame, 30)) / 30.0f);
    if (frame == 0) {
      input.PointerDown(0, {540 - r, 1000});
      input.PointerDown(1, {540 + r, 1000});
    } else if (frame <= 30) {
      input.PointerMove(0, {540 - r, 1000});
      input.PointerMove(1, {540 + r, 1000});
    } else {
      input.PointerUp(0, {540 - r, 1000});
      input.PointerUp(1, {540 + r, 1000});
    }
    Frame();
  }
  Seconds(1.0);
  EXPECT_EQ(With(DrawFrame(), platform::shaders::Picture)[0].Quad.Tint.A, 1.0f);
  ASSERT_TRUE(ui::PressControl(stage, "GiftHelpButton"));
  ASSERT_TRUE(Pump([&] { return ActiveScene() == "Gift Help"; }));
  Seconds(0.5);
  const auto grey = With(DrawFrame(), platform::shaders::Picture);
  ASSERT_EQ(grey.size(), 1u);
  EXPECT_GT(grey[0].Quad.Tint.A, 0.9f);
  EXPECT_GT(grey[0].Bounds().Width, 500);
}

}  // namespace
}  // namespace tinfold::game::view
