// The pieces of 'tinfold-tool catalog build': manifest checks, the reduction of a source
// image to cells and the container layout.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/container.hpp"
#include "catalog/manifest.hpp"
#include "catalog/picture_maker.hpp"
#include "imageutil/lab.hpp"

namespace tinfold::tool::catalog {
namespace {

using imageutil::RgbImage;

// Runs the catalogue builder's steps on inputs small enough to check by hand. Picture tests write
// an image as a list of packed colours, pass it through one reduction step or the whole of
// MakePicture, and compare packed colours, palette entries or cell indices. Manifest tests derive
// their bad inputs from a single valid entry by text replacement, so each differs from it in a
// known place. Container tests read back bytes that BuildContainer has just written, some of them
// damaged first. The tests share constants and helpers but no mutable state.
constexpr std::uint32_t R = 0xff0000, G = 0x00ff00, B = 0x0000ff, W = 0xffffff;

// Rows from the bottom up, one packed colour a pixel.
RgbImage Image(int width, int height, const std::vector<std::uint32_t>& colors) {
  // The size is taken as given and not checked against the list: callers must pass width times
  // height colours.
  RgbImage image{width, height, {}};
  for (auto c : colors) {
    // Channels are stored red, green, blue. The cast keeps the low eight bits, so 0xff0000 becomes
    // 255, 0, 0.
    image.Pixels.push_back(static_cast<std::uint8_t>(c >> 16));
    image.Pixels.push_back(static_cast<std::uint8_t>(c >> 8));
    image.Pixels.push_back(static_cast<std::uint8_t>(c));
  }
  return image;
}

// The inverse of Image, which lets an expected result be written as a list of constants. It reads
// three bytes a step, so the pixel array's length must be a multiple of three.
std::vector<std::uint32_t> Colors(const RgbImage& image) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < image.Pixels.size(); i += 3) {
    out.push_back((std::uint32_t{image.Pixels[i]} << 16) | (image.Pixels[i + 1] << 8) |
                  image.Pixels[i + 2]);
  }
  return out;
}

TEST(ModeReduceTest, EachCellTakesTheMostFrequentColourOfItsBlock) {
  // 4 x 2 to 2 x 1: the left block has three reds, the right three blues; an average
  // would give two purples instead.
  const auto source = Image(4, 2,
                            {R, R, B, B,  //
                             R, B, B, W});
  EXPECT_EQ(Colors(ModeReduce(source, 2, 1)), (std::vector<std::uint32_t>{R, B}));
}

TEST(ModeReduceTest, ATieGoesToTheColourOfTheSurroundings) {
  // The middle 2 x 2 block (columns 2-3) is half red, half white; the red around it wins.
  const auto source = Image(6, 2,
                            {R, R, R, W, R, R,  //
                             R, R, R, W, R, R});
  EXPECT_EQ(Colors(ModeReduce(source, 3, 1)), (std::vector<std::uint32_t>{R, R, R}));
}

TEST(ModeReduceTest, KeepsTheSizeWhenAsked) {
  const auto source = Image(3, 1, {R, G, B});
  EXPECT_EQ(ModeReduce(source, 3, 1), source);
}

// The blue cells in the top and bottom rows have just one blue neighbour each and still stay, so
// one neighbour of the same colour is enough to keep a cell.
TEST(DespeckleTest, ALoneCellTakesTheColourAroundItAndLinesStay) {
  auto image = Image(5, 3,
                     {W, W, W, W, B,  //
                      W, R, W, W, B,  //
                      W, W, W, W, B});
  Despeckle(image);
  // The red cell had no red neighbour; the blue column has blue above and below.
  EXPECT_EQ(Colors(image), (std::vector<std::uint32_t>{W, W, W, W, B,  //
                                                       W, W, W, W, B,  //
                                                       W, W, W, W, B}));
}

TEST(MakePictureTest, GivesPaletteInOrderOfAppearanceAndIndicesPerCell) {
  ManifestPicture entry;
  entry.Width = 2;
  entry.Height = 1;
  entry.Colors = 8;
  // Each of the two resulting cells is alone in its colour, so despeckling stays off to keep it
  // from interfering with the palette order under test.
  entry.Despeckle = false;
  auto data = MakePicture(Image(4, 2,
                                {B, B, R, R,  //
                                 B, B, R, R}),
                          entry);
  ASSERT_TRUE(data.has_value()) << data.error().Message;
  ASSERT_EQ(data->Palette.size(), 2u);
  // Blue is met first and gets index 0, red gets index 1. Palette channels run from 0 to 1 rather
  // than 0 to 255.
  EXPECT_EQ(data->Palette[0], (picture::PaletteColor{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(data->Palette[1], (picture::PaletteColor{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(data->Indexs, (std::vector<std::uint8_t>{0, 1}));
}

TEST(MakePictureTest, StaysWithinTheColourLimit) {
  std::vector<std::uint32_t> ramp;
  // 64 different colours from pure blue (0, 0, 255) to nearly pure red (252, 0, 3), one for each
  // pixel of the 8 x 8 image.
  for (std::uint32_t i = 0; i < 64; ++i) ramp.push_back((i * 4) << 16 | (255 - i * 4));
  ManifestPicture entry;
  entry.Width = 8;
  entry.Height = 8;
  entry.Colors = 6;
  entry.Method = Reduce::Scale;
  entry.Despeckle = false;
  auto data = MakePicture(Image(8, 8, ramp), entry);
  ASSERT_TRUE(data.has_value()) << data.error().Message;
  EXPECT_LE(data->Palette.size(), 6u);
  // The lower bound catches a reduction that meets the limit by collapsing the ramp into one
  // colour.
  EXPECT_GE(data->Palette.size(), 2u);
  for (auto ix : data->Indexs) EXPECT_LT(ix, data->Palette.size());
}

// Greys by their byte: 100, 110, 116 and 120 lie about 4, 2.4 and 4 ΔE apart in turn.
constexpr std::uint32_t Grey(std::uint32_t g) {
  // The byte is repeated in all three channels: 100 is 0x64 and gives 0x646464. Values above 255
  // would spill into the next channel.
  return g << 16 | g << 8 | g;
}

TEST(MergeSimilarColorsTest, ACloseColourTakesTheNearestMoreFrequentOne) {
  // 110 lies within reach of 100 and of 116 and goes to 116, the nearer one. The two
  // near-blacks are equally frequent: the one seen first stays.
  const std::uint32_t dark = 0x2f2f2f, darkBlue = 0x2f2f30;
  auto image = Image(8, 2,
                     {Grey(110), Grey(100), Grey(100), Grey(100), Grey(116), Grey(116), R, W,  //
                      darkBlue, dark, dark, darkBlue, Grey(100), Grey(100), Grey(116), R});
  // Seven colours go in. Grey 100 occurs 5 times, 116 three times and 110 once; the two darks
  // occur twice each. 110 and one dark are absorbed, so five remain, and the return value is that
  // remaining count.
  EXPECT_EQ(MergeSimilarColors(image), 5u);
  EXPECT_EQ(Colors(image),
            (std::vector<std::uint32_t>{
                Grey(116), Grey(100), Grey(100), Grey(100), Grey(116), Grey(116), R, W,  //
                darkBlue, darkBlue, darkBlue, darkBlue, Grey(100), Grey(100), Grey(116), R}));
}

// The counts are 3, 2 and 1 for 100, 110 and 120. 120 does have a more frequent close colour in
// 110, but that one has already been merged away. Following the chain would turn 120 into 100, a
// colour too far from it, and leave one colour instead of two.
TEST(MergeSimilarColorsTest, AMergedColourPullsNoOthers) {
  // 110 joins 100; 120 is close to 110 only, so it stays.
  auto image = Image(6, 1, {Grey(100), Grey(110), Grey(120), Grey(100), Grey(110), Grey(100)});
  EXPECT_EQ(MergeSimilarColors(image), 2u);
  EXPECT_EQ(Colors(image), (std::vector<std::uint32_t>{Grey(100), Grey(100), Grey(120), Grey(100),
                                                       Grey(100), Grey(100)}));
  // With no pair close enough, the count is that of the input and the pixels are untouched.
  auto distinct = Image(3, 1, {R, G, B});
  EXPECT_EQ(MergeSimilarColors(distinct), 3u);
  EXPECT_EQ(distinct, Image(3, 1, {R, G, B}));
}

TEST(MakePictureTest, NoTwoPaletteColoursLookAlike) {
  // A fine grey ramp asks for more colours than a player can tell apart, in both ways of
  // reducing: flat art keeps its 64 greys until quantized, a photo is resampled first.
  std::vector<std::uint32_t> ramp;
  for (std::uint32_t i = 0; i < 64; ++i) ramp.push_back(Grey(40 + i));
  for (const auto method : {Reduce::Mode, Reduce::Scale}) {
    ManifestPicture entry;
    entry.Width = 8;
    entry.Height = 8;
    entry.Colors = 24;
    entry.Method = method;
    auto data = MakePicture(Image(8, 8, ramp), entry);
    ASSERT_TRUE(data.has_value()) << data.error().Message;
    EXPECT_LE(data->Palette.size(), 24u);
    // Merging must not go so far that the ramp loses its shading; at least three greys have to
    // survive.
    EXPECT_GE(data->Palette.size(), 3u);
    std::vector<imageutil::Lab> labs;
    for (const auto& c : data->Palette) {
      // The distance is measured on the byte colours, so the palette's float channels are
      // converted back first.
      const auto b = picture::ToByteColor(c);
      labs.push_back(imageutil::Lab::FromRGB(imageutil::PackColor(b.R, b.G, b.B)));
    }
    for (std::size_t i = 0; i < labs.size(); ++i) {
      // Starting at i + 1 visits each pair once and never compares a colour with itself, whose
      // distance of 0 would fail.
      for (std::size_t j = i + 1; j < labs.size(); ++j) {
        const float dl = labs[i].L - labs[j].L, da = labs[i].a - labs[j].a,
                    db = labs[i].b - labs[j].b;
        // Both sides are squared, which gives the same answer as comparing distances without
        // taking a root.
        EXPECT_GE(dl * dl + da * da + db * db, MergeDeltaE * MergeDeltaE)
            << "palette colours " << i << " and " << j;
      }
    }
    // Duplicate indices collapse in the set, so its size is the number of palette entries in use.
    // An entry left behind after its cells were merged into another colour would make the palette
    // larger than the set.
    const std::set<std::uint8_t> used(data->Indexs.begin(), data->Indexs.end());
    EXPECT_EQ(used.size(), data->Palette.size()) << "every palette colour is painted somewhere";
  }
}

// The optional fields are left out so that the defaults show. Other tests replace exact pieces of
// this text, so a change of spacing or field order here can break them.
const char* const ValidPicture =
    R"({"Name":"dog","Source":"dog.png","Categories":["A"],"Level":1,"Width":4,"Height":2,"Colors":8})";

// Joins text without checking it, so a caller can pass two entries separated by a comma, as the
// duplicate name case does.
std::string ManifestWith(const std::string& picture, const std::string& categories = R"(["A"])") {
  return R"({"Categories":)" + categories + R"(,"Pictures":[)" + picture + "]}";
}

TEST(ManifestTest, ReadsAnEntryWithItsDefaults) {
  auto m = Manifest::Parse(ManifestWith(ValidPicture));
  ASSERT_TRUE(m.has_value()) << m.error().Message;
  ASSERT_EQ(m->Pictures.size(), 1u);
  const auto& p = m->Pictures[0];
  EXPECT_EQ(p.Name, "dog");
  EXPECT_FALSE(p.IsBig);
  // The pivot defaults to the middle: half of the width 4 and half of the height 2.
  EXPECT_EQ(p.PivotX, 2);
  EXPECT_EQ(p.PivotY, 1);
  EXPECT_EQ(p.Method, Reduce::Mode);
  EXPECT_TRUE(p.Despeckle);
}

TEST(ManifestTest, RejectsWhatWouldBreakTheCatalogue) {
  const std::string dog = ValidPicture;
  // Returns a changed copy and leaves the valid entry alone. Only the first match is replaced:
  // "dog" with both quotes matches the name but not "dog.png". A piece that does not occur makes
  // replace throw std::out_of_range, so a stale case cannot pass unnoticed.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = dog;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Message is a fragment that must occur in the error, which shows that the entry was refused for
  // the intended reason. For instance, PivotX 4 is the first column outside a picture of width 4,
  // whose columns are 0 to 3.
  const struct {
    const char* What;
    std::string Manifest;
    const char* Message;
  } cases[] = {
      {"broken JSON", "{\"Categories\":", "not valid JSON"},
      {"no pictures", R"({"Categories":["A"],"Pictures":[]})", "Pictures"},
      {"an import's name", ManifestWith(with("\"dog\"", "\"ipx_1\"")), "ipx_"},
      {"a path as name", ManifestWith(with("\"dog\"", "\"../dog\"")), "names use"},
      {"a name twice", ManifestWith(dog + "," + dog), "twice"},
      {"an unknown category", ManifestWith(with("[\"A\"]", "[\"B\"]")), "not in"},
      {"an empty category", ManifestWith(dog, R"(["A","B"])"), "has no pictures"},
      {"level 4", ManifestWith(with("\"Level\":1", "\"Level\":4")), "Level"},
      {"no width", ManifestWith(with("\"Width\":4,", "")), "Width"},
      {"256 colours", ManifestWith(with("\"Colors\":8", "\"Colors\":256")), "Colors"},
      {"pivot outside", ManifestWith(with("\"Colors\":8", "\"Colors\":8,\"PivotX\":4")), "PivotX"},
      {"unknown reduce", ManifestWith(with("\"Colors\":8", "\"Colors\":8,\"Reduce\":\"avg\"")),
       "Reduce"},
  };
  for (const auto& c : cases) {
    auto m = Manifest::Parse(c.Manifest);
    // Must be fatal, because the next line reads the error, which exists only when parsing failed.
    ASSERT_FALSE(m.has_value()) << c.What;
    EXPECT_NE(m.error().Message.find(c.Message), std::string::npos)
        << c.What << ": " << m.error().Message;
  }
}

TEST(ContainerTest, OffsetsPointAtEachRecordInOrder) {
  const std::vector<std::vector<std::uint8_t>> records{{1, 2, 3}, {4}, {5, 6}};
  const auto container = BuildContainer(records);
  // A 4-byte count, an 8-byte offset for each of three records, then 3 + 1 + 2 bytes of data: 34
  // in all.
  ASSERT_EQ(container.size(), 4u + 3 * 8 + 6);
  EXPECT_EQ(container[0], 3);
  auto offsets = ReadOffsets(container);
  ASSERT_TRUE(offsets.has_value()) << offsets.error().Message;
  // Offsets count from the start of the container, not of the data. The header takes 4 + 24 = 28
  // bytes, so the records start at 28, 28 + 3 = 31 and 31 + 1 = 32.
  EXPECT_EQ(*offsets, (std::vector<std::int64_t>{28, 31, 32}));
  EXPECT_EQ(container[31], 4);
}

TEST(ContainerTest, RejectsATableThatDoesNotFit) {
  auto container = BuildContainer(std::vector<std::vector<std::uint8_t>>{{1, 2, 3}});
  auto shortTable = container;
  // One record needs a header of 4 + 8 = 12 bytes; cutting at 8 ends the file in the middle of its
  // offset.
  shortTable.resize(8);
  EXPECT_FALSE(ReadOffsets(shortTable).has_value());
  auto pastEnd = container;
  pastEnd[4] = 200;  // offset 200 of a 15-byte file
  EXPECT_FALSE(ReadOffsets(pastEnd).has_value());
  auto negative = container;
  // The count is stored low byte first, so byte 3 holds its sign bit: 1 becomes 0x80000001,
  // negative as a signed 32-bit number.
  negative[3] = 0x80;
  EXPECT_FALSE(ReadOffsets(negative).has_value());
}

TEST(ChecksumTest, ChangesWithTheRecordsAndTheEntries) {
  const std::vector<std::uint8_t> a{1, 2, 3}, b{1, 2, 4};
  EXPECT_EQ(ContentChecksum(a, "{}").size(), 16u);
  EXPECT_EQ(ContentChecksum(a, "{}"), ContentChecksum(a, "{}"));
  EXPECT_NE(ContentChecksum(a, "{}"), ContentChecksum(b, "{}"));
  // The entries count as text: a single space changes the checksum although the JSON means the
  // same.
  EXPECT_NE(ContentChecksum(a, "{}"), ContentChecksum(a, "{ }"));
}

}  // namespace
}  // namespace tinfold::tool::catalog
