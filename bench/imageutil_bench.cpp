// Quantizer and thumbnail speed on a real photo. The pngquant case runs Debian's
// pngquant on the same photo as a whole process, for comparison; it is skipped when
// pngquant is not installed.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "import/imageutil/image_util.hpp"
#include "import/imageutil/lab.hpp"
#include "import/imageutil/nearest_color.hpp"
#include "import/imageutil/octree_palette.hpp"
#include "import/imageutil/texture_ext.hpp"

namespace {

using tinfold::imageutil::ImageUtil;
using tinfold::imageutil::Lab;
using tinfold::imageutil::NearestColor;
using tinfold::imageutil::OctreePalette;
using tinfold::imageutil::RgbImage;
using tinfold::imageutil::TextureExt;

const std::string PhotoPath = std::string(TINFOLD_BENCH_DATA) + "/astronaut_440.png";

RgbImage ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    throw std::runtime_error("cannot read " + path);
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.Pixels.resize(PNG_IMAGE_SIZE(png));
  // A negative stride stores the rows bottom-up, as the game keeps them.
  if (!png_image_finish_read(&png, nullptr, image.Pixels.data(),
                             -static_cast<png_int_32>(png.width * 3), nullptr)) {
    throw std::runtime_error("cannot decode " + path);
  }
  return image;
}

const RgbImage& Photo() {
  static const RgbImage photo = ReadPng(PhotoPath);
  return photo;
}

void BM_ColorQuantizer(benchmark::State& state) {
  const RgbImage& photo = Photo();
  const int colors = static_cast<int>(state.range(0));
  const bool dither = state.range(1) != 0;
  RgbImage image = photo;
  for (auto _ : state) {
    // Refilling the buffer is part of the loop; it costs a few hundredths of a millisecond.
    std::copy(photo.Pixels.begin(), photo.Pixels.end(), image.Pixels.begin());
    ImageUtil::ColorQuantizer(image, colors, dither);
    benchmark::DoNotOptimize(image.Pixels.data());
  }
  state.SetLabel(std::to_string(photo.Width) + "x" + std::to_string(photo.Height));
}
BENCHMARK(BM_ColorQuantizer)
    ->ArgNames({"colors", "dither"})
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({24, 0})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Unit(benchmark::kMillisecond);

// The stages of one call on the photo, apart: the palette from the colour counts, and the
// nearest palette colour of every distinct colour (its L*a*b* conversion included).
void BM_OctreePalette(benchmark::State& state) {
  const auto counts = ImageUtil::PaletteCount(Photo().Pixels);
  for (auto _ : state) benchmark::DoNotOptimize(OctreePalette(counts.Entries(), 32).size());
}
BENCHMARK(BM_OctreePalette)->Unit(benchmark::kMicrosecond);

void BM_NearestColor(benchmark::State& state) {
  const auto counts = ImageUtil::PaletteCount(Photo().Pixels);
  const NearestColor nearest(OctreePalette(counts.Entries(), 32));
  for (auto _ : state) {
    int sum = 0;
    for (const auto& e : counts) sum += nearest.Find(e.Color);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(counts.size()));
}
BENCHMARK(BM_NearestColor)->Unit(benchmark::kMicrosecond);

void BM_LabFromRGB(benchmark::State& state) {
  const auto counts = ImageUtil::PaletteCount(Photo().Pixels);
  for (auto _ : state) {
    float sum = 0;
    for (const auto& e : counts) sum += Lab::FromRGB(e.Color).L;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(counts.size()));
}
BENCHMARK(BM_LabFromRGB)->Unit(benchmark::kMicrosecond);

void BM_PngquantProcess(benchmark::State& state) {
  if (std::system("command -v pngquant >/dev/null 2>&1") != 0) {
    state.SkipWithError("pngquant is not installed; comparison skipped");
    return;
  }
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("tinfold_bench_pngquant_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path in = dir / "photo.png";
  const fs::path out = dir / "photo-32.png";
  fs::copy_file(PhotoPath, in, fs::copy_options::overwrite_existing);
  // pngquant spreads its work over OpenMP threads; threads:1 pins it to one core, like
  // the quantizer (0 leaves it at its default).
  const std::string threads =
      state.range(0) > 0 ? "OMP_NUM_THREADS=" + std::to_string(state.range(0)) + " " : "";
  const std::string command = threads + "pngquant 32 --speed 3 --nofs --force --output '" +
                              out.string() + "' '" + in.string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("pngquant failed");
      break;
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_PngquantProcess)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Thumbnail(benchmark::State& state) {
  const RgbImage big = TextureExt::Scale(Photo(), 1000, 1000);
  for (auto _ : state) {
    RgbImage thumb = TextureExt::Thumbnail(big, 580, 380, 500, 500);
    benchmark::DoNotOptimize(thumb.Pixels.data());
  }
  state.SetLabel("1000x1000 to 580x380");
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMicrosecond);

void BM_ImportScale(benchmark::State& state) {
  // The largest import size level from a 1000 × 1000 photo.
  const RgbImage big = TextureExt::Scale(Photo(), 1000, 1000);
  for (auto _ : state) {
    RgbImage scaled = ImageUtil::Scale(big, 0.44f);
    benchmark::DoNotOptimize(scaled.Pixels.data());
  }
}
BENCHMARK(BM_ImportScale)->Unit(benchmark::kMicrosecond);

void BM_PaletteCount(benchmark::State& state) {
  const RgbImage& photo = Photo();
  for (auto _ : state) benchmark::DoNotOptimize(ImageUtil::PaletteCount(photo.Pixels).size());
  state.SetLabel(std::to_string(ImageUtil::PaletteCount(photo.Pixels).size()) + " colours");
}
BENCHMARK(BM_PaletteCount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
