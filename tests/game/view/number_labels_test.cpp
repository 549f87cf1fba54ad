#include "game/view/number_labels.hpp"

#include <gtest/gtest.h>

#include "game/region_texts.hpp"

namespace tinfold::game::view {
namespace {

using Label = NumberLabels::Label;

// A 3 × 2 picture whose labels are read back from the texts the renderer builds,
// so parsing and building agree on every label length.
TEST(NumberLabelsTest, ReadsBackEveryLabelOfTheRegionTextsWhole) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> indexs;  // bottom row first
    std::vector<std::uint8_t> marks;
    std::vector<Label> expected;  // from the region's top row down
  };
  const std::vector<Case> cases = {
      {"one digit",
       {0, 8, 1, 2, 3, 4},
       {0, 0, 0, 0, 0, 0},
       {{{0, 1}, 3}, {{1, 1}, 4}, {{2, 1}, 5}, {{0, 0}, 1}, {{1, 0}, 9}, {{2, 0}, 2}}},
      {"two digits", {9, 98, 0, 0, 0, 0}, {0, 0, 255, 255, 255, 255}, {{{0, 0}, 10}, {{1, 0}, 99}}},
      {"three digits stay whole",
       {99, 254, 5, 0, 0, 0},
       {0, 0, 0, 255, 255, 255},
       {{{0, 0}, 100}, {{1, 0}, 255}, {{2, 0}, 6}}},
      {"painted cells are blank", {1, 2, 3, 4, 5, 6}, {255, 255, 255, 255, 255, 255}, {}},
  };
  for (const auto& c : cases) {
    CellLabels labels{3, 2, std::make_shared<std::vector<std::uint8_t>>(c.indexs), c.marks};
    platform::CancellationSource source;
    // A region larger than the picture: the cells outside are blank too.
    const auto texts = BuildRegionTexts(labels, {0, 0}, {4, 3}, source.Token());
    ASSERT_TRUE(texts) << c.name;
    EXPECT_EQ(NumberLabels::Parse(texts->Text1, texts->Text2, {0, 0}, {4, 3}), c.expected)
        << c.name;
  }
}

TEST(NumberLabelsTest, PlacesLabelsFromTheRegionsOrigin) {
  // Region (1, 2) of 2 × 2 cells: line 0 is its top row, y = 2 × 2 + 1.
  const std::string text1 = "   4    \n       7\n";
  const std::string text2 = "        \n  12    \n";
  EXPECT_EQ(NumberLabels::Parse(text1, text2, {2, 4}, {2, 2}),
            (std::vector<Label>{{{2, 5}, 4}, {{2, 4}, 12}, {{3, 4}, 7}}));
}

}  // namespace
}  // namespace tinfold::game::view
