// Every pressable control of every screen and popup is named after what it does, with
// its kind: the names scripts press.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/program_run_test.hpp"
#include "codec/png_encoder.hpp"

namespace tinfold {
namespace {

using ControlNamesTest = testing::ProgramRunTest;

TEST_F(ControlNamesTest, EveryPressableControlOnEveryScreenIsNamedWithItsKind) {
  const std::string swipeLeft = "drag 972 960 108 960 0.3\nwait 1\n";
  const std::string swipeRight = "drag 108 960 972 960 0.3\nwait 1\n";
  // `controls` after every screen and popup is up: the tutorial, the lobby's four pages, "Game
  // Help", "Import" with its list and with a photo, "Alert" for a photo that is none, "Confirm",
  // the game with "Information" and "Gift Help" and a bomb tap's undo, "Win" with "Rate Game" and
  // "Like Picture", "Completed", "Shape" and "Color Picker".
  FirstStart();
  const auto photo = root / "photo.png";
  const auto notAPhoto = root / "notes.jpg";
  WriteImportFiles(photo, notAPhoto);
  const std::string script =
      WalkTutorial("controls\n") + "wait 15\nexpect-scene Lobby\ncontrols\n" + swipeLeft +
      "controls\n" + swipeLeft + "controls\n" + swipeLeft + "controls\n" +
      "press HelpButton\nwait 0.5\nexpect-scene Game Help\ncontrols\npress CloseButton\n"
      "wait 0.5\n" +
      swipeRight +
      "press ImportButton\nwait 0.5\nexpect-scene Import\ncontrols\npress BackButton\nwait 1\n"
      "import-photo " +
      photo.string() +
      "\nexpect-scene Import\ncontrols\npress BackButton\n"
      "wait 1\nimport-photo " +
      notAPhoto.string() +
      "\nexpect-scene Alert\ncontrols\n"
      "press OkButton\nwait 1\nexpect-scene Lobby\n"
      "press DeleteButton\nwait 0.5\nexpect-scene Confirm\ncontrols\npress NoButton\n"
      "wait 0.5\nopen-picture ipx_1\nexpect-scene Game Help\ncontrols\npress CloseButton\n"
      "wait 0.5\nexpect-scene Game\ncontrols\n"
      "press InfoButton\nwait 0.5\nexpect-scene Information\ncontrols\nkey Escape\nwait 0.5\n"
      "press GiftHelpButton\nwait 0.5\nexpect-scene Gift Help\ncontrols\npress CloseButton\n"
      "wait 0.5\ntool bucket off\ntool bomb on\ntap-cell 4 3\ncontrols\npress UndoButton\n"
      "wait 0.5\nexpect-painted 0\n" +
      Paint("ipx_1", 9, 7, false).substr(std::string("open-picture ipx_1\n").size()) +
      "wait 4\ncontrols\npress ContinueButton\nwait 1.5\nexpect-scene Rate Game\ncontrols\n"
      "press StarButton4\ncontrols\npress CloseButton\nwait 0.5\nexpect-scene Win\ncontrols\n"
      "press BackButton\nwait 1\n" +
      Paint("ipx_2", 6, 4, false) +
      "wait 14\nexpect-scene Like Picture\ncontrols\npress NopeButton\nwait 0.5\n"
      "press BackButton\nwait 1\nopen-picture ipx_1\nexpect-scene Completed\ncontrols\n"
      "press ShapeButton\nwait 1\nexpect-scene Shape\ncontrols\npress NumberButton2\n"
      "wait 0.5\nexpect-scene Color Picker\ncontrols\nquit\n";
  int status = Run(script);
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;

  const std::regex named("[A-Z][A-Za-z0-9]*(Button|Toggle|Slider)[0-9]*");
  std::istringstream lines(output);
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(std::regex_match(line, named)) << "control '" << line << "'";
    seen.insert(line);
  }
  // A few of every screen, so a walk that went astray does not pass on few names.
  for (const char* name :
       {"FillToolButton",     "BombToolButton", "Cell3Button",    "CategoryNewToggle",
        "ShowFinishedToggle", "PictureButton0", "ImportButton",   "DeleteButton",
        "TermsButton",        "OkButton",       "YesButton",      "BucketToggle",
        "ColorButton1",       "GiftHelpButton", "ContinueButton", "StarButton4",
        "RateButton",         "ShareButton",    "LikeButton",     "NopeButton",
        "LikeToggle",         "ShapeButton5",   "NumberButton3",  "ResetButton",
        "SizeSlider",         "ColorsSlider",   "DoneButton",     "PrintButton",
        "UndoButton"}) {
    EXPECT_TRUE(seen.contains(name)) << name << " was not listed";
  }
}

}  // namespace
}  // namespace tinfold
