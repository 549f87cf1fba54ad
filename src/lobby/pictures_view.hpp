#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lobby/lobby_services.hpp"
#include "lobby/picture_button.hpp"
#include "lobby/picture_layout.hpp"
#include "lobby/picture_view_model.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "util/signal.hpp"

namespace tinfold::lobby {

// The picture grid that the three list pages share: a fixed pool of buttons placed
// only where the visible part of the list is, thumbnails loaded one at a time.
class PicturesView {
 public:
  // Seconds of scrolling between two recomputations of the visible range; sooner
  // only when the viewport reaches content without buttons (FollowViewport).
  static constexpr float RecomputeInterval = 0.28f;
  // A glide slower than this on both axes (units per second) is stopped.
  static constexpr float StopSpeed = 120;
  // A thumbnail that could not be read waits this long (game seconds) before it is tried
  // again, and the buttons whose thumbnails have not failed go first.
  static constexpr double RetryDelay = 1.0;
  static constexpr const char* ThumbnailFolder = "thumbnails";

  PicturesView(LobbyServices& services, IListScroll& scroll);
  ~PicturesView();
  PicturesView(const PicturesView&) = delete;
  PicturesView& operator=(const PicturesView&) = delete;

  // The wide layout: three equal columns, no big slots. Set before Start.
  bool Widescreen = false;

  // Creates the pool (once) and starts the per-frame and fixed-rate steps.
  void Start();
  bool Started() const { return !picturePool.empty(); }

  // The screen changed size: the grid takes the layout for it (`widescreen`) and the
  // content's new scale, grows its pool when the viewport now shows more slots, and
  // places the shown list anew at the same scroll share. True when the pool grew.
  bool Relayout(bool widescreen);

  // Lays out and shows a list. The grid keeps the three containers (the page's own)
  // and changes them only in DeletePicture.
  void Show(content::OrderedMap<content::Picture>& pictures, PictureViewModels& models,
            std::vector<std::string>& names);
  // The scroll view's normalised position (0..1 per axis) whenever the content moves.
  void Scrolled(platform::Vec2 position);
  // Removes an imported picture from the shown list and from the records.
  void DeletePicture(const std::string& pictureName);
  // The confirmed deletion: the picture's files, then DeletePicture. Only names with
  // the import prefix are deleted.
  void DeleteImportedPicture(const std::string& pictureName);

  void PoolReset();
  void ScrollOptimize();
  // Recomputes the visible range at once when the viewport shows content that has no
  // buttons; true when it did. Runs every frame, and after the scroll view has moved.
  bool FollowViewport();
  // The button to put at slot `id`, or null when one is already there (or none fits).
  PictureButton* GetPictureButton(int id, Vector2 slot);

  // The steps the scheduler runs; public for views that drive them themselves.
  void FrameStep(double dt);
  void FixedStep();

  // The page the grid is placed in (−1 before the first); true when it moved.
  int Host() const { return host; }
  bool MoveTo(int page);

  bool HasList() const { return names != nullptr; }
  const GridLayout& Layout() const { return layout; }
  const std::vector<std::unique_ptr<PictureButton>>& Pool() const { return picturePool; }
  bool Loading() const { return loading; }
  bool RecomputeRequested() const { return scrolled; }
  double PrevScrollY() const { return prevScrollY; }
  // Recomputations of the visible range so far (for tests and the benchmark).
  long long Recomputations() const { return recomputations; }

  // `f` wrapped so that it does nothing once the grid is gone.
  template <class F>
  auto Guard(F f) const {
    return alive.Guard(std::move(f));
  }

 private:
  float ContentScale() const;
  void GrowPool(int count);
  PictureButton* NextToLoad() const;
  // The viewport reaches content that the last recomputation placed no buttons on.
  bool LeftPlacedPart() const;
  platform::Task<void> DeleteImported(std::string pictureName);

  LobbyServices& services;
  IListScroll& scroll;
  std::vector<std::unique_ptr<PictureButton>> picturePool;
  content::OrderedMap<content::Picture>* pictures = nullptr;
  PictureViewModels* picturesViewModel = nullptr;
  std::vector<std::string>* names = nullptr;  // picturesName: the page's list
  GridLayout layout;                          // picturesNameOrder and picturesPos
  double prevScrollY = -1;
  bool scrolled = false;
  float time = 0;
  bool loading = false;
  // The content (y, layout units) covered by the buttons of the last recomputation.
  float placedTop = 0;
  float placedBottom = 0;
  int host = -1;
  long long recomputations = 0;
  platform::ScheduleHandle frameStep;
  platform::ScheduleHandle fixedStep;
  // A next-frame step while thumbnails wait, so a window at rest keeps loading them.
  platform::ScheduleHandle keepLoading;
  platform::ScheduleHandle rescale;
  content::AliveToken alive;
  std::vector<platform::FlowHandle> deletions;  // last: stopped before the members they use
};

}  // namespace tinfold::lobby
