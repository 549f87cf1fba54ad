/*
 * Checks PNG encoding from two sides. Whole files from EncodePng are decoded again with DecodePng
 * or DecodePngRgba and compared byte for byte with the source pixels, while a few tests read fixed
 * offsets in the file or expect an error. Row filtering is checked on its own: FilterRowMinSad's
 * output is undone by a plain reference filter, and its sum is compared with those of the five
 * filter types. Pixel data comes from seeded generators, so a failure repeats on the next run.
 */
#include "codec/png_encoder.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "codec/png_decoder.hpp"
#include "codec/png_filter.hpp"

namespace tinfold::codec {
namespace {

// Flat cells, a gradient and noise side by side, so every filter type has rows to win.
std::vector<std::uint8_t> MixedPixels(int width, int height, int channels, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        int v;
        // Integer thirds: width 37 gives cells for x 0 to 11, gradient for 12 to 23 and noise from
        // 24. Very narrow images lose parts; width 1 is noise only.
        if (x < width / 3) {
          // Cells are 4 × 4 pixels in three shades, 90 apart; the channel offset keeps the
          // channels of a pixel different. The largest value is 180 + 60 = 240, so nothing wraps.
          v = ((x / 4 + y / 4) % 3) * 90 + c * 20;
        } else if (x < 2 * width / 3) {
          v = x * 3 + y * 2 + c * 40;
        } else {
          v = static_cast<int>(random() & 0xFF);
        }
        pixels.push_back(static_cast<std::uint8_t>(v));
      }
    }
  }
  return pixels;
}

TEST(PngEncoder, RoundTripsThroughLibpng) {
  for (int channels : {3, 4}) {
    for (RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
      // 0 and 12 are the ends of the accepted range; RejectsBuffersThatDoNotMatch covers -1 and 13
      // just outside it.
      for (int level : {0, 1, 4, 12}) {
        const int width = 37, height = 23;
        auto pixels = MixedPixels(width, height, channels, 7);
        auto file = EncodePng(pixels, width, height, channels, {order, level});
        ASSERT_TRUE(file) << file.error().Message;
        std::string where = "channels " + std::to_string(channels) + " level " +
                            std::to_string(level) +
                            (order == RowOrder::BottomUp ? " bottom-up" : " top-down");
        if (channels == 3) {
          // Decoding in the order used for encoding must give the buffer back unflipped. A flip
          // missed on both sides would cancel out here, so the file's own row order has a separate
          // test below.
          auto back = DecodePng(*file, order);
          ASSERT_TRUE(back) << where << ": " << back.error().Message;
          EXPECT_EQ(back->Width, width);
          EXPECT_EQ(back->Height, height);
          EXPECT_EQ(back->Pixels, pixels) << where;
        } else {
          auto back = DecodePngRgba(*file, order);
          ASSERT_TRUE(back) << where << ": " << back.error().Message;
          EXPECT_EQ(back->Pixels, pixels) << where;
        }
      }
    }
  }
}

// Large enough that the filtering is judged on bands of rows, with a flat-cell half and
// a noisy half so that each way of filtering and both stream kinds get their turn.
TEST(PngEncoder, RoundTripsLargerImagesOfEveryKind) {
  std::mt19937 random(9);
  const int width = 150, height = 130;
  struct Case {
    const char* Name;
    int Channels;
    int Kind;  // 0 cells, 1 noise, 2 mixed
  };
  for (const Case& c : {Case{"cells", 3, 0}, Case{"noise", 3, 1}, Case{"mixed rgba", 4, 2},
                        Case{"grey cells", 1, 0}, Case{"grey mixed", 1, 2}}) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * c.Channels);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        for (int ch = 0; ch < c.Channels; ++ch) {
          // Cells are 9 × 9 pixels in five shades: x = 9, y = 0 gives 7 % 5 * 50 = 100, and x = 0,
          // y = 9 gives 150.
          int cell = ((x / 9) * 7 + (y / 9) * 3) % 5 * 50 + ch * 3;
          // Drawn for each sample, even where the cell value is used, so the generator advances by
          // the same amount for a given channel count whatever the kind.
          int noise = static_cast<int>(random() % 256);
          int v = c.Kind == 0 ? cell : c.Kind == 1 ? noise : (x < width / 2 ? cell : noise);
          pixels[(std::size_t(y) * width + x) * c.Channels + ch] = static_cast<std::uint8_t>(v);
        }
      }
    }
    auto file = EncodePng(pixels, width, height, c.Channels);
    ASSERT_TRUE(file) << c.Name;
    if (c.Channels == 3) {
      auto back = DecodePng(*file);
      ASSERT_TRUE(back) << c.Name << ": " << back.error().Message;
      EXPECT_EQ(back->Pixels, pixels) << c.Name;
    } else if (c.Channels == 1) {
      // Byte 25 follows the 8-byte signature, the chunk's length and type (8), width and height
      // (8) and the bit depth (1).
      EXPECT_EQ((*file)[25], 0) << c.Name << ": colour type grey";
      auto back = DecodePng(*file);
      ASSERT_TRUE(back) << c.Name << ": " << back.error().Message;
      // DecodePng returns three channels, so each grey value is expected three times.
      std::vector<std::uint8_t> rgb;
      for (std::uint8_t v : pixels) rgb.insert(rgb.end(), {v, v, v});
      EXPECT_EQ(back->Pixels, rgb) << c.Name;
    } else {
      auto back = DecodePngRgba(*file);
      ASSERT_TRUE(back) << c.Name << ": " << back.error().Message;
      EXPECT_EQ(back->Pixels, pixels) << c.Name;
    }
    if (c.Kind == 0) {
      // Flat cells must shrink at least twentyfold: the RGB case has 150 * 130 * 3 = 58500 bytes,
      // so its file must stay below 2925.
      EXPECT_LT(file->size(), pixels.size() / 20) << c.Name;
    }
  }
}

// Encodes with the default order but decodes top-down, so the two orders differ and a missing flip
// shows up.
TEST(PngEncoder, BottomRowOfTheBufferIsTheLastRowOfTheFile) {
  // Row 0 red, row 1 blue: in the file (top row first) blue comes first.
  imageutil::RgbImage image{1, 2, {255, 0, 0, 0, 0, 255}};
  auto file = EncodePng(image);
  ASSERT_TRUE(file);
  auto topDown = DecodePng(*file, RowOrder::TopDown);
  ASSERT_TRUE(topDown);
  EXPECT_EQ(topDown->Pixels, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST(PngEncoder, WritesHeaderThenOneDataChunkThenEnd) {
  RgbaImage image{2, 2, std::vector<std::uint8_t>(16, 128)};
  auto file = EncodePng(image);
  ASSERT_TRUE(file);
  const auto& f = *file;
  // 33 is the signature (8) plus the IHDR chunk (12 of framing, 13 of data); the two 12s frame
  // IDAT and IEND. Being strictly larger means there is image data, and it keeps the offsets below
  // in range.
  ASSERT_GT(f.size(), 33u + 12u + 12u);
  EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "IHDR");
  EXPECT_EQ(f[24], 8);  // bit depth
  EXPECT_EQ(f[25], 6);  // RGBA
  EXPECT_EQ(std::string(f.begin() + 37, f.begin() + 41), "IDAT");
  // IEND carries no data, so its type is followed only by the 4-byte CRC.
  EXPECT_EQ(std::string(f.end() - 8, f.end() - 4), "IEND");
}

TEST(PngEncoder, RejectsBuffersThatDoNotMatch) {
  // 12 bytes fit 2 × 2 RGB and also 3 × 2 with two channels. The level and two-channel cases
  // therefore have a matching size and can only be refused for the level or the channel count.
  std::vector<std::uint8_t> pixels(12);
  struct Case {
    const char* Name;
    int Width, Height, Channels, Level;
  };
  for (const Case& c : {Case{"short buffer", 3, 2, 3, 4}, Case{"long buffer", 1, 1, 3, 4},
                        Case{"zero width", 0, 4, 3, 4}, Case{"negative height", 4, -1, 3, 4},
                        Case{"grey and alpha", 3, 2, 2, 4}, Case{"level -1", 2, 2, 3, -1},
                        Case{"level 13", 2, 2, 3, 13}}) {
    auto file = EncodePng(pixels, c.Width, c.Height, c.Channels, {RowOrder::BottomUp, c.Level});
    ASSERT_FALSE(file) << c.Name;
    EXPECT_TRUE(file.error().Message.starts_with("PNG: ")) << c.Name;
  }
}

// The five PNG filters written from their definitions, for checking the fast ones.
int PaethPredictor(int a, int b, int c) {
  // a is left, b above, c above left. Ties must resolve in the order a, b, c: for 11, 8, 10 the
  // estimate is 9 and the distances are 2, 1, 1, so b is returned.
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

// Rebuilds a row from its type byte and filtered bytes. It runs left to right because a is read
// from bytes already rebuilt; neighbours before the first pixel count as 0. Types above 3 are
// taken as Paeth, so callers check the type first.
std::vector<std::uint8_t> Unfilter(const std::uint8_t* filtered,
                                   const std::vector<std::uint8_t>& prior, int bpp) {
  int type = filtered[0];
  std::vector<std::uint8_t> row(prior.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
    int b = prior[i];
    int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
    // The average is taken in int, so the sum keeps its ninth bit: 200 and 100 give 150, not 22.
    int predictor = type == 0   ? 0
                    : type == 1 ? a
                    : type == 2 ? b
                    : type == 3 ? (a + b) / 2
                                : PaethPredictor(a, b, c);
    row[i] = static_cast<std::uint8_t>(filtered[1 + i] + predictor);
  }
  return row;
}

// Adds up the bytes as signed magnitudes, so small steps down cost as little as small steps up:
// 0xFF counts as 1 and 0x80 as 128.
unsigned SignedSum(const std::uint8_t* bytes, std::size_t n) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += std::abs(int(std::int8_t(bytes[i])));
  return sum;
}

TEST(PngFilter, PicksTheSmallestSumAndReconstructs) {
  std::array<int, 5> chosen{};
  std::mt19937 random(3);
  for (int bpp : {3, 4}) {
    for (int trial = 0; trial < 200; ++trial) {
      const std::size_t width = 1 + random() % 40;
      const std::size_t n = width * bpp;
      // Two rows are made at once: the first serves as the prior row, the second as the row to
      // filter.
      auto image = MixedPixels(static_cast<int>(width), 2, bpp, static_cast<unsigned>(trial));
      std::vector<std::uint8_t> prior(image.begin(), image.begin() + n);
      std::vector<std::uint8_t> row(image.begin() + n, image.end());
      if (trial % 5 == 1) row = prior;                               // Up wins
      if (trial % 5 == 2) std::fill(prior.begin(), prior.end(), 0);  // first-row case
      if (trial % 5 == 3) {
        // Each pixel is 5 above its left neighbour, so Sub leaves zeros for the first pixel and 5s
        // after it.
        for (std::size_t i = 0; i < n; ++i) row[i] = std::uint8_t(i / bpp * 5);  // Sub
      }
      if (trial % 5 == 4) std::fill(row.begin(), row.end(), 0);  // None wins the tie
      std::vector<std::uint8_t> out(n + 1);
      FilterRowMinSad(row.data(), prior.data(), n, bpp, out.data());
      ASSERT_LE(out[0], 4);
      ASSERT_EQ(Unfilter(out.data(), prior, bpp), row) << "filter " << int(out[0]);
      ++chosen[out[0]];
      // No other filter would have had a smaller sum.
      unsigned best = SignedSum(out.data() + 1, n);
      for (int type = 0; type < 5; ++type) {
        std::vector<std::uint8_t> other(n + 1);
        other[0] = static_cast<std::uint8_t>(type);
        // Predicts from the original row, not from filtered bytes, because those are the values
        // Unfilter has rebuilt by the time it needs them.
        for (std::size_t i = 0; i < n; ++i) {
          // Forward filter: the value that Unfilter turns back into row[i].
          int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
          int b = prior[i];
          int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
          int predictor = type == 0   ? 0
                          : type == 1 ? a
                          : type == 2 ? b
                          : type == 3 ? (a + b) / 2
                                      : PaethPredictor(a, b, c);
          other[1 + i] = static_cast<std::uint8_t>(row[i] - predictor);
        }
        // Equal sums are allowed, since several filters can tie, as on an all-zero row.
        EXPECT_LE(best, SignedSum(other.data() + 1, n)) << "type " << type;
      }
    }
  }
  // Over the 400 trials each type must be picked at least once; otherwise its reconstruction would
  // have gone unchecked.
  for (int type = 0; type < 5; ++type)
    EXPECT_GT(chosen[type], 0) << "filter " << type << " never won";
}

}  // namespace
}  // namespace tinfold::codec
