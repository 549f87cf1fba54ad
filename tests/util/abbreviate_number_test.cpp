/*
 * Pins the short text made from a float and the separators it takes from a culture.
 */
#include <gtest/gtest.h>

#include "util/abbreviate_number.hpp"

namespace tinfold::content {
namespace {

TEST(AbbreviateNumber, ShortensByThousands) {
  struct Case {
    float Number;
    const char* Text;
  } cases[] = {
      {999, "999"},       {1500, "1.50K"}, {12345, "12.3K"},  {123456, "123K"},
      {2000000, "2.00M"}, {0, "0"},        {1000, "1.00K"},   {999999, "1,000K"},
      {9995, "10.00K"},   {1005, "1.01K"}, {3.5e9f, "3.50B"}, {1.5e12f, "1,500B"},
      {-1500, "-1500"},   {12.5f, "12.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbbreviateNumber(c.Number), c.Text) << c.Number;
}

TEST(AbbreviateNumber, FollowsTheCultureSeparators) {
  // Decimal separator first, then the one for thousands.
  NumberCulture german{",", "."};
  EXPECT_EQ(AbbreviateNumber(1500, german), "1,50K");
  EXPECT_EQ(AbbreviateNumber(1.5e12f, german), "1.500B");
  // The plain form is always invariant.
  EXPECT_EQ(AbbreviateNumber(12.5f, german), "12.5");
}

}  // namespace
}  // namespace tinfold::content
