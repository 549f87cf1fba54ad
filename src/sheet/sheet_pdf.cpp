/*
 * Renders a picture as a printable PDF held in memory. RenderSheet rejects input whose cells, size
 * and palette disagree; then a SheetWriter plans the pages and draws them through one cairo
 * context, the grid pages first and, unless the coloured picture is wanted, the key pages that tie
 * each number to its colour. The drawing methods share that context's font, colour and dash
 * settings as well as currentWidth, so the order of calls matters. The output reaches a byte
 * vector through the Append callback and is complete once the surface is finished.
 */
#include "sheet/sheet_pdf.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "platform/fonts/font_lookup.hpp"
#include "sheet/color_names.hpp"

namespace tinfold::sheet {

namespace {

// Key page: rows of a swatch, the number, the hex code and the name, in two columns.
constexpr double KeyRowPoints = 25;
constexpr int KeyColumns = 2;
constexpr double Grey = 0.25;  // the numbers and words

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct FaceDeleter {
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using Face = std::unique_ptr<cairo_font_face_t, FaceDeleter>;

// cairo delivers the PDF in pieces. The closure is the address of the writer's `bytes`, so the
// writer must stay in place for as long as the surface lives.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The family through fontconfig, as the screens find theirs; cairo's own sans face when
// fontconfig has nothing at all.
Face FindFace(const std::string& family) {
  if (auto found = platform::FontLookup().Find(family)) {
    FcPattern* file = FcPatternBuild(nullptr, FC_FILE, FcTypeString, found->File.c_str(), FC_INDEX,
                                     FcTypeInteger, found->Index, nullptr);
    if (file) {
      Face face(cairo_ft_font_face_create_for_pattern(file));
      FcPatternDestroy(file);  // the face keeps its own reference
      // A face that cairo could not load is dropped here, and the search falls through to the sans
      // face below.
      if (cairo_font_face_status(face.get()) == CAIRO_STATUS_SUCCESS) return face;
    }
  }
  return Face(
      cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));
}

void Text(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// A number's glyphs, laid out from the origin, and its width.
struct NumberGlyphs {
  std::vector<cairo_glyph_t> Glyphs;
  double Width = 0;
};

// Makes one sheet: Write moves the bytes out, so a second call has no place. The picture and
// options are held by reference and must outlive the writer.
class SheetWriter {
 public:
  SheetWriter(const SheetPicture& picture, const SheetOptions& options)
      : picture(picture),
        options(options),
        plan(PlanSheet(picture.Width, picture.Height, options.PaperSize, options.Colors)),
        textFace(FindFace(options.TextFont)),
        numberFace(FindFace(options.NumberFont)) {}

  Result<std::vector<std::uint8_t>> Write() {
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(Append, &bytes, plan.PageWidth, plan.PageHeight));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, picture.Title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tinfold");
    {
      // The context lives in this inner block so that it is gone before the surface is finished;
      // `cr` borrows it and is valid only until the block ends.
      std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
      cr = context.get();
      // Set before the first page is drawn, because the titles of a poster print it as the total.
      pageCount = SheetPageCount(picture, options);
      for (const GridPage& page : plan.Pages) {
        DrawGridPage(page);
        cairo_show_page(cr);
      }
      if (!options.Colors) DrawKeyPages(surface.get());
      // A cairo context keeps its first error and ignores later drawing, so one check after all
      // pages covers every call above.
      if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        return Fail(std::string("cannot draw the sheet: ") +
                    cairo_status_to_string(cairo_status(cr)));
      }
    }
    // Finishing writes the end of the PDF through Append. The status is read afterwards, so that a
    // failure in this last step is reported too.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      return Fail(std::string("cannot write the sheet: ") +
                  cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    surface.reset();
    return std::move(bytes);
  }

 private:
  std::uint8_t IndexAt(int column, int rowFromTop) const {
    // The cells are stored from the bottom row up while pages count from the top: with a height of
    // 10, row 0 from the top is stored row 9.
    const int y = picture.Height - 1 - rowFromTop;
    return picture.Indexs[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                          static_cast<std::size_t>(column)];
  }

  // Counts from 1, row by row, in the order Split lists the pages: three pages across, column 1 of
  // row 2 is page 2 * 3 + 1 + 1 = 8.
  int PageNumber(int pageColumn, int pageRow) const {
    return pageRow * plan.PagesAcross + pageColumn + 1;
  }

  // Writes the picture's title at the left and `right` flush with the right margin. The caller
  // sets currentWidth first, since grid and key pages may differ in width; the small size is set
  // before TextWidth measures with it.
  void Title(const std::string& right) {
    cairo_set_font_face(cr, textFace.get());
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, Grey, Grey, Grey);
    const double baseline = MarginPoints + 14;
    Text(cr, MarginPoints, baseline, picture.Title);
    cairo_set_font_size(cr, 10);
    Text(cr, currentWidth - MarginPoints - TextWidth(cr, right), baseline, right);
  }

  void DrawGridPage(const GridPage& page) {
    currentWidth = plan.PageWidth;
    const double cell = plan.Cell;
    // The grid is centred across the page but starts at a fixed height. A last poster page with 10
    // columns therefore sits in the middle, and everything drawn on it must be placed from `left`,
    // not from the margin.
    const double left = (plan.PageWidth - page.Columns * cell) / 2;
    const double top = MarginPoints + TitlePoints;
    std::ostringstream right;
    right << picture.Width << " x " << picture.Height << " cells";
    if (plan.Pages.size() > 1) {
      right << "  -  page " << PageNumber(page.PageColumn, page.PageRow) << " of " << pageCount
            << " (row " << page.PageRow + 1 << ", column " << page.PageColumn + 1 << ")";
    } else if (!options.Colors) {
      // Without a poster there is a single grid page, so the key starts on page 2.
      right << "  -  colour key on page " << plan.Pages.size() + 1;
    }
    Title(right.str());
    if (options.Colors) {
      DrawColors(page, left, top);
    } else {
      DrawNumbers(page, left, top);
      DrawGridLines(page, left, top);
    }
    DrawOverlapMarks(page, left, top);
  }

  void DrawColors(const GridPage& page, double left, double top) {
    const double cell = plan.Cell;
    // Runs of one colour along a row, drawn colour by colour: one fill per colour.
    std::vector<std::vector<std::array<double, 3>>> runs(picture.Palette.size());
    for (int r = 0; r < page.Rows; ++r) {
      int c = 0;
      while (c < page.Columns) {
        const std::uint8_t ix = IndexAt(page.Column + c, page.Row + r);
        int end = c + 1;
        while (end < page.Columns && IndexAt(page.Column + end, page.Row + r) == ix) ++end;
        // A run is its left edge, top edge and width. A row of indexes 3, 3, 3, 1 gives colour 3
        // one run three cells wide and colour 1 one run of a single cell.
        runs[ix].push_back({left + c * cell, top + r * cell, (end - c) * cell});
        c = end;
      }
    }
    for (std::size_t ix = 0; ix < runs.size(); ++ix) {
      if (runs[ix].empty()) continue;
      const auto& rgb = picture.Palette[ix];
      cairo_set_source_rgb(cr, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
      // A hair taller than the cell, so no seam shows between rows.
      for (const auto& run : runs[ix]) cairo_rectangle(cr, run[0], run[1], run[2], cell + 0.05);
      // Filling also clears the path, so the next colour starts with none of these rectangles.
      cairo_fill(cr);
    }
  }

  void DrawGridLines(const GridPage& page, double left, double top) {
    const double cell = plan.Cell;
    const double right = left + page.Columns * cell;
    const double bottom = top + page.Rows * cell;
    // Thin lines, every tenth of the picture darker, so a place is easy to find again.
    for (int pass = 0; pass < 2; ++pass) {
      // The darker lines come in the second pass, so they lie on top where they cross the thin
      // ones. Each pass is a single stroke, as a stroke has one colour and width.
      const bool tenth = pass == 1;
      for (int c = 0; c <= page.Columns; ++c) {
        // Counted from the picture's edge, not the page's: on a page that starts at column 45, the
        // dark line is at c = 5, which is column 50.
        if (((page.Column + c) % 10 == 0) != tenth) continue;
        cairo_move_to(cr, left + c * cell, top);
        cairo_line_to(cr, left + c * cell, bottom);
      }
      for (int r = 0; r <= page.Rows; ++r) {
        if (((page.Row + r) % 10 == 0) != tenth) continue;
        cairo_move_to(cr, left, top + r * cell);
        cairo_line_to(cr, right, top + r * cell);
      }
      const double shade = tenth ? 0.35 : 0.62;
      cairo_set_source_rgb(cr, shade, shade, shade);
      cairo_set_line_width(cr, tenth ? 0.7 : 0.3);
      cairo_stroke(cr);
    }
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }

  // Every number's glyphs once; the cells then only move them.
  void PrepareNumbers() {
    // Cells have the same size on all grid pages, so the glyphs made for the first page serve the
    // others. Entry ix belongs to palette colour ix and prints as ix + 1.
    if (!numbers.empty()) return;
    cairo_set_font_face(cr, numberFace.get());
    for (int digits = 0; digits < 2; ++digits) {
      cairo_set_font_size(cr, NumberSize(digits == 0 ? 2 : 3));
      cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
      cairo_text_extents_t zero;
      cairo_scaled_font_text_extents(font, "0", &zero);
      // y grows downwards, so the bearing is negative above the baseline: a zero with bearing -6
      // and height 6 has its middle at -3. DrawNumbers subtracts this, which puts the baseline 3
      // points below the cell's centre.
      digitMiddle[digits] = zero.y_bearing + zero.height / 2;
    }
    for (std::size_t ix = 0; ix < picture.Palette.size(); ++ix) {
      const std::string text = std::to_string(ix + 1);
      cairo_set_font_size(cr, NumberSize(static_cast<int>(text.size())));
      cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      NumberGlyphs n;
      if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()),
                                           &glyphs, &count, nullptr, nullptr,
                                           nullptr) == CAIRO_STATUS_SUCCESS) {
        n.Glyphs.assign(glyphs, glyphs + count);
        cairo_glyph_free(glyphs);
      }
      cairo_text_extents_t e;
      cairo_scaled_font_glyph_extents(font, n.Glyphs.data(), static_cast<int>(n.Glyphs.size()), &e);
      n.Width = e.x_advance;
      // Added even when the layout gave no glyphs, to keep the positions in step with the palette;
      // such a number has no width and its cells stay blank.
      numbers.push_back(std::move(n));
    }
  }

  // Numbers of three digits are set smaller to fit the cell's width; one and two digits share a
  // size.
  double NumberSize(int digits) const { return plan.Cell * (digits <= 2 ? 0.52 : 0.40); }

  void DrawNumbers(const GridPage& page, double left, double top) {
    PrepareNumbers();
    const double cell = plan.Cell;
    // Two runs of glyphs, one per size: two text operations a page for every number on it.
    std::vector<cairo_glyph_t> glyphs[2];
    glyphs[0].reserve(static_cast<std::size_t>(page.Columns) * page.Rows * 2);
    for (int r = 0; r < page.Rows; ++r) {
      for (int c = 0; c < page.Columns; ++c) {
        const std::uint8_t ix = IndexAt(page.Column + c, page.Row + r);
        const NumberGlyphs& n = numbers[ix];
        // Must split the numbers as NumberSize does: index 98 prints 99 in the larger size, index
        // 99 prints 100 in the smaller one.
        const int size = ix + 1 >= 100 ? 1 : 0;
        const double x = left + c * cell + (cell - n.Width) / 2;
        const double y = top + r * cell + cell / 2 - digitMiddle[size];
        // The stored glyphs were laid out from the origin, so adding the cell's position is enough
        // to place them.
        for (const cairo_glyph_t& g : n.Glyphs) glyphs[size].push_back({g.index, x + g.x, y + g.y});
      }
    }
    cairo_set_font_face(cr, numberFace.get());
    cairo_set_source_rgb(cr, Grey, Grey, Grey);
    for (int size = 0; size < 2; ++size) {
      if (glyphs[size].empty()) continue;
      cairo_set_font_size(cr, NumberSize(size == 0 ? 2 : 3));
      cairo_show_glyphs(cr, glyphs[size].data(), static_cast<int>(glyphs[size].size()));
    }
  }

  // Dashed lines where a neighbour's cells begin, reaching into the margin, and the
  // neighbour's page number beside them: the pages are laid over each other there.
  void DrawOverlapMarks(const GridPage& page, double left, double top) {
    // The finished picture is planned on one page and so never gets marks.
    if (plan.Pages.size() <= 1) return;
    const double cell = plan.Cell;
    const double right = left + page.Columns * cell;
    const double bottom = top + page.Rows * cell;
    const double reach = 10;
    // Each mark shows where the neighbour's edge will lie. With 47 columns a page and an overlap
    // of 2, the first page ends at column 47 and the second starts at 45: the first has its right
    // mark at 45, the second its left mark at 47.
    const double o = plan.Overlap * cell;
    const double dash[] = {4, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 0.36, 0.42, 0.96);
    cairo_set_line_width(cr, 1.2);
    cairo_set_font_face(cr, textFace.get());
    cairo_set_font_size(cr, 8);
    auto label = [&](double x, double y, int pageNumber) {
      const std::string text = "p. " + std::to_string(pageNumber);
      // Text moves the current point but leaves the lines already in the path, so the labels can
      // be drawn before the one stroke at the end.
      Text(cr, x - TextWidth(cr, text) / 2, y, text);
    };
    if (page.PageColumn > 0) {
      cairo_move_to(cr, left + o, top - reach);
      cairo_line_to(cr, left + o, bottom + reach);
      label(left / 2, (top + bottom) / 2, PageNumber(page.PageColumn - 1, page.PageRow));
    }
    if (page.PageColumn + 1 < plan.PagesAcross) {
      cairo_move_to(cr, right - o, top - reach);
      cairo_line_to(cr, right - o, bottom + reach);
      label((right + plan.PageWidth) / 2, (top + bottom) / 2,
            PageNumber(page.PageColumn + 1, page.PageRow));
    }
    if (page.PageRow > 0) {
      cairo_move_to(cr, left - reach, top + o);
      cairo_line_to(cr, right + reach, top + o);
      label((left + right) / 2, top - 3, PageNumber(page.PageColumn, page.PageRow - 1));
    }
    if (page.PageRow + 1 < plan.PagesDown) {
      cairo_move_to(cr, left - reach, bottom - o);
      cairo_line_to(cr, right + reach, bottom - o);
      label((left + right) / 2, bottom + 12, PageNumber(page.PageColumn, page.PageRow + 1));
    }
    cairo_stroke(cr);
    // Line settings outlast the page, so without this reset the next page's grid lines would be
    // dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  void DrawKeyPages(cairo_surface_t* surface) {
    const PaperSize paper = SizeOf(options.PaperSize);
    // The size applies to the page about to begin, so it is set after the last grid page was shown
    // and before anything is drawn on the key.
    cairo_pdf_surface_set_size(surface, paper.Width, paper.Height);
    currentWidth = paper.Width;
    const int perPage = KeyRowsPerPage();
    const int colours = static_cast<int>(picture.Palette.size());
    const double columnWidth = (paper.Width - 2 * MarginPoints) / KeyColumns;
    const int rows = perPage / KeyColumns;
    for (int first = 0; first < colours; first += perPage) {
      Title("Colour key: " + std::to_string(colours) + " colours");
      for (int k = first; k < std::min(colours, first + perPage); ++k) {
        const int slot = k - first;
        // The left column is filled before the right one. With 28 rows a column, slot 30 lands in
        // the second column, third row.
        const double x = MarginPoints + (slot / rows) * columnWidth;
        const double y = MarginPoints + TitlePoints + (slot % rows) * KeyRowPoints;
        const auto& rgb = picture.Palette[static_cast<std::size_t>(k)];
        cairo_rectangle(cr, x, y + 3, 40, KeyRowPoints - 6);
        cairo_set_source_rgb(cr, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
        // Keeps the rectangle for the grey outline, without which a white swatch would vanish on
        // the paper.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        const double baseline = y + KeyRowPoints / 2 + 4;
        cairo_set_source_rgb(cr, Grey, Grey, Grey);
        cairo_set_font_face(cr, numberFace.get());
        cairo_set_font_size(cr, 12);
        // The same index plus one that PrepareNumbers lays out, so key and cells agree.
        Text(cr, x + 48, baseline, std::to_string(k + 1));
        cairo_set_font_size(cr, 10);
        Text(cr, x + 78, baseline, HexColor(rgb[0], rgb[1], rgb[2]));
        cairo_set_font_face(cr, textFace.get());
        cairo_set_font_size(cr, 11);
        Text(cr, x + 134, baseline, ColorName(rgb[0], rgb[1], rgb[2]));
      }
      cairo_show_page(cr);
    }
  }

  const SheetPicture& picture;
  const SheetOptions& options;
  SheetPlan plan;
  Face textFace;
  Face numberFace;
  cairo_t* cr = nullptr;
  std::vector<std::uint8_t> bytes;
  std::vector<NumberGlyphs> numbers;
  double digitMiddle[2] = {0, 0};  // the digits' middle above the baseline, per size
  double currentWidth = 0;         // of the page being drawn: cairo has no query for it
  int pageCount = 0;
};

}  // namespace

int KeyRowsPerPage() {
  // The key is always portrait, whatever the grid's pages are.
  const double rowsHigh = SizeOf(Paper::Letter).Height - 2 * MarginPoints - TitlePoints;
  // Letter is the shorter paper, so the count holds on A4 as well: 792 - 60 - 26 leaves 706
  // points, which is 28 rows of 25, or 56 entries in two columns. Being a multiple of KeyColumns,
  // it divides evenly in DrawKeyPages.
  return static_cast<int>(rowsHigh / KeyRowPoints) * KeyColumns;
}

int SheetPageCount(const SheetPicture& picture, const SheetOptions& options) {
  const auto plan = PlanSheet(picture.Width, picture.Height, options.PaperSize, options.Colors);
  int pages = static_cast<int>(plan.Pages.size());
  if (!options.Colors) {
    const int colours = static_cast<int>(picture.Palette.size());
    // Rounds up in step with the loop in DrawKeyPages: 60 colours need (60 + 55) / 56 = 2 key
    // pages. The two must change together, or the printed totals would be wrong.
    pages += std::max(1, (colours + KeyRowsPerPage() - 1) / KeyRowsPerPage());
  }
  return pages;
}

Result<std::vector<std::uint8_t>> RenderSheet(const SheetPicture& picture,
                                              const SheetOptions& options) {
  // The size is checked for positive values before the casts, which would turn a negative one into
  // a huge number.
  if (picture.Width < 1 || picture.Height < 1 ||
      picture.Indexs.size() !=
          static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height)) {
    return Fail("the picture's cells do not match its size");
  }
  if (picture.Palette.empty() || picture.Palette.size() > 255) {
    return Fail("the picture's palette is empty or too long");
  }
  const auto colours = picture.Palette.size();
  // The drawing code uses cell values as positions in the palette, the runs and the numbers
  // without checking them again, so a stray index has to stop here.
  if (std::ranges::any_of(picture.Indexs, [colours](std::uint8_t ix) { return ix >= colours; })) {
    return Fail("a cell's colour is not in the palette");
  }
  return SheetWriter(picture, options).Write();
}

}  // namespace tinfold::sheet
