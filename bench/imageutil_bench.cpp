// Quantizer and thumbnail speed on a real photo. The process cases run `tinfold-tool
// quantize` and Debian's pngquant (`--speed 3`, one thread) on the same photo as whole
// processes, for comparison; pngquant's is skipped when it is not installed. Set
// TINFOLD_REFERENCE_TOOL to another build's tinfold-tool to time it in the same run, and
// interleave the cases on one core:
//   taskset -c 0 imageutil_bench --benchmark_filter=Process --benchmark_repetitions=10
//     --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "imageutil/image_util.hpp"
#include "imageutil/lab.hpp"
#include "imageutil/nearest_color.hpp"
#include "imageutil/octree_palette.hpp"
#include "imageutil/texture_ext.hpp"

extern char** environ;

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

// Runs a program to its end, without a shell; its exit status, or -1.
int Spawn(const std::vector<std::string>& words, const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envText(extraEnv);
  for (char** e = environ; *e; ++e) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The photo copied into a folder of its own, and an output path beside it.
struct ProcessFolder {
  explicit ProcessFolder(const std::string& name) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("tinfold_bench_" + name + "_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(PhotoPath, dir / "photo.png", fs::copy_options::overwrite_existing);
  }
  ~ProcessFolder() { std::filesystem::remove_all(dir); }
  std::string In() const { return (dir / "photo.png").string(); }
  std::string Out() const { return (dir / "photo-32.png").string(); }
  std::filesystem::path dir;
};

void BM_PngquantProcess(benchmark::State& state) {
  if (std::system("command -v pngquant >/dev/null 2>&1") != 0) {
    state.SkipWithError("pngquant is not installed; comparison skipped");
    return;
  }
  ProcessFolder folder("pngquant");
  // pngquant spreads its work over OpenMP threads; threads:1 pins it to one thread, like
  // the quantizer (0 leaves it at its default).
  std::vector<std::string> env;
  if (state.range(0) > 0) env.push_back("OMP_NUM_THREADS=" + std::to_string(state.range(0)));
  const std::vector<std::string> command = {
      "pngquant", "32", "--speed", "3", "--nofs", "--force", "--output", folder.Out(), folder.In()};
  for (auto _ : state) {
    if (Spawn(command, env) != 0) {
      state.SkipWithError("pngquant failed");
      break;
    }
  }
}
BENCHMARK(BM_PngquantProcess)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `tinfold-tool quantize PHOTO --colors 32` as a whole process: this build's tool, and with
// reference:1 the one TINFOLD_REFERENCE_TOOL names.
void BM_ToolQuantizeProcess(benchmark::State& state) {
  const char* reference = std::getenv("TINFOLD_REFERENCE_TOOL");
  if (state.range(0) != 0 && !reference) {
    state.SkipWithError("TINFOLD_REFERENCE_TOOL is not set");
    return;
  }
  const std::string tool = state.range(0) != 0 ? reference : TINFOLD_TOOL_PATH;
  ProcessFolder folder("tool" + std::to_string(state.range(0)));
  const std::vector<std::string> command = {tool, "quantize", folder.In(), "--colors",
                                            "32", "--out",    folder.Out()};
  for (auto _ : state) {
    if (Spawn(command) != 0) {
      state.SkipWithError("tinfold-tool failed");
      break;
    }
  }
}
BENCHMARK(BM_ToolQuantizeProcess)
    ->ArgName("reference")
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
