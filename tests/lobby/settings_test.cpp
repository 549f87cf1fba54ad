#include "lobby/settings_controller.hpp"

#include <gtest/gtest.h>

#include "lobby_fixture.hpp"

namespace tinfold::lobby {
namespace {

using Event = engagement::RecordedAnalytics::Event;

TEST(SettingsTest, ButtonsLogAndOpen) {
  testing::LobbyHarness h;
  SettingsController settings(h.services);
  settings.OnHelpClick();
  settings.OnRateClick();
  settings.OnTOSClick();
  EXPECT_EQ(h.analytics.Events(), (std::vector<Event>{{"settings", "help", 1},
                                                      {"settings", "rate_game", 1},
                                                      {"settings", "term_of_services", 1}}));
  EXPECT_EQ(h.opener.Opened, std::vector<std::string>{"Game Help"});
}

TEST(SettingsTest, MusicLabelNamesWhatATapSwitchesTo) {
  EXPECT_EQ(MusicLabel(true, true), "Music: OFF");
  EXPECT_EQ(MusicLabel(false, true), "Music: ON");
  EXPECT_EQ(MusicLabel(false, false), "Music: ON <color=silver><i>(loading)</i></color>");
}

}  // namespace
}  // namespace tinfold::lobby
