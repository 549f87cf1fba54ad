/*
 * Labels the visible part of the picture by moving a fixed pool of region objects instead of
 * labelling every cell. A refresh turns the view into a rectangle of region ids, pairs the ids
 * that have no object with objects outside the view, and sends the ids to a background job. Its
 * answer returns through Labelling to Complete, which assigns ids at once and texts frame by
 * frame. Hidden objects keep their id, so a timed re-show can refill them from the cache. Start
 * comes first, as it fixes the sizes that the id arithmetic uses.
 */
#include "game/number_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tinfold::game {

using picture::Int2;
using platform::Vec2;

namespace {

// Rounds up so that a partly filled last region still counts: 100 cells in regions of 32 give 131
// / 32 = 4. A divisor of zero or less gives 0.
int CeilDiv(int a, int b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

NumberRenderer::NumberRenderer(platform::FrameScheduler& scheduler, platform::TaskRunner& runner,
                               const VisibleArea& area, LabelSource labels)
    : scheduler(scheduler), runner(runner), paintView(area), labelSource(std::move(labels)) {}

NumberRenderer::~NumberRenderer() {
  Cancel();
}

void NumberRenderer::Start(Int2 grid, Int2 pictureSize) {
  // Again after a resize: texts of the old region size are of no use any more.
  Cancel();
  pendingSteps.clear();
  Reset();
  gridSize = grid;
  regionSize = PaintGeometry::RegionSize(grid);
  paintSize = pictureSize;
  cellSize = Int2{CeilDiv(pictureSize.X, regionSize.X), CeilDiv(pictureSize.Y, regionSize.Y)};
  for (auto& region : numberRegions) {
    region = NumberRegion(regionSize);
    // A newly made region has the hide colour, so the current on/off state must be applied again.
    region.SetActive(isActive);
  }
  reshowHandle = scheduler.EveryFixedStep([this] { Reshow(); });
}

void NumberRenderer::SetActive(bool active) {
  if (active == isActive) return;
  isActive = active;
  for (auto& region : numberRegions) region.SetActive(active);
}

std::optional<IdRect> NumberRenderer::VisibleIdRect() const {
  const auto v = paintView.Rect();
  if (!v) return std::nullopt;
  const auto rx = static_cast<float>(regionSize.X);
  const auto ry = static_cast<float>(regionSize.Y);
  // Floor finds the region under each edge, and the clamps keep ids on the picture. With regions
  // 32 wide and at least four columns, a view from 40 to 100 gives ids 1 to 3, and the + 1 below
  // makes that a width of 3.
  const int x0 = std::max(static_cast<int>(std::floor(v->XMin / rx)), 0);
  const int y0 = std::max(static_cast<int>(std::floor(v->YMin / ry)), 0);
  const int x1 = std::min(static_cast<int>(std::floor(v->XMax / rx)), cellSize.X - 1);
  const int y1 = std::min(static_cast<int>(std::floor(v->YMax / ry)), cellSize.Y - 1);
  return IdRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<Int2> NumberRenderer::FindRegionNeedShowIds(const IdRect& idRect) const {
  std::vector<Int2> need;
  for (int x = idRect.X; x < idRect.XMax(); ++x) {
    for (int y = idRect.Y; y < idRect.YMax(); ++y) {
      const Int2 id{x, y};
      // The last completed refresh covered these ids; objects hidden since then are refilled by
      // Reupdate, not here.
      if (prevIdRect.Contains(id)) continue;
      const bool held = std::any_of(numberRegions.begin(), numberRegions.end(),
                                    [&](const NumberRegion& r) { return r.RegionId == id; });
      if (!held) need.push_back(id);
    }
  }
  return need;
}

std::vector<int> NumberRenderer::FindRegionNotUse(const IdRect& idRect) const {
  std::vector<int> free;
  for (int i = 0; i < RegionCount; ++i) {
    // Ids in view are never negative, so an object still on NoRegion counts as free.
    if (!idRect.Contains(numberRegions[static_cast<std::size_t>(i)].RegionId)) free.push_back(i);
  }
  return free;
}

void NumberRenderer::HideAll(const std::vector<int>& free) {
  for (int i : free) numberRegions[static_cast<std::size_t>(i)].Hide();
}

// Forgets ids, texts and cache together, so the next worker builds from new labels. It takes
// lockObj, a non-recursive mutex, so a caller must not hold it already.
void NumberRenderer::Reset() {
  std::lock_guard lock(shared->lockObj);
  prevIdRect = IdRect{};
  for (auto& region : numberRegions) {
    region.SetRegionId(NumberRegion::NoRegion);
    region.MoveAndEmpty();
  }
  shared->regionsQueue.DequeueAll();
}

// A selection sort that stops after needCount slots, since only those are used. Free objects at
// distances 1, 4, 2, 3, 0 with two needed become 4, 3, 2, 1, 0. When every free object is needed
// anyway, the order is left alone.
void NumberRenderer::Reorder(std::vector<int>& free, std::size_t needCount, Vec2 viewCenter) const {
  if (needCount >= free.size()) return;
  // The objects farthest from the view go first: they are the ones to reuse.
  auto distance = [&](int index) {
    const Vec2 c = numberRegions[static_cast<std::size_t>(index)].CenterNormal;
    const float dx = c.X - viewCenter.X;
    const float dy = c.Y - viewCenter.Y;
    return std::sqrt(dx * dx + dy * dy);
  };
  for (std::size_t i = 0; i < needCount; ++i) {
    std::size_t farthest = i;
    float best = distance(free[i]);
    for (std::size_t j = i + 1; j < free.size(); ++j) {
      const float d = distance(free[j]);
      if (d > best) {
        best = d;
        farthest = j;
      }
    }
    std::swap(free[i], free[farthest]);
  }
}

void NumberRenderer::Refresh() {
  if (!isActive) return;
  const auto v = paintView.Rect();
  const auto idRect = VisibleIdRect();
  if (!v || !idRect) return;
  Reshow(*idRect);
  if (idRect->Inside(prevIdRect)) return;
  auto need = FindRegionNeedShowIds(*idRect);
  if (need.empty()) return;
  auto free = FindRegionNotUse(*idRect);
  HideAll(free);
  // Happens when the view spans more ids than there are objects: with 12 in view and 4 of them
  // held, 5 objects are free for 8 ids. Reset frees all nine, and both lists must then be made
  // again.
  if (free.size() < need.size()) {
    Reset();
    need = FindRegionNeedShowIds(*idRect);
    if (need.empty()) return;
    free = FindRegionNotUse(*idRect);
    HideAll(free);
  }
  StartNearest(std::move(need), std::move(free), *idRect, v->Center());
}

void NumberRenderer::ForceRefresh() {
  if (!isActive) return;
  const auto v = paintView.Rect();
  const auto idRect = VisibleIdRect();
  if (!v || !idRect) return;
  Reshow(*idRect);
  Reset();
  auto need = FindRegionNeedShowIds(*idRect);
  if (need.empty()) return;
  auto free = FindRegionNotUse(*idRect);
  HideAll(free);
  StartNearest(std::move(need), std::move(free), *idRect, v->Center());
}

void NumberRenderer::StartNearest(std::vector<picture::Int2> need, std::vector<int> free,
                                  IdRect idRect, Vec2 viewCenter) {
  // Free regions nearest the middle of the view get the new texts first.
  Reorder(free, need.size(),
          Vec2{viewCenter.X / static_cast<float>(regionSize.X),
               viewCenter.Y / static_cast<float>(regionSize.Y)});
  StartWorker(std::move(need), std::move(free), idRect);
}

void NumberRenderer::Cancel() {
  worker.Cancel();
}

void NumberRenderer::StartWorker(std::vector<Int2> need, std::vector<int> free, IdRect idRect) {
  // The older job is cancelled even if there turn out to be no labels. In that case prevIdRect
  // stays as it was, so the same ids are still needed at the next refresh.
  worker.Cancel();
  auto labels = labelSource ? labelSource() : nullptr;
  if (!labels) return;
  // More regions in view than objects (a view larger than the regions were cut
  // for): label the first nine rather than write past the objects.
  if (need.size() > free.size()) need.resize(free.size());
  worker =
      platform::StartFlow(Labelling(std::move(labels), std::move(need), std::move(free), idRect));
}

// The lists are taken by value because the coroutine uses them again after the wait, when the
// caller's own are gone. The job gets a copy of `need`, as Complete still has to pair it with
// `free`.
platform::Task<void> NumberRenderer::Labelling(std::shared_ptr<const CellLabels> labels,
                                               std::vector<Int2> need, std::vector<int> free,
                                               IdRect idRect) {
  auto token = co_await platform::Cancellation();
  // The worker touches its copies and the shared cache, never `this`.
  auto work = [shared = shared, labels = std::move(labels), need, size = regionSize, token] {
    int built = 0;
    auto results = Work(*shared, *labels, need, size, token, &built);
    return std::pair{std::move(results), built};
  };
  auto labelled = co_await runner.Background(std::move(work));
  if (!labelled.first) co_return;
  builtCount += labelled.second;
  Complete(need, free, std::move(*labelled.first), idRect);
}

// need[i], free[i] and results[i] belong together: Work keeps the order of its ids, and
// StartWorker has cut `need` to the number of free objects. Ids and positions change at once,
// while text k waits k + 1 frames, which spreads the cost of setting texts.
void NumberRenderer::Complete(const std::vector<Int2>& need, const std::vector<int>& free,
                              std::vector<RegionResult> results, IdRect idRect) {
  {
    std::lock_guard lock(shared->lockObj);
    for (std::size_t i = 0; i < need.size(); ++i) {
      auto& region = numberRegions[static_cast<std::size_t>(free[i])];
      region.SetRegionId(need[i]);
      region.MoveAndEmpty();
    }
  }
  std::erase_if(pendingSteps, [](const platform::ScheduleHandle& h) { return !h.Active(); });
  for (std::size_t k = 0; k < results.size(); ++k) {
    const int index = free[k];
    // The object may have been given to another region by a later refresh before
    // its turn comes; it then keeps what that refresh gives it.
    Keep(scheduler.AfterFrames(static_cast<int>(k) + 1,
                               [this, index, result = std::move(results[k])]() mutable {
                                 auto& region = numberRegions[static_cast<std::size_t>(index)];
                                 if (region.RegionId != result.Id) return;
                                 region.SetText(std::move(result.Text1), std::move(result.Text2));
                               }));
  }
  // Moved on only once an answer is in, so a refresh cancelled earlier leaves its ids marked as
  // needed.
  prevIdRect = idRect;
}

void NumberRenderer::Keep(platform::ScheduleHandle handle) {
  pendingSteps.push_back(std::move(handle));
}

void NumberRenderer::Reshow() {
  if (!isActive || scheduler.Time() < nextReshowTime) return;
  // Both re-shows share this deadline, and it advances from its old value, not from the current
  // time. At time 5 with a deadline of 0, three calls in a row pass (0, 2, 4) before 6 holds the
  // next one back.
  nextReshowTime += ReshowStep;
  const auto idRect = VisibleIdRect();
  if (!idRect) return;
  Reupdate(*idRect);
}

void NumberRenderer::Reshow(const IdRect& idRect) {
  if (!isActive || scheduler.Time() < nextReshowTime) return;
  nextReshowTime += RefreshReshowStep;
  Reupdate(idRect);
}

void NumberRenderer::Reupdate(const IdRect& idRect) {
  for (auto& region : numberRegions) region.Move();
  std::erase_if(pendingSteps, [](const platform::ScheduleHandle& h) { return !h.Active(); });
  int n = 0;
  for (int x = idRect.X; x < idRect.XMax(); ++x) {
    for (int y = idRect.Y; y < idRect.YMax(); ++y) {
      const Int2 id{x, y};
      auto it = std::find_if(numberRegions.begin(), numberRegions.end(),
                             [&](const NumberRegion& r) { return r.RegionId == id; });
      if (it == numberRegions.end()) continue;
      const auto index = static_cast<std::size_t>(it - numberRegions.begin());
      // Checked when the step runs, since the object may by then have another id or a text. An id
      // that has dropped out of the cache leaves it empty.
      Keep(scheduler.AfterFrames(++n, [this, index, id] {
        auto& region = numberRegions[index];
        if (region.RegionId != id || !region.Empty()) return;
        if (auto cached = shared->FindRegionQueue(id)) {
          region.SetText(std::move(cached->Text1), std::move(cached->Text2));
        }
      }));
    }
  }
}

// Locks for itself, so it must not be called with lockObj held. The result is the caller's own and
// may be moved from.
std::optional<RegionResult> NumberRenderer::Shared::FindRegionQueue(Int2 regionId) {
  std::lock_guard lock(lockObj);
  return regionsQueue.FindFirst([&](const RegionResult& r) { return r.Id == regionId; });
}

std::optional<std::vector<RegionResult>> NumberRenderer::Work(
    Shared& shared, const CellLabels& labels, const std::vector<Int2>& regions, Int2 regionSize,
    const platform::CancellationToken& token, int* built) {
  std::vector<RegionResult> results;
  std::vector<RegionResult> fresh;
  results.reserve(regions.size());
  for (const Int2 id : regions) {
    // A cancelled run returns nothing and leaves the cache untouched, even if some texts were
    // already built.
    if (token.IsCancellationRequested()) return std::nullopt;
    if (auto cached = shared.FindRegionQueue(id)) {
      results.push_back(std::move(*cached));
      continue;
    }
    auto texts = BuildRegionTexts(labels, id, regionSize, token);
    if (!texts) return std::nullopt;
    fresh.push_back(*texts);
    results.push_back(std::move(*texts));
  }
  {
    // The lock is taken only after the building, so the renderer's cache lookups don't wait for
    // it. With three ids of which one was cached, two texts are added here and three returned.
    std::lock_guard lock(shared.lockObj);
    for (auto& result : fresh) shared.regionsQueue.Enqueue(std::move(result));
  }
  if (built) *built = static_cast<int>(fresh.size());
  return results;
}

}  // namespace tinfold::game
