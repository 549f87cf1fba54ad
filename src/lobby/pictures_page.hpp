#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lobby/lobby_controller.hpp"
#include "lobby/picture_view_model.hpp"
#include "platform/task.hpp"

namespace tinfold::lobby {

// What the three list pages share: their view models and name list, built once, and
// the hand-over of the grid when the page becomes the settled one.
class PicturesPage {
 public:
  PicturesPage(LobbyController& lobby, int pageId) : lobby(lobby), pageId(pageId) {}
  virtual ~PicturesPage() = default;
  PicturesPage(const PicturesPage&) = delete;
  PicturesPage& operator=(const PicturesPage&) = delete;

  // Runs once: takes the services and the grid and builds the view models and names.
  void Initialize();
  // The page became the settled one: the grid moves into its body and, unless it was
  // already there, shows the page's list.
  void ShowPictures();

  // Set by the page view: puts the grid's object into the page body.
  std::function<void()> OnGridMoved;

  int PageId() const { return pageId; }
  bool Ready() const { return ready; }
  // The list was empty at initialisation (my art and the import page show a note).
  bool ShowEmptyState() const { return emptyState; }
  const std::vector<std::string>& Names() const { return names; }
  const PictureViewModels& ViewModels() const { return picturesViewModel; }

 protected:
  // The page's source map of entries, its view models and its first name list.
  virtual content::OrderedMap<content::Picture>& Source() = 0;
  virtual void BuildViewModels() = 0;
  virtual void BuildNames() = 0;
  virtual bool HasEmptyState() const { return false; }
  // Shows the page's list when the grid is in this page (a page may change its list
  // while it only slides past, and must not show it in another page's grid).
  void ShowIfHosted();

  LobbyController& lobby;
  PictureViewModels picturesViewModel;
  std::vector<std::string> names;

 private:
  int pageId;
  bool ready = false;
  bool emptyState = false;
};

// Page 0: every catalogue picture of the selected category.
class LibraryController final : public PicturesPage {
 public:
  explicit LibraryController(LobbyController& lobby) : PicturesPage(lobby, LibraryPage) {}

  // The category tab to turn on first: the stored one, or the first tab when the stored
  // index is out of range. −1 when there are no categories.
  static int InitialCategoryIndex(int storedIndex, int categoryCount);

  // The finished-pictures toggle.
  void OnCompleted(bool isOn);
  void OnCategorySelected(const std::string& category);
  // The search field: while it holds text the list is every catalogue picture whose
  // name or one of whose categories holds that text (letter case aside), whatever tab
  // is chosen; empty, the chosen category again.
  void OnSearchChanged(const std::string& text);
  // The Liked filter: only the pictures the player likes.
  void OnLikedOnly(bool isOn);
  // Stores the category's position and shows the filtered list.
  void UpdatePictureView();
  const std::string& Category() const { return category; }
  const std::string& Search() const { return search; }
  bool LikedOnly() const { return likedOnly; }

 protected:
  content::OrderedMap<content::Picture>& Source() override;
  void BuildViewModels() override;
  void BuildNames() override;

 private:
  bool Matches(const std::string& name, const std::string& needle) const;

  std::string category;  // empty: none selected yet
  std::string search;
  bool likedOnly = false;
};

// Page 1: catalogue pictures that are started and not finished.
class MyArtController final : public PicturesPage {
 public:
  explicit MyArtController(LobbyController& lobby) : PicturesPage(lobby, MyArtPage) {}

 protected:
  content::OrderedMap<content::Picture>& Source() override;
  void BuildViewModels() override;
  void BuildNames() override;
  bool HasEmptyState() const override { return true; }
};

// Page 2: the player's imported pictures.
class ImportController final : public PicturesPage {
 public:
  explicit ImportController(LobbyController& lobby) : PicturesPage(lobby, ImportPage) {}

  // The import button: the system's photo chooser, then, on the next frame, "Import"
  // with the chosen file (or with the game's own list where there is no chooser).
  // A tap while the chooser is open, or before its photo opens, is ignored.
  void OnImportClick();

 protected:
  content::OrderedMap<content::Picture>& Source() override;
  void BuildViewModels() override;
  void BuildNames() override;
  bool HasEmptyState() const override { return true; }

 private:
  platform::Task<void> Choosing(import::NativeService& native);

  // Last: the chooser's answer may come after the lobby has gone.
  platform::FlowHandle choosing;
};

}  // namespace tinfold::lobby
