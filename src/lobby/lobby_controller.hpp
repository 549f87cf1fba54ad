#pragma once

#include <functional>
#include <utility>

#include "lobby/lobby_services.hpp"
#include "lobby/pictures_view.hpp"

namespace tinfold::lobby {

// The lobby's pages, in pager order.
enum LobbyPage : int {
  LibraryPage = 0,
  MyArtPage = 1,
  ImportPage = 2,
  SettingsPage = 3,
  PageCount = 4,
};

// Collects the services and owns the grid of picture buttons that the list pages
// share. The page controllers read both from here.
class LobbyController {
 public:
  LobbyController(LobbyServices& services, IListScroll& scroll)
      : services(services), picturesView(services, scroll) {}

  LobbyServices& Services() { return services; }
  class PicturesView& PicturesView() {
    return picturesView;
  }

  // The scene starts: the grid takes the display's layout and starts.
  void Start() { Start(services.Display.Widescreen); }
  // The same with the layout of the screen as it is now, which a resize since the
  // loading may have turned.
  void Start(bool widescreen) {
    picturesView.Widescreen = widescreen;
    picturesView.Start();
    gridShown = true;
  }
  // Hidden from the scene's opening until Start.
  bool GridShown() const { return gridShown; }

  static constexpr const char* QuitTitle = "Quit the game?";
  static constexpr const char* QuitDescription =
      "Your pictures are saved. Do you want to quit Tinfold?";
  // Back on the lobby or the window's close button: "Confirm" asks before `quit` runs.
  // False without a quit action (nothing to ask for: the program quits as it did).
  bool OnQuitRequest(const std::function<void()>& quit) {
    if (!quit) return false;
    // A popup on its way in has the screen; this press is spent on nothing.
    if (services.Screens.Pending()) return true;
    screens::ConfirmParameters confirm;
    confirm.Title = QuitTitle;
    confirm.Description = QuitDescription;
    confirm.OnYes = quit;
    services.Screens.Open(std::move(confirm));
    return true;
  }

 private:
  LobbyServices& services;
  class PicturesView picturesView;
  bool gridShown = false;
};

}  // namespace tinfold::lobby
