#include "lobby/pictures_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "picture/paint_history.hpp"
#include "platform/log.hpp"
#include "records/constants.hpp"

namespace tinfold::lobby {

PicturesView::PicturesView(LobbyServices& services, IListScroll& scroll)
    : services(services), scroll(scroll) {}

PicturesView::~PicturesView() = default;

float PicturesView::ContentScale() const {
  return scroll.GridWidth() / DesignWidth;
}

void PicturesView::Start() {
  if (Started()) return;
  // The content carries the grid's scale before the buttons learn it.
  scroll.SetContentScale(ContentScale());
  GrowPool(PoolSize(scroll.ViewportHeight(), Widescreen));
  PoolReset();
  frameStep = services.Scheduler.EveryFrame([this](double dt) { FrameStep(dt); });
  fixedStep = services.Scheduler.EveryFixedStep([this] { FixedStep(); });
}

void PicturesView::GrowPool(int count) {
  const Vector2 scale{ContentScale(), ContentScale()};
  picturePool.reserve(static_cast<std::size_t>(std::max(count, 0)));
  while (static_cast<int>(picturePool.size()) < count) {
    auto button = std::make_unique<PictureButton>(*this, services);
    button->Scale(scale);
    picturePool.push_back(std::move(button));
  }
}

bool PicturesView::Relayout(bool widescreen) {
  if (!Started()) return false;
  // The list keeps its share of the way down, taken at the old scale and layout.
  const float oldRange =
      std::max(0.0f, layout.ContentHeight * scroll.ContentScaleY() - scroll.ViewportHeight());
  const float share = oldRange > 0 ? std::clamp(scroll.ContentY() / oldRange, 0.0f, 1.0f) : 0.0f;
  Widescreen = widescreen;
  const float contentScale = ContentScale();
  scroll.SetContentScale(contentScale);
  const std::size_t before = picturePool.size();
  // As many as a start at this size makes; a pool never shrinks.
  GrowPool(PoolSize(scroll.ViewportHeight(), Widescreen));
  for (auto& button : picturePool) button->Scale({contentScale, contentScale});
  if (names) {
    PoolReset();
    layout = LayoutGrid(*names, *pictures, Widescreen);
    scroll.SetContentHeight(layout.ContentHeight);
    scroll.SetVerticalNormalizedPosition(1 - share);
    scrolled = true;
    ScrollOptimize();
  }
  return picturePool.size() != before;
}

void PicturesView::PoolReset() {
  const Vector2 parked{0, 2 * scroll.ViewportHeight()};
  for (auto& button : picturePool) {
    button->Reset();
    button->SetPos(parked);
  }
}

void PicturesView::Show(content::OrderedMap<content::Picture>& source, PictureViewModels& models,
                        std::vector<std::string>& pageNames) {
  // The grid's width may settle a frame late, so the scale is applied again then.
  scroll.SetContentScale(ContentScale());
  rescale = services.Scheduler.AfterFrames(1, [this] { scroll.SetContentScale(ContentScale()); });

  pictures = &source;
  picturesViewModel = &models;
  names = &pageNames;
  PoolReset();
  layout = LayoutGrid(pageNames, source, Widescreen);
  scroll.SetContentHeight(layout.ContentHeight);

  scrolled = true;
  scroll.SetVerticalNormalizedPosition(1);
  ScrollOptimize();
}

void PicturesView::Scrolled(platform::Vec2 position) {
  const double y = RoundScrollPosition(position.Y);
  if (y < 0 || y > 1 || y == prevScrollY) return;
  scrolled = true;
  prevScrollY = y;
}

void PicturesView::FrameStep(double dt) {
  if (FollowViewport() || !scrolled) return;
  time += static_cast<float>(dt);
  if (time > RecomputeInterval) ScrollOptimize();
}

bool PicturesView::FollowViewport() {
  // A fast fling crosses more than the placed buttons within one interval, and on a long
  // list the rounded scroll position moves on only every few hundred units; waiting for
  // either would show the player an empty grid.
  if (!names || !LeftPlacedPart()) return false;
  scrolled = true;
  ScrollOptimize();
  return true;
}

bool PicturesView::LeftPlacedPart() const {
  const float s = scroll.ContentScaleY();
  const float c = scroll.ContentY();
  const float top = -c / s;
  const float bottom = -(scroll.ViewportHeight() + c) / s;
  return top > placedTop || bottom < placedBottom;
}

void PicturesView::ScrollOptimize() {
  if (!names || !scrolled) return;
  ++recomputations;
  const float s = scroll.ContentScaleY();
  const float h = scroll.ViewportHeight();
  const float c = scroll.ContentY();
  const float top = -c / s;
  const float bottom = -(h + c) / s;
  const VisibleRange range = ComputeVisibleRange(layout, Widescreen, top, bottom);
  // The part of the content the range covers; past the ends of the list nothing is missed.
  const int count = static_cast<int>(layout.Positions.size());
  placedTop = std::numeric_limits<float>::infinity();
  placedBottom = -std::numeric_limits<float>::infinity();
  if (range.First > 0 && range.First < count) {
    placedTop = layout.Positions[static_cast<std::size_t>(range.First)].Y;
  }
  if (range.Last >= 0 && range.Last < count - 1) {
    placedBottom = layout.Positions[static_cast<std::size_t>(std::max(range.First, 0))].Y;
    for (int k = std::max(range.First, 0); k <= range.Last; ++k) {
      const std::size_t at = static_cast<std::size_t>(k);
      placedBottom =
          std::min(placedBottom, layout.Positions[at].Y - SlotSize(Widescreen, layout.Big[at]).Y);
    }
  }
  for (int k = range.First; k <= range.Last; ++k) {
    const Vector2 slot = layout.Positions[static_cast<std::size_t>(k)];
    PictureButton* button = GetPictureButton(k, slot);
    if (!button) continue;
    const std::string& name = layout.NameOrder[static_cast<std::size_t>(k)];
    const PictureViewModel* model = picturesViewModel->Find(name);
    button->Init(k, name, model ? *model : PictureViewModel{});
    button->SetPos(slot);
    button->SetSize(SlotSize(Widescreen, layout.Big[static_cast<std::size_t>(k)]));
    button->SetActive(true);
  }
  time = 0;
  scrolled = false;
}

PictureButton* PicturesView::GetPictureButton(int id, Vector2 slot) {
  PictureButton* farthest = nullptr;
  float distance = 0;
  for (auto& button : picturePool) {
    if (button->ID == id) return nullptr;
    const float d = std::abs(button->GetPos().Y - slot.Y);
    if (d > distance) {
      distance = d;
      farthest = button.get();
    }
  }
  return farthest;
}

PictureButton* PicturesView::NextToLoad() const {
  // Buttons whose thumbnail has not failed go first; a failed one waits RetryDelay.
  PictureButton* retry = nullptr;
  const double now = services.Scheduler.Time();
  for (const auto& button : picturePool) {
    if (!button->IsNeedLoad()) continue;
    if (!button->LoadFailed()) return button.get();
    if (!retry && now - button->LoadFailedAt() >= RetryDelay) retry = button.get();
  }
  return retry;
}

void PicturesView::FixedStep() {
  // Without a way to make textures (a run without a screen) nothing is read.
  if (!loading && services.Textures) {
    if (PictureButton* button = NextToLoad()) {
      loading = true;
      const std::string& name = layout.NameOrder[static_cast<std::size_t>(button->ID)];
      button->LoadAsync(button->ID, std::string(ThumbnailFolder) + "/" + name + ".png",
                        Guard([this] { loading = false; }));
    }
    if (loading || NextToLoad()) keepLoading = services.Scheduler.AfterFrames(1, [] {});
  }
  // A slow glide is stopped so that a list at rest sends no more scroll events.
  if (scroll.IsActive()) {
    const platform::Vec2 v = scroll.Velocity();
    const bool moving = v.X != 0 || v.Y != 0;
    if (moving && std::abs(v.X) < StopSpeed && std::abs(v.Y) < StopSpeed) scroll.StopMovement();
  }
}

bool PicturesView::MoveTo(int page) {
  if (host == page) return false;
  host = page;
  return true;
}

void PicturesView::DeletePicture(const std::string& pictureName) {
  if (!names) return;
  pictures->Erase(pictureName);
  picturesViewModel->Erase(pictureName);
  std::erase(*names, pictureName);
  Show(*pictures, *picturesViewModel, *names);
  services.Game.Import.Pictures.Erase(pictureName);
  services.Game.Save.Pictures.Erase(pictureName);
  // Not awaited: a failed write is logged, and the next save writes the records again.
  services.Game.GameSaveAsync();
  services.Game.ImportSaveAsync();
}

void PicturesView::DeleteImportedPicture(const std::string& pictureName) {
  if (!content::Constants::IsImportName(pictureName)) return;
  std::erase_if(deletions, [](const platform::FlowHandle& flow) { return !flow.Running(); });
  deletions.push_back(platform::StartFlow(DeleteImported(pictureName)));
}

platform::Task<void> PicturesView::DeleteImported(std::string pictureName) {
  // The records go once the files are gone (or failed to go), so that a record never
  // outlives its picture file for long.
  const std::vector<std::string> paths = {std::string(ThumbnailFolder) + "/" + pictureName + ".png",
                                          "process/" + pictureName + ".bytes",
                                          *picture::PaintHistory::PathFor(pictureName),
                                          "import/" + pictureName + ".bytes"};
  for (const std::string& path : paths) {
    auto deleted = co_await services.Files.Files().Delete(path);
    if (!deleted) platform::LogError("lobby: deleting ", path, ": ", deleted.error().Message);
  }
  DeletePicture(pictureName);
}

}  // namespace tinfold::lobby
