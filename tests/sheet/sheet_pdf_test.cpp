// The sheet as a reader of PDFs sees it: poppler's pdfinfo, pdftotext and pdftoppm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "codec/png_decoder.hpp"
#include "sheet/color_names.hpp"
#include "sheet/sheet_pdf.hpp"

namespace tinfold::sheet {
namespace {

namespace fs = std::filesystem;

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// Only standard output is returned, and the exit status is ignored. A command that fails shows up
// as missing text in the caller's expectations.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Returns the rest of the line after the name and its colon, or an empty string when there is
// none. The name goes into the pattern unescaped, so it must hold no regex characters.
std::string Field(const std::string& info, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(info, m, std::regex(name + ":\\s+([^\\n]*)"))) return {};
  return m[1];
}

// 12 × 8 cells: columns of the numbers 1, 2 and 3 four cells wide, and a bottom row of 1s,
// which must print last: row 0 is the picture's bottom row.
SheetPicture Stripes() {
  SheetPicture p;
  p.Title = "stripes";
  p.Width = 12;
  p.Height = 8;
  p.Palette = {{200, 30, 40}, {40, 90, 220}, {250, 210, 60}};
  for (int y = 0; y < p.Height; ++y) {
    // Indexs counts from 0 while the printed numbers count from 1: x = 5 gives index 1 and prints
    // as 2.
    for (int x = 0; x < p.Width; ++x)
      p.Indexs.push_back(static_cast<std::uint8_t>(y == 0 ? 0 : x / 4));
  }
  return p;
}

class SheetPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here returns before dir is set. TearDown still runs, which is why it checks for an
    // empty dir.
    if (!Have("pdfinfo") || !Have("pdftotext") || !Have("pdftoppm")) {
      GTEST_SKIP() << "poppler-utils is not installed";
    }
    // The process id and test name keep tests that run in parallel from sharing or deleting each
    // other's files.
    dir = fs::temp_directory_path() /
          ("tinfold-sheet-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  std::string Write(const SheetPicture& picture, const SheetOptions& options) {
    auto pdf = RenderSheet(picture, options);
    EXPECT_TRUE(pdf.has_value()) << (pdf ? "" : pdf.error().Message);
    const auto path = (dir / "sheet.pdf").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before poppler opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf->data()),
               static_cast<std::streamsize>(pdf->size()));
    return path;
  }
  // Pages count from 1. The layout option keeps the numbers of one grid row on one text line,
  // which the row matching below depends on.
  std::string Text(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    return Output("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' -");
  }
  fs::path dir;
};

TEST_F(SheetPdfTest, TheGridCarriesEveryNumberAndTheKeyItsOwnPage) {
  const SheetPicture picture = Stripes();
  const auto pdf = Write(picture, {});
  const std::string info = Output("pdfinfo '" + pdf + "'");
  EXPECT_EQ(Field(info, "Pages"), "2");
  EXPECT_EQ(Field(info, "Page size"), "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(Field(info, "Title"), "stripes");

  // Each printed row of the grid, its numbers only, top row first.
  std::istringstream lines(Text(pdf, 1));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) {
    const std::string numbers = std::regex_replace(line, std::regex("\\s+"), " ");
    // Keeps only lines of exactly twelve numbers from 1 to 3, so titles and other text on the page
    // drop out.
    if (std::regex_match(numbers, std::regex(" ?([123] ){11}[123] ?"))) rows.push_back(numbers);
  }
  ASSERT_EQ(rows.size(), 8u) << Text(pdf, 1);
  // The loop stops before the last printed row, which is picture row 0 and holds only 1s.
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    EXPECT_NE(rows[r].find("1 1 1 1 2 2 2 2 3 3 3 3"), std::string::npos) << rows[r];
  }
  EXPECT_NE(rows.back().find("1 1 1 1 1 1 1 1 1 1 1 1"), std::string::npos) << rows.back();

  const std::string key = Text(pdf, 2);
  for (std::size_t k = 0; k < picture.Palette.size(); ++k) {
    const auto& c = picture.Palette[k];
    // The first key line, for example, must read 1, then #C81E28, then the colour's name, with any
    // spacing between them.
    EXPECT_TRUE(std::regex_search(
        key, std::regex(std::to_string(k + 1) + "\\s+" + HexColor(c[0], c[1], c[2]) + "\\s+" +
                        ColorName(c[0], c[1], c[2]))))
        << key;
  }
}

// A picture too large for 4 mm cells on one page is a poster: the pages pdfinfo counts,
// on Letter paper, each marked with its neighbours.
TEST_F(SheetPdfTest, ALargePictureIsSplitWithOverlapMarks) {
  SheetPicture picture;
  picture.Title = "large";
  picture.Width = 120;
  picture.Height = 90;
  picture.Palette = {{10, 10, 10}, {250, 250, 250}};
  for (int c = 0; c < picture.Width * picture.Height; ++c) {
    picture.Indexs.push_back(static_cast<std::uint8_t>(c % 7 == 0));
  }
  SheetOptions options;
  options.PaperSize = Paper::Letter;
  const auto pdf = Write(picture, options);
  const std::string info = Output("pdfinfo '" + pdf + "'");
  // The expected page count comes from the same planner instead of a fixed number, so a change of
  // margins does not break the test. The extra page is the key.
  const auto plan = PlanSheet(picture.Width, picture.Height, Paper::Letter);
  ASSERT_GT(plan.Pages.size(), 1u);
  EXPECT_EQ(Field(info, "Pages"), std::to_string(plan.Pages.size() + 1));
  EXPECT_TRUE(std::regex_search(Field(info, "Page size"), std::regex("^(612 x 792|792 x 612) pts")))
      << info;
  const std::string second = Text(pdf, 2);
  EXPECT_NE(second.find("page 2 of " + std::to_string(plan.Pages.size() + 1)), std::string::npos)
      << second;
  // Pages run left to right and then down, so page 2 has page 1 on its left as long as the plan is
  // more than one page wide.
  EXPECT_NE(second.find("p. 1"), std::string::npos) << "the page to its left";
}

// --colors: the finished picture, every cell in its colour where it should be, read back
// from a page pdftoppm renders at one pixel a point.
TEST_F(SheetPdfTest, TheFinishedPicturePrintsInItsColours) {
  const SheetPicture picture = Stripes();
  SheetOptions options;
  options.Colors = true;
  const auto pdf = Write(picture, options);
  EXPECT_EQ(Field(Output("pdfinfo '" + pdf + "'"), "Pages"), "1");
  const auto png = (dir / "page").string();
  // A point is 1/72 inch, so at 72 dpi the plan's coordinates serve directly as pixel coordinates.
  // The singlefile option leaves out the page number, so the output is the given name plus .png.
  Output("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + png + "'");
  std::ifstream in(png + ".png", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto image = codec::DecodePng(bytes, codec::RowOrder::TopDown);
  ASSERT_TRUE(image.has_value()) << "no page rendered";
  const auto plan = PlanSheet(picture.Width, picture.Height, Paper::A4, true);
  // The grid is centred across the page and starts right below the top margin and title band;
  // these two lines must follow the renderer's placement.
  const double left = (plan.PageWidth - picture.Width * plan.Cell) / 2;
  const double top = MarginPoints + TitlePoints;
  for (int r = 0; r < picture.Height; ++r) {
    for (int c = 0; c < picture.Width; ++c) {
      // Sampling the middle of the cell keeps clear of its edges, where neighbouring colours may
      // blend.
      const int x = static_cast<int>(left + (c + 0.5) * plan.Cell);
      const int y = static_cast<int>(top + (r + 0.5) * plan.Cell);
      const auto at = (static_cast<std::size_t>(y) * image->Width + x) * 3;
      // Printed rows run down while picture rows run up: r = 0 reads picture row 7, cells 84 to
      // 95. The 12 is the width of Stripes.
      const auto ix = picture.Indexs[static_cast<std::size_t>(picture.Height - 1 - r) * 12 + c];
      for (int ch = 0; ch < 3; ++ch) {
        // The tolerance of 3 per channel allows for rounding between the PDF's colours and the
        // rendered pixels.
        EXPECT_NEAR(image->Pixels[at + ch], picture.Palette[ix][ch], 3) << c << ", " << r;
      }
    }
  }
}

// This uses no fixture because it needs no poppler, so it runs even where the tests above are
// skipped. The first picture has 95 indexes for 96 cells; the second uses index 3 with a palette
// of three, whose last index is 2.
TEST(SheetPdf, PicturesThatDoNotHoldTogetherAreRefused) {
  SheetPicture picture = Stripes();
  picture.Indexs.pop_back();
  EXPECT_FALSE(RenderSheet(picture, {}).has_value());
  picture = Stripes();
  picture.Indexs[5] = 3;
  EXPECT_FALSE(RenderSheet(picture, {}).has_value());
}

}  // namespace
}  // namespace tinfold::sheet
