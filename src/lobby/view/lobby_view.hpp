#pragma once

#include <array>
#include <memory>
#include <optional>

#include "lobby/lobby_controller.hpp"
#include "lobby/lobby_shell_controller.hpp"
#include "lobby/pictures_page.hpp"
#include "lobby/settings_controller.hpp"
#include "lobby/view/lobby_scene.hpp"
#include "lobby/view/scroll_rect_list.hpp"
#include "screens/screen_opener.hpp"
#include "screens/services.hpp"
#include "ui/component.hpp"
#include "ui/pointer_events.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {
class Button;
class Pager;
class ScrollRect;
}  // namespace tinfold::ui

namespace tinfold::lobby {

class PicturesGridView;

// The lobby scene's view in the toolkit: takes the services, builds
// the pager with its four pages, the footer and the shared grid, and wires them to the
// lobby's controllers (LobbyController, LobbyShellController and the pages').
class LobbyView final : public ui::Component,
                        public ui::SceneInputHandler,
                        private ILobbyPager,
                        private ILobbyPages {
 public:
  static constexpr float WheelStep = 160;  // page units a wheel notch scrolls the grid

  // `services` null: none made yet, the lobby goes back to "Loading".
  LobbyView(LobbyPlatform& platform, const content::Services* services,
            screens::ScreenOpener& opener);
  ~LobbyView() override;

  // For tests and scripts: the logic behind the screen (null when the services were missing).
  LobbyController* Controller() const { return controller.get(); }
  LobbyShellController* Shell() { return shell ? &*shell : nullptr; }
  ui::Pager* GetPager() const { return pager; }
  PicturesPage* Page(int page) const;
  // Back (Escape) and the window's close button ask before the program quits.
  bool OnBack() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update(double dt) override;

 private:
  // ILobbyPager
  void SetStartingScreen(int page) override;
  int CurrentPage() const override;
  void Show() override;
  // ILobbyPages
  void SetPageActive(int page, bool active) override;
  void ShowPictures(int page) override;

  bool TakeServices();
  void Build();
  void ApplyLayout();
  bool WidescreenNow() const;
  void ShowCurrentTab();
  ui::SceneObject& PageBody(int page) const;

  LobbyPlatform& platform;
  const content::Services* given;
  screens::ScreenOpener& opener;
  std::unique_ptr<LobbyServices> services;
  std::unique_ptr<ScrollRectList> scrollList;
  std::unique_ptr<LobbyController> controller;
  std::unique_ptr<LibraryController> library;
  std::unique_ptr<MyArtController> myArt;
  std::unique_ptr<ImportController> imports;
  std::unique_ptr<SettingsController> settings;
  std::optional<LobbyShellController> shell;

  ui::Pager* pager = nullptr;
  ui::SceneObject* indicator = nullptr;
  std::array<ui::Button*, PageCount> tabs{};
  ui::SceneObject* footerBg = nullptr;
  ui::SceneObject* footer = nullptr;
  std::array<ui::SceneObject*, PageCount> pages{};
  ui::ScrollRect* gridScroll = nullptr;
  PicturesGridView* gridView = nullptr;
  platform::Vec2 laidOutFor{-1, -1};
};

}  // namespace tinfold::lobby
