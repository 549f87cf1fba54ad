#pragma once

#include <cstdint>

#include "lobby/lobby_controller.hpp"
#include "platform/graphics.hpp"
#include "records/player_service.hpp"

namespace tinfold::lobby {

// The lobby's layout on one screen, from the 1280 × 2272 design.
struct LobbyLayout {
  float ScaleFactor = 1;               // f = min(width ÷ 1280, height ÷ 2272)
  platform::Vec2 FooterBgScale{1, 1};  // (width ÷ 1280, f)
  platform::Vec2 FooterScale{1, 1};    // (f, f)
  float PagerBottom = 0;               // f × FooterHeight above the bottom, in pixels
  platform::Vec2 PagerSize;            // in pager units (÷ f)
  float PagerScale = 1;                // f
};

LobbyLayout ComputeLobbyLayout(platform::Vec2 screen, float offsetY);

// The horizontal pager of the four pages, as the shell uses it.
class ILobbyPager {
 public:
  virtual ~ILobbyPager() = default;
  virtual void SetStartingScreen(int page) = 0;
  virtual int CurrentPage() const = 0;
  // Shows the pager with its page indicator.
  virtual void Show() = 0;
};

// The four page objects: shown and hidden, and told to show their pictures.
class ILobbyPages {
 public:
  virtual ~ILobbyPages() = default;
  virtual void SetPageActive(int page, bool active) = 0;
  // Pages 0, 1 and 2: the page controller's ShowPictures().
  virtual void ShowPictures(int page) = 0;
};

// The lobby shell: which page the lobby starts on, which pages are present while the
// player swipes, and which page counts as settled.
class LobbyShellController {
 public:
  static constexpr platform::Vec2 DesignSize{1280, 2272};
  static constexpr float FooterHeight = 200;

  LobbyShellController(content::PlayerService& player, ILobbyPager& pager, ILobbyPages& pages)
      : player(player), pager(pager), pages(pages) {}

  // The scene opened: every page hidden until the start.
  void Open();
  // Lays out for the screen and starts on the page the player last settled on.
  LobbyLayout Start(platform::Vec2 screen, float offsetY);
  void StartingScreen(int screenId);
  // The pager's notifications: a page slides in; the pager settled on a page.
  void OnPageChanged(int pageId);
  void OnPageChangeEnd(int pageId);
  // Once a frame: the first frame after a start or a settle compares the pager's page
  // with the settled one, which catches a pager that settled without telling.
  void CheckSettled();

  float ScaleFactor() const { return scaleFactor; }
  int EndPageId() const { return endPageId; }

 private:
  content::PlayerService& player;
  ILobbyPager& pager;
  ILobbyPages& pages;
  float scaleFactor = 1;
  std::int32_t endPageId = -1;
  std::int32_t nextCheckFrame = 0;
};

}  // namespace tinfold::lobby
