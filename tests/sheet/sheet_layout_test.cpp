#include <gtest/gtest.h>

#include <vector>

#include "sheet/color_names.hpp"
#include "sheet/sheet_layout.hpp"

namespace tinfold::sheet {
namespace {

// Whatever the size, the pages cover every cell, neighbours share exactly the overlap,
// each page's grid fits its paper, and cells print at 4 mm or more; one page whenever
// 4 mm cells fit.
TEST(SheetLayout, PagesCoverThePictureWithLegibleCells) {
  struct Case {
    int Width, Height;
    Paper On;
  };
  const Case cases[] = {{1, 1, Paper::A4},         {44, 42, Paper::A4},   {46, 65, Paper::A4},
                        {47, 66, Paper::A4},       {100, 100, Paper::A4}, {440, 440, Paper::A4},
                        {440, 440, Paper::Letter}, {300, 20, Paper::A4},  {4096, 3, Paper::Letter}};
  const double minCell = MinCellMm * PointsPerMm;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
    const SheetPlan plan = PlanSheet(c.Width, c.Height, c.On);
    EXPECT_GE(plan.Cell, minCell - 1e-9);
    EXPECT_LE(plan.Cell, MaxCellMm * PointsPerMm + 1e-9);
    const PaperSize paper = SizeOf(c.On);
    EXPECT_TRUE((plan.PageWidth == paper.Width && plan.PageHeight == paper.Height) ||
                (plan.PageWidth == paper.Height && plan.PageHeight == paper.Width));
    ASSERT_EQ(plan.Pages.size(), static_cast<std::size_t>(plan.PagesAcross * plan.PagesDown));
    std::vector<int> covered(static_cast<std::size_t>(c.Width) * c.Height);
    const std::size_t across = static_cast<std::size_t>(plan.PagesAcross);
    for (std::size_t i = 0; i < plan.Pages.size(); ++i) {
      const GridPage& page = plan.Pages[i];
      EXPECT_LE(page.Columns * plan.Cell, plan.PageWidth - 2 * MarginPoints + 1e-6);
      EXPECT_LE(page.Rows * plan.Cell, plan.PageHeight - 2 * MarginPoints - TitlePoints + 1e-6);
      for (int y = page.Row; y < page.Row + page.Rows; ++y) {
        for (int x = page.Column; x < page.Column + page.Columns; ++x) {
          ++covered[static_cast<std::size_t>(y) * c.Width + x];
        }
      }
      if (page.PageColumn + 1 < plan.PagesAcross) {
        EXPECT_EQ(page.Column + page.Columns - plan.Pages[i + 1].Column, plan.Overlap);
      }
      if (page.PageRow + 1 < plan.PagesDown) {
        EXPECT_EQ(page.Row + page.Rows - plan.Pages[i + across].Row, plan.Overlap);
      }
    }
    for (int n : covered) ASSERT_GE(n, 1);
    const bool fitsOnePage = plan.Pages.size() == 1;
    EXPECT_EQ(fitsOnePage, plan.Overlap == 0);
  }
  // A picture that fits at 4 mm is never split; one that does not always is.
  EXPECT_EQ(PlanSheet(44, 42, Paper::A4).Pages.size(), 1u);
  EXPECT_GT(PlanSheet(100, 100, Paper::A4).Pages.size(), 1u);
  // A long strip lies on landscape pages, which need fewer of them.
  const SheetPlan strip = PlanSheet(300, 20, Paper::A4);
  EXPECT_GT(strip.PageWidth, strip.PageHeight);
  EXPECT_EQ(strip.PagesDown, 1);
  // The finished picture has no numbers to read: one page always.
  EXPECT_EQ(PlanSheet(440, 440, Paper::A4, true).Pages.size(), 1u);
}

TEST(SheetLayout, ColoursHavePlainNames) {
  struct Case {
    std::uint8_t R, G, B;
    const char* Name;
  };
  const Case cases[] = {
      {255, 0, 0, "red"},        {0, 0, 255, "blue"},      {34, 160, 60, "green"},
      {255, 255, 0, "yellow"},   {255, 165, 0, "orange"},  {128, 0, 128, "dark purple"},
      {255, 192, 203, "pink"},   {139, 69, 19, "brown"},   {81, 54, 48, "dark brown"},
      {141, 29, 10, "dark red"}, {0, 0, 0, "black"},       {255, 255, 255, "white"},
      {128, 128, 128, "grey"},   {226, 240, 240, "white"}, {173, 216, 230, "light blue"},
      {0, 0, 139, "dark blue"},  {64, 224, 208, "teal"},   {50, 50, 55, "dark grey"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorName(c.R, c.G, c.B), c.Name) << HexColor(c.R, c.G, c.B);
  }
  EXPECT_EQ(HexColor(255, 128, 0), "#FF8000");
  EXPECT_EQ(HexColor(10, 11, 12), "#0A0B0C");
}

}  // namespace
}  // namespace tinfold::sheet
