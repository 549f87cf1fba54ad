#include "platform/sdl/mixer_sound_player.hpp"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/headless/log_capture.hpp"
#include "platform/sdl/mixer_music_player.hpp"

namespace tinfold::platform::sdl {
namespace {

const std::string Sounds = std::string(TINFOLD_ASSETS_DIR) + "/sounds";

int CountLines(const LogCapture& log, const std::string& text) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.Text.find(text) != std::string::npos;
  return count;
}

// CI and virtual displays have no sound card: the player says so once and stays silent.
TEST(MixerSoundPlayer, WithoutADeviceLogsOnceAndPlaysNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto player = MixerSoundPlayer::Open(Sounds);
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->HasDevice());
  player->PlaySound("win");
  player->PlaySound("nothing");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Level, LogLevel::Info);
  EXPECT_NE(log.Lines()[0].Text.find("no audio device"), std::string::npos);
}

// SDL's dummy driver mixes into nothing, which is enough to load and start effects.
TEST(MixerSoundPlayer, PlaysThePackagedChimeAndLogsUnknownNamesOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  {
    auto player = MixerSoundPlayer::Open(Sounds);
    ASSERT_TRUE(player->HasDevice()) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
    // More plays than channels: the extra ones are skipped, never an error.
    for (int i = 0; i < 12; ++i) player->PlaySound("win");
    EXPECT_EQ(CountLines(log, "no sound named \"win\""), 0);
    for (const char* name : {"missing", "missing", "../win", "../win", ""}) {
      player->PlaySound(name);
    }
    EXPECT_EQ(CountLines(log, "no sound named \"missing\""), 1);
    EXPECT_EQ(CountLines(log, "no sound named \"../win\""), 1);
    EXPECT_EQ(CountLines(log, "no sound named \"\""), 1);
  }
  unsetenv("SDL_AUDIODRIVER");
}

// The music stream decodes a committed track from memory and plays it once.
TEST(MixerMusicPlayer, PlaysATrackFromMemoryUntilStopped) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    LogCapture log;
    auto player = MixerMusicPlayer::Open();
    ASSERT_NE(player, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
    std::ifstream in(std::string(TINFOLD_ASSETS_DIR) + "/music/still_water.ogg", std::ios::binary);
    MusicTrackData data{"still_water.ogg", Bytes(std::istreambuf_iterator<char>(in), {}), 206};
    auto track = player->Load(std::move(data));
    ASSERT_TRUE(track) << track.error().Message;
    EXPECT_EQ((*track)->Name(), "still_water.ogg");
    EXPECT_FALSE(player->IsPlaying());
    player->Play(*track);
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());

    auto broken = player->Load({"broken.ogg", Bytes(100, 7), 1});
    EXPECT_FALSE(broken);
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tinfold::platform::sdl
