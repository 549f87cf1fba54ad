/*
 * Derives the lobby's scaling from the screen size and keeps the visible pages in step with the
 * pager. During a swipe pages are switched on but not off; settling leaves one active, stores it
 * in the player service and has it show its pictures. A check run from the frame loop applies the
 * same settling step when the pager rests on a page other than the recorded one.
 */
#include "lobby/lobby_shell_controller.hpp"

#include <algorithm>

namespace tinfold::lobby {

LobbyLayout ComputeLobbyLayout(platform::Vec2 screen, float offsetY) {
  LobbyLayout layout;
  const float f = std::min(screen.X / LobbyShellController::DesignSize.X,
                           screen.Y / LobbyShellController::DesignSize.Y);
  layout.ScaleFactor = f;
  layout.FooterBgScale = {screen.X / LobbyShellController::DesignSize.X, f};
  layout.FooterScale = {f, f};
  layout.PagerBottom = f * LobbyShellController::FooterHeight;
  // Divided by f because the pager is drawn scaled by f: on a 720 × 1136 screen with no offset f
  // is 0.5, so 1440 × 2072 units cover 720 × 1036 pixels above the 100-pixel footer.
  layout.PagerSize = {screen.X / f,
                      (screen.Y - f * LobbyShellController::FooterHeight - offsetY) / f};
  layout.PagerScale = f;
  return layout;
}

void LobbyShellController::Open() {
  for (int page = 0; page < PageCount; ++page) pages.SetPageActive(page, false);
}

LobbyLayout LobbyShellController::Start(platform::Vec2 screen, float offsetY) {
  const LobbyLayout layout = ComputeLobbyLayout(screen, offsetY);
  scaleFactor = layout.ScaleFactor;
  // The page kept in memory since the last visit; the library on the first.
  if (player.LobbyStartingScreen < 0) player.LobbyStartingScreen = 0;
  StartingScreen(player.LobbyStartingScreen);
  return layout;
}

void LobbyShellController::StartingScreen(int screenId) {
  endPageId = screenId;
  pager.SetStartingScreen(screenId);
  pager.Show();
}

void LobbyShellController::OnPageChanged(int pageId) {
  if (pageId >= 0 && pageId < PageCount) pages.SetPageActive(pageId, true);
}

void LobbyShellController::OnPageChangeEnd(int pageId) {
  if (pageId < 0 || pageId >= PageCount) return;
  endPageId = pageId;
  nextCheckFrame = 0;
  player.LobbyStartingScreen = pageId;
  for (int page = 0; page < PageCount; ++page) pages.SetPageActive(page, page == pageId);
  if (pageId != SettingsPage) pages.ShowPictures(pageId);
}

void LobbyShellController::CheckSettled() {
  const std::int32_t taken = nextCheckFrame;
  // Saturates: after a few seconds only "not the first frame" matters.
  if (nextCheckFrame < 1000) ++nextCheckFrame;
  if (taken != 0) return;
  const int current = pager.CurrentPage();
  // OnPageChangeEnd() clears the counter after it was raised above, so the next frame checks once
  // more.
  if (current != endPageId) OnPageChangeEnd(current);
}

}  // namespace tinfold::lobby
