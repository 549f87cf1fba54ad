// What the shaders draw, read back from render targets and compared with the
// image the CPU computes from the same data. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>

#include "platform/sdl/gl_graphics.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/text_renderer.hpp"

namespace tinfold::platform::sdl {
namespace {

using Texels = std::vector<std::uint8_t>;

// Every case runs on a GLES 3.0 context and on a desktop GL 3.3 core one.
class RenderTest : public testing::TestWithParam<WindowOptions::GlApi> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.Headless = true;
    options.Width = 64;
    options.Height = 48;
    options.Api = GetParam();
    auto created = SdlWindow::Create(options);
    if (!created) GTEST_SKIP() << "no GL context: " << created.error().Message;
    window = std::move(*created);
    auto text = TextRenderer::Create(FontFiles::Find());
    auto gl = GlGraphics::Create(window->IsGles(), text ? std::move(*text) : nullptr);
    ASSERT_TRUE(gl) << gl.error().Message;
    owned = std::move(*gl);
    graphics = owned.get();
    graphics->SetScreenSize(64, 48);
  }
  void TearDown() override {
    owned.reset();
    window.reset();
  }

  std::shared_ptr<Texture> MakeTexture(int w, int h, TextureFormat f, const Texels& texels) {
    auto t = graphics->CreateTexture(w, h, f, texels);
    EXPECT_TRUE(t) << (t ? "" : t.error().Message);
    return t ? *t : nullptr;
  }

  // Clears a w × h target to `background`, runs `draw` into it and reads it back.
  template <class Draw>
  Texels Render(int w, int h, Draw draw, Color background = {0, 0, 0, 0}) {
    auto target = graphics->CreateRenderTarget(w, h);
    EXPECT_TRUE(target);
    graphics->SetTarget(*target);
    graphics->Clear(background);
    draw();
    graphics->Flush();
    graphics->SetTarget(nullptr);
    return (*target)->ColorTexture()->ReadBack();
  }

  static Quad Whole(float w, float h) {
    Quad q;
    q.Local = {0, 0, w, h};
    return q;
  }

  static void ExpectNear(const Texels& actual, const Texels& expected, int tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      ASSERT_LE(std::abs(actual[i] - expected[i]), tolerance)
          << "byte " << i << " (texel " << i / 4 << ", channel " << i % 4 << ")";
    }
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlGraphics> owned;
  GlGraphics* graphics = nullptr;
};

// A frame's signature is what the loop compares to skip drawing a picture already shown.
TEST_P(RenderTest, TheSignatureChangesWithWhatTheFrameWouldShowAndDrawsNothing) {
  auto texture = MakeTexture(2, 2, TextureFormat::Rgba8, Texels(16, 200));
  Material sprite;
  sprite.SetTexture("_MainTex", texture);
  auto sign = [&](float x, Color tint) {
    graphics->BeginSignature();
    graphics->Clear({1, 1, 1, 1});
    graphics->Draw(sprite, Quad{{x, 4, 10, 10}, {}, {0, 0, 1, 1}, tint, std::nullopt});
    return graphics->EndSignature();
  };
  graphics->TakeDrawCallCount();
  const auto first = sign(4, {1, 1, 1, 1});
  EXPECT_EQ(sign(4, {1, 1, 1, 1}), first);
  EXPECT_EQ(graphics->TakeDrawCallCount(), 0);
  EXPECT_NE(sign(5, {1, 1, 1, 1}), first);
  EXPECT_NE(sign(4, {1, 0, 1, 1}), first);
  texture->SetTexel(0, 0, Texels{1, 2, 3, 4});
  EXPECT_NE(sign(4, {1, 1, 1, 1}), first);
  // Drawing into a render target cannot be summed: such a frame never matches.
  graphics->BeginSignature();
  graphics->SetTarget(*graphics->CreateRenderTarget(4, 4));
  const auto withTarget = graphics->EndSignature();
  graphics->BeginSignature();
  graphics->SetTarget(*graphics->CreateRenderTarget(4, 4));
  EXPECT_NE(graphics->EndSignature(), withTarget);
}

// A frame drawn only inside what changed since the shown one looks as the whole frame
// drawn anew: a quad moves under another that stays.
TEST_P(RenderTest, AFrameDrawnOnlyWhereItChangedMatchesTheWholeFrame) {
  auto red = MakeTexture(1, 1, TextureFormat::Rgba8, Texels{230, 40, 40, 255});
  auto blue = MakeTexture(1, 1, TextureFormat::Rgba8, Texels{40, 40, 230, 160});
  Material moving, still;
  moving.SetTexture("_MainTex", red);
  still.SetTexture("_MainTex", blue);
  auto frame = [&](float x) {
    graphics->Clear({1, 1, 1, 1});
    graphics->Draw(moving, Quad{{x, 4, 10, 10}, {}, {0, 0, 1, 1}, {1, 1, 1, 1}, std::nullopt});
    graphics->Draw(still, Quad{{10, 6, 20, 20}, {}, {0, 0, 1, 1}, {1, 1, 1, 1}, std::nullopt});
  };
  auto signAndDraw = [&](float x, bool damaged) {
    graphics->BeginSignature();
    frame(x);
    graphics->EndSignature();
    const auto changed = graphics->ChangedSinceShown();
    if (damaged) graphics->SetDamage(changed);
    frame(x);
    graphics->SetDamage(std::nullopt);
    graphics->MarkShown();
    return changed;
  };
  EXPECT_FALSE(signAndDraw(4, false)) << "nothing is shown yet";
  // The moved quad where it was and where it is, two pixels more each side, rows from
  // the bottom of the 48 rows.
  EXPECT_EQ(signAndDraw(8, true), (GlGraphics::ScissorBox{2, 32, 18, 14}));
  const auto damaged = graphics->ReadScreen();
  graphics->ForgetShown();
  EXPECT_FALSE(signAndDraw(8, false)) << "what the screen shows is not known";
  EXPECT_EQ(graphics->ReadScreen(), damaged);

  // Another sequence of quads cannot be compared piece by piece.
  graphics->BeginSignature();
  graphics->Clear({1, 1, 1, 1});
  graphics->EndSignature();
  EXPECT_FALSE(graphics->ChangedSinceShown());
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderTest,
                         testing::Values(WindowOptions::GlApi::Gles, WindowOptions::GlApi::Desktop),
                         [](const auto& p) {
                           return p.param == WindowOptions::GlApi::Gles ? "Gles30" : "Gl33Core";
                         });

// A small picture: indices, a 5-colour palette row and a paint mask.
struct Picture {
  int Width = 7, Height = 5;
  Texels Indexs, Palette = Texels(256 * 3, 0), Process;

  Picture() {
    std::mt19937 random(7);
    const std::uint8_t colours[5][3] = {
        {230, 57, 70}, {29, 53, 87}, {69, 123, 157}, {168, 218, 220}, {241, 250, 238}};
    for (int i = 0; i < 5; ++i) {
      for (int c = 0; c < 3; ++c) Palette[i * 3 + c] = colours[i][c];
    }
    for (int i = 0; i < Width * Height; ++i) {
      Indexs.push_back(static_cast<std::uint8_t>(random() % 5));
      Process.push_back(random() % 2 ? 255 : 0);
    }
  }

  // The CPU image of the Picture shader, RGBA, bottom row first.
  Texels Expected(bool paintedOnly) const {
    Texels out;
    for (int i = 0; i < Width * Height; ++i) {
      const auto* c = &Palette[Indexs[i] * 3];
      if (Process[i] == 255) {
        out.insert(out.end(), {c[0], c[1], c[2], 255});
      } else if (paintedOnly) {
        out.insert(out.end(), {0, 0, 0, 0});
      } else {
        float l = 0.299f * c[0] / 255.0f + 0.587f * c[1] / 255.0f + 0.114f * c[2] / 255.0f;
        auto g = static_cast<std::uint8_t>(std::lround((l + (1 - l) * 0.55f) * 255));
        out.insert(out.end(), {g, g, g, 255});
      }
    }
    return out;
  }
};

TEST_P(RenderTest, SpriteDrawsTexelsOneToOneWithTheBottomRowAtTheBottom) {
  Texels texels = {255, 0,   0, 255, 0, 255, 0,   255, 0,   0, 255, 255,  // bottom row
                   255, 255, 0, 255, 0, 255, 255, 255, 255, 0, 255, 128};
  auto texture = MakeTexture(3, 2, TextureFormat::Rgba8, texels);
  auto drawn = Render(3, 2, [&] { graphics->DrawSprite(texture, Whole(3, 2)); });
  // The last texel is half transparent over a transparent target: its colour comes
  // out multiplied by its alpha, the alpha stays.
  auto expected = texels;
  expected[20] = expected[22] = 128;
  ExpectNear(drawn, expected, 1);
}

TEST_P(RenderTest, PictureShadersMatchTheCpuImageAtAnyWholeScale) {
  Picture p;
  auto index = MakeTexture(p.Width, p.Height, TextureFormat::Red8, p.Indexs);
  auto palette = MakeTexture(256, 1, TextureFormat::Rgb8, p.Palette);
  auto process = MakeTexture(p.Width, p.Height, TextureFormat::Alpha8, p.Process);
  for (const char* shader : {shaders::Picture, shaders::PicturePainted}) {
    Material m(shader);
    m.SetTexture("_MainTex", index).SetTexture("_Palette", palette).SetTexture("_Process", process);
    auto expected = p.Expected(std::string(shader) == shaders::PicturePainted);
    for (int scale : {1, 3}) {
      int w = p.Width * scale, h = p.Height * scale;
      auto drawn = Render(
          w, h, [&] { graphics->Draw(m, Whole(static_cast<float>(w), static_cast<float>(h))); });
      // Every screen pixel shows the cell it lies in: point sampling, no blending of cells.
      Texels sampled;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          auto cell = static_cast<std::size_t>((y / scale) * p.Width + x / scale) * 4;
          sampled.insert(sampled.end(), expected.begin() + static_cast<std::ptrdiff_t>(cell),
                         expected.begin() + static_cast<std::ptrdiff_t>(cell + 4));
        }
      }
      SCOPED_TRACE(std::string(shader) + " scale " + std::to_string(scale));
      ExpectNear(drawn, sampled, 1);
    }
  }
}

// The picture view draws its two layers in one pass, and at the zoom-in from a cache of
// one float texel a cell: both must show what the two layers drawn straight show.
TEST_P(RenderTest, OnePassAndTheCellCacheDrawWhatTheTwoLayersDraw) {
  Picture p;
  auto index = MakeTexture(p.Width, p.Height, TextureFormat::Red8, p.Indexs);
  auto palette = MakeTexture(256, 1, TextureFormat::Rgb8, p.Palette);
  auto process = MakeTexture(p.Width, p.Height, TextureFormat::Alpha8, p.Process);
  Material grey(shaders::Picture), painted(shaders::PicturePainted);
  for (Material* m : {&grey, &painted}) {
    m->SetTexture("_MainTex", index)
        .SetTexture("_Palette", palette)
        .SetTexture("_Process", process);
  }
  const int w = p.Width * 3, h = p.Height * 3;
  const Color background{0.97f, 0.96f, 0.94f, 1};
  Quad whole = Whole(static_cast<float>(w), static_cast<float>(h));
  whole.Tint = {1, 1, 1, 0.6f};  // the grey layer in paint mode
  Quad full = whole;
  full.Tint = {1, 1, 1, 1};
  const auto layers = Render(
      w, h,
      [&] {
        graphics->Draw(grey, whole);
        graphics->Draw(painted, full);
      },
      background);

  Material onePass = grey;
  onePass.SetFloat("_PaintedAlpha", 1);
  ExpectNear(Render(
                 w, h, [&] { graphics->Draw(onePass, whole); }, background),
             layers, 0);

  auto cache = graphics->CreatePreciseRenderTarget(p.Width, p.Height);
  if (!cache) GTEST_SKIP() << "no float targets: " << cache.error().Message;
  Material fill = onePass;
  fill.SetFloat(ReplaceProperty, 1);
  Quad cells = Whole(static_cast<float>(p.Width), static_cast<float>(p.Height));
  cells.Tint = whole.Tint;
  graphics->SetTarget(*cache);
  graphics->Draw(fill, cells);
  graphics->SetTarget(nullptr);
  // Within a level: the tint reaches the two passes interpolated over other triangles.
  ExpectNear(Render(
                 w, h, [&] { graphics->DrawSprite((*cache)->ColorTexture(), full); }, background),
             layers, 1);
}

// Plain fills and opaque quads skip the texture read and the blending; what they show
// stays the same, and a fill of the whole target is a clear.
TEST_P(RenderTest, PlainFillsAndOpaqueQuadsDrawWhatTheyDrewBlended) {
  auto opaque = MakeTexture(2, 1, TextureFormat::Rgba8, {10, 20, 30, 255, 40, 50, 60, 255});
  const auto drawn = Render(4, 2,
                            [&] {
                              Quad fill = Whole(4, 2);
                              fill.Tint = {0.2f, 0.4f, 0.6f, 1};
                              graphics->DrawSprite(nullptr, fill);  // the whole target
                              Quad left = Whole(2, 1);
                              graphics->DrawSprite(opaque, left);  // the top left, opaque
                              Quad right = Whole(2, 2);
                              right.Local.X = 2;
                              right.Tint = {1, 0, 0, 0.5f};  // the right half, blended
                              graphics->DrawSprite(nullptr, right);
                            },
                            {0, 0, 0, 0});
  const Texels fill = {51, 102, 153, 255};
  // Bottom row first: the fill and the blended half; then the texture and the half.
  const Texels half = {153, 51, 76, 255};
  Texels expected;
  for (const Texels* t : {&fill, &fill, &half, &half})
    expected.insert(expected.end(), t->begin(), t->end());
  expected.insert(expected.end(), {10, 20, 30, 255, 40, 50, 60, 255});
  for (const Texels* t : {&half, &half}) expected.insert(expected.end(), t->begin(), t->end());
  ExpectNear(drawn, expected, 1);
}

TEST_P(RenderTest, TintBlendsOverTheTargetAndClipKeepsToItsRectangle) {
  auto blended = Render(1, 1,
                        [&] {
                          Quad q = Whole(1, 1);
                          q.Tint = {1, 0, 0, 0.5f};
                          graphics->DrawSprite(nullptr, q);
                        },
                        {0, 0, 1, 1});
  ExpectNear(blended, {128, 0, 127, 255}, 2);

  auto clipped = Render(4, 4, [&] {
    Quad q = Whole(4, 4);
    q.Clip = RectF{1, 0, 2, 2};  // columns 1-2 of the top two rows (y down)
    graphics->DrawSprite(nullptr, q);
  });
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      bool inside = x >= 1 && x <= 2 && y >= 2;  // read-back rows are bottom-up
      EXPECT_EQ(clipped[(y * 4 + x) * 4 + 3], inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST_P(RenderTest, TransformPlacesTheQuadAndMaskShaderUsesTheAlphaByte) {
  auto mask = MakeTexture(1, 1, TextureFormat::Alpha8, {100});
  auto drawn = Render(4, 4, [&] {
    Material m(shaders::Mask);
    m.SetTexture("_MainTex", mask);
    Quad q = Whole(1, 1);
    q.Transform = Transform2D::Translate(2, 1).Then(Transform2D::Scale(2, 1));
    q.Tint = {0, 1, 0, 1};
    graphics->Draw(m, q);
  });
  // Pixels (2,1) and (3,1), y down: read-back row 2.
  for (int x = 0; x < 4; ++x) {
    int a = drawn[(2 * 4 + x) * 4 + 3];
    EXPECT_NEAR(a, x >= 2 ? 100 : 0, 1) << x;
  }
  EXPECT_NEAR(drawn[(2 * 4 + 2) * 4 + 1], 100, 1);  // green, times the coverage
}

TEST_P(RenderTest, SetTexelShowsAtTheNextDrawAndReadBackGivesTheTexels) {
  auto texture = MakeTexture(2, 2, TextureFormat::Rgb8, Texels(12, 0));
  std::uint8_t white[] = {255, 255, 255};
  texture->SetTexel(1, 0, white);
  texture->SetTexel(5, 5, white);  // ignored
  EXPECT_EQ(texture->ReadBack(), (Texels{0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0}));
  auto drawn = Render(2, 2, [&] { graphics->DrawSprite(texture, Whole(2, 2)); });
  EXPECT_EQ(drawn[4], 255);
  EXPECT_EQ(drawn[0], 0);
  EXPECT_FALSE(texture->Upload(Texels(5, 0)));
}

TEST_P(RenderTest, RenderTargetTextureDrawsLikeAnyTexture) {
  auto inner = graphics->CreateRenderTarget(2, 2);
  ASSERT_TRUE(inner);
  graphics->SetTarget(*inner);
  graphics->Clear({0, 0, 0, 1});
  Quad top = Whole(2, 1);  // the top row, y down
  graphics->DrawSprite(nullptr, top);
  graphics->SetTarget(nullptr);
  auto copy = Render(2, 2, [&] { graphics->DrawSprite((*inner)->ColorTexture(), Whole(2, 2)); });
  EXPECT_EQ(copy, (*inner)->ColorTexture()->ReadBack());
  EXPECT_EQ(copy[0], 0);        // bottom row black
  EXPECT_EQ(copy[2 * 4], 255);  // top row white
}

TEST_P(RenderTest, RoundedRectAndGridCoverWhatTheyShould) {
  auto rounded = Render(40, 20, [&] {
    Material m(shaders::RoundedRect);
    m.SetFloat("_Radius", 8);
    graphics->Draw(m, Whole(40, 20));
  });
  auto alpha = [](const Texels& t, int w, int x, int y) { return t[(y * w + x) * 4 + 3]; };
  EXPECT_EQ(alpha(rounded, 40, 20, 10), 255);
  EXPECT_EQ(alpha(rounded, 40, 0, 0), 0);
  EXPECT_EQ(alpha(rounded, 40, 39, 19), 0);
  EXPECT_EQ(alpha(rounded, 40, 20, 0), 255);

  auto grid = Render(40, 40, [&] {
    Material m(shaders::Grid);
    m.SetFloat("_Width", 4).SetFloat("_Height", 4);
    graphics->Draw(m, Whole(40, 40));
  });
  EXPECT_GT(alpha(grid, 40, 10, 5), 100);  // on the line between columns 0 and 1
  EXPECT_GT(alpha(grid, 40, 5, 20), 100);  // on a row line
  EXPECT_EQ(alpha(grid, 40, 5, 5), 0);     // inside a cell
}

// A pill's round ends follow the true circle to a fraction of a pixel in every row,
// whatever its size (a sampled texture shows facets once scaled up).
TEST_P(RenderTest, RoundedShapesFollowTheirOutlineToAFractionOfAPixel) {
  for (float radius : {7.5f, 23.0f, 61.0f}) {
    const int w = static_cast<int>(radius * 5), h = static_cast<int>(radius * 2);
    auto pill = Render(w, h, [&] {
      Material m(shaders::RoundedRect);
      m.SetFloat("_Radius", radius);
      graphics->Draw(m, Whole(static_cast<float>(w), static_cast<float>(h)));
    });
    // The rows next to the flat top and bottom edges, where the outline turns level,
    // are covered by area rather than at their centre line: left out.
    for (int y = 1; y + 1 < h; ++y) {
      // The covered width of the row through the pixel centres, measured and exact.
      float measured = 0;
      for (int x = 0; x < w; ++x) measured += pill[(y * w + x) * 4 + 3] / 255.0f;
      const float dy = std::fabs(static_cast<float>(y) + 0.5f - radius);
      const float r = std::min(radius, static_cast<float>(h) * 0.5f);
      const float half = std::sqrt(std::max(0.0f, r * r - dy * dy));
      const float exact = static_cast<float>(w) - 2 * (r - half);
      EXPECT_NEAR(measured, exact, 0.75f) << "radius " << radius << ", row " << y;
    }
  }
}

// A large panel is drawn as its rounded edge around a plain inside: every pixel still
// shows the shader's coverage of the whole rectangle, with no seam between the parts.
TEST_P(RenderTest, ALargeRoundedPanelCoversWhatItsOutlineCovers) {
  const int w = 180, h = 120;
  const float radius = 16;
  const auto panel = Render(w, h, [&] {
    Material m(shaders::RoundedRect);
    m.SetFloat("_Radius", radius);
    Quad q = Whole(static_cast<float>(w), static_cast<float>(h));
    q.Tint = {1, 1, 1, 0.8f};
    graphics->Draw(m, q);
  });
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The shader's signed distance at the pixel's centre, on the CPU.
      const float px = std::fabs(static_cast<float>(x) + 0.5f - w * 0.5f) - (w * 0.5f - radius);
      const float py = std::fabs(static_cast<float>(y) + 0.5f - h * 0.5f) - (h * 0.5f - radius);
      const float d = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) +
                      std::min(std::max(px, py), 0.0f) - radius;
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      ASSERT_NEAR(static_cast<float>(panel[(y * w + x) * 4 + 3]), coverage * 0.8f * 255, 1.5f)
          << x << "," << y;
    }
  }
}

// The colour picker's gradients are computed per pixel: neighbouring pixels differ by
// a few levels at most, with no blocks.
TEST_P(RenderTest, PickerGradientsChangeByAFewLevelsBetweenNeighbours) {
  auto maxStep = [](const Texels& t, int w, int h) {
    int step = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          const int v = t[(y * w + x) * 4 + c];
          if (x + 1 < w) step = std::max(step, std::abs(v - t[(y * w + x + 1) * 4 + c]));
          if (y + 1 < h) step = std::max(step, std::abs(v - t[((y + 1) * w + x) * 4 + c]));
        }
      }
    }
    return step;
  };
  auto square = Render(256, 256, [&] {
    Material m(shaders::ColorSquare);
    m.SetFloat("_Hue", 0.6f);
    graphics->Draw(m, Whole(256, 256));
  });
  EXPECT_LE(maxStep(square, 256, 256), 3);
  auto texel = [&](int x, int y) {
    const auto* p = &square[(y * 256 + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Read back bottom row first: value grows upwards, saturation to the right.
  EXPECT_EQ(texel(0, 0), (std::array<int, 3>{0, 0, 0}));
  for (int c : texel(0, 255)) EXPECT_GE(c, 250);  // white
  const auto blue = texel(255, 255);              // hue 0.6: a blue with a little green
  EXPECT_GE(blue[2], 250);
  EXPECT_LE(blue[0], 5);

  auto hue = Render(360, 4, [&] { graphics->Draw(Material(shaders::HueBar), Whole(360, 4)); });
  EXPECT_LE(maxStep(hue, 360, 4), 6);
  EXPECT_GE(hue[0], 250);              // red at the left end
  EXPECT_GE(hue[(359) * 4 + 0], 250);  // and again at the right
}

TEST_P(RenderTest, PngRoundTripAndScreenReadBack) {
  Texels rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  auto texture = MakeTexture(2, 2, TextureFormat::Rgb8, rgb);
  auto png = graphics->EncodePng(*texture);
  ASSERT_TRUE(png);
  auto decoded = graphics->DecodeImage(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)->Format(), TextureFormat::Rgb8);
  EXPECT_EQ((*decoded)->ReadBack(), rgb);
  EXPECT_FALSE(graphics->DecodeImage(Texels{1, 2, 3}));

  graphics->SetTarget(nullptr);
  graphics->Clear({0, 1, 0, 1});
  auto screen = graphics->ReadScreen();
  ASSERT_EQ(screen.size(), 64u * 48u * 4u);
  EXPECT_EQ(screen[1], 255);
  EXPECT_EQ(screen[screen.size() - 3], 255);
}

// A whole frame on the screen as the stage draws a picture with a popup on top: the
// picture's grey and painted layers under a clip, a text made while drawing, an
// off-screen pass in the middle of the frame, then the popup's translucent backdrop
// and a panel over the middle only. Around the panel the picture must show, dimmed,
// in every frame, whatever state the batches before it left behind.
TEST_P(RenderTest, PictureStaysVisibleAroundAPopupDrawnOverIt) {
  Picture p;
  auto index = MakeTexture(p.Width, p.Height, TextureFormat::Red8, p.Indexs);
  auto palette = MakeTexture(256, 1, TextureFormat::Rgb8, p.Palette);
  auto process = MakeTexture(p.Width, p.Height, TextureFormat::Alpha8, p.Process);
  constexpr int Scale = 4, Left = 4, Top = 4;
  const RectF pictureRect{Left, Top, float(p.Width * Scale), float(p.Height * Scale)};
  const Color dim{0.12f, 0.12f, 0.22f, 0.35f};
  const RectF panel{16, 0, 32, 48};

  auto frame = [&](bool offscreenPass) {
    graphics->SetTarget(nullptr);
    graphics->Clear({0.97f, 0.96f, 0.94f, 1});
    for (const char* shader : {shaders::Picture, shaders::PicturePainted}) {
      Material m(shader);
      m.SetTexture("_MainTex", index)
          .SetTexture("_Palette", palette)
          .SetTexture("_Process", process);
      Quad q = Whole(float(p.Width), float(p.Height));
      q.Transform = Transform2D::Translate(Left, Top).Then(Transform2D::Scale(Scale, Scale));
      q.Clip = pictureRect;
      graphics->Draw(m, q);
    }
    if (offscreenPass) {
      // A thumbnail drawn off screen while the frame is half done.
      auto target = graphics->CreateRenderTarget(8, 8);
      EXPECT_TRUE(target);
      if (target) {
        graphics->SetTarget(*target);
        graphics->Clear({0, 0, 0, 0});
        graphics->DrawSprite(nullptr, Whole(8, 8));
        graphics->SetTarget(nullptr);
      }
    }
    // The popup's title is set while the popup draws.
    auto title = graphics->RenderText("Help", TextStyle{});
    Quad backdrop = Whole(64, 48);
    backdrop.Tint = dim;
    graphics->DrawSprite(nullptr, backdrop);
    Material rounded(shaders::RoundedRect);
    rounded.SetFloat("_Radius", 2);
    Quad body = Whole(panel.Width, panel.Height);
    body.Transform = Transform2D::Translate(panel.X, panel.Y);
    graphics->Draw(rounded, body);
    if (title) graphics->DrawSprite(*title, Whole(1, 1));
    graphics->Flush();
    return graphics->ReadScreen();
  };

  auto expected = p.Expected(false);
  auto check = [&](const Texels& screen) {
    // Cells of the picture's left columns, left of the panel: the picture under the dim.
    for (int cy = 0; cy < p.Height; ++cy) {
      for (int cx = 0; cx < 3; ++cx) {
        int x = Left + cx * Scale + Scale / 2;
        int y = Top + (p.Height - 1 - cy) * Scale + Scale / 2;  // row 0 drawn at the bottom
        auto at = static_cast<std::size_t>((47 - y) * 64 + x) * 4;
        const auto* cell = &expected[static_cast<std::size_t>(cy * p.Width + cx) * 4];
        const float d[3] = {dim.R, dim.G, dim.B};
        for (int c = 0; c < 3; ++c) {
          float want = cell[c] * (1 - dim.A) + d[c] * 255 * dim.A;
          ASSERT_NEAR(screen[at + c], want, 2) << "cell " << cx << "," << cy << " channel " << c;
        }
      }
    }
    // Inside the panel: white.
    auto mid = static_cast<std::size_t>(24 * 64 + 32) * 4;
    EXPECT_EQ(screen[mid], 255);
  };
  SCOPED_TRACE("first frame");
  check(frame(false));
  // Painting between frames uploads the mask; the next frames show it.
  for (auto& v : p.Process) v = 255;
  ASSERT_TRUE(process->Upload(p.Process));
  expected = p.Expected(false);
  check(frame(true));
  check(frame(false));
}

// The close button asks the handler, which may take it or let the program quit.
TEST_P(RenderTest, TheCloseButtonGoesToTheHandler) {
  auto close = [&] {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    window->PumpEvents(0);
  };
  int asked = 0;
  window->SetCloseHandler([&] { return ++asked == 1; });  // takes the first close only
  close();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window->QuitRequested());
  close();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(window->QuitRequested());
}

TEST_P(RenderTest, AQuitFromOutsideQuitsWhateverTheCloseHandlerSays) {
  window->SetCloseHandler([] { return true; });
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  window->PumpEvents(0);
  EXPECT_TRUE(window->QuitRequested());
}

TEST_P(RenderTest, TextTextureHasTheMeasuredSize) {
  TextStyle style;
  auto size = graphics->MeasureText("Tinfold", style);
  auto texture = graphics->RenderText("Tinfold", style);
  if (size.X == 0) GTEST_SKIP() << "fonts not installed";
  ASSERT_TRUE(texture);
  EXPECT_EQ((*texture)->Width(), static_cast<int>(std::ceil(size.X)));
  EXPECT_EQ((*texture)->Format(), TextureFormat::Rgba8);
}

}  // namespace
}  // namespace tinfold::platform::sdl
