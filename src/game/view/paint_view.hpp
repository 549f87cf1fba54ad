#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/game_keys.hpp"
#include "game/hint_rings.hpp"
#include "game/number_renderer.hpp"
#include "game/paint_scroll_input.hpp"
#include "game/paint_view_state.hpp"
#include "game/view/number_labels.hpp"
#include "game/view/picture_overlays.hpp"
#include "picture/paint_data.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/graphics.hpp"
#include "platform/tasks.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"

namespace tinfold::game::view {

// The picture in the scene's body: the grey layer (every cell, a light grey of its
// colour where unpainted) and the paint layer (painted cells in colour) drawn in one
// pass from the index texture, the palette row and the paint mask through the
// picture shader; the number labels, the cell grid in paint mode, the touch marker, the
// bomb highlight and the chest. It owns the zoom and pan state and the touch
// reading of the body; a press on the body makes it the selected control, which is
// what lets one finger drag and tap and two fingers pinch.
class PaintView final : public ui::Component, public ui::PointerHandler, public IPaintSurface {
 public:
  // Grid lines: ShowColor's grey, drawn lighter so the cells stay calm to look at.
  static constexpr float FadeSeconds = 0.25f;  // labels and grid coming and going
  // Longest side (cells) of a picture drawn through the cell cache: its float target
  // takes 16 bytes a cell, 16 MB at this side; larger ones are drawn straight.
  static constexpr int MaxCachedSide = 1024;
  // The grid's strips reach this many screen pixels or more past its lines (whose fade
  // ends at 1.5), out to whole pixels; below MinStripCellPixels the grid is one quad.
  static constexpr float StripReach = 2;
  static constexpr float MinStripCellPixels = 8;
  // The open cells of the shown colour pulse this long after it changes, then stay
  // marked in a steady darker grey (an idle game draws nothing new).
  static constexpr double MarkPulseSeconds = 2.4;
  static constexpr double HintSeconds = 2.0;
  // A hint ring's smallest radius on screen, in layout units.
  static constexpr float HintRingRadius = 40;
  static constexpr std::size_t MaxHintRings = 48;

  PaintView(platform::FrameScheduler& scheduler, platform::TaskRunner& runner);
  ~PaintView() override;

  // The taps in paint mode (PaintController::Paint) and the labels' source; set
  // before the picture starts.
  std::function<void(platform::Vec2 position)> OnPaint;
  NumberRenderer::LabelSource Labels;
  // Told when the view switches between overview and paint mode.
  std::function<void(bool paintMode)> OnModeChanged;
  // The mouse's brush strokes (PaintController::BrushPaint).
  std::function<void(std::span<const picture::Int2> cells, bool strokeStart)> OnBrush;
  // The keyboard on the picture; Colors tells it the palette's state.
  game::GameKeyActions& KeyActions() { return keys.Actions; }
  // The on-screen zoom buttons' step, about the view's centre.
  void ZoomBy(float factor) { keys.ZoomAboutCentre(factor); }
  std::function<game::ColorChoice()> Colors;
  // Off: the mouse's left drag moves the picture, as a finger does.
  void SetMouseDragPaints(bool paints) { input.MouseDragPaints = paints; }
  // The colour aid: the marked colour's open cells are striped, so they stand out by
  // lightness alone, whatever colours the player can tell apart.
  void SetColorAid(bool on) { colorAid = on; }

  // The open cells of this colour are marked in paint mode; -1 marks none.
  void SetMarkedColor(int colorIx);
  int MarkedColor() const { return markedColor; }
  // Zooms out to the whole picture and rings every open cell or group of them for
  // HintSeconds; the open cells light up from the paint mask.
  void ShowHint();
  const std::vector<game::HintRing>& HintRingsShown() const { return hintRings; }
  bool HintShowing() const { return hintElapsed < HintSeconds; }
  // True while the marking pulses or the hint shows: frames must keep coming.
  bool Animating() const;

  // The picture has loaded and the body is shown: textures, zoom limits, labels.
  void StartPicture(picture::PaintData& paintData);
  bool Started() const { return paintData != nullptr; }

  PaintViewState& State() { return state; }
  const PaintViewState& State() const { return state; }
  NumberRenderer& Renderer() { return renderer; }
  PictureOverlays& Overlays() { return overlays; }
  bool InPaintMode() const { return mode.Paint; }
  // Where the touch marker is on screen (pixels, y down): the cell's centre.
  std::optional<platform::Vec2> MarkerScreenPoint() const;
  // The chest's square on screen (pixels, y down) while it shows.
  std::optional<platform::RectF> ChestScreenRect() const;
  // The three textures, for tests and tools.
  const std::shared_ptr<platform::Texture>& IndexTexture() const { return indexTexture; }
  const std::shared_ptr<platform::Texture>& PaletteTexture() const { return paletteTexture; }
  const std::shared_ptr<platform::Texture>& ProcessTexture() const { return processTexture; }

  // IPaintSurface
  void ShowMode(const game::PaintMode& mode) override;
  void InputPoint(picture::Int2 pixel) override;
  void PaintRefresh() override;
  void AreaHighlight(picture::Int2 pixel, picture::PaletteColor color, int step) override;

  bool HitTest(float x, float y) const override;
  void Draw(ui::DrawContext& ctx) override;

 protected:
  void Update(double dt) override;
  void OnDestroy() override;

 private:
  bool HasInput() const;
  void CreateTextures();
  void DrawHint(ui::DrawContext& pic, float cellPixels) const;
  // The picture's cells through the cache below: false when there is none (draw them
  // straight).
  bool DrawCells(const ui::DrawContext& pic, const platform::Material& material,
                 const ui::Rect& whole, ui::Color tint);
  // The grid over the cells from..to (picture units), drawn in strips along its lines.
  static void DrawGrid(ui::DrawContext& pic, picture::Int2 from, picture::Int2 to, float cellPixels,
                       ui::Color tint);
  // 0..1: how strongly the marked colour's cells show now.
  float MarkStrength() const;

  platform::FrameScheduler& scheduler;
  PaintViewState state;
  NumberRenderer renderer;
  PaintScrollInput input;
  game::GameKeys keys{state};
  NumberLabels labels;
  PictureOverlays overlays;
  picture::PaintData* paintData = nullptr;
  game::PaintMode mode;
  bool modeKnown = false;
  float overlayAlpha = 0;      // labels and grid, fading with the mode
  platform::RectF laidOutFor;  // the body on screen the view was last sized for
  int markedColor = -1;
  double markElapsed = MarkPulseSeconds;
  bool colorAid = false;
  std::vector<game::HintRing> hintRings;
  double hintElapsed = HintSeconds;
  std::shared_ptr<platform::Texture> indexTexture, paletteTexture, processTexture;
  // Counts the uploads of the paint mask.
  std::uint64_t paintRevision = 0;
  // The picture's shader run once a cell into a float target while nothing it shows
  // changes, and that target drawn over the screen: a software renderer pays a
  // shader's texture reads per pixel, and a cell is hundreds of pixels at the zoom-in.
  struct CellCache {
    std::shared_ptr<platform::RenderTarget> Target;
    bool Failed = false;  // no float targets here: the cells are drawn straight
    bool Valid = false;
    std::uint64_t PaintRevision = 0;
    std::map<std::string, float, std::less<>> Floats;
    std::map<std::string, std::shared_ptr<platform::Texture>, std::less<>> Textures;
    ui::Color Tint;
  } cells;
  platform::ScheduleHandle fixedStep;
};

}  // namespace tinfold::game::view
