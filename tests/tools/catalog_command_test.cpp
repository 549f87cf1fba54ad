// Whole runs of 'tinfold-tool catalog' on a manifest of three tiny generated images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/png_decoder.hpp"
#include "codec/png_encoder.hpp"
#include "picture/binary_reader.hpp"
#include "picture/paint_data.hpp"
#include "picture/progress_file.hpp"
#include "records/game_records.hpp"

namespace {

namespace fs = std::filesystem;
using tinfold::imageutil::RgbImage;

// Status keeps -1 for a run that did not exit normally, which no expected exit status matches.
struct ToolRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// A file that cannot be opened reads as empty, so a missing output shows up as a failed comparison
// and not as an exception.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void SpitBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> SlurpBytes(const fs::path& path) {
  const auto text = Slurp(path);
  return {text.begin(), text.end()};
}

// An image whose pixel (x, y), y from the bottom, is colour(x, y).
template <class F>
RgbImage Make(int width, int height, F colour) {
  // Rows are appended from y = 0, so the buffer starts with the bottom-left pixel. A colour is
  // 0xRRGGBB: 0xff0000 becomes the bytes 255, 0, 0.
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      image.Pixels.push_back(static_cast<std::uint8_t>(c >> 16));
      image.Pixels.push_back(static_cast<std::uint8_t>(c >> 8));
      image.Pixels.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return image;
}

// Each test gets its own folder with three source images and a manifest, runs the real program on
// them as a child process, and judges it by exit status, captured output and the files left
// behind. Tests build into "out" below that folder; most call Build first, then damage or query
// the result.
class CatalogCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart. Removing the folder first clears
    // what an interrupted earlier run may have left, since several tests expect an output not to
    // exist.
    dir = fs::path(testing::TempDir()) /
          ("catalog_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    // Left half red, right half blue: reduced to 4 x 2, each row becomes two red cells and two
    // blue ones.
    WritePng("flag.png", Make(8, 4, [](int x, int) { return x < 4 ? 0xff0000u : 0x0000ffu; }));
    // Every pixel has its own colour, so the reduction to three has real work to do. The largest
    // component is 5 * 40 = 200, which stays within its byte.
    WritePng("sky.png",
             Make(6, 6, [](int x, int y) { return (x * 40u) << 16 | (y * 40u) << 8 | 200u; }));
    WritePng("banner.png", Make(8, 4, [](int, int y) { return y < 2 ? 0x00ff00u : 0xffffffu; }));
    Spit(dir / "manifest.json", Manifest(2));
  }
  void TearDown() override { fs::remove_all(dir); }

  void WritePng(const std::string& name, const RgbImage& image) {
    auto png = tinfold::codec::EncodePng(image);
    ASSERT_TRUE(png.has_value());
    SpitBytes(dir / "src" / name, *png);
  }

  // Only sky's level varies, so two manifests can differ without any image changing. The sources
  // are relative to the manifest's folder, not to the directory the test runs in. Flag gives no
  // pivot, which leaves the default to be checked.
  static std::string Manifest(int skyLevel) {
    return R"({"Categories":["*NEW*","Shapes","Photos"],"Pictures":[
      {"Name":"flag","Source":"src/flag.png","Categories":["*NEW*","Shapes"],"Level":1,
       "Width":4,"Height":2,"Colors":4},
      {"Name":"sky","Source":"src/sky.png","Categories":["Photos"],"Level":)" +
           std::to_string(skyLevel) + R"(,
       "Width":6,"Height":6,"Colors":3,"Reduce":"scale","Despeckle":false},
      {"Name":"banner","Source":"src/banner.png","Categories":["Shapes"],"Level":2,
       "IsBig":true,"Width":8,"Height":4,"Colors":2,"PivotX":1,"PivotY":3}]})";
  }

  // The arguments go to the shell as they stand, so paths in them must already be quoted, as P
  // does. Both streams are redirected to files in the test's folder, which the next run
  // overwrites; they are read back only after the child has ended.
  ToolRun Tool(const std::string& arguments) {
    const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = std::string("\"") + TINFOLD_TOOL_PATH + "\" " + arguments + " >\"" +
                                out.string() + "\" 2>\"" + err.string() + "\"";
    const int raw = std::system(command.c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }

  std::string P(const std::string& name) const { return "\"" + (dir / name).string() + "\""; }

  void Build() {
    const auto r = Tool("catalog build " + P("manifest.json") + " --out " + P("out"));
    ASSERT_EQ(r.Status, 0) << r.Err;
  }

  // Exit status 1, one line on standard error, and nothing at `output`.
  void ExpectFailure(const std::string& arguments, const fs::path& output,
                     const std::string& says) {
    // The output must not exist before the call either, so callers name a path that no earlier
    // step has written. The count of newlines asks for exactly one, so a message without its line
    // end fails too.
    const auto r = Tool(arguments);
    EXPECT_EQ(r.Status, 1) << arguments;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find(says), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(output)) << output;
  }

  fs::path dir;
};

TEST_F(CatalogCommandTest, BuildWritesTheCatalogueAndItsContainerInManifestOrder) {
  Build();
  const std::string json = Slurp(dir / "out" / "gamedata.json");
  // Member order is part of the format.
  EXPECT_EQ(json.rfind("{\"Checksum\":\"", 0), 0u) << json;
  EXPECT_LT(json.find("\"Categories\""), json.find("\"CategoriesPictures\""));
  EXPECT_NE(
      json.find(
          R"("banner":{"Width":8,"Height":4,"Color":2,"Level":2,"IsBig":true,"PivotX":1,"PivotY":3})"),
      std::string::npos)
      << json;
  auto data = tinfold::content::GameData::Parse(json);
  ASSERT_TRUE(data.has_value()) << data.error().Message;
  EXPECT_EQ(data->Categories, (std::vector<std::string>{"*NEW*", "Shapes", "Photos"}));
  EXPECT_EQ(*data->CategoriesPictures.Find("*NEW*"), (std::vector<std::string>{"flag"}));
  EXPECT_EQ(*data->CategoriesPictures.Find("Shapes"), (std::vector<std::string>{"flag", "banner"}));
  ASSERT_EQ(data->Pictures.Size(), 3u);
  EXPECT_EQ(data->Pictures.At(1).first, "sky");
  const auto flag = data->Pictures.At(0).second;
  // The third value is the number of colours in use: the manifest allows 4, but the image has only
  // red and blue, hence 2. The centre of 4 x 2 is (4 / 2, 2 / 2) = (2, 1).
  EXPECT_EQ(flag, (tinfold::content::Picture{4, 2, 2, 1, false, 2, 1}));  // pivot: the centre

  // Record i belongs to entry i: the third offset holds the 8 x 4 banner.
  const auto container = SlurpBytes(dir / "out" / "gamedata.bytes");
  // The container opens with a 32-bit record count and one 64-bit offset per record, here 4 + 3 *
  // 8 = 28 bytes. Offsets count from the start of the container.
  tinfold::picture::BinaryReader table(container);
  ASSERT_EQ(*table.ReadInt32(), 3);
  std::vector<std::int64_t> offsets;
  for (int i = 0; i < 3; ++i) offsets.push_back(*table.ReadInt64());
  tinfold::picture::BinaryReader reader(container, static_cast<std::size_t>(offsets[2]));
  auto banner = tinfold::picture::PaintData::FromBinaryReader(reader);
  ASSERT_TRUE(banner.has_value()) << banner.error().Message;
  EXPECT_EQ(banner->Width, 8);
  EXPECT_EQ(banner->Height, 4);
  // Green rows at the bottom: cell 0 is the bottom-left cell.
  EXPECT_EQ(banner->Palette[banner->Indexs[0]],
            (tinfold::picture::PaletteColor{0.0f, 1.0f, 0.0f, 1.0f}));
  // Banner is the last record, so reading it must end exactly at the container's end, with no
  // bytes left over.
  EXPECT_EQ(reader.Position(), container.size());

  tinfold::picture::BinaryReader flagReader(container, static_cast<std::size_t>(offsets[0]));
  auto flagRecord = tinfold::picture::PaintData::FromBinaryReader(flagReader);
  ASSERT_TRUE(flagRecord.has_value());
  // Two rows of four cells, each red, red, blue, blue; the palette holds red at 0 and blue at 1.
  EXPECT_EQ(flagRecord->Indexs, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 0, 1, 1}));
}

// Building the same manifest twice into the same folder must give the same checksum. Changing
// sky's level from 2 to 3 touches no image, yet must change it, so the checksum covers the
// entries' fields as well.
TEST_F(CatalogCommandTest, TheChecksumFollowsTheContent) {
  Build();
  const auto first =
      tinfold::content::GameData::Parse(Slurp(dir / "out" / "gamedata.json"))->Checksum;
  EXPECT_EQ(first.size(), 16u);
  Build();
  EXPECT_EQ(tinfold::content::GameData::Parse(Slurp(dir / "out" / "gamedata.json"))->Checksum,
            first);
  Spit(dir / "manifest.json", Manifest(3));
  Build();
  EXPECT_NE(tinfold::content::GameData::Parse(Slurp(dir / "out" / "gamedata.json"))->Checksum,
            first);
}

TEST_F(CatalogCommandTest, InfoPrintsTheSummaryOfAGoodCatalogue) {
  Build();
  const auto checksum =
      tinfold::content::GameData::Parse(Slurp(dir / "out" / "gamedata.json"))->Checksum;
  const auto r = Tool("catalog info " + P("out"));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "{\"checksum\":\"" + checksum +
                       "\",\"categories\":[\"*NEW*\",\"Shapes\",\"Photos\"],\"pictures\":3,"
                       "\"ok\":true}\n");
}

TEST_F(CatalogCommandTest, InfoNamesTheFirstBadEntryOfACorruptedCatalogue) {
  Build();
  const auto good = SlurpBytes(dir / "out" / "gamedata.bytes");
  const auto goodJson = Slurp(dir / "out" / "gamedata.json");
  // Skips the count (4 bytes) and flag's offset (8 bytes), so the next two reads give the offsets
  // of sky and banner.
  tinfold::picture::BinaryReader table(good, 4 + 8);
  const auto skyOffset = static_cast<std::size_t>(*table.ReadInt64());
  const auto bannerOffset = static_cast<std::size_t>(*table.ReadInt64());

  // Each case pairs a container with a catalogue, one of them damaged, and gives the entry that
  // the error must name.
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Container;
    std::string Json;
    const char* Says;
  };
  std::vector<Case> cases;
  auto cut = good;
  // Banner's record ends the container, so losing three bytes harms that one only.
  cut.resize(good.size() - 3);
  cases.push_back({"the last record cut short", cut, goodJson, "'banner'"});
  auto wide = good;
  // A record starts with its colour count n, then 3 * n palette bytes, then the width with its low
  // byte first. For three colours the width begins at 1 + 9 = 10.
  wide[skyOffset + 1 + 3 * wide[skyOffset]] = 7;  // sky's Width: 7 instead of 6
  cases.push_back({"a record of another size", wide, goodJson, "'sky'"});
  auto bad = good;
  // The block starts 12 bytes after the width does: with two colours, at 1 + 6 + 12 = 19 from the
  // record's start. The XOR changes the byte whatever its value was.
  bad[bannerOffset + 1 + 3 * bad[bannerOffset] + 12] ^= 0xff;  // first byte of the LZ4 block
  cases.push_back({"a block that does not decompress", bad, goodJson, "'banner'"});
  auto lying = goodJson;
  // Only sky is 6 wide, so the search finds its entry. Old and new text are both 9 characters
  // long.
  lying.replace(lying.find("\"Width\":6"), 9, "\"Width\":5");
  cases.push_back({"an entry of another size", good, lying, "'sky'"});
  auto missing = good;
  missing[0] = 2;  // the table claims two records; the third entry has none
  cases.push_back({"a record too few", missing, goodJson, "'banner'"});

  for (const auto& c : cases) {
    // Both files are written anew for each case, so no damage carries over from the case before.
    SpitBytes(dir / "out" / "gamedata.bytes", c.Container);
    Spit(dir / "out" / "gamedata.json", c.Json);
    const auto r = Tool("catalog info " + P("out"));
    EXPECT_EQ(r.Status, 1) << c.What;
    EXPECT_EQ(r.Out, "") << c.What;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << c.What << ": " << r.Err;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << c.What << ": " << r.Err;
  }
}

TEST_F(CatalogCommandTest, RenderDrawsThePictureOrItsProgress) {
  Build();
  auto r = Tool("catalog render " + P("out") + " flag --out " + P("flag.png"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  auto image = tinfold::codec::DecodePng(SlurpBytes(dir / "flag.png"));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width, 4);
  EXPECT_EQ(image->Height, 2);
  // Both rows of flag are alike, so the first pixel is red and the last blue whichever row comes
  // first.
  EXPECT_EQ(std::vector<std::uint8_t>(image->Pixels.begin(), image->Pixels.begin() + 3),
            (std::vector<std::uint8_t>{255, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(image->Pixels.end() - 3, image->Pixels.end()),
            (std::vector<std::uint8_t>{0, 0, 255}));

  // Only the bottom-left cell painted: it keeps its red, the others show their grey.
  std::vector<std::uint8_t> process(8, 0);
  process[0] = 255;
  SpitBytes(dir / "flag.bytes", *tinfold::picture::ProgressFile::Encode(process));
  r = Tool("catalog render " + P("out") + " flag --out " + P("progress.png") + " --progress " +
           P("flag.bytes"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  image = tinfold::codec::DecodePng(SlurpBytes(dir / "progress.png"));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(image->Pixels.begin(), image->Pixels.begin() + 6),
            (std::vector<std::uint8_t>{255, 0, 0, 76, 76, 76}));  // grey of red: 0.299 × 255
}

TEST_F(CatalogCommandTest, EveryErrorIsOneLineAndWritesNothing) {
  Build();
  const auto png = dir / "x.png";
  ExpectFailure("catalog render " + P("out") + " nosuch --out " + P("x.png"), png, "nosuch");
  // Two bytes of text are no progress file; the error has to name the file at fault, not the
  // picture.
  Spit(dir / "short.bytes", "xx");
  ExpectFailure("catalog render " + P("out") + " flag --out " + P("x.png") + " --progress " +
                    P("short.bytes"),
                png, "short.bytes");
  ExpectFailure("catalog render " + P("nowhere") + " flag --out " + P("x.png"), png, "nowhere");
  ExpectFailure("catalog render " + P("out") + " flag", png, "--out");

  // The failing builds go to fresh folders, because "out" already holds a good catalogue and would
  // fail the check that nothing was written.
  fs::remove(dir / "src" / "banner.png");
  ExpectFailure("catalog build " + P("manifest.json") + " --out " + P("out2"),
                dir / "out2" / "gamedata.json", "banner");
  EXPECT_FALSE(fs::exists(dir / "out2" / "gamedata.bytes"));
  // The closing brace is missing, so the manifest fails as JSON before any picture is considered.
  Spit(dir / "bad.json", "{\"Categories\":[\"A\"]");
  ExpectFailure("catalog build " + P("bad.json") + " --out " + P("out3"),
                dir / "out3" / "gamedata.json", "bad.json");
  ExpectFailure("catalog frobnicate", dir / "none", "frobnicate");
}

// The container and the catalogue index each other: one without the other is no catalogue.
TEST_F(CatalogCommandTest, BuildReplacesBothFilesOrNeither) {
  Build();
  const auto container = Slurp(dir / "out" / "gamedata.bytes");
  // Another edition, whose container differs: sky in two colours instead of three.
  auto edition = Manifest(3);
  // Flag comes first but asks for 4 colours, so the first match is sky's. The new level alone
  // would not do, as the test needs the container's own bytes to change.
  edition.replace(edition.find(R"("Colors":3)"), 10, R"("Colors":2)");
  Spit(dir / "manifest.json", edition);
  // The catalogue cannot be written: a folder stands in its place.
  fs::remove(dir / "out" / "gamedata.json");
  // A folder under the catalogue's name makes writing that file fail while the container's path
  // stays writable, which is the case where a half-replaced pair could arise.
  fs::create_directories(dir / "out" / "gamedata.json");
  const auto r = Tool("catalog build " + P("manifest.json") + " --out " + P("out"));
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(Slurp(dir / "out" / "gamedata.bytes"), container);
  // The folder is still empty and can be removed like a file, which lets the same edition be built
  // after all. Without that second build, an unchanged container above would prove nothing.
  fs::remove(dir / "out" / "gamedata.json");
  Build();
  EXPECT_NE(Slurp(dir / "out" / "gamedata.bytes"), container);  // the edition does differ
  // Neither the failed build nor the good one may leave its temporary files behind.
  for (const auto& entry : fs::directory_iterator(dir / "out")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// A few kilobytes of PNG can claim gigabytes of pixels: refused from the header.
TEST_F(CatalogCommandTest, BuildRefusesASourceOverThePixelLimit) {
  auto png = tinfold::codec::EncodePng(Make(8, 4, [](int, int) { return 0u; })).value();
  // PNG stores width and height as big-endian 32-bit numbers: 0x4000 is 16384 and 0x2000 is 8192.
  // They start at byte 16, after the 8-byte signature and the header chunk's 4-byte length and
  // 4-byte type.
  const std::uint8_t wide[] = {0, 0, 0x40, 0, 0, 0, 0x20, 0};  // 16384 x 8192
  std::copy(std::begin(wide), std::end(wide), png.begin() + 16);
  SpitBytes(dir / "src" / "banner.png", png);
  // No build has run before, so the output folder holds no catalogue. Banner is the last entry, so
  // the two good ones ahead of it must not lead to a partial result.
  ExpectFailure("catalog build " + P("manifest.json") + " --out " + P("out"),
                dir / "out" / "gamedata.json", "16384 x 8192");
}

// Help that was asked for is a success: it goes to standard output with status 0, unlike the
// errors above.
TEST_F(CatalogCommandTest, EveryLevelHasHelp) {
  for (const char* words :
       {"catalog --help", "catalog build --help", "catalog info --help", "catalog render --help"}) {
    const auto r = Tool(words);
    EXPECT_EQ(r.Status, 0) << words;
    EXPECT_NE(r.Out.find("usage: tinfold-tool catalog"), std::string::npos) << words;
  }
}

}  // namespace
