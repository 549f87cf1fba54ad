/*
 * Builds the name lists behind three lobby pages and hands them to the one picture grid they
 * share. A page builds its view models and names once, on first need; ShowPictures then moves the
 * grid in and shows the list. In the library, a changed tab, search text or filter ends in
 * UpdatePictureView, which rebuilds the names in place and shows them if the page hosts the grid.
 * The grid keeps pointers to the page's own containers, so they must outlive its use of them.
 */
#include "lobby/pictures_page.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace tinfold::lobby {

// View models come before names because the library's BuildNames looks up IsCompleted in them. The
// empty flag is settled here, and later list changes leave it alone.
void PicturesPage::Initialize() {
  if (ready) return;
  ready = true;
  BuildViewModels();
  BuildNames();
  emptyState = HasEmptyState() && names.empty();
}

void PicturesPage::ShowPictures() {
  Initialize();
  auto& grid = lobby.PicturesView();
  const bool moved = grid.MoveTo(pageId);
  // Show takes its scale from the grid's width, so the grid is put into the page body first. When
  // the grid was already here the callback still runs, but the list and its scroll position stay.
  if (OnGridMoved) OnGridMoved();
  if (moved) grid.Show(Source(), picturesViewModel, names);
}

void PicturesPage::ShowIfHosted() {
  auto& grid = lobby.PicturesView();
  if (grid.Host() == pageId) grid.Show(Source(), picturesViewModel, names);
}

// Library.

int LibraryController::InitialCategoryIndex(int storedIndex, int categoryCount) {
  // With 5 categories a stored 3 stays 3, while 7 or -1 gives 0.
  if (categoryCount <= 0) return -1;
  return storedIndex < 0 || storedIndex >= categoryCount ? 0 : storedIndex;
}

content::OrderedMap<content::Picture>& LibraryController::Source() {
  return lobby.Services().Game.Data.Pictures;
}

void LibraryController::BuildViewModels() {
  const auto& game = lobby.Services().Game;
  picturesViewModel = lobby::BuildViewModels(game.Data.Pictures, &game.Data, game.Save);
}

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which bytes of non-ASCII text can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// What was typed, without the spaces around it, in lower case.
std::string Needle(std::string_view typed) {
  const auto first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For "  Cat " first is 2 and last is 4, so three characters remain and the result is "cat".
  const auto last = typed.find_last_not_of(' ');
  return Lower(typed.substr(first, last - first + 1));
}

}  // namespace

// The needle must be lower case and not empty, as an empty one would match every name; BuildNames
// checks that.
bool LibraryController::Matches(const std::string& name, const std::string& needle) const {
  if (Lower(name).find(needle) != std::string::npos) return true;
  for (const auto& [listName, listed] : lobby.Services().Game.Data.CategoriesPictures) {
    if (Lower(listName).find(needle) == std::string::npos) continue;
    if (std::ranges::find(listed, name) != listed.end()) return true;
  }
  return false;
}

void LibraryController::BuildNames() {
  names.clear();
  const auto& data = lobby.Services().Game.Data;
  // Search text overrides the tab and gives catalogue order, while a tab keeps its own list's
  // order. Both filters below apply to either result.
  if (const std::string needle = Needle(search); !needle.empty()) {
    for (const auto& [name, entry] : data.Pictures) {
      if (Matches(name, needle)) names.push_back(name);
    }
  } else {
    if (category.empty()) return;
    const auto* listed = data.CategoriesPictures.Find(category);
    if (!listed) return;
    // This is a copy, so the erasures below don't touch the catalogue's category list.
    names = *listed;
  }
  if (likedOnly) {
    const auto& mine = lobby.Services().RemoteData.DatabaseTmp;
    std::erase_if(names, [&mine](const std::string& name) { return !mine.IsLiked(name); });
  }
  if (!lobby.Services().Player.IsFilterCompleted) {
    std::erase_if(names, [this](const std::string& name) {
      const PictureViewModel* model = picturesViewModel.Find(name);
      // A name without a view model counts as unfinished and stays.
      return model && model->IsCompleted;
    });
  }
}

void LibraryController::OnCompleted(bool isOn) {
  auto& player = lobby.Services().Player;
  if (isOn == player.IsFilterCompleted) return;
  player.IsFilterCompleted = isOn;
  UpdatePictureView();
}

void LibraryController::OnCategorySelected(const std::string& selected) {
  if (selected == category) return;
  category = selected;
  UpdatePictureView();
}

void LibraryController::OnSearchChanged(const std::string& text) {
  if (text == search) return;
  search = text;
  UpdatePictureView();
}

void LibraryController::OnLikedOnly(bool isOn) {
  if (isOn == likedOnly) return;
  likedOnly = isOn;
  UpdatePictureView();
}

void LibraryController::UpdatePictureView() {
  Initialize();
  const auto& categories = lobby.Services().Game.Data.Categories;
  auto at = std::ranges::find(categories, category);
  if (at != categories.end()) {
    // If the category isn't found, the previously stored index is kept.
    lobby.Services().Player.CategorySelected = static_cast<std::int32_t>(at - categories.begin());
  }
  BuildNames();
  ShowIfHosted();
}

// My art.

content::OrderedMap<content::Picture>& MyArtController::Source() {
  return lobby.Services().Game.Data.Pictures;
}

void MyArtController::BuildViewModels() {
  const auto& game = lobby.Services().Game;
  picturesViewModel = lobby::BuildViewModels(game.Data.Pictures, &game.Data, game.Save);
}

void MyArtController::BuildNames() {
  const auto& game = lobby.Services().Game;
  names.clear();
  for (const auto& [name, entry] : game.Data.Pictures) {
    const content::PictureSave* saved = game.Save.Pictures.Find(name);
    // A picture with no save record counts as not started.
    if (saved && saved->Start.IsSet() && !saved->End.IsSet()) names.push_back(name);
  }
}

// Import page.

content::OrderedMap<content::Picture>& ImportController::Source() {
  return lobby.Services().Game.Import.Pictures;
}

void ImportController::BuildViewModels() {
  const auto& game = lobby.Services().Game;
  picturesViewModel = lobby::BuildViewModels(game.Import.Pictures, nullptr, game.Save);
}

void ImportController::BuildNames() {
  names.clear();
  for (const auto& [name, entry] : lobby.Services().Game.Import.Pictures) names.push_back(name);
}

void ImportController::OnImportClick() {
  if (choosing.Running()) return;  // the chooser is open, or its photo opens next frame
  import::NativeService* native = lobby.Services().Native;
  if (!native) {
    lobby.Services().Screens.Open(screens::ImportParameters{});
    return;
  }
  // The handle stays running through the one-frame wait too, which is what the check at the top
  // relies on.
  choosing = platform::StartFlow(Choosing(*native));
}

platform::Task<void> ImportController::Choosing(import::NativeService& native) {
  auto choice = co_await native.PickPhoto();
  // A phone's answer can arrive off the main thread's frame: the scene opens on the next.
  co_await lobby.Services().Scheduler.Frames(1);
  // The service is fetched again because other code may have run during both waits.
  if (auto* service = lobby.Services().Native) {
    service->OpenImport(choice, lobby.Services().Screens);
  }
}

}  // namespace tinfold::lobby
