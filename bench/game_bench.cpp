#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engagement/analytics.hpp"
#include "game/chest.hpp"
#include "game/paint_controller.hpp"
#include "game/region_texts.hpp"

namespace tinfold::game {
namespace {

// A 440 × 440 picture of colour 0 with a dot of another colour every fourth cell
// of every fourth row: one region of about 181,000 cells that the fill has to
// walk round 12,000 obstacles, plus 60 more colours in a band at the top.
picture::PaintData LargeRegionPicture() {
  picture::PaintData data;
  data.Width = 440;
  data.Height = 440;
  for (int i = 0; i < 64; ++i) {
    data.Palette.push_back(picture::PaletteColor{static_cast<float>(i) / 64.0f, 0.5f, 0.3f, 1.0f});
  }
  data.Indexs.resize(440 * 440);
  for (int y = 0; y < 440; ++y) {
    for (int x = 0; x < 440; ++x) {
      std::uint8_t ix = (x % 4 == 0 && y % 4 == 0) ? 1 : 0;
      if (y >= 420) ix = static_cast<std::uint8_t>(2 + (x / 8) % 60);
      data.Indexs[static_cast<std::size_t>(y * 440 + x)] = ix;
    }
  }
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  return data;
}

// What the game controller does after a tap, without views: the selected colour's
// count, the recount, and the list of colour buttons to hide.
struct RecountListener final : PaintListener {
  picture::GameViewModel* model = nullptr;
  picture::PaintData* data = nullptr;
  std::size_t hidden = 0;
  std::int32_t remaining = 0;
  void UpdatePaintInfo() override {
    if (model->UpdatePaintState(*data)) return;
    hidden = model->DoneColorIxs(static_cast<int>(data->Palette.size())).size();
  }
  void UpdateColorInfo() override { UpdateColorInfo(model->ColorIx); }
  void UpdateColorInfo(int colorIx) override {
    remaining = picture::GameViewModel::RemainingCells(*data, colorIx);
  }
  void OnOpenChest(int) override {}
  void OnGiftDone() override {}
};

struct NullPaintView final : IPaintView {
  const std::uint8_t* uploaded = nullptr;
  picture::PaintData* data = nullptr;
  // The upload reads the marks as they are: the mask texture takes Process as is.
  void PaintRefresh() override { uploaded = data->Process->data(); }
  void InputPoint(picture::Int2) override {}
  void AreaHighlight(picture::Int2, picture::PaletteColor, int) override {}
  void ZoomInAnimation(platform::Vec2) override {}
};

// A tap as the game runs it, without (argument 0) and with (1) the painting history
// recorded: on the large region (the fill records a run per row stretch) and on a single
// cell of colour 1 (the smallest action). Both arguments run in one program, so the
// difference is the recording's.
void BM_Tap(benchmark::State& state, platform::Vec2 at) {
  auto data = LargeRegionPicture();
  picture::GameViewModel model;
  RecountListener listener;
  listener.model = &model;
  listener.data = &data;
  NullPaintView view;
  view.data = &data;
  SeededRandom random(1);
  Chest chest(random, nullptr);
  content::RemoteConfig config;  // the chest rolls with the built-in chances
  engagement::NullAnalytics analytics;
  PaintController controller(model, listener, view, chest, config, analytics);
  const bool record = state.range(0) != 0;
  picture::PaintHistory history(data.Width, data.Height);
  history.ReserveForPainting();
  controller.Start(data, record ? &history : nullptr);
  model.UpdatePaintState(data);
  std::int32_t painted = 0;
  for (auto _ : state) {
    controller.Paint(at);
    painted = model.PaintedCount;
    benchmark::DoNotOptimize(view.uploaded);
    benchmark::DoNotOptimize(listener.hidden);
    state.PauseTiming();
    std::fill(data.Process->begin(), data.Process->end(), 0);
    model.PaintedCount = 0;
    history = picture::PaintHistory(data.Width, data.Height);
    history.ReserveForPainting();
    state.ResumeTiming();
  }
  state.counters["painted"] = static_cast<double>(painted);
}

void BM_TapFillsLargeRegion(benchmark::State& state) {
  BM_Tap(state, {201.5f, 201.5f});
}
BENCHMARK(BM_TapFillsLargeRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TapPaintsOneCell(benchmark::State& state) {
  BM_Tap(state, {200.5f, 200.5f});
}
BENCHMARK(BM_TapPaintsOneCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Labels of one 22 × 38 region (a 1080 × 1920 screen) of a picture with two-digit
// colours, half of its cells painted.
void BM_RegionTexts(benchmark::State& state) {
  CellLabels labels;
  labels.Width = 440;
  labels.Height = 440;
  std::mt19937 rng(3);
  auto indexs = std::make_shared<std::vector<std::uint8_t>>(440 * 440);
  for (auto& ix : *indexs) ix = static_cast<std::uint8_t>(rng() % 40);
  labels.Indexs = indexs;
  labels.Marks.resize(440 * 440);
  for (auto& m : labels.Marks) m = (rng() % 2) ? 255 : 0;
  platform::CancellationToken token;
  int id = 0;
  for (auto _ : state) {
    const picture::Int2 region{id % 20, (id / 20) % 11};
    auto texts = BuildRegionTexts(labels, region, {22, 38}, token);
    benchmark::DoNotOptimize(texts);
    ++id;
  }
}
BENCHMARK(BM_RegionTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tinfold::game

BENCHMARK_MAIN();
