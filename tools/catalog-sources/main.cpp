// Writes the source images and the manifest of the shipped catalogue:
//   tinfold-catalog-sources --font EMOJI.ttf --photos DATA_DIR --out assets/catalog
// EMOJI.ttf is the colour emoji font, DATA_DIR the sample-data folder of the
// image-processing library's Debian package (scripts/build-catalog explains both).
// The manifest is generated: change the tables in emoji_list.cpp and photo_list.cpp.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/decode_image.hpp"
#include "codec/png_encoder.hpp"
#include "emoji_list.hpp"
#include "emoji_render.hpp"
#include "photo_list.hpp"
#include "source_images.hpp"

namespace tinfold::catalogsources {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* Usage =
    "usage: tinfold-catalog-sources --font EMOJI.ttf --photos DATA_DIR --out DIR\n\n"
    "Renders the emoji pictures and cuts the photo pictures of the catalogue into\n"
    "DIR/sources/*.png and writes DIR/manifest.json for 'tinfold-tool catalog build'.\n";

// The categories in the order the library shows them; "*NEW*" marks the new pictures.
const char* const Categories[] = {"*NEW*",  "Animals", "Food",   "Nature", "Faces",
                                  "Travel", "Objects", "Sports", "Space",  "Photos"};

// Light backgrounds that leave the emoji colours apart.
constexpr Rgb Backgrounds[] = {{214, 236, 250}, {222, 245, 226}, {236, 228, 250}, {253, 232, 214},
                               {250, 224, 234}, {226, 240, 240}, {246, 246, 222}, {232, 236, 244}};

// Pixels of background around the glyphs of a source image.
constexpr int Margin = 10;

// An empty string means the option was not given; main refuses to run then.
struct Options {
  std::string Font, Photos, Out;
};

// Ends the run from any depth; main catches it, prints the message and returns 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bridges the two error styles: an error Result becomes a Failure prefixed with what was being
// worked on, a good one gives up its value. Taking r by value lets the result be moved out instead
// of copied.
template <class T>
T Check(Result<T> r, const std::string& what) {
  if (!r) throw Failure(what + ": " + r.error().Message);
  return std::move(*r);
}

// The row order must stay TopDown, matching how ComposeGlyphs and CropAndShrink lay out their
// pixels; another order would flip the pictures.
void WritePng(const imageutil::RgbImage& topDown, const fs::path& path) {
  codec::PngEncodeOptions options;
  options.Order = codec::RowOrder::TopDown;
  options.CompressionLevel = 12;
  const auto bytes = Check(codec::EncodePng(topDown, options), path.string());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Writing to a stream that never opened also sets its failure state, so this one test covers the
  // open as well.
  if (!out) throw Failure("cannot write " + path.string());
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + path.string());
  // The stream buffer iterators deliver raw bytes and skip no whitespace, which formatted reading
  // would do.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cells and colours grow with the level; `variant` spreads the sizes of one level.
struct Shape {
  int Width, Height, Colors;
};
// Derives the grid from the level and a step of 0, 1 or 2. For level 2 and variant 4 the step is
// 1: width 52 + 6 = 58, 14 + 2 = 16 colours, and on a 156 × 148 canvas the height is 58 × 148 /
// 156, rounded to 55. The level indexes the tables below, so it must be 1, 2 or 3.
Shape EmojiShape(const EmojiPicture& e, std::size_t variant, int canvasWidth, int canvasHeight) {
  const int step = static_cast<int>(variant % 3);
  if (e.Second != 0) {  // 2 : 1
    // Both bases and the step of 8 are even, so halving the width is exact and the picture is
    // truly 2 : 1. Levels 1 and 2 share one base here.
    const int width = (e.Level == 3 ? 120 : 96) + step * 8;
    return {width, width / 2, (e.Level == 3 ? 24 : 16) + step * 2};
  }
  static constexpr int BaseWidth[] = {40, 52, 64};
  static constexpr int BaseColors[] = {8, 14, 20};
  const int width = BaseWidth[e.Level - 1] + step * (e.Level == 2 ? 6 : 4);
  // Following the canvas proportions keeps the cells nearly square; only the rounding to whole
  // cells departs from it.
  const int height = static_cast<int>(std::lround(width * double(canvasHeight) / canvasWidth));
  return {width, height, BaseColors[e.Level - 1] + step * (e.Level == 3 ? 4 : 2)};
}

// Builds one manifest record; the ordered JSON type keeps the keys in the sequence given here.
// Source must name the same file that Run writes for the picture, relative to the output folder.
Json Entry(std::string_view name, std::string_view category, bool isNew, int level, bool isBig,
           int width, int height, int colors, int pivotX, int pivotY, const char* reduce) {
  Json categories = Json::array();
  // A new picture is listed twice, under "*NEW*" first and then under its own category.
  if (isNew) categories.push_back("*NEW*");
  categories.push_back(category);
  return Json{{"Name", name},
              {"Source", "sources/" + std::string(name) + ".png"},
              {"Categories", categories},
              {"Level", level},
              {"IsBig", isBig},
              {"Width", width},
              {"Height", height},
              {"Colors", colors},
              {"PivotX", pivotX},
              {"PivotY", pivotY},
              {"Reduce", reduce}};
}

// SOURCES.md: the licences, then every source image and where it comes from.
void WriteSourcesList(const fs::path& path) {
  std::ofstream out(path);
  out << "# Sources of the shipped pictures\n\n"
         "Written by `tools/catalog-sources` together with `manifest.json` and `sources/`;\n"
         "`scripts/build-catalog --sources` regenerates all three.\n\n"
         "## Colour emoji\n\n"
         "Rendered from `NotoColorEmoji.ttf` of the Debian package fonts-noto-color-emoji\n"
         "(upstream noto-emoji, Copyright 2013-2017 Google Inc., Arjen Nienhuis). The font is\n"
         "licensed under the SIL Open Font License 1.1 (OFL-1.1); the emoji images are\n"
         "licensed under the Apache License 2.0 (Apache-2.0). Each picture is the glyph\n"
         "bitmap (alpha thresholded) on a plain background colour.\n\n"
         "| Picture | Code points | Licence |\n|---|---|---|\n";
  for (const auto& e : EmojiPictures()) {
    // The longest text, two code points of eight hex digits each, takes 21 characters and the
    // terminator, so 40 is ample.
    char codes[40];
    if (e.Second != 0) {
      std::snprintf(codes, sizeof codes, "U+%04X U+%04X", static_cast<unsigned>(e.First),
                    static_cast<unsigned>(e.Second));
    } else {
      // The format pads to at least four digits and does not cut longer values: 0x2B50 prints as
      // U+2B50 and 0x1F600 as U+1F600.
      std::snprintf(codes, sizeof codes, "U+%04X", static_cast<unsigned>(e.First));
    }
    out << "| " << e.Name << " | " << codes << " | OFL-1.1 font, Apache-2.0 image |\n";
  }
  out << "\n## Photos\n\n"
         "Cut and shrunk from the sample images in `skimage/data/` of the Debian package\n"
         "python3-skimage (0.19.3); the licence of each is stated in the package's\n"
         "`skimage/data/_fetchers.py`.\n\n"
         "| Photo | Licence | Origin |\n|---|---|---|\n";
  for (const auto& c : PhotoCredits()) {
    out << "| " << c.File << " | " << c.Licence << " | " << c.Origin << " |\n";
  }
  out << "\n| Picture | Photo | Crop (x, y, width, height) |\n|---|---|---|\n";
  for (const auto& p : PhotoPictures()) {
    out << "| " << p.Name << " | " << p.File << " | " << p.X << ", " << p.Y << ", " << p.CropWidth
        << ", " << p.CropHeight << " |\n";
  }
  // Stream errors persist, so a single test after the last line also catches a failed open or an
  // earlier failed write.
  if (!out) throw Failure("cannot write " + path.string());
}

// Produces all images first, emoji and then photos, collecting their manifest records on the way,
// and writes manifest.json and SOURCES.md last. Any failure throws, so a bad picture leaves the
// previous manifest untouched, though images already written stay.
int Run(const Options& o) {
  const fs::path out(o.Out);
  // Creates the output folder too if it is missing, and accepts folders that already exist.
  fs::create_directories(out / "sources");
  const auto renderer = Check(EmojiRenderer::Open(o.Font), "emoji font");

  Json pictures = Json::array();
  // The position in the emoji table selects both the background and the size step, so inserting or
  // moving an entry changes the look and size of the pictures after it.
  std::size_t index = 0;
  for (const auto& e : EmojiPictures()) {
    std::vector<codec::RgbaImage> glyphs{Check(renderer.Render(e.First), std::string(e.Name))};
    if (e.Second != 0) glyphs.push_back(Check(renderer.Render(e.Second), std::string(e.Name)));
    // A margin keeps the emoji off the picture's edges; two glyphs go on an exact 2 : 1
    // canvas, so the cells stay square.
    const int canvasWidth = glyphs[0].Width * static_cast<int>(glyphs.size()) + 2 * Margin;
    // With two glyphs of 136 × 128 the canvas is 2 × 136 + 20 = 292 wide and 146 high, which
    // leaves 9 rows above and below instead of the full margin.
    const int canvasHeight = e.Second != 0 ? canvasWidth / 2 : glyphs[0].Height + 2 * Margin;
    const auto image = ComposeGlyphs(glyphs, Backgrounds[index % std::size(Backgrounds)],
                                     canvasWidth, canvasHeight);
    WritePng(image, out / "sources" / (std::string(e.Name) + ".png"));
    const Shape s = EmojiShape(e, index, canvasWidth, canvasHeight);
    // The pivot of an emoji picture is simply the centre of its cell grid.
    pictures.push_back(Entry(e.Name, e.Category, e.IsNew, e.Level, e.Second != 0, s.Width, s.Height,
                             s.Colors, s.Width / 2, s.Height / 2, "mode"));
    ++index;
  }

  for (const auto& p : PhotoPictures()) {
    // A photo without a stated licence must not reach the catalogue.
    if (std::ranges::none_of(PhotoCredits(),
                             [&](const PhotoCredit& c) { return c.File == p.File; })) {
      throw Failure(std::string(p.Name) + ": no licence recorded for " + std::string(p.File));
    }
    const auto bytes = ReadFile(fs::path(o.Photos) / p.File);
    const auto photo =
        Check(codec::DecodeImage(bytes, codec::RowOrder::TopDown), std::string(p.File));
    // CropAndShrink skips source pixels beyond the right and bottom edges without reporting them,
    // which would give wrong means or black cells, so such a crop is refused here.
    if (p.X + p.CropWidth > photo.Width || p.Y + p.CropHeight > photo.Height) {
      throw Failure(std::string(p.Name) + ": the crop leaves the photo");
    }
    const auto image = CropAndShrink(photo, p.X, p.Y, p.CropWidth, p.CropHeight, p.Width, p.Height);
    WritePng(image, out / "sources" / (std::string(p.Name) + ".png"));
    // Pivot rows count from the bottom row of the picture.
    const int pivotX = static_cast<int>(p.PivotX * static_cast<float>(p.Width));
    // The table measures PivotY from the top, hence the flip: 0.25 in a picture 200 rows high
    // gives row 0.75 × 200 = 150 from the bottom.
    const int pivotY = static_cast<int>((1.0f - p.PivotY) * static_cast<float>(p.Height));
    // Width and height here are cells, not crop pixels: 200 × 100 counts as big, 80 × 160 does
    // not.
    const bool isBig = p.Width == 2 * p.Height;
    // Every photo gets level 3. The clamps are for pivots on the far edge: a PivotY of 0 yields
    // Height itself, one past the last row.
    pictures.push_back(Entry(p.Name, p.Category, p.IsNew, 3, isBig, p.Width, p.Height, p.Colors,
                             std::min(pivotX, p.Width - 1), std::min(pivotY, p.Height - 1),
                             "scale"));
  }

  // One picture a line: the manifest stays readable and its diffs small.
  std::ofstream file(out / "manifest.json");
  // The outer structure is written by hand because dump() puts a whole value either on one line or
  // spread over many.
  file << "{\n \"Categories\": " << Json(Categories).dump() << ",\n \"Pictures\": [\n";
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // JSON allows no comma after the last element.
    file << "  " << pictures[i].dump() << (i + 1 < pictures.size() ? ",\n" : "\n");
  }
  file << " ]\n}\n";
  if (!file) throw Failure("cannot write " + (out / "manifest.json").string());
  WriteSourcesList(out / "SOURCES.md");
  std::cout << pictures.size() << " pictures written to " << o.Out << '\n';
  return 0;
}

}  // namespace
}  // namespace tinfold::catalogsources

// Reads the options as word and value pairs, in any order, and a repeated option overrides the
// earlier one. The exit status is 0 on success or after the help text, and 1 for bad arguments or
// a failed run.
int main(int argc, char** argv) {
  using namespace tinfold::catalogsources;
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::cout << Usage;
      return 0;
    }
    std::string* target = word == "--font"     ? &o.Font
                          : word == "--photos" ? &o.Photos
                          : word == "--out"    ? &o.Out
                                               : nullptr;
    // An unknown word and an option with no value after it are both rejected here, which also
    // keeps the ++i below within argv.
    if (target == nullptr || i + 1 == argc) {
      std::cerr << "tinfold-catalog-sources: unexpected '" << word << "' (see --help)\n";
      return 1;
    }
    *target = argv[++i];
  }
  if (o.Font.empty() || o.Photos.empty() || o.Out.empty()) {
    std::cerr << "tinfold-catalog-sources: --font, --photos and --out are required\n";
    return 1;
  }
  // Catching std::exception covers Failure as well as the errors the filesystem and JSON libraries
  // throw.
  try {
    return Run(o);
  } catch (const std::exception& e) {
    std::cerr << "tinfold-catalog-sources: " << e.what() << '\n';
    return 1;
  }
}
