#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lobby/pictures_page.hpp"
#include "lobby/settings_controller.hpp"
#include "lobby/view/picture_button_view.hpp"
#include "ui/component.hpp"
#include "ui/text.hpp"

namespace tinfold::ui {
class ScrollRect;
class Text;
class TextField;
class Toggle;
}  // namespace tinfold::ui

namespace tinfold::lobby {

class CategoryToggle;

// Header heights of the list pages, in page units.
inline constexpr float LibraryHeaderHeight = 558;
inline constexpr float ListHeaderHeight = 200;

// Adds a page's "Header" (top strip of `headerHeight`) and "Body" (the rest, where the
// grid goes) with a title.
void BuildPageFrame(ui::SceneObject& page, const std::string& title, float headerHeight);

// The grid's controls: one object per pooled button, mirrored every frame.
class PicturesGridView final : public ui::Component {
 public:
  explicit PicturesGridView(PicturesView& grid) : grid(grid) {}
  // Once the pool exists: a control for each of its buttons, under `content`.
  void BuildButtons(ui::SceneObject& content);

 protected:
  void LateUpdate(double dt) override;

 private:
  PicturesView& grid;
  std::vector<PictureButtonView*> buttons;
};

// The library's header: the category bar and the finished-pictures toggle.
class LibraryPageView final : public ui::Component {
 public:
  LibraryPageView(LibraryController& controller, content::PlayerService& player,
                  const content::GameData& catalogue)
      : controller(controller), player(player), catalogue(catalogue) {}

 protected:
  void Awake() override;
  void Update(double dt) override;

 private:
  void ScrollIntoView(std::size_t index);
  void BuildSearch(ui::SceneObject& header);

  LibraryController& controller;
  content::PlayerService& player;
  const content::GameData& catalogue;
  std::vector<CategoryToggle*> tabs;
  ui::SceneObject* categoryBar = nullptr;
  ui::ScrollRect* categoryScroll = nullptr;
  ui::SceneObject* finishedRow = nullptr;
  ui::TextField* search = nullptr;
  ui::Text* noMatch = nullptr;
  std::optional<bool> tabsFit;  // unknown until the first layout
};

// My art and the import page: a header and the note shown when the list was empty.
// The import page's header also holds the import button (`onImport` set).
class ListPageView final : public ui::Component {
 public:
  ListPageView(PicturesPage& controller, std::string title, std::string emptyNote,
               std::function<void()> onImport = {})
      : controller(controller),
        title(std::move(title)),
        emptyNote(std::move(emptyNote)),
        onImport(std::move(onImport)) {}

 protected:
  void Awake() override;
  void Update(double dt) override;

 private:
  PicturesPage& controller;
  std::string title;
  std::string emptyNote;
  std::function<void()> onImport;
  ui::SceneObject* note = nullptr;
};

// The settings page: the music switch, the colour aid switch, help, rating and the terms
// page.
class SettingsPageView final : public ui::Component {
 public:
  explicit SettingsPageView(SettingsController& controller) : controller(controller) {}

  // Shows the switches' labels as they are now.
  void Refresh();

 protected:
  void Awake() override;

 private:
  SettingsController& controller;
  ui::Text* musicText = nullptr;
  ui::Text* soundText = nullptr;
  ui::Text* colorAidText = nullptr;
  ui::Text* themeText = nullptr;
};

}  // namespace tinfold::lobby
