#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ui/canvas_group.hpp"
#include "ui/slider.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/toggle.hpp"
#include "ui/widgets.hpp"

namespace tinfold::ui {
namespace {

class DrawTest : public testing::StageFixture {};

TEST_F(DrawTest, ScenesDrawBottomToTopAndImagesLandOnTheirRectangles) {
  stage.Scenes().Register("Game", [](Scene& s) {
    auto& o = s.Root().CreateChild("bg");
    // Anchored y grows upwards and screen y downwards, so -200 from the top-left anchor becomes y
    // = 200 in the expected bounds.
    o.Rect().Place({0, 1}, {100, -200}, {300, 400});  // top-left anchored
    o.AddComponent<Image>().Tint = {1, 0, 0, 1};
  });
  stage.Scenes().Register("Popup", [](Scene& s) {
    auto& o = s.Root().CreateChild("panel");
    o.Rect().Stretch();
    o.AddComponent<Image>().Tint = {0, 0, 1, 0.5f};
  });
  Open("Game", nullptr);
  stage.Scenes().LoadScene("Popup", LoadMode::Additive);
  Frame();
  graphics.Draws.clear();
  stage.Draw();
  ASSERT_EQ(graphics.Draws.size(), 2u);
  EXPECT_EQ(graphics.Draws[0].Quad.Tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(graphics.Draws[0].Bounds(), (platform::RectF{100, 200, 300, 400}));
  EXPECT_EQ(graphics.Draws[1].Bounds(), (platform::RectF{0, 0, 1080, 1920}));
}

TEST_F(DrawTest, FadesMultiplyAndMasksClipTheirChildren) {
  Open("List", [](Scene& s) {
    auto& group = s.Root().CreateChild("group");
    group.Rect().Stretch();
    group.AddComponent<CanvasGroup>().Alpha = 0.5f;
    auto& scroll = widgets::ScrollView(group, "list", {600, 600});
    auto& item = scroll.Content->CreateChild("item");
    item.Rect().SizeDelta = {2000, 100};
    item.AddComponent<Image>().Tint = {1, 1, 1, 0.8f};
    auto& hidden = s.Root().CreateChild("hidden");
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
  });
  graphics.Draws.clear();
  stage.Draw();
  ASSERT_EQ(graphics.Draws.size(), 1u);
  const auto& quad = graphics.Draws[0].Quad;
  // The group's 0.5 times the image's own 0.8 gives 0.4.
  EXPECT_NEAR(quad.Tint.A, 0.4f, 1e-6f);
  ASSERT_TRUE(quad.Clip);
  // A 600 square centred on the screen starts at ((1080 - 600) / 2, (1920 - 600) / 2) = (240,
  // 660). The item is 2000 wide, so this clip cannot be its own rectangle.
  EXPECT_EQ(*quad.Clip, (platform::RectF{240, 660, 600, 600}));
}

TEST_F(DrawTest, TextRendersAtItsScreenSizeAndOnlyWhenItChanges) {
  Text* label = nullptr;
  Open("Game", [&](Scene& s) {
    auto& header = s.Root().CreateChild("header");
    header.Rect().LocalScale = {0.5f, 0.5f};
    label = &widgets::Label(header, "title", "<b>Hello</b>", 80);
  });
  stage.Draw();
  stage.Draw();
  // Texts is not cleared after Open, so the label must have been rendered once in total, however
  // many draws have run.
  ASSERT_EQ(graphics.Texts.size(), 1u);
  EXPECT_EQ(graphics.Texts[0].Text, "<b>Hello</b>");
  // Size 80 under a parent scale of 0.5 is rendered at 40.
  EXPECT_EQ(graphics.Texts[0].Style.Size, 40);
  label->SetText("Bye");
  stage.Draw();
  EXPECT_EQ(graphics.Texts.size(), 2u);
}

// The panel is one quad that its shader rounds (antialiased at any size), over the
// nine slices of the soft shadow.
TEST_F(DrawTest, RoundedPanelsAreOneShadedQuadOverANineSliceShadowWithoutTheHiddenMiddle) {
  for (const float alpha : {1.0f, 0.9f}) {
    SCOPED_TRACE(alpha);
    Open("Game", [&](Scene& s) {
      widgets::Panel(s.Root(), "card", {600, 400}, {1, 1, 1, alpha}, 48);
    });
    graphics.Draws.clear();
    stage.Draw();
    // An opaque panel hides its shadow's middle slice: that one is not drawn.
    const std::size_t slices = alpha < 1 ? 9 : 8;
    ASSERT_EQ(graphics.Draws.size(), slices + 1) << "the shadow's slices, then the panel";
    const auto& panel = graphics.Draws[slices];
    EXPECT_EQ(panel.Material.Shader, platform::shaders::RoundedRect);
    EXPECT_EQ(panel.Material.GetFloat("_Radius", 0), 48);
    const platform::RectF bounds{240, 760, 600, 400};
    EXPECT_EQ(panel.Bounds(), bounds);
    // What is left of the shadow shows round the panel: every slice reaches outside it;
    // the middle one lies inside by its radius less the shadow's offset.
    for (std::size_t i = 0; i < slices; ++i) {
      const auto b = graphics.Draws[i].Bounds();
      const float in = 30;
      const bool inside = b.X >= bounds.X + in && b.Y >= bounds.Y + in &&
                          b.X + b.Width <= bounds.X + bounds.Width - in &&
                          b.Y + b.Height <= bounds.Y + bounds.Height - in;
      EXPECT_EQ(inside, alpha < 1 && i == 4) << i;
    }
  }
}

// A 60 × 40 texture of pixel art in a card of 490.5 × 330 pixels: the largest whole
// multiple that fits (8 pixels a texel: 480 × 320), centred, its corner on a whole pixel;
// a texture larger than the card is fitted as it is.
TEST_F(DrawTest, PixelArtIsDrawnAtWholePixelsATexel) {
  struct Case {
    int TexW, TexH;
    platform::RectF Drawn;
  };
  const Case cases[] = {
      {60, 40, {106, 0, 480, 320}},  // 8 × (60, 40), the corner 105.5 rounded onto a pixel
      {600, 400, {100.25f, 0, 490.5f, 327}},  // scaled down to fit: no whole multiple
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TexW);
    auto texture = graphics.CreateTexture(c.TexW, c.TexH, platform::TextureFormat::Rgb8, {});
    Open("Card" + std::to_string(c.TexW), [&](Scene& s) {
      auto& o = s.Root().CreateChild("thumb");
      o.Rect().Place({0, 0}, {100.25f, 200}, {490.5f, 330});
      auto& image = o.AddComponent<Image>();
      image.Sprite = *texture;
      image.PreserveAspect = true;
      image.WholeTexels = true;
    });
    graphics.Draws.clear();
    stage.Draw();
    ASSERT_EQ(graphics.Draws.size(), 1u);
    const auto b = graphics.Draws[0].Bounds();
    EXPECT_NEAR(b.X, c.Drawn.X, 1e-3f);
    EXPECT_NEAR(b.Width, c.Drawn.Width, 1e-3f);
    EXPECT_NEAR(b.Height, c.Drawn.Height, 1e-3f);
    if (c.TexW == 60) {
      EXPECT_NEAR(b.Y, std::round(b.Y), 1e-3f);
      EXPECT_NEAR(b.X, std::round(b.X), 1e-3f);
    }
  }
}

// The knob's centre travels between the slider's ends less its radius, so at either end
// the knob stays inside the slider (not over a neighbouring button or off the screen),
// and a press maps over the same travel.
TEST_F(DrawTest, SliderKnobStaysInsideItsSliderAndPressesFollowIt) {
  Slider* slider = nullptr;
  Open("Slider", [&](Scene& s) {
    slider = &widgets::TrackSlider(s.Root(), "slider", {600, 120});
    slider->Owner().Rect().Place({0, 0.5f}, {100, 0}, {600, 120});
  });
  for (const float value : {0.0f, 1.0f}) {
    slider->SetValue(value);
    graphics.Draws.clear();
    stage.Draw();
    const auto knob = graphics.Draws.back().Bounds();  // the knob is drawn last
    EXPECT_NEAR(knob.Width, 72, 1e-3f);
    EXPECT_NEAR(knob.X, value == 0 ? 100 : 700 - 72, 1e-3f) << value;
  }
  Tap({100 + 36 + 132, 960});  // a quarter of the travel of 528
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
}

TEST_F(DrawTest, SwitchShowsItsKnobOnEitherSide) {
  Toggle* toggle = nullptr;
  Open("Switch", [&](Scene& s) {
    toggle = &widgets::PillToggle(s.Root(), "switch");
    toggle->Owner().Rect().Place({0, 0}, {100, 400}, {160, 96});
  });
  for (const bool on : {false, true}) {
    toggle->SetIsOn(on);
    graphics.Draws.clear();
    stage.Draw();
    // The white knob: left when off, right when on.
    std::optional<platform::RectF> knob;
    for (const auto& d : graphics.Draws) {
      if (d.Quad.Tint == Color{1, 1, 1, 1} && d.Bounds().Width == 80) knob = d.Bounds();
    }
    ASSERT_TRUE(knob) << on;
    EXPECT_NEAR(knob->X, on ? 100 + 160 - 8 - 80 : 108, 1e-3f) << on;
  }
}

}  // namespace
}  // namespace tinfold::ui
