// Every screen and popup laid out after resizes between the two shapes of a screen is laid
// out as a fresh start at the final size: the same controls at the same places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_run_test.hpp"
#include "codec/png_encoder.hpp"

namespace tinfold {
namespace {

namespace fs = std::filesystem;

// The two sizes swap width and height, so a turn changes the shape and nothing else. Run takes
// them as they stand; a `resize` line needs the two numbers apart, which TurnThrice sees to.
constexpr const char* Tall = "1080x1920";
constexpr const char* Wide = "1920x1080";

// What one `control-rects` printed.
struct Layout {
  std::string Scene;
  // Names and Rects run in step: Rects[i] holds the four numbers printed after Names[i].
  std::vector<std::string> Names;
  std::vector<std::vector<long>> Rects;
};

// A "scene " line opens a layout and the control lines after it go to the latest one, so each
// `control-rects` of a run gives one entry, in script order. A control line is one word and four
// whole numbers; anything else the program printed is passed over, also a name with a blank, whose
// second word fails to read as a number.
std::vector<Layout> Layouts(const std::string& output) {
  std::vector<Layout> layouts;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("scene ")) {
      layouts.push_back({line.substr(6), {}, {}});
      continue;
    }
    std::istringstream fields(line);
    std::string name;
    std::vector<long> rect(4);
    // The test for empty comes first, as back() needs a layout to be there; lines before the first
    // scene are dropped by it.
    if (layouts.empty() || !(fields >> name >> rect[0] >> rect[1] >> rect[2] >> rect[3])) continue;
    layouts.back().Names.push_back(name);
    layouts.back().Rects.push_back(rect);
  }
  return layouts;
}

// The differences of `resized` from `fresh`, one a line; rounding may move an edge by a pixel.
std::string Differences(const Layout& fresh, const Layout& resized) {
  std::ostringstream out;
  if (fresh.Scene != resized.Scene) out << "scene " << resized.Scene << " for " << fresh.Scene;
  // The order of the names counts too: the same controls listed in another order are a difference.
  // The early return also protects the loop below, which uses one index for both lists.
  if (fresh.Names != resized.Names) {
    out << "controls after the resizes:";
    for (const auto& name : resized.Names) out << ' ' << name;
    out << "\n              fresh:";
    for (const auto& name : fresh.Names) out << ' ' << name;
    return out.str();
  }
  for (std::size_t i = 0; i < fresh.Names.size(); ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      // An edge at 100 against 101 passes, against 102 it is reported. The whole control is then
      // printed once and the break goes on to the next.
      if (std::labs(fresh.Rects[i][k] - resized.Rects[i][k]) <= 1) continue;
      out << fresh.Names[i] << ": fresh";
      for (long v : fresh.Rects[i]) out << ' ' << v;
      out << ", resized";
      for (long v : resized.Rects[i]) out << ' ' << v;
      out << '\n';
      break;
    }
  }
  return out.str();
}

struct Family {
  const char* Name;
  const char* Scene;  // what is on top when the layouts are taken
  // Script lines that run after the start has settled; Expand fills in its placeholders first.
  // Empty where the start itself ends on the wanted screen.
  std::string Reach;  // from the lobby to the screen
  const char* Shows;  // a control of that screen or page, which must be listed
  bool FirstStart = false;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it has
// to stay in the namespace of Family.
void PrintTo(const Family& family, std::ostream* out) {
  *out << family.Name;
}

std::string PageDown(int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += "key PageDown\nwait 1\n";
  return s;
}

class ResizeRunTest : public testing::ProgramRunTest, public ::testing::WithParamInterface<Family> {
 protected:
  // The base set-up goes first, because the paths below hang on its root. The copy goes last, so
  // that "start" holds the data folder as the preparation left it and both runs of a test can
  // begin from it.
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (GetParam().FirstStart) FirstStart();
    photo = root / "photo.png";
    notAPhoto = root / "notes.jpg";
    WriteImportFiles(photo, notAPhoto);
    fs::copy(root / "data", root / "start", fs::copy_options::recursive);
  }

  // The layouts of a run that starts at `first`, takes them, turns the screen three times
  // (ending at the other shape) and takes them again. Every run starts on the same data.
  std::vector<Layout> TurnThrice(const char* first, const char* other) {
    // A run writes into its data folder, so the old one is removed whole. Copying over it would
    // not do: without an overwrite option fs::copy fails on a file that already exists.
    fs::remove_all(root / "data");
    fs::copy(root / "start", root / "data", fs::copy_options::recursive);
    // Turns "1080x1920" into "1080 1920", the W and H of a `resize` line. The text must hold an x.
    auto size = [](const char* screen) {
      std::string s(screen);
      s[s.find('x')] = ' ';
      return s;
    };
    const Family& family = GetParam();
    std::string script = family.FirstStart ? "frames 2\nwait-scene Tutorial\nwait 2.7\n"
                                           : "wait-scene Lobby\nwait 1\n";
    script += Expand(family.Reach);
    script += "wait 1\ncontrol-rects\n";
    // An odd number of turns ends at the other shape: from Tall it goes Wide, Tall, Wide. One run
    // thus turns in both directions before the second listing.
    for (const char* screen : {other, first, other}) {
      script += "resize " + size(screen) + "\nwait 0.5\n";
    }
    script += "wait 0.5\ncontrol-rects\nquit\n";
    int status = Run(script, first);
    // The empty result stands for "no screen", so a caller must look at noScreen before it counts
    // the layouts.
    if (noScreen) return {};
    EXPECT_EQ(status, 0) << errors;
    return Layouts(output);
  }

  // PHOTO and NOTAPHOTO name the two files; "WIN NAME" paints a picture whole.
  std::string Expand(std::string reach) const {
    auto replace = [&](const std::string& from, const std::string& to) {
      // The search starts again from the beginning after every replacement, so it would not end if
      // `to` contained `from`.
      for (auto at = reach.find(from); at != std::string::npos; at = reach.find(from)) {
        reach.replace(at, from.size(), to);
      }
    };
    // The longer word has to go first: replacing PHOTO before it would leave "NOTA" followed by
    // the path of the real photo.
    replace("NOTAPHOTO", notAPhoto.string());
    replace("PHOTO", photo.string());
    replace("WIN ipx_1\n", Paint("ipx_1", 9, 7, true));
    replace("WIN ipx_2\n", Paint("ipx_2", 6, 4, false));
    return reach;
  }

  fs::path photo, notAPhoto;
};

TEST_P(ResizeRunTest, ControlsSitAsInAFreshStartAtTheFinalSize) {
  const auto fromTall = TurnThrice(Tall, Wide);
  if (noScreen) GTEST_SKIP() << "no GL context";
  const auto fromWide = TurnThrice(Wide, Tall);
  ASSERT_EQ(fromTall.size(), 2u) << output;
  ASSERT_EQ(fromWide.size(), 2u) << output;
  // Shows that Reach led to the intended screen; two runs stranded on the same wrong screen would
  // otherwise agree with each other.
  EXPECT_EQ(fromTall[0].Scene, GetParam().Scene);
  for (const auto* layout : {&fromTall[0], &fromWide[1], &fromWide[0], &fromTall[1]}) {
    EXPECT_TRUE(std::ranges::find(layout->Names, GetParam().Shows) != layout->Names.end())
        << GetParam().Shows << " is not listed";
  }
  // Index 0 is the fresh layout of a run and index 1 the one after its turns. The run from Tall
  // ends wide, so its second layout is held against the first of the run from Wide, and the other
  // way round below.
  EXPECT_EQ(Differences(fromWide[0], fromTall[1]), "") << "tall, wide, tall, wide";
  EXPECT_EQ(Differences(fromTall[0], fromWide[1]), "") << "wide, tall, wide, tall";
}

// The press closes the help that a first game opens with, leaving the game itself on top.
const std::string Game = "open-picture ipx_1\npress CloseButton\nwait 1\n";
// The names of the families become the ends of the test names, so each must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ResizeRunTest,
    ::testing::Values(
        Family{"Tutorial", "Tutorial", "", "FillToolButton", true},
        Family{"Library", "Lobby", "", "SearchButton"},
        Family{"MyArt", "Lobby",
               "open-picture frog\npress CloseButton\nwait 0.5\ntap-cell 2 2\nkey Escape\n"
               "wait-scene Lobby\nwait 1\n" +
                   PageDown(1),
               "PictureButton0"},
        Family{"MyPhotos", "Lobby", PageDown(2), "ImportButton"},
        Family{"Settings", "Lobby", PageDown(3), "HelpButton"},
        Family{"GameHelp", "Game Help", PageDown(3) + "press HelpButton\nwait 1\n", "CloseButton"},
        Family{"Confirm", "Confirm", "key Escape\nwait 1\n", "YesButton"},
        Family{"Import", "Import", "import-photo PHOTO\n", "DoneButton"},
        Family{"Alert", "Alert", "import-photo NOTAPHOTO\n", "OkButton"},
        Family{"Game", "Game", Game, "InfoButton"},
        Family{"Information", "Information", Game + "press InfoButton\nwait 1\n", "PrintButton"},
        Family{"GiftHelp", "Gift Help", Game + "press GiftHelpButton\nwait 1\n", "CloseButton"},
        Family{"Win", "Win", "WIN ipx_1\nwait 4\n", "ContinueButton"},
        Family{"RateGame", "Rate Game", "WIN ipx_1\nwait 4\npress ContinueButton\nwait 1.5\n",
               "StarButton4"},
        Family{"LikePicture", "Like Picture",
               "WIN ipx_1\nwait 4\npress ContinueButton\nwait 1.5\npress CloseButton\n"
               "wait 0.5\npress BackButton\nwait 1\nWIN ipx_2\nwait 14\n",
               "NopeButton"},
        Family{"Completed", "Completed", "finish-picture ipx_1\nopen-picture ipx_1\nwait 1\n",
               "ReplayButton"},
        Family{"Shape", "Shape",
               "finish-picture ipx_1\nopen-picture ipx_1\nwait 1\npress ShapeButton\nwait 1\n",
               "ReplaySlider"},
        Family{"ColorPicker", "Color Picker",
               "finish-picture ipx_1\nopen-picture ipx_1\nwait 1\npress ShapeButton\nwait 1\n"
               "press NumberButton2\nwait 1\n",
               "CloseButton"}),
    [](const ::testing::TestParamInfo<Family>& each) { return std::string(each.param.Name); });

}  // namespace
}  // namespace tinfold
