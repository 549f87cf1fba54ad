// The photo import's speed on a phone-sized photo: a 4000 × 3000 JPEG (the benchmark
// astronaut enlarged, with sensor-like noise, quality 90, EXIF orientation 6), from its
// bytes to all sixteen variants, each stage on its own and the whole as the import screen
// runs it (the four size levels on four workers). Run it on two cores:
//   taskset -c 0,1 build/release/bench/import_bench
// BM_DecodeTurnCopyScale (a turned copy, as before) and BM_DecodeTurnGridScale (the levels
// scaled through the turn) time the decoding and turning at 12 and 48 megapixels in one run,
// with and without the four level scales and the screen's preview.
// BM_ImageMagickSixteen runs ImageMagick's convert (TINFOLD_CONVERT, else
// /usr/bin/convert-im6.q16, else /usr/bin/convert) for the same sixteen variants as whole
// processes; it is skipped when there is none. BM_SliderTexture builds and uploads the
// preview texture of the largest variant, as a slider's move does.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "codec/decode_image.hpp"
#include "imageutil/image_util.hpp"
#include "imageutil/texture_ext.hpp"
#include "import/native_service.hpp"
#include "import/photo_import.hpp"
#include "platform/sdl/gl_graphics.hpp"
#include "platform/sdl/sdl_window.hpp"

extern char** environ;

namespace {

using tinfold::imageutil::ImageUtil;
using tinfold::imageutil::RgbImage;
using tinfold::imageutil::TextureExt;
namespace imp = tinfold::import;

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
// A 48-megapixel sensor's full size; over the import's limit, so only its decoding is timed.
constexpr int LargeWidth = 8000;
constexpr int LargeHeight = 6000;

RgbImage ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) throw std::runtime_error(path);
  png.format = PNG_FORMAT_RGB;
  RgbImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  image.Pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
    throw std::runtime_error(path);
  }
  return image;
}

// An APP1 "Exif" segment with Orientation = 6 (little-endian TIFF).
std::vector<std::uint8_t> ExifOrientationSix() {
  const std::uint8_t tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3,
                               0,   1,   0,  0, 0, 6, 0, 0, 0, 0, 0,    0,    0};
  std::vector<std::uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), std::begin(tiff), std::end(tiff));
  const std::size_t length = segment.size() - 2;
  segment[2] = static_cast<std::uint8_t>(length >> 8);
  segment[3] = static_cast<std::uint8_t>(length);
  return segment;
}

std::vector<std::uint8_t> MakePhoneJpeg(int photoWidth, int photoHeight) {
  RgbImage small = ReadPng(std::string(TINFOLD_BENCH_DATA) + "/astronaut_440.png");
  // Stored landscape, as a phone held upright stores it (orientation 6).
  std::vector<std::uint8_t> pixels(std::size_t(photoWidth) * photoHeight * 3);
  std::mt19937 noise(7);
  std::normal_distribution<float> grain(0, 4);
  for (int y = 0; y < photoHeight; ++y) {
    for (int x = 0; x < photoWidth; ++x) {
      const int sx = x * small.Width / photoWidth, sy = y * small.Height / photoHeight;
      const std::uint8_t* s = &small.Pixels[(std::size_t(sy) * small.Width + sx) * 3];
      std::uint8_t* d = &pixels[(std::size_t(y) * photoWidth + x) * 3];
      for (int c = 0; c < 3; ++c) {
        d[c] = static_cast<std::uint8_t>(std::clamp(s[c] + grain(noise), 0.0f, 255.0f));
      }
    }
  }
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(handle, pixels.data(), photoWidth, 0, photoHeight, TJPF_RGB, &out, &size, TJSAMP_420,
              90, 0);
  std::vector<std::uint8_t> bytes(out, out + size);
  tjFree(out);
  tjDestroy(handle);
  auto exif = ExifOrientationSix();
  bytes.insert(bytes.begin() + 2, exif.begin(), exif.end());
  return bytes;
}

const std::vector<std::uint8_t>& PhoneJpeg() {
  static const std::vector<std::uint8_t> jpeg = MakePhoneJpeg(PhotoWidth, PhotoHeight);
  return jpeg;
}

const std::vector<std::uint8_t>& LargeJpeg() {
  static const std::vector<std::uint8_t> jpeg = MakePhoneJpeg(LargeWidth, LargeHeight);
  return jpeg;
}

const imp::UprightPhoto& Upright() {
  static const imp::UprightPhoto photo = [] {
    const auto& jpeg = PhoneJpeg();
    return *imp::DecodePhoto(jpeg, imp::NativeService::OrientationPhoto(jpeg));
  }();
  return photo;
}

// The photo turned and scaled to the four size levels, as the import did before: the
// whole photo decoded (a damaged scan accepted), a turned copy made, and each level scaled
// from the copy.
void BM_DecodeTurnCopyScale(benchmark::State& state) {
  const auto& jpeg = state.range(0) == 48 ? LargeJpeg() : PhoneJpeg();
  const int rotate = imp::NativeService::OrientationPhoto(jpeg);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto decoded = tinfold::codec::DecodeImage(jpeg);
    RgbImage upright = TextureExt::Rotate(std::move(*decoded), rotate);
    if (state.range(1) != 0) {
      for (const auto& level : imp::ImportSizes(upright.Width, upright.Height)) {
        bytes += ImageUtil::Scale(upright, level.Scale).Pixels.size();
      }
    }
    benchmark::DoNotOptimize(upright.Pixels.data());
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DecodeTurnCopyScale)
    ->ArgNames({"MP", "scale"})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({48, 0})
    ->Args({48, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same as the import does it now: the photo decoded whole, each level scaled through
// the turn. With `preview` the screen's preview is made too.
void BM_DecodeTurnGridScale(benchmark::State& state) {
  const auto& jpeg = state.range(0) == 48 ? LargeJpeg() : PhoneJpeg();
  const int rotate = imp::NativeService::OrientationPhoto(jpeg);
  const imp::PhotoDecoding decoding{std::uint64_t{1} << 26, state.range(2) != 0};
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto photo = imp::DecodePhoto(jpeg, rotate, decoding);
    if (!photo) {
      state.SkipWithError(photo.error().Message.c_str());
      return;
    }
    if (state.range(1) != 0) {
      for (const auto& level : imp::ImportSizes(photo->Width(), photo->Height())) {
        bytes += ImageUtil::Scale(photo->Upright(), level.Scale).Pixels.size();
      }
    }
    benchmark::DoNotOptimize(photo->Stored.Pixels.data());
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DecodeTurnGridScale)
    ->ArgNames({"MP", "scale", "preview"})
    ->Args({12, 0, 0})
    ->Args({12, 1, 0})
    ->Args({12, 1, 1})
    ->Args({48, 0, 0})
    ->Args({48, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Decode(benchmark::State& state) {
  const auto& jpeg = PhoneJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(tinfold::codec::DecodeImage(jpeg));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rotate(benchmark::State& state) {
  const auto& jpeg = PhoneJpeg();
  RgbImage decoded = *tinfold::codec::DecodeImage(jpeg);
  for (auto _ : state) {
    state.PauseTiming();
    RgbImage copy = decoded;
    state.ResumeTiming();
    benchmark::DoNotOptimize(TextureExt::Rotate(std::move(copy), 90));
  }
}
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleLevel(benchmark::State& state) {
  const auto& photo = Upright();
  const auto level = imp::ImportSizes(photo.Width(), photo.Height())[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(ImageUtil::Scale(photo.Upright(), level.Scale));
}
BENCHMARK(BM_ScaleLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four colour levels of one size level, one after the other (one worker's share).
void BM_QuantizeLevel(benchmark::State& state) {
  const auto& photo = Upright();
  const auto level = imp::ImportSizes(photo.Width(), photo.Height())[state.range(0)];
  const RgbImage scaled = ImageUtil::Scale(photo.Upright(), level.Scale);
  for (auto _ : state) {
    for (int c = 0; c < imp::LevelCount; ++c) {
      RgbImage variant = scaled;
      ImageUtil::ColorQuantizer(variant, imp::ColorLevel[c], false);
      benchmark::DoNotOptimize(variant);
    }
  }
}
BENCHMARK(BM_QuantizeLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole analysis as the screen runs it: decode and turn upright, then the four size
// levels on four threads, each scaling and quantizing its four variants.
void BM_ImportSixteenVariants(benchmark::State& state) {
  const auto& jpeg = PhoneJpeg();
  for (auto _ : state) {
    auto photo = imp::DecodePhoto(jpeg, imp::NativeService::OrientationPhoto(jpeg));
    const auto sizes = imp::ImportSizes(photo->Width(), photo->Height());
    std::atomic<int> progress{0};
    std::array<std::array<RgbImage, imp::LevelCount>, imp::LevelCount> variants;
    std::vector<std::thread> workers;
    for (int i = 0; i < imp::LevelCount; ++i) {
      workers.emplace_back(
          [&, i] { variants[i] = imp::AnalyzeLevel(*photo, sizes[i], progress, {}); });
    }
    for (auto& w : workers) w.join();
    if (progress.load() != imp::VariantCount) state.SkipWithError("not all variants");
    benchmark::DoNotOptimize(variants);
  }
}
BENCHMARK(BM_ImportSixteenVariants)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

std::string ConvertProgram() {
  if (const char* set = std::getenv("TINFOLD_CONVERT")) return set;
  for (const char* path : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return {};
}

int Run(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ImageMagick: `convert PHOTO -resize WxH! -colors N OUT` for the sixteen variants (the
// photo carries its orientation, which -resize ignores, so the sizes are the stored ones
// turned: the same cell counts).
void BM_ImageMagickSixteen(benchmark::State& state) {
  const std::string convert = ConvertProgram();
  if (convert.empty()) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  const auto folder = std::filesystem::temp_directory_path() / "tinfold-import-bench";
  std::filesystem::create_directories(folder);
  const std::string photo = (folder / "photo.jpg").string();
  const auto& jpeg = PhoneJpeg();
  std::ofstream(photo, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  const auto sizes = imp::ImportSizes(PhotoWidth, PhotoHeight);
  for (auto _ : state) {
    for (int s = 0; s < imp::LevelCount; ++s) {
      for (int c = 0; c < imp::LevelCount; ++c) {
        std::ostringstream size;
        size << sizes[s].Width << 'x' << sizes[s].Height << '!';
        if (Run({convert, photo, "-resize", size.str(), "-colors",
                 std::to_string(imp::ColorLevel[c]), (folder / "out.png").string()}) != 0) {
          state.SkipWithError("convert failed");
          return;
        }
      }
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImageMagickSixteen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A slider's move: the RGB texture of the 440 × 440 level's variant, made and uploaded.
void BM_SliderTexture(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tinfold::platform::sdl::WindowOptions options;
  options.Headless = true;
  auto window = tinfold::platform::sdl::SdlWindow::Create(options);
  if (!window) {
    state.SkipWithError(window.error().Message.c_str());
    return;
  }
  auto graphics = tinfold::platform::sdl::GlGraphics::Create((*window)->IsGles(), nullptr);
  if (!graphics) {
    state.SkipWithError(graphics.error().Message.c_str());
    return;
  }
  const auto& photo = Upright();
  const auto level = imp::ImportSizes(photo.Width(), photo.Height())[3];
  RgbImage variant = ImageUtil::Scale(photo.Upright(), level.Scale);
  ImageUtil::ColorQuantizer(variant, 32, false);
  for (auto _ : state) {
    auto texture = (*graphics)->CreateTexture(
        variant.Width, variant.Height, tinfold::platform::TextureFormat::Rgb8, variant.Pixels);
    benchmark::DoNotOptimize(texture);
  }
  state.counters["width"] = level.Width;
  state.counters["height"] = level.Height;
}
BENCHMARK(BM_SliderTexture)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
