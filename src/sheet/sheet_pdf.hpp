#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.hpp"
#include "sheet/sheet_layout.hpp"

namespace tinfold::sheet {

// A picture as the sheet prints it: its cells' palette indices (row 0 is the bottom row,
// as in the picture record) and its palette as bytes.
struct SheetPicture {
  std::string Title;  // printed at the top of every page
  int Width = 0;
  int Height = 0;
  std::vector<std::array<std::uint8_t, 3>> Palette;
  std::vector<std::uint8_t> Indexs;
};

struct SheetOptions {
  Paper PaperSize = Paper::A4;
  // The finished picture in its colours, on one page, instead of the numbered grid.
  bool Colors = false;
  // Font families, looked up through fontconfig: the game's screen font for the words
  // and its clear, tabular font for the numbers.
  std::string TextFont = "Quicksand";
  std::string NumberFont = "DejaVu Sans";
};

// The colour key's rows on one page.
int KeyRowsPerPage();

// The number of pages RenderSheet writes: the grid's pages, then the colour key's
// (none with Colors).
int SheetPageCount(const SheetPicture& picture, const SheetOptions& options);

// The PDF: the grid with every cell's number (its index + 1), split as PlanSheet says
// with dashed lines where the pages overlap, then the colour key on a page of its own
// (swatch, number, hex and a plain colour name). Fails on a picture whose indices do not
// fit its size or palette, or when cairo fails.
Result<std::vector<std::uint8_t>> RenderSheet(const SheetPicture& picture,
                                              const SheetOptions& options);

}  // namespace tinfold::sheet
