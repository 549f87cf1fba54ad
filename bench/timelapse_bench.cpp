#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "finished/replay_order.hpp"
#include "picture/paint_history.hpp"

namespace tinfold::finished {
namespace {

constexpr int Side = 440;

// A photo-like 440 × 440 picture of 30 colours in blobs of 8 × 8 cells with speckle.
ViewData Picture() {
  std::mt19937 random(3);
  ViewData view;
  view.Width = view.Height = Side;
  for (int i = 0; i < 30; ++i) {
    view.Palette.push_back({static_cast<float>(i % 5) / 4, static_cast<float>(i / 5) / 5, 0.4f, 1});
  }
  view.Indexs.resize(Side * Side);
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      int blob = ((x / 8) * 7 + (y / 8) * 13) % 30;
      if (random() % 10 == 0) blob = static_cast<int>(random() % 30);
      view.Indexs[static_cast<std::size_t>(y * Side + x)] = static_cast<std::uint8_t>(blob);
    }
  }
  return view;
}

// Painted as a player paints: blocks in a shuffled order, then the rest cell by cell.
picture::PaintHistory Played() {
  std::mt19937 random(7);
  picture::PaintHistory history(Side, Side);
  std::vector<bool> painted(Side * Side);
  std::vector<int> blocks(Side / 8 * Side / 8);
  std::iota(blocks.begin(), blocks.end(), 0);
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (std::size_t b = 0; b + 200 < blocks.size(); ++b) {
    const int bx = blocks[b] % (Side / 8) * 8, by = blocks[b] / (Side / 8) * 8;
    for (int y = by; y < by + 8; ++y) {
      for (int x = bx; x < bx + 8; ++x) {
        history.AddCell(y * Side + x);
        painted[static_cast<std::size_t>(y * Side + x)] = true;
      }
    }
    history.EndAction();
  }
  for (int c = 0; c < Side * Side; ++c) {
    if (!painted[static_cast<std::size_t>(c)]) history.Record({c});
  }
  return history;
}

// The write at every save of a finished-size history (on the main thread).
void BM_HistoryEncode440(benchmark::State& state) {
  const auto history = Played();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = history.Encode();
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HistoryEncode440)->Unit(benchmark::kMillisecond);

// The share: the order from the history file, the frames and the GIF (on a worker).
void BM_TimelapseGif440(benchmark::State& state) {
  const auto view = Picture();
  const auto file = Played().Encode();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto order = ReplayOrder::For(view, picture::PaintHistory::Decode(file));
    auto gif = EncodeTimelapseGif(view, order.Order);
    bytes = gif ? gif->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TimelapseGif440)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinfold::finished

BENCHMARK_MAIN();
