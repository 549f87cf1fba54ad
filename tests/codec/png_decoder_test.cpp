#include "codec/png_decoder.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "codec/libpng_writer.hpp"

namespace tinfold::codec {
namespace {

using testing::Layout;
using testing::LibpngOptions;
using testing::WriteWithLibpng;

// A 5 × 3 RGBA image, top row first, whose rows and columns all differ. Grey layouts
// read only the red channel, so the test compares what each layout can hold.
struct Sample {
  int Width = 5;
  int Height = 3;
  std::vector<std::uint8_t> Rgba;
};

Sample MakeSample(bool grey, bool opaque) {
  Sample s;
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x) {
      auto r = static_cast<std::uint8_t>(40 * x + 7 * y);
      auto g = grey ? r : static_cast<std::uint8_t>(200 - 30 * y);
      auto b = grey ? r : static_cast<std::uint8_t>(11 * x * y);
      auto a = opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(60 * y + x);
      s.Rgba.insert(s.Rgba.end(), {r, g, b, a});
    }
  }
  return s;
}

std::vector<std::uint8_t> ToRgb(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  return rgb;
}

std::vector<std::uint8_t> FlipRows(const std::vector<std::uint8_t>& pixels, int width, int height,
                                   int channels) {
  std::vector<std::uint8_t> out;
  std::size_t stride = std::size_t(width) * channels;
  for (int y = height - 1; y >= 0; --y) {
    out.insert(out.end(), pixels.begin() + stride * y, pixels.begin() + stride * (y + 1));
  }
  return out;
}

struct LayoutCase {
  const char* Name;
  LibpngOptions Options;
  bool Grey;
  bool HasAlpha;
};

class PngLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PngLayoutTest, DecodesToRgbAndRgbaInBothRowOrders) {
  const LayoutCase& c = GetParam();
  Sample s = MakeSample(c.Grey, !c.HasAlpha);
  auto file = WriteWithLibpng(s.Rgba, s.Width, s.Height, c.Options);
  ASSERT_FALSE(file.empty());
  std::vector<std::uint8_t> direct;
  int w = 0, h = 0;
  const bool simple = (c.Options.Kind == Layout::Rgb || c.Options.Kind == Layout::Rgba ||
                       c.Options.Kind == Layout::Grey) &&
                      c.Options.BitDepth == 8 && !c.Options.Interlaced;
  EXPECT_EQ(DecodePngDirect(file, RowOrder::TopDown, 4, direct, w, h), simple);

  auto topDown = DecodePng(file, RowOrder::TopDown);
  ASSERT_TRUE(topDown) << topDown.error().Message;
  EXPECT_EQ(topDown->Width, s.Width);
  EXPECT_EQ(topDown->Height, s.Height);
  // Alpha is dropped, not blended: the colour values stay as stored.
  EXPECT_EQ(topDown->Pixels, ToRgb(s.Rgba));

  auto bottomUp = DecodePng(file);
  ASSERT_TRUE(bottomUp);
  EXPECT_EQ(bottomUp->Pixels, FlipRows(ToRgb(s.Rgba), s.Width, s.Height, 3));

  auto rgba = DecodePngRgba(file, RowOrder::TopDown);
  ASSERT_TRUE(rgba) << rgba.error().Message;
  EXPECT_EQ(rgba->Pixels, s.Rgba);
  auto rgbaBottomUp = DecodePngRgba(file);
  ASSERT_TRUE(rgbaBottomUp);
  EXPECT_EQ(rgbaBottomUp->Pixels, FlipRows(s.Rgba, s.Width, s.Height, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PngLayoutTest,
    ::testing::Values(LayoutCase{"Rgb8", {Layout::Rgb, 8, false}, false, false},
                      LayoutCase{"Rgba8", {Layout::Rgba, 8, false}, false, true},
                      LayoutCase{"Rgb16", {Layout::Rgb, 16, false}, false, false},
                      LayoutCase{"Rgba16Interlaced", {Layout::Rgba, 16, true}, false, true},
                      LayoutCase{"RgbInterlaced", {Layout::Rgb, 8, true}, false, false},
                      LayoutCase{"Grey8", {Layout::Grey, 8, false}, true, false},
                      LayoutCase{"GreyAlpha8", {Layout::GreyAlpha, 8, false}, true, true},
                      LayoutCase{"Palette", {Layout::Palette, 8, false}, false, false},
                      LayoutCase{"PaletteWithTrns", {Layout::PaletteAlpha, 8, false}, false, true}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(PngDecoder, EveryRowFilterAndSplitDataComeBackExactly) {
  // A noisy image, so each filter meets every kind of neighbour, written with one filter
  // type at a time and with the data cut into many chunks. These layouts are read without
  // libpng; the others go to it.
  const int width = 37, height = 9;
  std::vector<std::uint8_t> rgba;
  std::uint32_t seed = 7;
  for (int i = 0; i < width * height * 4; ++i) {
    seed = seed * 1664525u + 1013904223u;
    rgba.push_back(static_cast<std::uint8_t>(i % 4 == 3 ? 128 + (seed >> 25) : seed >> 24));
  }
  const std::pair<const char*, int> filters[] = {
      {"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
      {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"any", PNG_ALL_FILTERS}};
  for (Layout kind : {Layout::Rgb, Layout::Rgba}) {
    const bool alpha = kind == Layout::Rgba;
    std::vector<std::uint8_t> expected = rgba;
    if (!alpha) {
      for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    }
    for (auto [name, mask] : filters) {
      for (int idat : {0, 64}) {
        auto file = WriteWithLibpng(rgba, width, height, {kind, 8, false, mask, idat});
        ASSERT_FALSE(file.empty()) << name;
        // Read without libpng, which would hide a fault here by reading the file itself.
        std::vector<std::uint8_t> direct;
        int w = 0, h = 0;
        ASSERT_TRUE(DecodePngDirect(file, RowOrder::TopDown, 3, direct, w, h)) << name;
        EXPECT_EQ(direct, ToRgb(expected)) << name << " alpha " << alpha << " " << idat;
        auto rgb = DecodePng(file, RowOrder::TopDown);
        ASSERT_TRUE(rgb) << name;
        EXPECT_EQ(rgb->Pixels, ToRgb(expected)) << name << " alpha " << alpha << " " << idat;
        auto withAlpha = DecodePngRgba(file);
        ASSERT_TRUE(withAlpha) << name;
        EXPECT_EQ(withAlpha->Pixels, FlipRows(expected, width, height, 4))
            << name << " alpha " << alpha << " " << idat;
      }
    }
  }
}

std::vector<std::uint8_t> ValidFile() {
  Sample s = MakeSample(false, true);
  return WriteWithLibpng(s.Rgba, s.Width, s.Height, {});
}

// Recomputes the CRC of the chunk whose length field starts at byte at.
void FixCrc(std::vector<std::uint8_t>& file, std::size_t at) {
  std::uint32_t length = std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 |
                         std::uint32_t(file[at + 2]) << 8 | file[at + 3];
  // CRC-32 bit by bit over type and data: this is a test, not a hot path.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
    crc ^= file[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  for (int i = 0; i < 4; ++i) {
    file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  }
}

// Rewrites the IHDR width and height with a valid CRC, so only the size is wrong.
std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> file, std::uint32_t w,
                                   std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    file[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    file[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  FixCrc(file, 8);
  return file;
}

TEST(PngDecoder, BrokenDataFailsWithAMessage) {
  const auto valid = ValidFile();
  ASSERT_TRUE(DecodePng(valid));

  std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"signature only", {valid.begin(), valid.begin() + 8}});
  cases.push_back({"cut inside the image data", {valid.begin(), valid.begin() + 50}});
  auto badCrc = valid;
  badCrc[20] ^= 0x01;  // a height byte of IHDR
  cases.push_back({"IHDR checksum wrong", badCrc});
  auto notPng = valid;
  notPng[1] = 'Q';
  cases.push_back({"signature wrong", notPng});
  cases.push_back({"forged huge size", WithSize(valid, 60000, 60000)});
  cases.push_back({"zero width", WithSize(valid, 0, 3)});

  for (const auto& [name, bytes] : cases) {
    auto rgb = DecodePng(bytes);
    ASSERT_FALSE(rgb) << name;
    EXPECT_TRUE(rgb.error().Message.starts_with("PNG: ")) << name << ": " << rgb.error().Message;
    EXPECT_GT(rgb.error().Message.size(), 5u) << name;
    EXPECT_FALSE(DecodePngRgba(bytes)) << name;
    std::vector<std::uint8_t> direct;
    int w = 0, h = 0;
    EXPECT_FALSE(DecodePngDirect(bytes, RowOrder::BottomUp, 3, direct, w, h)) << name;
  }
}

TEST(PngDecoder, CorruptCompressedDataFails) {
  auto file = ValidFile();
  ASSERT_EQ(std::string(file.begin() + 37, file.begin() + 41), "IDAT");
  // Damage the zlib stream but keep the chunk's CRC right, so inflating must notice.
  file[41] = 0x00;  // the zlib header's compression method
  FixCrc(file, 33);
  auto rgb = DecodePng(file);
  ASSERT_FALSE(rgb);
  EXPECT_TRUE(rgb.error().Message.starts_with("PNG: "));
}

}  // namespace
}  // namespace tinfold::codec
