/*
 * Clicks the settings page's buttons through SettingsController and checks the labels, the stored
 * preferences, the logged events and the dialogs that follow. Start takes a callback that the
 * controller calls once at the beginning and again when a label changes, which the tests use to
 * count or record refreshes. The switches write their preference during the click, while links and
 * music loading need the harness to be pumped. The music tests add a real AudioService over a
 * silent player, so that the end of loading can reach the page without a tap.
 */
#include "lobby/settings_controller.hpp"

#include <gtest/gtest.h>

#include "lobby_fixture.hpp"
#include "platform/headless/silent_music_player.hpp"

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
  // Only the first entry is compared, because the other two clicks can open dialogs of their own.
  EXPECT_EQ(h.opener.Opened.front(), "Game Help");
}

// Without a browser neither link is a dead end: the store's is named in words, and the
// terms are read from the shipped file and shown in the game.
TEST(SettingsTest, WithoutABrowserTheLinksSaySoAndTheTermsShowInTheGame) {
  testing::LobbyHarness h;
  h.web.Serve("file:///packaged/terms.html",
              platform::FakeWebClient::Ok("<html><head><title>T</title></head><body>"
                                          "<h1>Terms of Service</h1>\n<h2>Playing  the game</h2>"
                                          "<p>Yours to\n  play &amp; <i>share</i>.</p>"
                                          "<h2>Changes</h2><p>These terms may change.</p>"));
  SettingsController settings(h.services);
  settings.OnRateClick();
  // The notice isn't expected to be there as soon as the click returns, so the test pumps until
  // the opener has been given its parameters.
  h.Pump([&] { return !h.opener.Given.empty(); });
  auto rate = h.opener.Last<screens::AlertParameters>();
  ASSERT_TRUE(rate);
  EXPECT_EQ(rate->Title, SettingsController::NoBrowserTitle);
  settings.OnTOSClick();
  ASSERT_TRUE(h.Pump([&] { return h.opener.Given.size() == 2; }));
  auto terms = h.opener.Last<screens::AlertParameters>();
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->Title, SettingsController::TermsTitle);
  // Only the end of the text is compared. Headings turn bold, runs of blanks and line breaks
  // shrink to one space, the entity becomes a plain ampersand and the italic tags go, so "Yours
  // to\n  play &amp; <i>share</i>." reads "Yours to play & share.".
  EXPECT_TRUE(terms->Description.ends_with(
      "<b>Playing the game</b>\nYours to play & share.\n\n<b>Changes</b>\nThese terms may "
      "change."))
      << terms->Description;
}

// The sound effects' switch sits beside the music's, stored at once, labelled the same way.
TEST(SettingsTest, TheSoundSwitchIsStoredAtOnceAndLeavesTheMusicAlone) {
  testing::LobbyHarness h;
  SettingsController settings(h.services);
  settings.Start({});
  EXPECT_EQ(settings.SoundText(), "Sounds: OFF");
  settings.OnSoundClick();
  EXPECT_EQ(settings.SoundText(), "Sounds: ON");
  // The fallback passed to GetInt is the opposite of the expected value, so a key that was never
  // written fails the check.
  EXPECT_EQ(h.prefs.GetInt("sfx", 1), 0);
  EXPECT_TRUE(h.player.MusicOn);
  EXPECT_FALSE(content::PlayerService(h.prefs, h.clock).SoundOn) << "read back";
  settings.OnSoundClick();
  EXPECT_EQ(h.prefs.GetInt("sfx", 0), 1);
  EXPECT_EQ(h.analytics.Events(),
            (std::vector<Event>{{"settings", "sound", 0}, {"settings", "sound", 1}}));
}

// Unlike the music and sound labels, this one names the present state: "Off" while the aid is off.
TEST(SettingsTest, TheColourAidSwitchIsStoredAtOnceAndShowsItsState) {
  testing::LobbyHarness h;
  SettingsController settings(h.services);
  int refreshed = 0;
  settings.Start([&] { ++refreshed; });
  EXPECT_EQ(settings.ColorAidText(), "Color symbols: Off");
  settings.OnColorAidClick();
  EXPECT_EQ(settings.ColorAidText(), "Color symbols: On");
  EXPECT_EQ(h.prefs.GetInt("cva", 0), 1);
  // One refresh from Start and one from the click.
  EXPECT_EQ(refreshed, 2);
  settings.OnColorAidClick();
  EXPECT_EQ(h.prefs.GetInt("cva", 1), 0);
  EXPECT_EQ(h.analytics.Events(),
            (std::vector<Event>{{"settings", "color_aid", 1}, {"settings", "color_aid", 0}}));
}

// The first argument says whether music is on, the second whether loading is done; until then the
// label carries the loading suffix in either state.
TEST(SettingsTest, MusicLabelNamesWhatATapSwitchesTo) {
  EXPECT_EQ(MusicLabel(true, true), "Music: OFF");
  EXPECT_EQ(MusicLabel(false, true), "Music: ON");
  EXPECT_EQ(MusicLabel(true, false), "Music: OFF <color=silver><i>(loading)</i></color>");
  EXPECT_EQ(MusicLabel(false, false), "Music: ON <color=silver><i>(loading)</i></color>");
}

constexpr const char* Loading = " <color=silver><i>(loading)</i></color>";

// Any package opens as one track of 90 s.
class OneTrackReader final : public platform::MusicPackageReader {
 public:
  Result<std::vector<platform::MusicTrackData>> Read(
      std::span<const std::uint8_t>, const platform::CancellationToken&) const override {
    return std::vector<platform::MusicTrackData>{{"calm.ogg", {}, 90}};
  }
};

// The base harness is built first, so its scheduler, files, web client and runner exist when the
// player and the audio service take them; the player in turn has to precede the service.
struct MusicHarness : testing::LobbyHarness {
  static constexpr const char* Server = "http://content.test/";
  platform::SilentMusicPlayer music{scheduler};
  engagement::AudioService audio{music,
                                 {fs, web, runner, std::make_shared<OneTrackReader>(), Server, 1}};
  std::vector<std::string> shown;

  // Serves what the loading asks for and hands the service to the controller through the shared
  // services. Nothing loads until a test calls Initialize.
  MusicHarness() {
    web.Serve(std::string(Server) + "config.txt", platform::FakeWebClient::Ok("2"));
    web.Serve(std::string(Server) + "music", platform::FakeWebClient::Ok("package"));
    audio.Player = &player;
    services.Audio = &audio;
  }
};

// The player switches music off during loading, so the finished load must drop the suffix from the
// label but start nothing; Plays stays 0 until the next tap.
TEST(SettingsTest, MusicSwitchedOffWhileLoadingShowsTheEndOfTheLoadingWithoutATap) {
  MusicHarness h;
  SettingsController settings(h.services);
  settings.Start([&] { h.shown.push_back(settings.MusicText()); });
  EXPECT_EQ(h.shown.back(), std::string("Music: OFF") + Loading);
  h.audio.Initialize();
  settings.OnMusicClick();
  EXPECT_EQ(h.shown.back(), std::string("Music: ON") + Loading);
  EXPECT_EQ(h.prefs.GetInt("moo", -1), 0);

  ASSERT_TRUE(h.Pump([&] { return h.audio.IsLoadDone(); }));
  EXPECT_EQ(h.shown.back(), "Music: ON");
  EXPECT_EQ(h.music.Plays(), 0);

  settings.OnMusicClick();
  EXPECT_EQ(h.shown.back(), "Music: OFF");
  EXPECT_EQ(h.prefs.GetInt("moo", -1), 1);
  EXPECT_EQ(h.music.Plays(), 1);
  settings.OnMusicClick();
  EXPECT_EQ(h.shown.back(), "Music: ON");
  EXPECT_FALSE(h.music.IsPlaying());
}

TEST(SettingsTest, MusicSwitchedOnBeforeTheTracksArePlaysWhenTheyAre) {
  MusicHarness h;
  h.player.SetMusicOnOff(false);
  {
    // The inner scope destroys the controller while loading is still under way. Its callback uses
    // the controller, so it must not be called afterwards: two labels, from Start and the click,
    // remain the total.
    SettingsController settings(h.services);
    settings.Start([&] { h.shown.push_back(settings.MusicText()); });
    h.audio.Initialize();
    settings.OnMusicClick();
    EXPECT_EQ(h.shown.back(), std::string("Music: OFF") + Loading);
    EXPECT_EQ(h.music.Plays(), 0);
  }
  // The page has gone; the end of the loading no longer reaches it.
  ASSERT_TRUE(h.Pump([&] { return h.audio.IsLoadDone(); }));
  EXPECT_EQ(h.shown.size(), 2u);
  // The audio service starts the track by itself from the stored switch, with no page left to ask
  // for it.
  EXPECT_EQ(h.music.Plays(), 1);
}

}  // namespace
}  // namespace tinfold::lobby
