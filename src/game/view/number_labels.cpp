#include "game/view/number_labels.hpp"
#include "ui/skin.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::game::view {

namespace {

// The number in one four-character cell of a text, or 0 for blanks.
int CellNumber(const std::string& text, std::size_t at) {
  // Characters other than digits are skipped, so padding may stand on either side: " 12 " and "12
  // " both give 12.
  int number = 0;
  for (std::size_t i = at; i < at + 4 && i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::vector<NumberLabels::Label> NumberLabels::Parse(const std::string& text1,
                                                     const std::string& text2, picture::Int2 origin,
                                                     picture::Int2 regionSize) {
  std::vector<Label> labels;
  std::size_t start1 = 0, start2 = 0;
  for (int line = 0; line < regionSize.Y; ++line) {
    const std::size_t end1 = std::min(text1.find('\n', start1), text1.size());
    const std::size_t end2 = std::min(text2.find('\n', start2), text2.size());
    const int y = origin.Y + regionSize.Y - 1 - line;
    for (int cell = 0; cell < regionSize.X; ++cell) {
      const std::size_t at = static_cast<std::size_t>(cell) * 4;
      // The first text holds one-digit labels, the second the longer ones.
      int number = at < end1 - start1 ? CellNumber(text1, start1 + at) : 0;
      if (number == 0 && at < end2 - start2) number = CellNumber(text2, start2 + at);
      if (number > 0) labels.push_back({{origin.X + cell, y}, number});
    }
    if (end1 >= text1.size() && end2 >= text2.size()) break;
    // A text that has run out stays at its end and reads as empty lines, so the longer one can go
    // on alone.
    start1 = std::min(end1 + 1, text1.size());
    start2 = std::min(end2 + 1, text2.size());
  }
  return labels;
}

void NumberLabels::Draw(const ui::DrawContext& ctx, const NumberRenderer& renderer,
                        const picture::PaintData& paintData, const PictureRect& visible,
                        float cellPixels, float alpha) {
  if (alpha <= 0 || cellPixels < MinCellPixels || !paintData.Process) return;
  const auto& process = *paintData.Process;
  const auto& regions = renderer.Regions();
  shown.clear();
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const NumberRegion& region = regions[r];
    Parsed& cache = parsed[r];
    const picture::Int2 origin{static_cast<int>(std::lround(region.Position().X)),
                               static_cast<int>(std::lround(region.Position().Y))};
    if (cache.Text1 != region.Text1() || cache.Text2 != region.Text2() ||
        !(cache.Origin == origin)) {
      cache.Text1 = region.Text1();
      cache.Text2 = region.Text2();
      cache.Origin = origin;
      cache.Labels = Parse(cache.Text1, cache.Text2, origin, region.Size());
    }
    const picture::PaletteColor ink = region.TextColor();
    // The region decides whether numbers show; the look decides their ink.
    const ui::Color& themed = ui::Skin::Current.CellInk;
    const ui::Color tint{themed.R, themed.G, themed.B, ink.A * alpha};
    if (tint.A <= 0) continue;
    for (const Label& label : cache.Labels) {
      const auto [x, y] = label.Cell;
      if (x < 0 || y < 0 || x >= paintData.Width || y >= paintData.Height) continue;
      if (static_cast<float>(x + 1) < visible.XMin || static_cast<float>(x) > visible.XMax ||
          static_cast<float>(y + 1) < visible.YMin || static_cast<float>(y) > visible.YMax) {
        continue;
      }
      if (process[static_cast<std::size_t>(y * paintData.Width + x)] != 0) continue;
      shown.push_back({&label, tint});
    }
  }
  // Drawn grouped by number: equal labels share a texture, so each group is one
  // draw call, not one per change of texture along a row (hundreds a frame).
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Shown& a, const Shown& b) { return a.Item->Number < b.Item->Number; });
  platform::Material material(platform::shaders::Sprite);
  int number = 0;
  std::shared_ptr<platform::Texture> texture;
  float w = 0, h = 0;
  for (const Shown& s : shown) {
    if (s.Item->Number != number) {
      number = s.Item->Number;
      const bool three = number >= 100;
      const float height = three ? ThreeDigitHeight : DigitHeight;  // picture units
      TextSprites& set = three ? smallSprites : sprites;
      texture = set.Get(ctx.Graphics, std::to_string(number), cellPixels * height);
      if (!texture) continue;
      // Picture units per texel: one screen pixel per texel at the rendered size,
      // scaled a little at a slightly different zoom.
      const float k = height / set.RenderedSize();
      w = static_cast<float>(texture->Width()) * k;
      h = static_cast<float>(texture->Height()) * k;
      material.SetTexture("_MainTex", texture);
    }
    if (!texture) continue;
    const auto [x, y] = s.Item->Cell;
    ctx.DrawRect(material,
                 ui::Rect{static_cast<float>(x) + 0.5f - w * 0.5f,
                          static_cast<float>(y) + 0.5f - h * 0.5f, w, h},
                 s.Tint);
  }
}

}  // namespace tinfold::game::view
