#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "game/cell_labels.hpp"
#include "game/fixed_sized_queue.hpp"
#include "game/number_region.hpp"
#include "game/paint_geometry.hpp"
#include "game/region_texts.hpp"
#include "platform/cancellation.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/task.hpp"
#include "platform/tasks.hpp"

namespace tinfold::game {

// The number labels of the unpainted cells on screen. The picture is cut into
// regions of R cells; nine region objects are reused as the view moves. A refresh
// finds the visible regions that have no text, builds their texts on a worker
// (or takes them from the cache of the newest 32), and applies them one region per
// frame. A newer refresh cancels the one still building; its results are dropped.
class NumberRenderer {
 public:
  static constexpr int RegionCount = 9;
  static constexpr int CacheSize = 32;
  static constexpr double ReshowStep = 2.0;         // seconds, the fixed-rate re-show
  static constexpr double RefreshReshowStep = 1.0;  // seconds, the re-show of a refresh
  using LabelSource = std::function<std::shared_ptr<const CellLabels>()>;

  NumberRenderer(platform::FrameScheduler& scheduler, platform::TaskRunner& runner,
                 const VisibleArea& area, LabelSource labels);
  ~NumberRenderer();
  NumberRenderer(const NumberRenderer&) = delete;
  NumberRenderer& operator=(const NumberRenderer&) = delete;

  // Fixes the sizes once the picture view has sized its grid, and starts the timed
  // re-show on the engine's fixed-rate step. Again, for a new screen size, it drops
  // every text of the old sizes.
  void Start(picture::Int2 gridSize, picture::Int2 pictureSize);

  void SetActive(bool active);
  bool IsActive() const { return isActive; }
  // The incremental refresh: only regions newly in view get texts.
  void Refresh();
  // The full refresh after a zoom animation: every region is rebuilt.
  void ForceRefresh();
  // The timed re-show at every fixed-rate step (2-second step).
  void Reshow();
  // The timed re-show of the refreshes (1-second step).
  void Reshow(const IdRect& idRect);
  // Puts cached texts back on visible region objects that lost theirs.
  void Reupdate(const IdRect& idRect);
  // Cancels the worker still building (leaving the scene does it too).
  void Cancel();

  std::optional<IdRect> VisibleIdRect() const;
  std::vector<picture::Int2> FindRegionNeedShowIds(const IdRect& idRect) const;
  // Indices of the region objects outside idRect, in array order.
  std::vector<int> FindRegionNotUse(const IdRect& idRect) const;

  const std::array<NumberRegion, RegionCount>& Regions() const { return numberRegions; }
  picture::Int2 RegionSize() const { return regionSize; }
  picture::Int2 CellSize() const { return cellSize; }
  IdRect PrevIdRect() const { return prevIdRect; }
  double NextReshowTime() const { return nextReshowTime; }
  int CachedCount() const { return shared->regionsQueue.Count(); }
  // How many region texts the last workers built rather than took from the cache.
  int BuiltCount() const { return builtCount; }

  // The cache and its lock, shared with the workers so that one still running
  // after the renderer is gone never touches freed memory.
  struct Shared {
    std::mutex lockObj;
    FixedSizedQueue<RegionResult> regionsQueue{CacheSize};
    std::optional<RegionResult> FindRegionQueue(picture::Int2 regionId);
  };
  // The worker's text building: cached texts where there are, else built from
  // `labels`; the new ones go into the cache. None when cancelled.
  static std::optional<std::vector<RegionResult>> Work(Shared& shared, const CellLabels& labels,
                                                       const std::vector<picture::Int2>& regions,
                                                       picture::Int2 regionSize,
                                                       const platform::CancellationToken& token,
                                                       int* built = nullptr);

 private:
  void Reset();
  void HideAll(const std::vector<int>& free);
  void Reorder(std::vector<int>& free, std::size_t needCount, platform::Vec2 viewCenter) const;
  void StartWorker(std::vector<picture::Int2> need, std::vector<int> free, IdRect idRect);
  platform::Task<void> Labelling(std::shared_ptr<const CellLabels> labels,
                                 std::vector<picture::Int2> need, std::vector<int> free,
                                 IdRect idRect);
  void StartNearest(std::vector<picture::Int2> need, std::vector<int> free, IdRect idRect,
                    platform::Vec2 viewCenter);
  void Complete(const std::vector<picture::Int2>& need, const std::vector<int>& free,
                std::vector<RegionResult> results, IdRect idRect);
  void Keep(platform::ScheduleHandle handle);

  platform::FrameScheduler& scheduler;
  platform::TaskRunner& runner;
  const VisibleArea& paintView;
  LabelSource labelSource;

  picture::Int2 gridSize{1, 1};
  picture::Int2 regionSize{1, 1};
  picture::Int2 paintSize;
  picture::Int2 cellSize;
  IdRect prevIdRect;
  std::array<NumberRegion, RegionCount> numberRegions;
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  double nextReshowTime = 0;
  bool isActive = false;
  int builtCount = 0;

  std::vector<platform::ScheduleHandle> pendingSteps;
  platform::ScheduleHandle reshowHandle;
  platform::FlowHandle worker;  // last: its late answer finds the renderer gone first
};

}  // namespace tinfold::game
