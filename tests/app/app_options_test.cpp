/*
 * Checks ParseOptions through its result, which holds either the options or an error. One test
 * reads a full command line and the defaults, the other goes through argument lists that must be
 * refused.
 */
#include "app/app_options.hpp"

#include <gtest/gtest.h>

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

  auto defaults = ParseOptions({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->ScreenWidth, 540);
  EXPECT_EQ(defaults->ScreenHeight, 960);
  // Without --seed the option stays empty, which is distinct from a given seed of 0.
  EXPECT_FALSE(defaults->Seed);
  EXPECT_FALSE(defaults->NoReminder);
}

TEST(AppOptionsTest, RefusesWhatItCannotUse) {
  // Each row fails for one reason: a malformed or non-positive size, a missing value, a bad seed,
  // --headless alone, or an unknown option.
  for (auto args : std::vector<std::vector<std::string>>{
           {"--screen", "540"},
           {"--screen", "0x960"},
           {"--screen", "540x-1"},
           {"--screen"},
           {"--seed", "x"},
           {"--seed", "-1"},
           {"--headless"},
           {"--bogus"},
       }) {
    auto o = ParseOptions(args);
    EXPECT_FALSE(o) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
  EXPECT_TRUE(ParseOptions({"--headless", "--help"}));  // help needs nothing else
}

}  // namespace
}  // namespace tinfold::app
