/*
 * Times the picture code on generated data: decoding a record, flood filling and summing up
 * painting progress. One seeded generator supplies the 440 × 440 picture to all cases but the 1024
 * × 1024 fill, which uses a single colour. Decoding is measured twice on the same bytes, once
 * through the record reader and once as bare LZ4, so the difference shows what the reader adds.
 * The fills and the summary change state as they run, so each iteration first resets what the last
 * one changed.
 */
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstring>
#include <random>
#include <vector>

#include "picture/game_view_model.hpp"
#include "picture/lz4_block.hpp"
#include "picture/paint_data.hpp"
#include "picture/paint_tools.hpp"

namespace tinfold::picture {
namespace {

// A picture like the catalogue's: blobs of ~20 colours (nearest of 120 seeds), so
// the indices have the long runs and repeats LZ4 meets in real records.
PaintData BlobPicture(int width, int height) {
  // The fixed seed gives the same blobs on every run, so timings can be compared between builds.
  std::mt19937 random(42);
  struct Seed {
    int X, Y;
    std::uint8_t Colour;
  };
  std::vector<Seed> seeds;
  for (int i = 0; i < 120; ++i) {
    seeds.push_back({static_cast<int>(random() % width), static_cast<int>(random() % height),
                     static_cast<std::uint8_t>(random() % 20)});
  }
  PaintData data;
  data.Width = width;
  data.Height = height;
  for (int i = 0; i < 20; ++i) {
    data.Palette.push_back(
        ToColor(ByteColor{static_cast<std::uint8_t>(i * 12), static_cast<std::uint8_t>(255 - i * 9),
                          static_cast<std::uint8_t>(i * 5)}));
  }
  data.Indexs.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Negative means no seed has been tried yet. Squared distances order the seeds as true ones
      // would, without a square root; on a tie the earlier seed wins.
      long best = -1;
      std::uint8_t colour = 0;
      for (const auto& s : seeds) {
        const long d = long(s.X - x) * (s.X - x) + long(s.Y - y) * (s.Y - y);
        if (best < 0 || d < best) {
          best = d;
          colour = s.Colour;
        }
      }
      data.Indexs[static_cast<std::size_t>(y) * width + x] = colour;
    }
  }
  return data;
}

// Encoded once, on first use, and shared by both decoding cases; value() throws if the encoding
// failed.
const std::vector<std::uint8_t>& Record440() {
  static const std::vector<std::uint8_t> bytes = BlobPicture(440, 440).ToBytes().value();
  return bytes;
}

void BM_RecordDecode440(benchmark::State& state) {
  const auto& bytes = Record440();
  for (auto _ : state) {
    // A new reader each time, so every iteration decodes from the first byte.
    BinaryReader reader(bytes);
    auto data = PaintData::FromBinaryReader(reader);
    benchmark::DoNotOptimize(data);
  }
  state.counters["record_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RecordDecode440);

void BM_Lz4DecompressBare440(benchmark::State& state) {
  // The same block, decompressed alone into a buffer that already exists.
  const auto& bytes = Record440();
  // The block starts after one count byte, three bytes for each counted colour and 12 more: with
  // 20 colours, at byte 73.
  const std::size_t header = 1 + 3 * std::size_t{bytes[0]} + 12;
  const char* block = reinterpret_cast<const char*>(bytes.data() + header);
  const int blockSize = static_cast<int>(bytes.size() - header);
  std::vector<char> out(440 * 440);
  for (auto _ : state) {
    const int n = LZ4_decompress_safe(block, out.data(), blockSize, static_cast<int>(out.size()));
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Lz4DecompressBare440);

// Every cell has index 0, so the region to fill is the whole picture. Clearing the progress
// happens with the timer paused, and in place, so the buffer stays the one set up before the tools
// were made. The counter divides the time by the cells: a fill of 10.5 ms shows as about 10 ns.
void BM_Fill1024OneColour(benchmark::State& state) {
  PaintData data;
  data.Width = 1024;
  data.Height = 1024;
  data.Palette.resize(1);
  data.Indexs.assign(1024 * 1024, 0);
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  PaintTools tools(data);
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(data.Process->data(), 0, data.Process->size());
    state.ResumeTiming();
    tools.Fill({512, 512});
    benchmark::ClobberMemory();
  }
  // Shown as time per cell.
  state.counters["per_cell"] = benchmark::Counter(
      1024.0 * 1024.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fill1024OneColour)->Unit(benchmark::kMillisecond);

// Starts from the centre cell, so it covers just the blob there, with an irregular edge, unlike
// the full square above.
void BM_FillBlobRegion440(benchmark::State& state) {
  PaintData data = BlobPicture(440, 440);
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  PaintTools tools(data);
  for (auto _ : state) {
    state.PauseTiming();
    std::memset(data.Process->data(), 0, data.Process->size());
    state.ResumeTiming();
    tools.Fill({220, 220});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillBlobRegion440)->Unit(benchmark::kMicrosecond);

// The summary on 440 × 440 with `state.range(0)` percent of the cells painted,
// painted colour by colour as a player does.
void BM_Summary440(benchmark::State& state) {
  PaintData data = BlobPicture(440, 440);
  data.Process = std::vector<std::uint8_t>(data.Indexs.size(), 0);
  // Multiplied before dividing, so the percentage isn't lost to integer division: 50 gives 96800
  // of 193600 cells.
  const auto target = static_cast<std::size_t>(data.Indexs.size() * state.range(0) / 100);
  std::size_t painted = 0;
  // Both loops stop at the target, which leaves the early colours complete, at most one partly
  // painted and the rest untouched.
  for (int colour = 0; colour < 20 && painted < target; ++colour) {
    for (std::size_t i = 0; i < data.Indexs.size() && painted < target; ++i) {
      if (data.Indexs[i] == colour) {
        (*data.Process)[i] = 255;
        ++painted;
      }
    }
  }
  GameViewModel model;
  for (auto _ : state) {
    // Reset so that each update starts from the same count, not from the previous iteration's
    // result.
    model.PaintedCount = 0;
    benchmark::DoNotOptimize(model.UpdatePaintState(data));
  }
}
BENCHMARK(BM_Summary440)->Arg(0)->Arg(50)->Arg(95)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tinfold::picture

BENCHMARK_MAIN();
