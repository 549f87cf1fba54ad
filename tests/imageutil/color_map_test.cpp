/*
 * Checks that colour maps iterate in the order colours were first inserted, also after the map has
 * grown, and that the two palette functions built on them keep this order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imageutil/color_map.hpp"
#include "imageutil/image_util.hpp"

namespace tinfold::imageutil {
namespace {

// Copies in iteration order, so comparing the vectors checks order as well as contents.
std::vector<ColorEntry> EntriesOf(const ColorMap& map) {
  return {map.begin(), map.end()};
}

TEST(ColorMapTest, PaletteIxNumbersColoursByFirstAppearance) {
  // red, blue, red, green
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 255, 0};
  const std::vector<ColorEntry> expected = {{0xFF0000, 0}, {0x0000FF, 1}, {0x00FF00, 2}};
  EXPECT_EQ(EntriesOf(ImageUtil::PaletteIx(rgb)), expected);
}

TEST(ColorMapTest, PaletteCountCountsInFirstAppearanceOrder) {
  const std::vector<std::uint8_t> rgb = {1, 2, 3, 9, 9, 9, 1, 2, 3, 1, 2, 3, 0, 0, 0};
  const std::vector<ColorEntry> expected = {{0x010203, 3}, {0x090909, 1}, {0x000000, 1}};
  EXPECT_EQ(EntriesOf(ImageUtil::PaletteCount(rgb)), expected);
  EXPECT_TRUE(ImageUtil::PaletteCount({}).empty());
}

TEST(ColorMapTest, KeepsOrderAndValuesAcrossGrowth) {
  // Enough colours to grow the index many times, with colours that collide in low bits.
  ColorMap map;
  constexpr int n = 70000;
  // The keys are all distinct: the low 12 bits of a key are those of i, and XORing them into the
  // upper 12 gives back i >> 12. For example, i = 1 gives 0x001001 and i = 4097 gives 0x000001.
  for (int i = 0; i < n; ++i) map[((i * 4096) & 0xFFFFFF) ^ i] = i;
  ASSERT_EQ(map.size(), static_cast<std::size_t>(n));
  int i = 0;
  for (const ColorEntry& e : map) {
    ASSERT_EQ(e.Color, ((i * 4096) & 0xFFFFFF) ^ i);
    ASSERT_EQ(e.Value, i);
    ASSERT_NE(map.Find(e.Color), nullptr);
    ASSERT_EQ(*map.Find(e.Color), i);
    ++i;
  }
  EXPECT_EQ(map.Find(0x800000), nullptr);  // would need i = 0x800 << 12
  // Black packs to 0, so an empty map must not mistake it for an unused slot.
  EXPECT_FALSE(ColorMap().Contains(0));
}

}  // namespace
}  // namespace tinfold::imageutil
