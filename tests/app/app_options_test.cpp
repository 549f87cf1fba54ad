/*
 * Checks the command line parser and the help text. ParseOptions takes the arguments without a
 * program name and gives either the filled options or an error, so the tests cover accepted lists,
 * equivalent spellings and refused lists in turn. The last test compares UsageText with the table
 * of number settings, which ties the help to the settings' own ranges and defaults.
 */
#include "app/app_options.hpp"
#include "platform/settings.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace tinfold::app {
namespace {

TEST(AppOptionsTest, ReadsEveryOption) {
  auto o = ParseOptions({"--screen", "1080x1920", "--data-dir", "d", "--assets", "a", "--headless",
                         "--script", "s.txt", "--seed", "42", "--import", "p.jpg", "--frame-stats",
                         "--no-reminder"});
  ASSERT_TRUE(o) << o.error().Message;
  EXPECT_EQ(o->ScreenWidth, 1080);
  EXPECT_EQ(o->ScreenHeight, 1920);
  EXPECT_EQ(o->DataDir, "d");
  EXPECT_EQ(o->Assets, "a");
  EXPECT_TRUE(o->Headless);
  EXPECT_EQ(o->Script, "s.txt");
  EXPECT_EQ(o->Seed, 42u);
  EXPECT_EQ(o->Import, "p.jpg");
  EXPECT_TRUE(o->FrameStats);
  EXPECT_TRUE(o->NoReminder);

  // An empty argument list is valid and shows the defaults, 540 by 960 among them.
  auto defaults = ParseOptions({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->ScreenWidth, 540);
  EXPECT_EQ(defaults->ScreenHeight, 960);
  EXPECT_FALSE(defaults->Seed);
  EXPECT_FALSE(defaults->NoReminder);
}

// Both spellings of every option with a value, and the short flags, read alike.
TEST(AppOptionsTest, JoinedValuesAndShortFlagsReadAsTheLongForms) {
  // Each case pairs an argument list with a predicate on the parsed result. The values differ from
  // the defaults where those are known, such as 1080x1920 against 540x960, so an ignored option
  // would fail its case.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const AppOptions&)> holds;
  };
  const std::vector<Case> cases = {
      {{"--screen=1080x1920"}, [](auto& o) { return o.ScreenWidth == 1080 && o.ScreenGiven; }},
      {{"--data-dir=my data"}, [](auto& o) { return o.DataDir == "my data"; }},
      {{"--data-dir="}, [](auto& o) { return o.DataDir.empty(); }},
      {{"--assets=a=b"}, [](auto& o) { return o.Assets == "a=b"; }},  // the first '=' splits
      {{"--headless", "--script=s.txt"}, [](auto& o) { return o.Script == "s.txt"; }},
      {{"--seed=7"}, [](auto& o) { return o.Seed == 7u; }},
      {{"--import=p.jpg"}, [](auto& o) { return o.Import == "p.jpg"; }},
      {{"--import", "--x=y"}, [](auto& o) { return o.Import == "--x=y"; }},  // a value as given
      {{"-h"}, [](auto& o) { return o.Help; }},
      {{"-V"}, [](auto& o) { return o.Version; }},
  };
  for (const auto& c : cases) {
    auto o = ParseOptions(c.args);
    ASSERT_TRUE(o) << c.args[0] << ": " << o.error().Message;
    EXPECT_TRUE(c.holds(*o)) << c.args[0];
  }
}

TEST(AppOptionsTest, RefusesWhatItCannotUse) {
  // Each row has to fail on its own: a size lacking a part or not positive, a value missing or not
  // a number, an unknown name, or headless mode without a script.
  for (auto args : std::vector<std::vector<std::string>>{
           {"--screen", "540"},
           {"--screen", "0x960"},
           {"--screen", "540x-1"},
           {"--screen"},
           {"--seed", "x"},
           {"--seed", "-1"},
           {"--headless"},
           {"--bogus"},
           {"--bogus=1"},
           {"--seed=x"},
           {"--screen="},
           {"--no-reminder=yes"},  // a switch takes no value
           {"--help=1"},
           {"-x"},
       }) {
    auto o = ParseOptions(args);
    EXPECT_FALSE(o) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
  // The same --headless is refused alone in the rows above, so this shows that asking for help
  // lifts the need for a script.
  EXPECT_TRUE(ParseOptions({"--headless", "--help"}));  // help needs nothing else
}

// Every whole-number setting is in the help, with its range and default.
TEST(AppOptions, TheHelpListsTheSettingsFilesNumbers) {
  const std::string help = UsageText();
  // Walking the table itself means that a setting added there without a help entry fails here.
  for (const auto& number : platform::NumberSettings) {
    // The default is read through the member pointer from a fresh Settings. A low of 1, a high of
    // 9 and a default of 4 would give "(1 to 9, default 4)".
    const std::string range = "(" + std::to_string(number.Low) + " to " +
                              std::to_string(number.High) + ", default " +
                              std::to_string(platform::Settings{}.*number.Field) + ")";
    // The two spaces before and the " N" after pin the whole name, so a longer name that merely
    // contains this one does not match.
    const auto line = help.find(std::string("  ") + number.Name + " N");
    ASSERT_NE(line, std::string::npos) << number.Name;
    // Searching from the found position keeps a range printed earlier in the help from counting.
    EXPECT_NE(help.find(range, line), std::string::npos) << number.Name;
  }
}

}  // namespace
}  // namespace tinfold::app
