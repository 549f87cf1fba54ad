#include <benchmark/benchmark.h>

#include <random>

#include "sheet/sheet_pdf.hpp"

namespace tinfold::sheet {
namespace {

constexpr int Side = 440;

// A photo-like 440 × 440 picture of 30 colours in blobs of 8 × 8 cells with speckle, so
// the numbers run from 1 to 30 and the colour runs are short.
SheetPicture Picture() {
  std::mt19937 random(3);
  SheetPicture p;
  p.Title = "photo";
  p.Width = p.Height = Side;
  for (int i = 0; i < 30; ++i) {
    p.Palette.push_back(
        {static_cast<std::uint8_t>(i % 5 * 60), static_cast<std::uint8_t>(i / 5 * 50), 100});
  }
  p.Indexs.resize(Side * Side);
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      int blob = ((x / 8) * 7 + (y / 8) * 13) % 30;
      if (random() % 10 == 0) blob = static_cast<int>(random() % 30);
      p.Indexs[static_cast<std::size_t>(y * Side + x)] = static_cast<std::uint8_t>(blob);
    }
  }
  return p;
}

// The whole PDF in memory, fonts looked up included (the reference: under a second).
void BM_Sheet440(benchmark::State& state) {
  const auto picture = Picture();
  SheetOptions options;
  options.Colors = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto pdf = RenderSheet(picture, options);
    if (!pdf) state.SkipWithError(pdf.error().Message.c_str());
    bytes = pdf ? pdf->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pages"] = SheetPageCount(picture, options);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Sheet440)->Arg(0)->Arg(1)->ArgName("colors")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinfold::sheet

BENCHMARK_MAIN();
