// Whole runs of tinfold-tool's image commands: inputs written with the codec, outputs
// decoded and compared with what the image library computes for the same pixels.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "codec/png_decoder.hpp"
#include "codec/png_encoder.hpp"
#include "imageutil/image_util.hpp"
#include "imageutil/texture_ext.hpp"
#include "import/photo_import.hpp"

namespace tinfold {
namespace {

namespace fs = std::filesystem;
using imageutil::RgbImage;

// Runs the tool's image commands as child processes and compares their files with direct library
// calls on the same pixels, so what is tested is the command around the library: argument parsing,
// row order, file handling and error reports. Each test works in a folder of its own, which SetUp
// empties and TearDown removes. WriteImage places an input there, Tool runs the command and
// collects its status and output, and ReadImage decodes the result. Files lists what is left in
// the folder, which exposes stray outputs.
struct ToolRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// A file that cannot be opened reads as empty, the same as an empty one.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is written by closing the quotes, adding an escaped quote and opening them again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class ImageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests do not see each other's files.
    dir = fs::path(::testing::TempDir()) /
          ("image_commands_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, since tests compare the folder's complete
    // contents.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  ToolRun Tool(const std::vector<std::string>& words) {
    std::string command = Quote(TINFOLD_TOOL_PATH);
    for (const auto& w : words) command += " " + Quote(w);
    // The redirections stay outside the quoted words so that the shell acts on them. Each run
    // overwrites both files, so no text carries over from the run before.
    command +=
        " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
    int raw = std::system(command.c_str());
    ToolRun run;
    // The result of system is a wait status, not an exit code. A tool ended by a signal gives -1,
    // which matches neither the 0 nor the 1 the tests expect.
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadText(dir / "stdout.txt");
    run.Err = ReadText(dir / "stderr.txt");
    return run;
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  void WriteImage(const std::string& name, const RgbImage& image) {
    auto bytes = codec::EncodePng(image);
    // A fatal check leaves only this helper, not the test that called it; the test goes on without
    // the input file.
    ASSERT_TRUE(bytes);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()),
               static_cast<std::streamsize>(bytes->size()));
  }

  RgbImage ReadImage(const std::string& name) {
    std::string bytes = ReadText(dir / name);
    auto image = codec::DecodePng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Fatal checks need a function returning void, so this one is not fatal and an empty image is
    // returned, which then fails the caller's comparison.
    EXPECT_TRUE(image) << name << ": " << (image ? "" : image.error().Message);
    return image ? *image : RgbImage{};
  }

  // Every file in the folder besides the run's own stdout and stderr.
  std::set<std::string> Files() const {
    // A set, because the order in which a directory is listed is not specified.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n != "stdout.txt" && n != "stderr.txt") names.insert(n);
    }
    return names;
  }

  fs::path dir;
};

// Colours that differ by column and row, so any mirrored or shifted result shows.
RgbImage Gradient(int width, int height) {
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.Pixels.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      image.Pixels.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
      image.Pixels.push_back(static_cast<std::uint8_t>((x * 37 + y * 91) % 256));
    }
  }
  return image;
}

TEST_F(ImageCommands, ScaleMatchesTheImageLibrary) {
  RgbImage in = Gradient(21, 13);
  WriteImage("in.png", in);
  ToolRun run = Tool({"scale", Path("in.png"), "--factor", "0.7", "--out", Path("out.png")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  RgbImage out = ReadImage("out.png");
  // Fractions are dropped: 21 x 0.7 = 14.7 gives 14, and 13 x 0.7 = 9.1 gives 9.
  EXPECT_EQ(out.Width, 14);
  EXPECT_EQ(out.Height, 9);
  // Both work on rows from the bottom up; a flipped reading would sample other rows.
  EXPECT_EQ(out, imageutil::ImageUtil::Scale(in, 0.7f));
  // Besides the result, the run may leave nothing behind, such as a temporary file.
  EXPECT_EQ(Files(), (std::set<std::string>{"in.png", "out.png"}));
}

TEST_F(ImageCommands, QuantizeReplacesEveryPixelByItsPaletteColour) {
  RgbImage in = Gradient(30, 20);
  WriteImage("in.png", in);
  for (bool dither : {false, true}) {
    std::vector<std::string> words = {"quantize", Path("in.png"), "--colors",
                                      "6",        "--out",        Path("out.png")};
    // Position 4 is "--out", so the flag lands between the colour count and the output option
    // without separating either option from its value.
    if (dither) words.insert(words.begin() + 4, "--dither");
    ToolRun run = Tool(words);
    ASSERT_EQ(run.Status, 0) << run.Err;
    RgbImage out = ReadImage("out.png");
    // The quantizer changes its argument in place, so it gets a copy and the input stays intact
    // for the second round.
    RgbImage expected = in;
    imageutil::ImageUtil::ColorQuantizer(expected, 6, dither);
    EXPECT_EQ(out, expected) << (dither ? "with" : "without") << " dithering";
    EXPECT_LE(imageutil::ImageUtil::PaletteCount(out.Pixels).size(), 6u);
  }
}

TEST_F(ImageCommands, ThumbnailCutsAroundThePivot) {
  RgbImage in = Gradient(40, 30);
  WriteImage("in.png", in);
  // The pivot is close to two edges: only 4 columns follow column 35 and 4 rows precede row 4,
  // less than half of the 25 x 12 cut. The numbers all differ, so swapped arguments would show.
  ToolRun run = Tool({"thumbnail", Path("in.png"), "--size", "25", "12", "--pivot", "35", "4",
                      "--out", Path("thumb.png")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadImage("thumb.png"), imageutil::TextureExt::Thumbnail(in, 25, 12, 35, 4));
}

TEST_F(ImageCommands, AlphaIsDroppedOnReading) {
  // Alpha ranges from 0 to 255, yet the expected bytes are the plain colours. Blending or
  // premultiplying would alter the pixels that are not opaque.
  codec::RgbaImage in{3, 2, {10, 20, 30, 0,   40, 50, 60, 128, 70, 80, 90, 255,
                             1,  2,  3,  255, 4,  5,  6,  7,   8,  9,  10, 0}};
  auto bytes = codec::EncodePng(in);
  ASSERT_TRUE(bytes);
  std::ofstream(dir / "in.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()),
             static_cast<std::streamsize>(bytes->size()));
  // A thumbnail of the image's own size is the image itself.
  ToolRun run = Tool({"thumbnail", Path("in.png"), "--size", "3", "2", "--pivot", "0", "0", "--out",
                      Path("out.png")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(
      ReadImage("out.png").Pixels,
      (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 8, 9, 10}));
}

TEST_F(ImageCommands, HelpOnEveryLevel) {
  // The last case asks for help after an incomplete --size and an input that does not exist: help
  // takes precedence over both errors.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"},
                                                {"scale", "--help"},
                                                {"quantize", "--help"},
                                                {"thumbnail", "--help"},
                                                {"thumbnail", "in.png", "--size", "1", "--help"}}) {
    ToolRun run = Tool(words);
    EXPECT_EQ(run.Status, 0) << words[0];
    EXPECT_NE(run.Out.find("usage: tinfold-tool"), std::string::npos) << words[0];
    EXPECT_EQ(run.Err, "") << words[0];
  }
}

TEST_F(ImageCommands, ErrorsLeaveNothingAtTheOutput) {
  WriteImage("in.png", Gradient(10, 8));
  std::ofstream(dir / "text.png") << "not an image";
  // Stands for an earlier result. The last case names it as output with an unreadable input, and
  // its text must survive.
  std::ofstream(dir / "kept.png") << "old";
  const std::string in = Path("in.png"), out = Path("out.png");
  struct Case {
    const char* Name;
    std::vector<std::string> Words;
  };
  // Options lacking a value are placed last, so that no following word can be taken for it. A
  // factor of 0.05 is valid in itself but turns 10 x 8 into 0.5 x 0.4, which leaves no pixel.
  const std::vector<Case> cases = {
      {"missing input", {"scale", Path("none.png"), "--factor", "2", "--out", out}},
      {"not a PNG", {"scale", Path("text.png"), "--factor", "2", "--out", out}},
      {"no --out", {"scale", in, "--factor", "2"}},
      {"no input", {"scale", "--factor", "2", "--out", out}},
      {"factor zero", {"scale", in, "--factor", "0", "--out", out}},
      {"factor not a number", {"scale", in, "--factor", "big", "--out", out}},
      {"factor without value", {"scale", in, "--out", out, "--factor"}},
      {"empty result", {"scale", in, "--factor", "0.05", "--out", out}},
      {"colors zero", {"quantize", in, "--colors", "0", "--out", out}},
      {"colors beyond a palette", {"quantize", in, "--colors", "256", "--out", out}},
      {"colors missing", {"quantize", in, "--out", out}},
      {"size zero", {"thumbnail", in, "--size", "0", "5", "--pivot", "1", "1", "--out", out}},
      {"size one value", {"thumbnail", in, "--pivot", "1", "1", "--out", out, "--size", "5"}},
      {"pivot missing", {"thumbnail", in, "--size", "4", "4", "--out", out}},
      {"pivot not whole",
       {"thumbnail", in, "--size", "4", "4", "--pivot", "1.5", "1", "--out", out}},
      {"unknown word", {"scale", in, "--factor", "2", "--out", out, "--fast"}},
      {"no such folder", {"scale", in, "--factor", "2", "--out", Path("missing/out.png")}},
      {"existing output kept",
       {"scale", Path("text.png"), "--factor", "2", "--out", Path("kept.png")}},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.Words);
    EXPECT_EQ(run.Status, 1) << c.Name;
    EXPECT_TRUE(run.Err.starts_with("tinfold-tool: ")) << c.Name << ": " << run.Err;
    // Exactly one newline means a single-line message, without a usage text after it.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Name << ": " << run.Err;
    // The cases share one folder, so this also shows that no partial output or missing folder was
    // created.
    EXPECT_EQ(Files(), (std::set<std::string>{"in.png", "text.png", "kept.png"})) << c.Name;
  }
  EXPECT_EQ(ReadText(dir / "kept.png"), "old");
}

RgbImage Photo(int width, int height) {
  RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    // A repeatable pattern with values from 0 to 250. The second term shifts it by one every 900
    // bytes: byte 0 is 0, and byte 900 is (6300 + 1) % 251 = 26.
    image.Pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 900) % 251);
  }
  return image;
}

TEST_F(ImageCommands, ImportWritesTheRecordOfTheChosenVariantByteForByte) {
  const RgbImage photo = Photo(400, 300);
  WriteImage("photo.png", photo);
  ToolRun run = Tool({"import", Path("photo.png"), "--size-level", "1", "--color-level", "0",
                      "--rotate", "90", "--out", Path("picture.bytes")});
  ASSERT_EQ(run.Status, 0) << run.Err;

  // The expected record is built from pixels turned beforehand, as --rotate 90 asks: 400 x 300
  // becomes 300 x 400 before the sizes are worked out.
  const import::UprightPhoto upright{imageutil::TextureExt::Rotate(photo, 90)};
  // Index 1 here and index 0 in the AnalyzeLevel result below correspond to --size-level 1 and
  // --color-level 0; change them together.
  auto level = import::ImportSizes(upright.Width(), upright.Height())[1];
  std::atomic<int> progress{0};
  auto expected =
      import::MakeImportedPicture(import::AnalyzeLevel(upright, level, progress, {})[0]);
  ASSERT_TRUE(expected);
  // Standard output is compared whole, so field order, spacing and the final newline are all
  // fixed.
  EXPECT_EQ(run.Out, "{\"width\":" + std::to_string(level.Width) +
                         ",\"height\":" + std::to_string(level.Height) +
                         ",\"colors\":" + std::to_string(expected->Colors) + ",\"rotate\":90}\n");
  const std::string written = ReadText(dir / "picture.bytes");
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), expected->Record);
}

TEST_F(ImageCommands, ImportRefusesWhatCannotBecomeAPicture) {
  // One pixel short on one side; the other side is long enough, so the shorter side decides.
  WriteImage("narrow.png", Photo(255, 400));
  WriteImage("photo.png", Photo(300, 300));
  std::ofstream(dir / "text.jpg") << "not a photo";
  // Flat grey, one row more than 4096 x 4096: small on disk, refused before decoding.
  const std::vector<std::uint8_t> grey(std::size_t{4097} * 4096, 90);
  auto large = codec::EncodePng(grey, 4097, 4096, 1);
  ASSERT_TRUE(large);
  std::ofstream(dir / "large.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(large->data()),
             static_cast<std::streamsize>(large->size()));
  // A photo cut short inside its image data.
  auto whole = codec::EncodePng(Photo(300, 300));
  ASSERT_TRUE(whole);
  // Half of the file keeps the beginning with the image's size, so the failure comes only when the
  // pixels are decoded.
  std::ofstream(dir / "cut.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(whole->data()),
             static_cast<std::streamsize>(whole->size() / 2));
  const std::string out = Path("out.bytes");
  struct Case {
    const char* Name;
    std::vector<std::string> Words;
  };
  const Case cases[] = {
      {"under 256 pixels a side",
       {"import", Path("narrow.png"), "--size-level", "0", "--color-level", "0", "--out", out}},
      {"not an image",
       {"import", Path("text.jpg"), "--size-level", "0", "--color-level", "0", "--out", out}},
      {"over 16,777,216 pixels",
       {"import", Path("large.png"), "--size-level", "0", "--color-level", "0", "--out", out}},
      {"cut short",
       {"import", Path("cut.png"), "--size-level", "0", "--color-level", "0", "--out", out}},
      {"size level beyond 3",
       {"import", Path("photo.png"), "--size-level", "4", "--color-level", "0", "--out", out}},
      {"rotation not a quarter turn",
       {"import", Path("photo.png"), "--size-level", "0", "--color-level", "0", "--rotate", "45",
        "--out", out}},
      {"no output", {"import", Path("photo.png"), "--size-level", "0", "--color-level", "0"}},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.Words);
    EXPECT_EQ(run.Status, 1) << c.Name;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Name << ": " << run.Err;
    // All cases that name an output use this one path, so a file left by one of them would fail
    // the later ones too.
    EXPECT_FALSE(fs::exists(out)) << c.Name;
  }
}

}  // namespace
}  // namespace tinfold
