/*
 * Connects the shape screen's clicks to its colours, the colour picker and sharing. Start loads
 * the picture's record, and until that succeeds colors is empty, so number, reset and share clicks
 * change nothing. Each colour change goes into ShapeColors first and is then pushed to the view as
 * a whole palette image plus the buttons concerned.
 */
#include "finished/shape_controller.hpp"

#include <utility>
#include "engagement/analytics_events.hpp"

namespace tinfold::finished {

namespace {

platform::Color ToPlatform(const picture::PaletteColor& c) {
  return platform::Color{c.R, c.G, c.B, c.A};
}
picture::PaletteColor ToPicture(const platform::Color& c) {
  return picture::PaletteColor{c.R, c.G, c.B, c.A};
}

}  // namespace

ShapeController::ShapeController(FinishedServices services, std::string pictureName,
                                 IShapeView& view)
    : services(services), pictureName(std::move(pictureName)), view(view) {}

void ShapeController::Start() {
  loading = platform::StartFlow(Load());
}

platform::Task<void> ShapeController::Load() {
  auto record = co_await services.Loader.LoadAsync(services.Game.Data, pictureName);
  // A failed load ends here with viewData and colors still empty, and the view is never shown a
  // picture.
  if (!record) co_return;
  viewData = std::move(*record);
  colors.emplace(viewData->Palette);
  view.BodyActive();
  co_await services.Scheduler.NextFrame();
  view.Show(*viewData, *colors);
}

void ShapeController::OnShapeClick(std::size_t id) {
  if (id >= AllShapes.size()) return;
  shape = AllShapes[id];
  view.ApplyShape(shape);
}

void ShapeController::OnNumberClick(std::size_t ix) {
  if (!colors || ix >= colors->Count()) return;
  // While another screen is waiting to open, the click is dropped.
  if (services.Screens.Pending()) return;
  screens::ColorPickerParameters params;
  params.OriginalColor = ToPlatform(colors->Original(ix));
  params.Color = ToPlatform(colors->Current(ix));
  // The picker may answer after this controller is gone, hence the guard; ix is captured by value
  // to remember which entry was clicked.
  params.OnOk = alive.Guard([this, ix](platform::Color c) { Recolored(ix, ToPicture(c)); });
  services.Screens.Open(std::move(params));
}

void ShapeController::Recolored(std::size_t ix, const picture::PaletteColor& color) {
  if (!colors || !colors->Recolor(ix, color)) return;
  view.UpdateNumber(ix, color);
  view.ApplyPalette(colors->Image());
}

void ShapeController::OnResetClick() {
  if (!colors) return;
  colors->Reset();
  view.ApplyPalette(colors->Image());
  for (std::size_t i = 0; i < colors->Count(); ++i) view.UpdateNumber(i, colors->Current(i));
}

void ShapeController::OnShareClick() {
  // The click is logged even when nothing is loaded yet to share.
  services.Analytics.LogEvent(engagement::events::Ingame, "share_image", 1);
  if (!viewData || !colors) return;
  // Sends the current colours beside the record, so the shared image shows the player's
  // recolouring and chosen shape.
  services.Sharer.ShareAsync(ShareRequest{pictureName, *viewData, colors->Currents(), shape},
                             alive.Guard([this](Result<ShareOutcome> outcome) {
                               if (outcome) view.ShowShareResult(*outcome);
                             }));
}

void ShapeController::OnBackClick() {
  if (services.Screens.Pending()) return;
  services.Screens.ReleaseUnusedAssets();
  services.Screens.Open(screens::CompletedParameters{pictureName});
}

}  // namespace tinfold::finished
