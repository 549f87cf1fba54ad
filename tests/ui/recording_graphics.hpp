/*
 * Stands in for the real graphics layer so that tests can inspect drawing without a GPU. Draw and
 * RenderText append copies of their arguments to Draws and Texts, and textures are plain byte
 * buffers in memory. Nothing here empties those lists, so a test that wants the calls of one step
 * clears them itself. Render targets, image decoding and PNG encoding report failure, while
 * clearing and target changes are ignored.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.hpp"

namespace tinfold::testing {

// A Graphics that draws nothing and records every call: the textures it made, the
// quads drawn with their materials, the texts rendered. Text measures 0.5 em per
// character and one em per line.
class RecordingGraphics final : public platform::Graphics {
 public:
  class FakeTexture final : public platform::Texture {
   public:
    FakeTexture(int w, int h, platform::TextureFormat f) : w(w), h(h), f(f) {
      // Texels start at zero. The cast comes first so that the whole product is computed in size_t
      // and not in int.
      texels.assign(static_cast<size_t>(w) * h * platform::BytesPerTexel(f), 0);
    }
    int Width() const override { return w; }
    int Height() const override { return h; }
    platform::TextureFormat Format() const override { return f; }
    Result<void> Upload(std::span<const std::uint8_t> data) override {
      // Data must cover the whole texture; a wrong size leaves both the texels and the Uploads
      // count unchanged.
      if (data.size() != texels.size()) return Fail("wrong size");
      texels.assign(data.begin(), data.end());
      ++Uploads;
      return {};
    }
    // Single-texel writes are dropped, so ReadBack shows only the initial zeros or the last
    // successful Upload.
    void SetTexel(int, int, std::span<const std::uint8_t>) override {}
    std::vector<std::uint8_t> ReadBack() const override { return texels; }
    int Uploads = 0;

   private:
    int w, h;
    platform::TextureFormat f;
    std::vector<std::uint8_t> texels;
  };

  struct DrawCall {
    platform::Material Material;
    platform::Quad Quad;
    // The quad's corners in target pixels.
    platform::RectF Bounds() const {
      const auto& q = Quad;
      const platform::Vec2 a = q.Transform.Apply({q.Local.X, q.Local.Y});
      const platform::Vec2 b =
          q.Transform.Apply({q.Local.X + q.Local.Width, q.Local.Y + q.Local.Height});
      const float x0 = std::min(a.X, b.X), y0 = std::min(a.Y, b.Y);
      return {x0, y0, std::max(a.X, b.X) - x0, std::max(a.Y, b.Y) - y0};
    }
  };

  Result<std::shared_ptr<platform::Texture>> CreateTexture(
      int width, int height, platform::TextureFormat format,
      std::span<const std::uint8_t> texels) override {
    auto t = std::make_shared<FakeTexture>(width, height, format);
    // Without texels the texture stays zeroed and its Uploads stays 0.
    if (!texels.empty()) (void)t->Upload(texels);
    ++TexturesCreated;
    return t;
  }
  Result<std::shared_ptr<platform::RenderTarget>> CreateRenderTarget(int, int) override {
    return Fail("no render targets");
  }
  Result<std::shared_ptr<platform::Texture>> DecodeImage(std::span<const std::uint8_t>) override {
    return Fail("no decoder");
  }
  Result<std::vector<std::uint8_t>> EncodePng(const platform::Texture&) override {
    return Fail("no encoder");
  }
  platform::Vec2 TargetSize() const override { return Screen; }
  void SetTarget(std::shared_ptr<platform::RenderTarget>) override {}
  void Clear(platform::Color) override {}
  void Draw(const platform::Material& material, const platform::Quad& quad) override {
    Draws.push_back({material, quad});
  }
  platform::Vec2 MeasureText(std::string_view text, const platform::TextStyle& style) override {
    // Counts bytes, markup included: "<b>Hello</b>" at size 40 is 12 × 40 × 0.5 = 240 wide. With a
    // line break, "ab\ncde" at size 40 has a longest line of 3 and two lines, giving 60 × 80.
    // Empty text is 0 wide but still one line high.
    float lines = 1, longest = 0, current = 0;
    for (char c : text) {
      if (c == '\n') {
        ++lines;
        current = 0;
      } else {
        longest = std::max(longest, ++current);
      }
    }
    return {longest * style.Size * 0.5f, lines * style.Size};
  }
  Result<std::shared_ptr<platform::Texture>> RenderText(std::string_view text,
                                                        const platform::TextStyle& style) override {
    Texts.push_back({std::string(text), style});
    const auto size = MeasureText(text, style);
    // Rounds up so that a fraction of a pixel is not cut off, and keeps at least one pixel because
    // empty text measures 0 wide. These textures count in TexturesCreated too.
    return CreateTexture(std::max(1, static_cast<int>(std::ceil(size.X))),
                         std::max(1, static_cast<int>(std::ceil(size.Y))),
                         platform::TextureFormat::Rgba8, {});
  }
  std::vector<std::uint8_t> ReadScreen() override { return {}; }
  void ReleaseUnusedAssets() override {}

  struct TextCall {
    std::string Text;
    platform::TextStyle Style;
  };
  platform::Vec2 Screen{1080, 1920};
  std::vector<DrawCall> Draws;
  std::vector<TextCall> Texts;
  int TexturesCreated = 0;
};

}  // namespace tinfold::testing
