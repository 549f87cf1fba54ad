#include <gtest/gtest.h>

#include <ostream>
#include <thread>
#include <vector>

#include "imageutil/image_util.hpp"
#include "reference.hpp"

namespace tinfold::imageutil {
namespace {

struct QuantizeCase {
  int Width, Height, Limit;
  bool Dither;
};

void PrintTo(const QuantizeCase& c, std::ostream* os) {
  *os << c.Width << "x" << c.Height << " limit " << c.Limit << (c.Dither ? " dithered" : "");
}

class QuantizeTest : public ::testing::TestWithParam<QuantizeCase> {};

TEST_P(QuantizeTest, MatchesThePlainRuleByteForByte) {
  // The fast path matches each distinct colour once through tables and a cache; the
  // plain rule converts and scans the palette at every pixel. Dithering creates new
  // colours as it goes, so the cache must stay exact there too.
  const QuantizeCase c = GetParam();
  std::vector<std::uint8_t> fast = reference::PhotoLike(c.Width, c.Height, 11);
  std::vector<std::uint8_t> plain = fast;
  ImageUtil::ColorQuantizer(fast, c.Width, c.Height, c.Limit, c.Dither);
  reference::Quantize(plain, c.Width, c.Height, c.Limit, c.Dither);
  EXPECT_EQ(fast, plain);
  EXPECT_LE(ImageUtil::PaletteIx(fast).size(), static_cast<std::size_t>(c.Limit));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuantizeTest,
    ::testing::Values(QuantizeCase{61, 47, 8, false}, QuantizeCase{61, 47, 32, false},
                      QuantizeCase{61, 47, 8, true}, QuantizeCase{61, 47, 24, true},
                      QuantizeCase{1, 40, 4, true}, QuantizeCase{40, 1, 4, true},
                      QuantizeCase{128, 96, 16, false}, QuantizeCase{128, 96, 16, true}));

TEST(QuantizeBufferTest, FewColoursStayAsTheyAre) {
  // Four colours in different depth-7 nodes and limit 8: the palette is the buffer's own
  // colours, so nothing changes, with or without dithering (every error is 0).
  const std::vector<std::uint8_t> src = {10, 20, 30, 200, 100, 0,   10,  20,  30,
                                         0,  0,  0,  255, 255, 255, 200, 100, 0};
  for (bool dither : {false, true}) {
    std::vector<std::uint8_t> rgb = src;
    ImageUtil::ColorQuantizer(rgb, 3, 2, 8, dither);
    EXPECT_EQ(rgb, src) << dither;
  }
}

TEST(QuantizeBufferTest, ConcurrentCallsGiveTheSequentialResults) {
  // The import flow quantizes four buffers at once; each thread keeps its own working
  // memory, reused from call to call, and must not disturb the others.
  struct Job {
    int Width, Height, Limit;
  };
  const Job jobs[] = {{128, 128, 8}, {96, 160, 16}, {150, 100, 24}, {140, 140, 32}};
  std::vector<std::vector<std::uint8_t>> expected, actual;
  for (const Job& job : jobs) {
    expected.push_back(reference::PhotoLike(job.Width, job.Height, 21));
    reference::Quantize(expected.back(), job.Width, job.Height, job.Limit, false);
    actual.push_back(reference::PhotoLike(job.Width, job.Height, 21));
  }
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < actual.size(); ++t) {
    threads.emplace_back([&, t] {
      // Twice on the same thread: the second call runs on reused memory.
      std::vector<std::uint8_t> warmUp = actual[t];
      ImageUtil::ColorQuantizer(warmUp, jobs[t].Width, jobs[t].Height, 4, false);
      ImageUtil::ColorQuantizer(actual[t], jobs[t].Width, jobs[t].Height, jobs[t].Limit, false);
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < actual.size(); ++t) EXPECT_EQ(actual[t], expected[t]) << t;
}

TEST(QuantizeBufferTest, InvalidInputIsLeftAlone) {
  std::vector<std::uint8_t> rgb = reference::PhotoLike(4, 4, 1);
  const std::vector<std::uint8_t> before = rgb;
  ImageUtil::ColorQuantizer(rgb, 5, 4, 2, false);  // shorter than 5 × 4 × 3
  ImageUtil::ColorQuantizer(rgb, 4, 4, 0, false);  // no palette
  ImageUtil::ColorQuantizer(rgb, 0, 0, 8, true);   // no pixels
  EXPECT_EQ(rgb, before);
}

}  // namespace
}  // namespace tinfold::imageutil
