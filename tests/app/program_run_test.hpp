// Runs of the program itself, headless with scripts, on the shipped catalogue and two
// small imported pictures in a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/png_encoder.hpp"
#include "imageutil/rgb_image.hpp"
#include "picture/paint_data.hpp"
#include "records/game_records.hpp"
#include "support/past_first_start.hpp"

namespace tinfold::testing {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  auto text = ReadText(path);
  return {text.begin(), text.end()};
}

// A small imported picture: w × h cells in three colours, in runs of three cells
// (w a multiple of 3), each row shifted by one colour, so no run touches another of
// its colour.
inline picture::PaintData SmallPicture(int w, int h) {
  picture::PaintData p;
  p.Width = w;
  p.Height = h;
  p.Palette = {picture::ToColor(picture::ByteColor{240, 90, 90}),
               picture::ToColor(picture::ByteColor{250, 220, 120}),
               picture::ToColor(picture::ByteColor{90, 150, 240})};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.Indexs.push_back(static_cast<std::uint8_t>((x / 3 + y) % 3));
  }
  return p;
}

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tinfold-finished-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "data" / "import");
    content::GameImport imports;
    for (const auto& [name, size] : {std::pair{"ipx_1", 9}, std::pair{"ipx_2", 6}}) {
      auto data = SmallPicture(size, size - 2);
      std::ofstream(root / "data" / "import" / (std::string(name) + ".bytes"), std::ios::binary)
          << std::string(reinterpret_cast<const char*>(data.ToBytes()->data()),
                         data.ToBytes()->size());
      imports.Pictures.Set(name, content::Picture{data.Width, data.Height, 3, -1, false,
                                                  data.Width / 2, data.Height / 2});
    }
    std::ofstream(root / "data" / "importsave.json") << imports.ToJson();
    MarkTutorialDone(root / "data");
  }
  // A data folder of a very first start (its imported pictures kept): no preferences.
  void FirstStart() {
    for (const char* file :
         {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"}) {
      fs::remove(root / "data" / file);
    }
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root);
  }

  // A 300 × 260 PNG photo for the import screen, and a file named like a photo that is none.
  void WriteImportFiles(const fs::path& photo, const fs::path& notAPhoto) {
    imageutil::RgbImage image{300, 260, std::vector<std::uint8_t>(300 * 260 * 3)};
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
      image.Pixels[i] = static_cast<std::uint8_t>(i * 7 / 3);
    }
    auto png = codec::EncodePng(image);
    ASSERT_TRUE(png.has_value());
    std::ofstream(photo, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
    std::ofstream(notAPhoto) << "not a photo\n";
  }

  // The player's own settings file (XDG_CONFIG_HOME/tinfold/settings.json) of the runs.
  void PlayerSettings(const std::string& json) {
    fs::create_directories(root / "config/tinfold");
    std::ofstream(root / "config/tinfold/settings.json") << json;
  }

  // The exit status of `tinfold` running `script` at 1080 × 1920 (or `screen`) on the shipped
  // catalogue, with the player's settings of PlayerSettings (none, by default) rather than
  // the machine's.
  int Run(const std::string& script, const std::string& screen = "1080x1920") {
    std::ofstream(root / "script.txt") << script;
    std::string command =
        "XDG_CONFIG_HOME='" + (root / "config").string() + "' '" + TINFOLD_PROGRAM +
        "' --headless --seed 7 --screen " + screen + " --data-dir '" + (root / "data").string() +
        "' --assets '" + TINFOLD_ASSETS + "' --script '" + (root / "script.txt").string() + "' >'" +
        (root / "out.txt").string() + "' 2>'" + (root / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    errors = ReadText(root / "err.txt");
    output = ReadText(root / "out.txt");
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 1 && errors.find("no GL context") != std::string::npos) noScreen = true;
    return code;
  }

  // Follows the tutorial's hand through its five taps and presses continue once it
  // shows; `look` (such as "controls\n") runs before the first tap and before continue.
  static std::string WalkTutorial(const std::string& look = "") {
    return "frames 2\nexpect-scene Tutorial\nwait 2.7\n" + look +
           "press FillToolButton\npress Cell1Button\nwait 2.3\npress Cell2Button\nwait 2.3\n"
           "press BombToolButton\npress Cell3Button\nwait 5.1\n" +
           look + "press ContinueButton\nframes 2\nexpect-scene Loading\n";
  }

  // Opens a picture from the lobby and paints it with the bucket, one tap in the
  // middle of each run of three cells of one colour; the last tap finishes it.
  static std::string Paint(const std::string& name, int w, int h, bool firstGame) {
    std::string s = "open-picture " + name + "\n";
    if (firstGame) s += "press CloseButton\nwait 0.5\n";  // the help of the first game
    s += "tool bucket on\ntool bomb off\n";
    for (int y = 0; y < h; ++y) {
      for (int x = 1; x < w; x += 3) {
        s += "tap-cell " + std::to_string(x) + " " + std::to_string(y) + "\n";
      }
    }
    return s + "wait 0.5\nexpect-scene Win\n";
  }

  fs::path root;
  std::string errors, output;
  bool noScreen = false;
};

}  // namespace tinfold::testing
