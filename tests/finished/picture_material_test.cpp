/*
 * Checks the textures and values a picture's material carries, by reading them back from recording
 * graphics, so no GL context is needed. A material is made from a small picture, then its palette
 * and its shape are exchanged in place.
 */
#include <gtest/gtest.h>

#include "finished/picture_material.hpp"
#include "finished_harness.hpp"
#include "ui/recording_graphics.hpp"

namespace tinfold::finished {
namespace {

using Fake = tinfold::testing::RecordingGraphics::FakeTexture;

TEST(PictureMaterial, IndexPaletteAndAFullPaintMask) {
  tinfold::testing::RecordingGraphics graphics;
  auto view = ViewData::FromPaintData(testing::MakePicture(5, 3, 2));
  auto made = PictureMaterial::Create(graphics, view);
  ASSERT_TRUE(made) << made.error().Message;
  EXPECT_EQ(made->Material.Shader, platform::shaders::Picture);
  EXPECT_EQ(made->Material.GetTexture("_MainTex")->ReadBack(), view.Indexs);
  // 5 × 3 cells give 15 bytes, with 255 in each for a fully painted picture.
  EXPECT_EQ(made->Material.GetTexture("_Process")->ReadBack(), std::vector<std::uint8_t>(15, 255));
  auto palette = made->Material.GetTexture("_Palette")->ReadBack();
  ASSERT_EQ(palette.size(), 256u * 3u);
  // The palette has three bytes a colour, so byte 3 is the red of entry 1, and byte 2, checked
  // after the recolouring, is the blue of entry 0.
  EXPECT_EQ(palette[3], picture::ToByteColor(view.Palette[1]).R);
  EXPECT_EQ(made->Material.GetFloat("_Width"), 5);

  ShapeColors colors(view.Palette);
  colors.Recolor(0, {0, 0, 1, 1});
  ASSERT_TRUE(made->ApplyPalette(colors.Image()));
  EXPECT_EQ(made->Material.GetTexture("_Palette")->ReadBack()[2], 255);

  auto shapes = CreateShapeTextures(graphics);
  ASSERT_TRUE(shapes);
  made->ApplyShape((*shapes)[5]);
  EXPECT_EQ(made->Material.GetTexture("_Shape")->ReadBack(), ShapeMask(ShapeKind::Star, 64));
  // A view without cells is refused rather than made into an empty texture.
  EXPECT_FALSE(PictureMaterial::Create(graphics, ViewData{}));
}

}  // namespace
}  // namespace tinfold::finished
