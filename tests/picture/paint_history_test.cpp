#include "picture/paint_history.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace tinfold::picture {
namespace {

// A 440 × 440 picture painted as a player would: bucket fills of rectangular regions in
// a shuffled order, then single cells.
PaintHistory PlayedHistory(std::mt19937& random) {
  const int side = 440;
  PaintHistory history(side, side);
  std::vector<bool> painted(side * side);
  std::vector<int> regions(side / 8 * side / 8);
  std::iota(regions.begin(), regions.end(), 0);
  std::shuffle(regions.begin(), regions.end(), random);
  for (std::size_t r = 0; r + 40 < regions.size(); ++r) {
    int rx = regions[r] % (side / 8) * 8, ry = regions[r] / (side / 8) * 8;
    std::vector<std::int32_t> cells;
    for (int y = ry; y < ry + 8; ++y) {
      for (int x = rx; x < rx + 8; ++x) {
        cells.push_back(y * side + x);
        painted[y * side + x] = true;
      }
    }
    history.Record(std::move(cells));
  }
  for (int c = 0; c < side * side; ++c) {
    if (!painted[c]) history.Record({c});
  }
  return history;
}

TEST(PaintHistory, AWholePictureRoundTripsCompactly) {
  std::mt19937 random(7);
  const PaintHistory history = PlayedHistory(random);
  const auto bytes = history.Encode();
  EXPECT_LT(bytes.size(), 100'000u);
  auto back = PaintHistory::Decode(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().Message;
  EXPECT_EQ(back->Actions(), history.Actions());
  EXPECT_EQ(back->CellCount(), 440u * 440u);
  auto order = back->PaintOrder();
  EXPECT_EQ(order[history.Actions()[0][0]], 0u);
  EXPECT_EQ(order[history.Actions()[1][0]], history.Actions()[0].size());
}

TEST(PaintHistory, BrokenFilesAreRefused) {
  PaintHistory history(4, 2);
  history.Record({3, 1, 2});
  history.Record({7});
  const auto good = history.Encode();
  ASSERT_TRUE(PaintHistory::Decode(good).has_value());

  const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  auto padded = good;
  padded.push_back(0);
  auto notOurs = good;
  notOurs[0] = 'X';
  PaintHistory twice(4, 2);
  twice.Record({1, 2});
  twice.Record({2});
  PaintHistory outside(4, 2);
  outside.Record({8});
  PaintHistory huge(5000, 5000);
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"truncated", truncated},
      {"padded", padded},
      {"another format", notOurs},
      {"empty", {}},
      {"cell twice", twice.Encode()},
      {"cell outside", outside.Encode()},
      {"over the picture bound", huge.Encode()},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(PaintHistory::Decode(bytes).has_value()) << name;
  }
}

TEST(PaintHistory, APictureWithoutAMatchingHistoryReplaysColourByColour) {
  // 3 × 2 cells, colours by cell: 1 0 1 / 2 0 2; all painted.
  const std::vector<std::uint8_t> indices{1, 0, 1, 2, 0, 2};
  const std::vector<std::uint8_t> process(6, 255);
  PaintHistory recorded(3, 2);
  recorded.Record({0, 2});
  recorded.Record({1, 4});
  recorded.Record({3, 5});
  EXPECT_EQ(PaintHistory::ForPicture(recorded, 3, 2, indices, process).Actions(),
            recorded.Actions());

  const std::vector<std::vector<std::int32_t>> byColor{{1, 4}, {0, 2}, {3, 5}};
  PaintHistory partial(3, 2);  // painted before the history was kept
  partial.Record({0, 2});
  PaintHistory otherSize(2, 3);
  otherSize.Record({0, 1, 2, 3, 4, 5});
  const std::pair<const char*, Result<PaintHistory>> cases[] = {
      {"missing", Fail("no such file")},
      {"partial", partial},
      {"another size", otherSize},
  };
  for (const auto& [name, history] : cases) {
    EXPECT_EQ(PaintHistory::ForPicture(history, 3, 2, indices, process).Actions(), byColor) << name;
  }
}

}  // namespace
}  // namespace tinfold::picture
