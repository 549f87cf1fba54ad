/*
 * Shows the picture in a clipped viewport and lets the user zoom it by pinch or wheel, while a
 * scroll component on the same body moves it. SetPicture must come first: until then the content
 * is hidden and Update does nothing. Afterwards Update refits the picture when the area's size
 * changes, then handles touches and wheel steps. Zoom changes go through Scale, which keeps the
 * zoom state, the content's scale and the viewport's size in step.
 */
#include "finished/view/picture_area.hpp"

#include <cmath>
#include <optional>

#include "ui/rect_mask.hpp"
#include "ui/scene_object.hpp"
#include "ui/stage.hpp"

namespace tinfold::finished {

PictureArea& PictureArea::Build(ui::SceneObject& body) {
  auto& area = body.AddComponent<PictureArea>();
  area.viewport = &body.CreateChild("Viewport");
  area.viewport->Rect().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
  area.viewport->AddComponent<ui::RectMask>();
  area.content = &area.viewport->CreateChild("Picture");
  area.content->Rect().Place({0.5f, 0.5f}, {0, 0}, {1, 1});
  area.picture = &area.content->AddComponent<ui::RawImage>();
  area.picture->RaycastTarget = false;
  area.content->SetActive(false);

  auto& scroll = body.AddComponent<controls::MultiTouchScrollRect>();
  scroll.Viewport = area.viewport;
  scroll.Content = area.content;
  scroll.Movement = ui::ScrollRect::MovementType::Clamped;
  scroll.StopSpeed = PictureZoom::DriftStopSpeed;
  area.scroll = &scroll;
  return area;
}

void PictureArea::SetPicture(const ViewData& view, std::shared_ptr<platform::Texture> index,
                             platform::Material material) {
  picture->Texture = std::move(index);
  picture->Material = std::move(material);
  // One unit per cell, so the local scale is the size of a cell: 50 x 40 cells at scale 20 cover
  // 1000 x 800.
  content->Rect().SetSize({static_cast<float>(view.Width), static_cast<float>(view.Height)});
  auto areaSize = Owner().Rect().Size();
  // Remembering the size keeps the next Update from fitting the same area again.
  fittedTo = areaSize;
  float fit = PictureZoom::FitScale(areaSize.X, areaSize.Y, view.Width, view.Height);
  auto* stage = GetStage();
  auto screen = stage ? stage->ScreenSize() : ui::Vec2{1080, 1920};
  // The limits must be set before Scale, which applies whatever zoom.SetScale returns.
  zoom.Init(fit, PictureZoom::MaxScale(screen.X, screen.Y));
  content->SetActive(true);
  ready = true;
  Scale(fit);
}

void PictureArea::Scale(float scale) {
  // The returned value may differ from the one asked for, so it is the one to apply.
  float applied = zoom.SetScale(scale);
  content->Rect().LocalScale = {applied, applied};
  RefreshViewport();
}

void PictureArea::RefreshViewport() {
  auto size =
      PictureZoom::ViewportSize({content->Rect().Size().X, content->Rect().Size().Y}, zoom.Scale(),
                                {Owner().Rect().Size().X, Owner().Rect().Size().Y});
  viewport->Rect().SetSize({size.X, size.Y});
}

void PictureArea::Update(double) {
  if (!ready) return;
  if (auto size = Owner().Rect().Size(); !(size == fittedTo)) {
    // A resized window: the picture is fitted to the new area.
    fittedTo = size;
    const auto picture = content->Rect().Size();
    const float fit = PictureZoom::FitScale(size.X, size.Y, static_cast<int>(picture.X),
                                            static_cast<int>(picture.Y));
    auto* stage = GetStage();
    auto screen = stage ? stage->ScreenSize() : ui::Vec2{1080, 1920};
    zoom.Init(fit, PictureZoom::MaxScale(screen.X, screen.Y));
    // Pinch and Wheel move the pivot and scrolling moves the position, so both are reset to centre
    // the refitted picture. The user's own zoom is dropped here.
    content->Rect().Pivot = {0.5f, 0.5f};
    content->Rect().AnchoredPosition = {0, 0};
    Scale(fit);
  }
  Pinch();
  Wheel();
}

void PictureArea::Pinch() {
  const auto* input = GetStage() ? GetStage()->GetInput() : nullptr;
  if (!input || input->TouchCount() != 2) return;
  auto t0 = input->GetTouch(0), t1 = input->GetTouch(1);
  auto& body = Owner().Rect();
  if (!body.ContainsScreenPoint(t0.Position) || !body.ContainsScreenPoint(t1.Position)) return;
  auto& box = content->Rect();
  auto p0 = box.ScreenToLocal(t0.Position), p1 = box.ScreenToLocal(t1.Position);
  if (!p0 || !p1) return;
  auto rect = box.LocalRect();
  if (!rect.Contains(*p0) || !rect.Contains(*p1)) return;
  auto previous = [](const platform::Touch& t) {
    return ui::Vec2{t.Position.X - t.DeltaPosition.X, t.Position.Y - t.DeltaPosition.Y};
  };
  // Earlier positions are converted with the same transform as the current ones, so the two pairs
  // differ by finger movement alone. A touch at 500 with a delta of 10 was at 490.
  auto q0 = box.ScreenToLocal(previous(t0)), q1 = box.ScreenToLocal(previous(t1));
  if (!q0 || !q1) return;
  using Phase = platform::TouchPhase;
  // Scaling happens about the pivot, so it is put between the fingers when the gesture begins,
  // without shifting the picture. The four points were taken before this and still share one
  // origin.
  if (t0.Phase == Phase::Began || t1.Phase == Phase::Began) {
    auto size = box.Size();
    auto pivot = PictureZoom::PivotAtMidpoint({box.Pivot.X, box.Pivot.Y}, {p0->X, p0->Y},
                                              {p1->X, p1->Y}, {size.X, size.Y});
    box.SetPivotKeepPosition({pivot.X, pivot.Y});
  }
  if (t0.Phase == Phase::Moved || t1.Phase == Phase::Moved) {
    auto scaled = zoom.Pinch(ZoomVec{q0->X, q0->Y}, ZoomVec{q1->X, q1->Y}, ZoomVec{p0->X, p0->Y},
                             ZoomVec{p1->X, p1->Y});
    if (scaled) {
      Scale(*scaled);
    }
  }
}

void PictureArea::Wheel() {
  const auto* input = GetStage() ? GetStage()->GetInput() : nullptr;
  if (!input) return;
  // Steps are applied one by one, and the pointer is converted anew for each, because the previous
  // step may have changed scale and pivot.
  for (const auto& step : input->Wheel()) {
    if (!Owner().Rect().ContainsScreenPoint(step.Position)) continue;
    auto& box = content->Rect();
    // Passing the same point twice makes the midpoint the pointer itself. Beside the picture but
    // inside the area, the step still zooms, about the pivot already set.
    if (auto at = box.ScreenToLocal(step.Position); at && box.LocalRect().Contains(*at)) {
      auto size = box.Size();
      auto pivot = PictureZoom::PivotAtMidpoint({box.Pivot.X, box.Pivot.Y}, {at->X, at->Y},
                                                {at->X, at->Y}, {size.X, size.Y});
      box.SetPivotKeepPosition({pivot.X, pivot.Y});
    }
    // A power makes opposite steps cancel while no limit is reached: from 10, an amount of 2 asks
    // for 13.225, and -2 leads back to 10.
    Scale(zoom.Scale() * std::pow(1.15f, step.Amount));
  }
}

}  // namespace tinfold::finished
