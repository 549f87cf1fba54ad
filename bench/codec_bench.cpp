// PNG encoding of 580 × 380 thumbnails (the game's normal thumbnail size), ours against
// libpng with every png_set_* left at its default, on a cell picture like every stored
// thumbnail, a photograph and a grainy synthetic image. Each run reports the file size as the
// counter "file_bytes"; ours must be at least 4 × faster with a file no larger.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "codec/png_decoder.hpp"
#include "codec/png_encoder.hpp"
#include "imageutil/rgb_image.hpp"
#include "imageutil/texture_ext.hpp"

namespace {

using tinfold::imageutil::RgbImage;
using tinfold::imageutil::TextureExt;

constexpr int ThumbWidth = 580;
constexpr int ThumbHeight = 380;

// A 72 × 64-cell picture as the game stores it (one pixel per cell): a sun, hills, a
// house and sky bands in flat palette colours, the top third still unpainted (each
// cell in a light grey of its colour), then cut to a thumbnail like every stored one.
RgbImage CellPicture() {
  const int w = 72, h = 64;
  const std::uint8_t palette[][3] = {{120, 190, 240}, {150, 205, 245}, {250, 210, 60},
                                     {90, 170, 80},   {60, 140, 60},   {200, 80, 60},
                                     {240, 230, 210}, {110, 70, 40},   {250, 250, 250}};
  RgbImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int c = (y / 6) % 2;                                            // sky bands
      if ((x - 52) * (x - 52) + (y - 48) * (y - 48) < 64) c = 2;      // sun
      if (y < 20 + 6 * std::sin(x * 0.15)) c = 3;                     // hill
      if (y < 12 + 4 * std::sin(x * 0.3 + 1)) c = 4;                  // near hill
      if (x >= 14 && x < 34 && y >= 10 && y < 26) c = 6;              // house wall
      if (x >= 20 && x < 26 && y >= 10 && y < 18) c = 7;              // door
      if (y >= 26 && y < 36 && std::abs(x - 24) < 36 - y + 1) c = 5;  // roof
      if ((x * 7 + y * 13) % 97 == 0) c = 8;                          // sparkles
      const std::uint8_t* rgb = palette[c];
      std::uint8_t* out = &image.Pixels[(std::size_t(y) * w + x) * 3];
      if (y > 44) {
        int grey = (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000;
        grey = 200 + grey / 5;
        out[0] = out[1] = out[2] = static_cast<std::uint8_t>(grey);
      } else {
        out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2];
      }
    }
  }
  return TextureExt::Thumbnail(image, ThumbWidth, ThumbHeight, 36, 32);
}

// A real photograph (bench/data/README.md), enlarged to cover the thumbnail and cut.
RgbImage Photo() {
  std::ifstream in(std::string(TINFOLD_BENCH_DATA) + "/astronaut_440.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  auto image = tinfold::codec::DecodePng(bytes);
  if (!image) return {};
  return TextureExt::Thumbnail(*image, ThumbWidth, ThumbHeight, 220, 260);
}

// A harder case than any stored thumbnail: smooth light and shade over several octaves
// with strong sensor grain, where string matches stop paying for themselves.
RgbImage Grain() {
  const int w = 900, h = 620;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Value noise lattices, coarse to fine.
  std::vector<std::vector<float>> lattices;
  const int steps[] = {8, 16, 32, 64};
  for (int step : steps) {
    std::vector<float> lattice(std::size_t(w / step + 2) * (h / step + 2) * 3);
    for (float& v : lattice) v = unit(random);
    lattices.push_back(std::move(lattice));
  }
  RgbImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3)};
  std::normal_distribution<float> grain(0.0f, 3.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        float v = 0.0f, weight = 0.5f;
        for (std::size_t o = 0; o < lattices.size(); ++o) {
          int step = steps[lattices.size() - 1 - o];
          int cols = w / step + 2;
          const auto& lat = lattices[lattices.size() - 1 - o];
          float fx = float(x) / float(step), fy = float(y) / float(step);
          int ix = int(fx), iy = int(fy);
          float tx = fx - float(ix), ty = fy - float(iy);
          auto at = [&](int i, int j) { return lat[(std::size_t(j) * cols + i) * 3 + c]; };
          float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
          float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
          v += weight * (top * (1 - ty) + bottom * ty);
          weight *= 0.5f;
        }
        float value = v * 255.0f / 0.9375f + grain(random);
        image.Pixels[(std::size_t(y) * w + x) * 3 + c] =
            static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
    }
  }
  return TextureExt::Thumbnail(image, ThumbWidth, ThumbHeight, 450, 310);
}

const char* const ImageNames[] = {"cells", "photo", "grain"};

const RgbImage& Image(int which) {
  static const RgbImage images[] = {CellPicture(), Photo(), Grain()};
  return images[which];
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng at its defaults; rows handed over from the top, as the file stores them.
std::vector<std::uint8_t> EncodeWithLibpng(png_bytepp rows, int width, int height) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_EncodePng_Ours(benchmark::State& state) {
  const RgbImage& image = Image(static_cast<int>(state.range(0)));
  if (image.Pixels.empty()) {
    state.SkipWithError("the benchmark photo is missing");
    return;
  }
  tinfold::codec::PngEncodeOptions options;
  if (state.range(1) > 0) options.CompressionLevel = static_cast<int>(state.range(1));
  std::size_t size = 0;
  for (auto _ : state) {
    auto file = tinfold::codec::EncodePng(image, options);
    if (!file) {
      state.SkipWithError(file.error().Message.c_str());
      return;
    }
    size = file->size();
    benchmark::DoNotOptimize(file->data());
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.SetLabel(ImageNames[state.range(0)]);
}

void BM_EncodePng_Libpng(benchmark::State& state) {
  const RgbImage& image = Image(static_cast<int>(state.range(0)));
  if (image.Pixels.empty()) {
    state.SkipWithError("the benchmark photo is missing");
    return;
  }
  // The buffer runs bottom-up; libpng wants the top row first.
  std::vector<png_bytep> rows;
  for (int y = image.Height - 1; y >= 0; --y) {
    rows.push_back(const_cast<png_bytep>(&image.Pixels[std::size_t(y) * image.Width * 3]));
  }
  std::size_t size = 0;
  for (auto _ : state) {
    auto file = EncodeWithLibpng(rows.data(), image.Width, image.Height);
    size = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.SetLabel(ImageNames[state.range(0)]);
}

// Args: image (0 cells, 1 photo, 2 grain), libdeflate level (0 = the encoder's default).
BENCHMARK(BM_EncodePng_Libpng)->ArgsProduct({{0, 1, 2}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng_Ours)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->ArgsProduct({{0, 1, 2}, {2, 4, 6}})
    ->Unit(benchmark::kMillisecond);

// Reading the 440 × 440 photo file: our reader (libdeflate and our unfiltering) against
// libpng's simplified reader.
std::vector<std::uint8_t> PhotoFile() {
  std::ifstream in(std::string(TINFOLD_BENCH_DATA) + "/astronaut_440.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DecodePng_Ours(benchmark::State& state) {
  const auto file = PhotoFile();
  for (auto _ : state) {
    auto image = tinfold::codec::DecodePng(file);
    benchmark::DoNotOptimize(image->Pixels.data());
  }
}
BENCHMARK(BM_DecodePng_Ours)->Unit(benchmark::kMicrosecond);

void BM_DecodePng_Libpng(benchmark::State& state) {
  const auto file = PhotoFile();
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&png, file.data(), file.size());
    png.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(png));
    png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_DecodePng_Libpng)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
