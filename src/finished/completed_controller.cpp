/*
 * Runs the completed screen from start to leaving. Start takes the play time from the save entry,
 * starts Load as a flow and puts the stored like into the view. Load fills viewData and level,
 * from which Texts builds the badges and strings that go to the view with the picture. The like
 * toggle changes the pending social data at once, but only the shape and back buttons start a save
 * of it.
 */
#include "finished/completed_controller.hpp"

#include <utility>

#include "engagement/analytics_events.hpp"
#include "records/constants.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::finished {

CompletedController::CompletedController(FinishedServices services, std::string pictureName,
                                         ICompletedView& view)
    : services(services), pictureName(std::move(pictureName)), view(view) {}

void CompletedController::Start() {
  // The screen opens only for pictures with a save entry; without one the time is 0.
  if (const auto* save = services.Game.Save.Pictures.Find(pictureName)) time = save->Time;
  // Started after time is set, because Load ends by calling Texts, which reads it.
  loading = platform::StartFlow(Load());
  bool isOn = services.Remote.DatabaseTmp.IsLiked(pictureName);
  view.ShowLikeToggle(isOn);
  // Called by hand since ShowLikeToggle raises no change event; without it the like count would
  // stay unset until the first toggle.
  LikeValueChange(isOn);
}

platform::Task<void> CompletedController::Load() {
  auto record = co_await services.Loader.LoadAsync(services.Game.Data, pictureName);
  // Without a record the flow ends here: the body is never activated and viewData stays empty, so
  // a share click is logged but shares nothing.
  if (!record) co_return;
  viewData = std::move(*record);
  if (content::Constants::IsImportName(pictureName)) {
    // Like the 0 for a name missing from the picture data, -1 gives no badge and the small inset.
    level = -1;
  } else {
    const auto* entry = services.Game.Data.Pictures.Find(pictureName);
    level = entry ? entry->Level : 0;
  }
  view.BodyActive();
  co_await services.Scheduler.NextFrame();
  view.Show(*viewData, Texts());
}

CompletedTexts CompletedController::Texts() const {
  CompletedTexts texts;
  texts.Badges = CompletedRules::BadgesFor(level);
  texts.CellCountInset = CompletedRules::CellCountInset(level);
  texts.CellCount = CompletedRules::FormatCellCount(viewData ? viewData->CellCount() : 0);
  texts.Time = CompletedRules::FormatPlayTime(time);
  return texts;
}

void CompletedController::LikeValueChange(bool isOn) {
  view.ShowLikeCount(CompletedRules::LikeText(services.Remote.SocialData, pictureName, isOn));
  CompletedRules::ApplyLike(services.Remote.DatabaseTmp, pictureName, isOn);
}

void CompletedController::OnInfoClick() {
  if (services.Screens.Pending()) return;
  services.Screens.Open(screens::InformationParameters{pictureName, {}});
}

void CompletedController::OnShapeClick() {
  if (services.Screens.Pending()) return;
  services.Screens.ReleaseUnusedAssets();
  services.Analytics.LogEvent(engagement::events::Ingame, "change_shape", 1);
  services.Screens.Open(screens::ShapeParameters{pictureName});
  services.Remote.DatabaseTmpSaveAsync();
}

void CompletedController::OnShareClick() {
  services.Analytics.LogEvent(engagement::events::Ingame, "share_image", 1);
  if (!viewData) return;
  // The request carries its own copies of the view and palette. The share can outlast this screen,
  // so the callback, which uses this, goes through the alive guard.
  services.Sharer.ShareAsync(
      ShareRequest{pictureName, *viewData, viewData->Palette, ShapeKind::Square},
      alive.Guard([this](Result<ShareOutcome> outcome) {
        // A failed share shows nothing here; the sharer has already logged it.
        if (outcome) view.ShowShareResult(*outcome);
      }));
}

void CompletedController::OnBackClick() {
  services.Remote.DatabaseTmpSaveAsync();
  services.Screens.LoadScene(screens::ScreenNames::LobbyScene);
}

}  // namespace tinfold::finished
