/*
 * Decides what the win screen does and when, leaving the drawing to IWinView. Start logs the
 * finish and launches Load, which shows the picture; the view answers with OnRevealEnded, which
 * sets the continue timers. OnContinueClick then brings the end layout and, after a delay,
 * FollowUp. `continueShowing` and `continued` let that step happen once, whether by press or by
 * timer.
 */
#include "finished/win_controller.hpp"

#include <utility>

#include "engagement/analytics_events.hpp"
#include "finished/win_rules.hpp"
#include "records/constants.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::finished {

WinController::WinController(FinishedServices services, std::string pictureName, IWinView& view)
    : services(services), pictureName(std::move(pictureName)), view(view) {}

void WinController::Start() {
  // The finish itself (the records and the pending social changes) was stored by the
  // game before this screen opened; here it is only logged.
  const bool imported = content::Constants::IsImportName(pictureName);
  // Imported pictures are not looked up in the catalogue; they, and names it does not hold, count
  // as level 0.
  const auto* entry = imported ? nullptr : services.Game.Data.Pictures.Find(pictureName);
  auto parameter = engagement::events::FinishParameter(imported, entry ? entry->Level : 0);
  if (!parameter.empty()) {
    services.Analytics.LogEvent(engagement::events::FinishImage, parameter, 1);
  }
  loading = platform::StartFlow(Load());
}

platform::Task<void> WinController::Load() {
  auto record = co_await services.Loader.LoadAsync(services.Game.Data, pictureName);
  // The loader has already logged the failure. Without Show no reveal ends, so the continue timers
  // are not set either.
  if (!record) co_return;
  // Stored before the status is worked out, because StatusPercent reads it and gives 0 without it.
  viewData = std::move(*record);
  view.Show(*viewData);
  view.ShowStatus(WinRules::StatusMessage(StatusPercent()));
}

std::int32_t WinController::StatusPercent() const {
  if (!viewData) return 0;
  return WinRules::StatusPercent(viewData->Width, viewData->Height,
                                 services.Game.Save.Pictures.Find(pictureName),
                                 services.Remote.SocialData.PictureSocial.Find(pictureName));
}

void WinController::OnRevealEnded() {
  view.ShowNextStep();
  showContinue = services.Scheduler.After(WinRules::ContinueShownAfter, alive.Guard([this] {
    continueShowing = true;
    view.ShowContinue(true);
  }));
  // Both timers count from the end of the reveal, so with 3 s and 12 s the button is on show for 9
  // s before it presses itself.
  autoContinue = services.Scheduler.After(WinRules::AutoContinueAfter, alive.Guard([this] {
    if (continueShowing) OnContinueClick();
  }));
}

void WinController::OnContinueClick() {
  // Drops presses before the button appears and any repeat after the first.
  if (!continueShowing || continued) return;
  continued = true;
  continueShowing = false;
  autoContinue.Cancel();
  view.ShowContinue(false);
  view.ShowEnd();
  followUp = services.Scheduler.After(WinRules::FollowUpAfter, alive.Guard([this] { FollowUp(); }));
}

void WinController::FollowUp() {
  // Gathered after the delay rather than at the press, so a screen opened in between counts as
  // pending.
  FollowUpInputs in;
  in.RateCount = services.Player.RateCount;
  in.RateDate = services.Player.RateDate;
  in.Now = services.Clock.Now();
  in.AlreadyLiked = services.Remote.DatabaseTmp.IsLiked(pictureName);
  in.ParametersPending = services.Screens.Pending();
  switch (DecideFollowUp(in)) {
    case FollowUpPopup::LikePicture:
      services.Screens.Open(screens::LikePictureParameters{pictureName});
      break;
    case FollowUpPopup::RateGame:
      services.Screens.Open(screens::RateGameParameters{pictureName});
      break;
    case FollowUpPopup::None:
      break;
  }
}

void WinController::OnInfoClick() {
  if (services.Screens.Pending()) return;
  services.Screens.Open(screens::InformationParameters{pictureName, {}});
}

void WinController::OnShareClick() {
  services.Analytics.LogEvent(engagement::events::Ingame, "share_image", 1);
  if (!viewData) return;
  // The request gets its own copy of the picture, since `viewData` stays in use here while the
  // sharing runs.
  ShareRequest request{pictureName, *viewData, viewData->Palette, ShapeKind::Square};
  services.Sharer.ShareAsync(std::move(request), alive.Guard([this](Result<ShareOutcome> outcome) {
    // A failed share shows no notice.
    if (outcome) view.ShowShareResult(*outcome);
  }));
}

void WinController::OnShapeClick() {
  if (services.Screens.Pending()) return;
  services.Screens.ReleaseUnusedAssets();
  services.Analytics.LogEvent(engagement::events::Ingame, "change_shape", 1);
  services.Screens.Open(screens::ShapeParameters{pictureName});
  services.Remote.DatabaseTmpSaveAsync();
}

void WinController::OnBackClick() {
  services.Screens.LoadScene(screens::ScreenNames::LobbyScene);
}

}  // namespace tinfold::finished
