/*
 * Works out how a picture's cells are laid on paper. PlanSheet first tries the whole picture on
 * one page, upright and lying, and takes the larger cell. When neither orientation reaches the
 * smallest legible cell, Split builds a poster of overlapping pages at that smallest cell, once
 * per orientation, and the plan with fewer pages wins. GridArea gives both steps the space that
 * margins and title leave.
 */
#include "sheet/sheet_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tinfold::sheet {

PaperSize SizeOf(Paper paper) {
  if (paper == Paper::Letter) return {612, 792};
  return {210 * PointsPerMm, 297 * PointsPerMm};
}

namespace {

struct Area {
  double Width;
  double Height;
};

Area GridArea(double pageWidth, double pageHeight) {
  return {pageWidth - 2 * MarginPoints, pageHeight - 2 * MarginPoints - TitlePoints};
}

// Pages needed for `cells` in steps of `perPage` cells, each repeating `overlap`.
int PagesFor(int cells, int perPage, int overlap) {
  if (cells <= perPage) return 1;
  // A page after the first adds perPage - overlap new cells, and the count is rounded up: 100
  // cells at 47 a page with overlap 2 give 1 + (53 + 44) / 45 = 3 pages, starting at 0, 45 and 90.
  const int step = perPage - overlap;
  return 1 + (cells - perPage + step - 1) / step;
}

SheetPlan Split(int width, int height, double pageWidth, double pageHeight) {
  SheetPlan plan;
  plan.PageWidth = pageWidth;
  plan.PageHeight = pageHeight;
  plan.Cell = MinCellMm * PointsPerMm;
  plan.Overlap = SplitOverlap;
  const Area area = GridArea(pageWidth, pageHeight);
  // One cell more than the overlap at least, or the step in PagesFor would drop to zero and divide
  // by it.
  const int across = std::max(SplitOverlap + 1, static_cast<int>(area.Width / plan.Cell));
  const int down = std::max(SplitOverlap + 1, static_cast<int>(area.Height / plan.Cell));
  plan.PagesAcross = PagesFor(width, across, SplitOverlap);
  plan.PagesDown = PagesFor(height, down, SplitOverlap);
  for (int pr = 0; pr < plan.PagesDown; ++pr) {
    for (int pc = 0; pc < plan.PagesAcross; ++pc) {
      GridPage page;
      page.PageColumn = pc;
      page.PageRow = pr;
      page.Column = pc * (across - SplitOverlap);
      page.Row = pr * (down - SplitOverlap);
      // The last page shows just what is left, 10 of those 100 cells.
      page.Columns = std::min(across, width - page.Column);
      page.Rows = std::min(down, height - page.Row);
      plan.Pages.push_back(page);
    }
  }
  return plan;
}

}  // namespace

SheetPlan PlanSheet(int width, int height, Paper paper, bool onePage) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const PaperSize portrait = SizeOf(paper);
  const double minCell = MinCellMm * PointsPerMm;
  auto fit = [&](double pw, double ph) {
    const Area a = GridArea(pw, ph);
    return std::min(a.Width / width, a.Height / height);
  };
  const double maxCell = MaxCellMm * PointsPerMm;
  const double upright = std::min(fit(portrait.Width, portrait.Height), maxCell);
  const double lying = std::min(fit(portrait.Height, portrait.Width), maxCell);
  // With onePage the cells may fall below the minimum.
  if (onePage || std::max(upright, lying) >= minCell) {
    SheetPlan plan;
    const bool landscape = lying > upright;  // upright unless lying gives larger cells
    plan.PageWidth = landscape ? portrait.Height : portrait.Width;
    plan.PageHeight = landscape ? portrait.Width : portrait.Height;
    plan.Cell = std::max(upright, lying);
    plan.Pages.push_back({0, 0, width, height, 0, 0});
    return plan;
  }
  SheetPlan upPlan = Split(width, height, portrait.Width, portrait.Height);
  SheetPlan lyingPlan = Split(width, height, portrait.Height, portrait.Width);
  return lyingPlan.Pages.size() < upPlan.Pages.size() ? lyingPlan : upPlan;
}

}  // namespace tinfold::sheet
