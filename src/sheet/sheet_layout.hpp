#pragma once

#include <vector>

namespace tinfold::sheet {

// Lengths are PDF points (1/72 inch).
inline constexpr double PointsPerMm = 72.0 / 25.4;

enum class Paper { A4, Letter };

struct PaperSize {
  double Width = 0;  // portrait
  double Height = 0;
};
PaperSize SizeOf(Paper paper);

// One page of the grid: the cells it shows, counted from the picture's top-left corner
// (the top row of the picture first, as it prints).
struct GridPage {
  int Column = 0;  // the first cell column shown
  int Row = 0;     // the first cell row shown, from the top
  int Columns = 0;
  int Rows = 0;
  int PageColumn = 0;  // the page's place in the poster
  int PageRow = 0;
};

struct SheetPlan {
  double PageWidth = 0;  // of the grid pages, which may lie in landscape
  double PageHeight = 0;
  double Cell = 0;  // a cell's side
  int PagesAcross = 1;
  int PagesDown = 1;
  // Cells a page repeats of the page to its left and of the page above: the overlap
  // the marks show, so the pages line up when put together.
  int Overlap = 0;
  std::vector<GridPage> Pages;  // row by row, left to right
};

// Margins and the title line above the grid.
inline constexpr double MarginPoints = 30;
inline constexpr double TitlePoints = 26;
// Cells print at least this wide, so their numbers stay legible; a picture that would
// print smaller on one page is split over several.
inline constexpr double MinCellMm = 4.0;
// And at most this, so a small picture does not print as a few huge squares.
inline constexpr double MaxCellMm = 14.0;
inline constexpr int SplitOverlap = 2;

// The grid's pages: one page when the picture fits with cells of MinCellMm or more (in
// the orientation that gives the larger cells), else a poster of pages with cells of
// MinCellMm, each repeating SplitOverlap cells of its neighbours (in the orientation
// that needs fewer pages). `onePage`: the finished picture, which has no numbers
// to read, always fits one page.
SheetPlan PlanSheet(int width, int height, Paper paper, bool onePage = false);

}  // namespace tinfold::sheet
