#include "game/view/paint_view.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/log.hpp"
#include "ui/scene.hpp"
#include "ui/scene_object.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"

namespace tinfold::game::view {

using platform::Vec2;

namespace {

// A failure is logged and comes back as null, which Draw checks before it draws anything.
std::shared_ptr<platform::Texture> MakeTexture(platform::Graphics& graphics, int width, int height,
                                               platform::TextureFormat format,
                                               std::span<const std::uint8_t> texels) {
  auto texture = graphics.CreateTexture(width, height, format, texels);
  if (!texture) {
    platform::LogWarning("game: a picture texture could not be made: ", texture.error().Message);
    return nullptr;
  }
  return *texture;
}

}  // namespace

PaintView::PaintView(platform::FrameScheduler& frameScheduler, platform::TaskRunner& runner)
    : scheduler(frameScheduler),
      state(frameScheduler, this),
      renderer(
          frameScheduler, runner, state,
          [this]() -> std::shared_ptr<const CellLabels> { return Labels ? Labels() : nullptr; }),
      input(state, [this](Vec2 position) {
        if (OnPaint) OnPaint(position);
      }) {
  input.OnBrush = [this](std::span<const picture::Int2> cells, bool strokeStart) {
    if (OnBrush) OnBrush(cells, strokeStart);
  };
}

// Cancelled here too, for a view that is destroyed without OnDestroy having run: the renderer's
// label source captures this view.
PaintView::~PaintView() {
  renderer.Cancel();
}

void PaintView::OnDestroy() {
  // Leaving the scene cancels the label worker still building.
  renderer.Cancel();
  // The step callback captures this view and must not run after the scene has let go of it.
  fixedStep.Cancel();
}

// Keeps a pointer to the data, not a copy, so the data must outlive its use here. The state is
// started before the fixed step is scheduled, so no step reaches a state without a picture.
// Without a stage a 1080 by 1920 screen at scale 1 is assumed.
void PaintView::StartPicture(picture::PaintData& data) {
  paintData = &data;
  ui::Stage* stage = GetStage();
  const Vec2 screen = stage ? stage->ScreenSize() : Vec2{1080, 1920};
  const float layoutScale = stage ? stage->ScaleFactor() : 1.0f;
  laidOutFor = Owner().Rect().ScreenRect();
  state.Start(screen, laidOutFor, layoutScale, {data.Width, data.Height}, &renderer);
  CreateTextures();
  fixedStep = scheduler.EveryFixedStep([this] { state.FixedStep(); });
}

// Without graphics the textures stay null and Draw shows nothing, while zoom, input and clocks
// still work.
void PaintView::CreateTextures() {
  ui::Stage* stage = GetStage();
  platform::Graphics* graphics = stage ? stage->GetGraphics() : nullptr;
  if (!graphics || !paintData) return;
  const int w = paintData->Width, h = paintData->Height;
  indexTexture = MakeTexture(*graphics, w, h, platform::TextureFormat::Red8, paintData->Indexs);
  // Texel i is palette colour i; the texels past the palette stay as made (zero).
  std::vector<std::uint8_t> palette(256 * 3, 0);
  // An index is one byte, so colours past the 256th could not be addressed and are left out.
  const std::size_t colours = std::min<std::size_t>(paintData->Palette.size(), 256);
  for (std::size_t i = 0; i < colours; ++i) {
    const auto c = picture::ToByteColor(paintData->Palette[i]);
    palette[i * 3] = c.R;
    palette[i * 3 + 1] = c.G;
    palette[i * 3 + 2] = c.B;
  }
  paletteTexture = MakeTexture(*graphics, 256, 1, platform::TextureFormat::Rgb8, palette);
  processTexture =
      MakeTexture(*graphics, w, h, platform::TextureFormat::Alpha8,
                  paintData->Process ? std::span<const std::uint8_t>(*paintData->Process)
                                     : std::span<const std::uint8_t>());
}

// The mode is stored on every call, because the grid position can change while the mode does not.
// The callback runs only on a switch, and on the first call, which modeKnown lets through even
// when the mode equals the default overview.
void PaintView::ShowMode(const game::PaintMode& newMode) {
  const bool changed = !modeKnown || newMode.Paint != mode.Paint;
  mode = newMode;
  modeKnown = true;
  if (changed && OnModeChanged) OnModeChanged(mode.Paint);
}

void PaintView::InputPoint(picture::Int2 pixel) {
  overlays.InputPoint(pixel);
}

void PaintView::PaintRefresh() {
  if (!processTexture || !paintData || !paintData->Process) return;
  ++paintRevision;
  if (auto uploaded = processTexture->Upload(*paintData->Process); !uploaded) {
    platform::LogWarning("game: the paint mask could not be uploaded: ", uploaded.error().Message);
  }
}

void PaintView::AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) {
  overlays.AreaHighlight(pixel, color, step);
}

void PaintView::SetMarkedColor(int colorIx) {
  // Choosing the same colour again must not restart its pulse.
  if (colorIx == markedColor) return;
  markedColor = colorIx;
  // With no colour the clock is set to its end, so no pulse is left running.
  markElapsed = colorIx >= 0 ? 0 : MarkPulseSeconds;
}

void PaintView::ShowHint() {
  if (!paintData || !paintData->Process) return;
  // The rings are sized for the zoom the hint shows them at: the whole picture.
  const float fit = state.Limits().ScaleMin;
  // ScaleMin turns the layout radius into picture units: at a ScaleMin of 16 the smallest ring is
  // 40 / 16 = 2.5 cells. The lower bound keeps a zero scale from dividing.
  hintRings = game::HintRings::For(*paintData, HintRingRadius / std::max(fit, 1e-6f), MaxHintRings);
  if (hintRings.empty()) return;
  // A ring round most of the picture says nothing the glowing cells do not.
  const float largest = game::HintRings::MaxRingShare *
                        static_cast<float>(std::max(paintData->Width, paintData->Height));
  // Even if this removes every ring, the hint goes on: the view zooms out and the open cells glow.
  std::erase_if(hintRings, [&](const game::HintRing& r) { return r.Radius > largest; });
  hintElapsed = 0;
  state.FitAnimation();
}

bool PaintView::Animating() const {
  return HintShowing() || (markedColor >= 0 && mode.Paint && markElapsed < MarkPulseSeconds);
}

// Each beat lasts 2.4 / 3 = 0.8 seconds and swings from 1 down to 0.55 and back: at 0.4 seconds
// the phase is 0.5, the cosine -1 and the strength 0.55. A beat ends at 1, so the change to the
// steady mark shows no jump.
float PaintView::MarkStrength() const {
  if (markedColor < 0 || !mode.Paint) return 0;
  if (markElapsed >= MarkPulseSeconds) return 1;
  // Three soft beats, ending where the steady mark is.
  const double beat = MarkPulseSeconds / 3;
  const double phase = std::fmod(markElapsed, beat) / beat;
  return static_cast<float>(0.55 + 0.45 * (0.5 + 0.5 * std::cos(2 * std::numbers::pi * phase)));
}

std::optional<Vec2> PaintView::MarkerScreenPoint() const {
  const auto marker = overlays.Marker();
  if (!marker || !paintData) return std::nullopt;
  return state.Viewport().PositionToScreenPoint(
      Vec2{static_cast<float>(marker->X) + 0.5f, static_cast<float>(marker->Y) + 0.5f});
}

std::optional<platform::RectF> PaintView::ChestScreenRect() const {
  const auto& viewport = state.Viewport();
  const Vec2 origin = viewport.PositionToScreenPoint({0, 0});
  const float cellPixels = viewport.PositionToScreenPoint({1, 0}).X - origin.X;
  ui::Stage* stage = GetStage();
  const auto box = overlays.ChestBox(cellPixels, stage ? stage->ScaleFactor() : 1.0f);
  if (!box) return std::nullopt;
  const Vec2 low = viewport.PositionToScreenPoint({box->X, box->Y});
  const Vec2 high = viewport.PositionToScreenPoint({box->X + box->Width, box->Y + box->Height});
  // Screen y runs down, so the box's lower corner has the larger y: corners (100, 500) and (180,
  // 420) give a rectangle at (100, 420), 80 by 80.
  return platform::RectF{std::min(low.X, high.X), std::min(low.Y, high.Y), std::abs(high.X - low.X),
                         std::abs(high.Y - low.Y)};
}

bool PaintView::HitTest(float x, float y) const {
  return Owner().Rect().LocalRect().Contains({x, y});
}

bool PaintView::HasInput() const {
  ui::Stage* stage = GetStage();
  // GetScene is tested by itself so that a view outside any scene does not match a stage that has
  // no input scene.
  return stage && stage->GetInput() && GetScene() && stage->Scenes().InputScene() == GetScene();
}

void PaintView::Update(double dt) {
  if (!paintData) return;
  // Compared every frame, since nothing tells the view of a new layout; the state is fitted again
  // only when the rectangle differs.
  if (ui::Stage* stage = GetStage(); stage && !(Owner().Rect().ScreenRect() == laidOutFor)) {
    // The window was resized (or turned): the picture is fitted anew, nothing stretched.
    laidOutFor = Owner().Rect().ScreenRect();
    state.Resize(stage->ScreenSize(), laidOutFor, stage->ScaleFactor());
  }
  if (HasInput()) {
    ui::Stage* stage = GetStage();
    input.BodyRect = Owner().Rect().ScreenRect();
    // Touches count while the body took the press; a button over it takes its own.
    ui::SceneObject* selected = stage->Events().Selected();
    // No selection counts as the body's own, so touches still work before anything has been
    // pressed.
    input.Selected = selected == &Owner() || selected == nullptr;
    input.Update(*stage->GetInput(), dt);
    // Keys wait for the picture to be played: not under a popup, not before the first zoom.
    if (Colors) {
      keys.Update(stage->GetInput()->Keys(), stage->GetInput()->Pointer(), Colors(), dt);
    }
  }
  markElapsed += dt;
  hintElapsed += dt;
  // Runs after the input, so the zoom and pan advance with this frame's gestures already taken in.
  state.Update(dt);
  overlays.Update(dt);
  const float target = mode.Paint ? 1.0f : 0.0f;
  // At 60 frames a second a step is (1 / 60) / 0.25, about 0.067, so a full fade takes some 15
  // frames. The clamps below stop it exactly on 0 or 1, and a switch halfway turns back from the
  // current alpha.
  const float step = static_cast<float>(dt) / FadeSeconds;
  overlayAlpha = overlayAlpha < target ? std::min(target, overlayAlpha + step)
                                       : std::max(target, overlayAlpha - step);
}

void PaintView::Draw(ui::DrawContext& ctx) {
  if (!paintData || !indexTexture || !paletteTexture || !processTexture) return;
  const auto& viewport = state.Viewport();
  // Picture units (y up) to screen pixels (y down), from the viewport's own mapping.
  const Vec2 origin = viewport.PositionToScreenPoint({0, 0});
  const Vec2 right = viewport.PositionToScreenPoint({1, 0});
  const Vec2 up = viewport.PositionToScreenPoint({0, 1});
  ui::DrawContext pic{ctx.Graphics, ctx.Skins,
                      platform::Transform2D{right.X - origin.X, right.Y - origin.Y, up.X - origin.X,
                                            up.Y - origin.Y, origin.X, origin.Y},
                      ctx.Alpha, ui::Intersect(ctx.Clip, Owner().Rect().ScreenRect())};
  const float cellPixels = right.X - origin.X;
  const ui::Rect whole{0, 0, static_cast<float>(paintData->Width),
                       static_cast<float>(paintData->Height)};

  platform::Material grey(platform::shaders::Picture);
  grey.SetTexture("_MainTex", indexTexture)
      .SetTexture("_Palette", paletteTexture)
      .SetTexture("_Process", processTexture)
      .SetFloat("_Selected", static_cast<float>(markedColor))
      .SetFloat("_Mark", MarkStrength())
      .SetFloat("_Pattern", colorAid ? 1.0f : 0.0f)
      .SetFloat("_Dark", ui::Skin::Current.Dark ? 1.0f : 0.0f)
      .SetFloat("_OpenBase", ui::Skin::Current.OpenBase)
      .SetFloat("_OpenRange", ui::Skin::Current.OpenRange)
      .SetFloat("_PaintedAlpha", pic.Alpha);
  if (HintShowing()) {
    // The open cells glow with the rings, beating twice a second.
    const double fade = std::min({1.0, hintElapsed / 0.2, (HintSeconds - hintElapsed) / 0.3});
    const double beat = 0.75 + 0.25 * std::cos(2 * std::numbers::pi * hintElapsed * 2);
    grey.SetFloat("_Hint", static_cast<float>(std::max(0.0, fade) * beat));
  }
  // The grey layer and the painted layer in one pass: painted cells come out opaque. The
  // labels sit on open cells only, so drawing them after the painted cells changes nothing.
  const ui::Color greyTint{1, 1, 1, state.GreyAlpha()};
  if (!DrawCells(pic, grey, whole, greyTint)) pic.DrawRect(grey, whole, greyTint);

  if (overlayAlpha > 0) {
    if (auto visible = state.Rect()) {
      labels.Draw(pic, renderer, *paintData, *visible, cellPixels, overlayAlpha);
    }
  }

  if (overlayAlpha > 0) {
    // The grid ends at the picture's edges: lines over the empty background beside a
    // small picture look like more cells to paint. Its corner stays on whole cells.
    // It covers the grid's cells and whatever else is on screen, so a zoom-out (the
    // hint's) that shows more than the grid holds still has lines over every cell.
    const auto grid = state.GridSize();
    int x0 = mode.GridPosition.X, y0 = mode.GridPosition.Y;
    int x1 = x0 + grid.X, y1 = y0 + grid.Y;
    if (auto visible = state.Rect()) {
      x0 = std::min(x0, static_cast<int>(std::floor(visible->XMin)));
      y0 = std::min(y0, static_cast<int>(std::floor(visible->YMin)));
      x1 = std::max(x1, static_cast<int>(std::ceil(visible->XMax)));
      y1 = std::max(y1, static_cast<int>(std::ceil(visible->YMax)));
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, paintData->Width);
    y1 = std::min(y1, paintData->Height);
    if (x1 > x0 && y1 > y0) {
      const ui::Color& lineColor = ui::Skin::Current.Grid;
      DrawGrid(pic, {x0, y0}, {x1, y1}, cellPixels,
               ui::Color{lineColor.R, lineColor.G, lineColor.B, lineColor.A * overlayAlpha});
    }
  }
  overlays.Draw(pic, cellPixels);
  if (HintShowing()) DrawHint(pic, cellPixels);
}

bool PaintView::DrawCells(const ui::DrawContext& pic, const platform::Material& material,
                          const ui::Rect& whole, ui::Color tint) {
  platform::Graphics& graphics = pic.Graphics;
  // A frame only summed to see whether it changed draws the picture straight: what it
  // shows is the same, and nothing drawn into the cache now would stay.
  if (cells.Failed || graphics.Rehearsing()) return false;
  // The colour aid's stripes run across each cell: one texel a cell cannot hold them.
  if (colorAid && MarkStrength() > 0) return false;
  const int w = paintData->Width, h = paintData->Height;
  if (w > MaxCachedSide || h > MaxCachedSide) return false;
  if (!cells.Target || cells.Target->Width() != w || cells.Target->Height() != h) {
    auto made = graphics.CreatePreciseRenderTarget(w, h);
    if (!made) {
      cells.Failed = true;
      return false;
    }
    cells.Target = *made;
    cells.Valid = false;
  }
  tint.A *= pic.Alpha;
  const bool same = cells.Valid && cells.PaintRevision == paintRevision &&
                    cells.Floats == material.Floats && cells.Textures == material.Textures &&
                    cells.Tint.R == tint.R && cells.Tint.G == tint.G && cells.Tint.B == tint.B &&
                    cells.Tint.A == tint.A;
  if (!same) {
    // One texel a cell, in floats: the shader's colour and alpha exactly, blended later
    // as the quad itself would have been.
    platform::Material fill = material;
    fill.SetFloat(platform::ReplaceProperty, 1);
    platform::Quad quad;
    quad.Local = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    quad.Tint = tint;
    graphics.SetTarget(cells.Target);
    graphics.Draw(fill, quad);
    graphics.SetTarget(nullptr);
    cells.Valid = true;
    cells.PaintRevision = paintRevision;
    cells.Floats = material.Floats;
    cells.Textures = material.Textures;
    cells.Tint = tint;
  }
  platform::Material sprite(platform::shaders::Sprite);
  sprite.SetTexture("_MainTex", cells.Target->ColorTexture());
  // The fade is in the cache already.
  const ui::DrawContext flat{pic.Graphics, pic.Skins, pic.ScreenFromLocal, 1, pic.Clip};
  flat.DrawRect(sprite, whole, ui::Color{1, 1, 1, 1});
  return true;
}

void PaintView::DrawGrid(ui::DrawContext& pic, picture::Int2 from, picture::Int2 to,
                         float cellPixels, ui::Color tint) {
  const int cellsX = to.X - from.X, cellsY = to.Y - from.Y;
  const float w = static_cast<float>(cellsX), h = static_cast<float>(cellsY);
  const float x0 = static_cast<float>(from.X), y0 = static_cast<float>(from.Y);
  platform::Material lines(platform::shaders::Grid);
  lines.SetFloat("_Width", w).SetFloat("_Height", h);
  const auto rect = [&](float ax, float ay, float bx, float by) {
    pic.DrawRect(lines, ui::Rect{ax, ay, bx - ax, by - ay}, tint,
                 platform::RectF{(ax - x0) / w, (ay - y0) / h, (bx - ax) / w, (by - ay) / h});
  };
  const auto& m = pic.ScreenFromLocal;
  if (m.B != 0 || m.C != 0 || !(cellPixels >= MinStripCellPixels)) {
    rect(x0, y0, x0 + w, y0 + h);  // turned, or cells too small for gaps between strips
    return;
  }
  // Lines fade out within 1.5 pixels of a cell edge. Strips reaching StripReach pixels or
  // more past every line draw all the grid draws, and the cells' insides (most of the
  // picture) are not drawn at all. Each pixel lies in one strip: the rows' strips stop at
  // the columns' strips, and the edges they share lie on whole screen pixels, where
  // rounding cannot give a pixel's centre to both or to neither.
  // The picture position of a screen coordinate along one axis.
  const auto edge = [](float scale, float offset, float screen) {
    return (screen - offset) / scale;
  };
  const auto strip = [&](float line, float scale, float offset, float low, float high) {
    const float s = scale * line + offset;
    float a = edge(scale, offset, std::floor(s - StripReach));
    float b = edge(scale, offset, std::ceil(s + StripReach));
    if (a > b) std::swap(a, b);  // screen y runs down
    return std::pair{std::max(a, low), std::min(b, high)};
  };
  std::vector<std::pair<float, float>> columns;
  for (int i = 0; i <= cellsX; ++i) {
    columns.push_back(strip(x0 + static_cast<float>(i), m.A, m.Tx, x0, x0 + w));
    rect(columns.back().first, y0, columns.back().second, y0 + h);
  }
  for (int j = 0; j <= cellsY; ++j) {
    const auto [bottom, top] = strip(y0 + static_cast<float>(j), m.D, m.Ty, y0, y0 + h);
    for (int i = 0; i < cellsX; ++i) {
      rect(columns[static_cast<std::size_t>(i)].second, bottom,
           columns[static_cast<std::size_t>(i) + 1].first, top);
    }
  }
}

void PaintView::DrawHint(ui::DrawContext& pic, float cellPixels) const {
  // Written as a negated test so that NaN is turned away too; the widths below are divided by this
  // value.
  if (!(cellPixels > 0)) return;
  const double fade =
      std::clamp(std::min(hintElapsed / 0.2, (HintSeconds - hintElapsed) / 0.3), 0.0, 1.0);
  const float alpha = static_cast<float>(fade);
  ui::Stage* stage = GetStage();
  const float layoutScale = stage ? stage->ScaleFactor() : 1.0f;
  // Ring widths in screen pixels; a white edge keeps the accent ring visible on
  // dark pictures.
  const float accentWidth = std::max(3.0f, 7 * layoutScale);
  const float edgeWidth = accentWidth + std::max(2.0f, 4 * layoutScale);
  const auto& accent = ui::Skin::Accent;
  // The wide white line comes first, for all rings, so the narrower accent line lies on top and
  // leaves a white rim on both sides.
  for (const auto& [width, color] :
       {std::pair{edgeWidth, ui::Color{1, 1, 1, 0.9f * alpha}},
        std::pair{accentWidth, ui::Color{accent.R, accent.G, accent.B, alpha}}}) {
    platform::Material ring(platform::shaders::Ring);
    ring.SetFloat("_Thickness", width);
    for (const auto& r : hintRings) {
      // Both lines share a centre line just outside the radius, clear of the cells;
      // the shader draws its line inside the quad's edge.
      const float centre = r.Radius + (edgeWidth * 0.5f) / cellPixels;
      // At layout scale 1 the edge is 11 pixels wide. With 22-pixel cells and a radius of 2,
      // centre is 2.25 and half is 2.5, so the white line runs from 2.5 inwards to exactly 2 and
      // does not cover the ringed cells.
      const float half = centre + (width * 0.5f) / cellPixels;
      pic.DrawRect(ring, ui::Rect{r.Center.X - half, r.Center.Y - half, 2 * half, 2 * half}, color);
    }
  }
}

}  // namespace tinfold::game::view
