/*
 * Checks which of PlayerService's values reach the preferences at once and which wait for Save. A
 * test writes through one service and then builds a second on the same preferences, which stands
 * for the next start of the game: what the second does not see was never stored. The clock is
 * virtual, so the first start date is a known value. A store that refuses writes shows that
 * failures are logged and do not stop the game.
 */
#include <gtest/gtest.h>

#include "records/player_service.hpp"
#include "support/content_harness.hpp"

namespace tinfold::content {
namespace {

using testing::LogCapture;

TEST(PlayerService, FreshInstallHasTheDefaultsAndStoresTheFirstStartAtOnce) {
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  PlayerService player(prefs, clock);
  EXPECT_TRUE(player.MusicOn);
  EXPECT_EQ(player.BucketAmount, 500);
  EXPECT_EQ(player.BombAmount, 500);
  EXPECT_EQ(player.LobbyStartingScreen, -1);
  EXPECT_TRUE(player.IsFilterCompleted);
  EXPECT_FALSE(player.TutorialDisplayed);
  EXPECT_EQ(prefs.GetString("sgd", ""), "2021-05-03T10:20:30.0000000+00:00");
  EXPECT_EQ(prefs.Values().size(), 1u);  // nothing else is written by creating it

  clock.Advance(std::chrono::hours(30));
  PlayerService later(prefs, clock);
  // Thirty hours later the second service takes the stored date and not the clock's, so the first
  // start stays fixed.
  EXPECT_EQ(later.StartGameDate, player.StartGameDate);
  EXPECT_EQ(prefs.GetString("sgd", ""), "2021-05-03T10:20:30.0000000+00:00");
}

TEST(PlayerService, ImmediateValuesSurviveWithoutSaveTheOthersOnlyWithIt) {
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  {
    PlayerService player(prefs, clock);
    // Each call hands out the next number and stores it as the last one used. After three calls
    // "ili" holds 3, so the service built later continues with 4 and no id is given twice.
    EXPECT_EQ(player.ImportLastId(), 1);
    EXPECT_EQ(player.ImportLastId(), 2);
    EXPECT_EQ(player.ImportLastId(), 3);
    player.SetMusicOnOff(false);
    player.RateCount = 7;
    // Splits in two: the mark that the amounts were set is stored at once, the 20 and 30 only by
    // Save. The next service therefore sees the mark together with the default of 500.
    player.ToolAmountInit(20, 30);
    // With an argument this stores the value at once; without one it reads it.
    player.DataChecksum("c1");
    player.ScreenSize("(1080, 1920)");
  }
  EXPECT_EQ(prefs.GetInt("ili", 0), 3);
  PlayerService next(prefs, clock);
  EXPECT_FALSE(next.MusicOn);
  EXPECT_EQ(next.RateCount, 0);
  EXPECT_TRUE(next.ToolAmountInited);
  EXPECT_EQ(next.BucketAmount, 500);  // the amounts wait for Save()
  EXPECT_EQ(next.DataChecksum(), "c1");
  EXPECT_EQ(next.ScreenSize(), "(1080, 1920)");
  EXPECT_EQ(next.ImportLastId(), 4);
}

TEST(PlayerService, SaveWritesEveryDeferredKey) {
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  PlayerService player(prefs, clock);
  // Each field gets a value of its own, so two keys that were swapped would show.
  player.CategorySelected = 2;
  player.Gifts = {1, 2, 3, 4};
  player.GiftUsedCount = 5;
  player.PictureOpenedCount = 6;
  player.RateCount = 7;
  player.RateDate = "05/03/2021";
  player.BucketAmount = 8;
  player.BombAmount = 9;
  player.Save();
  EXPECT_EQ(prefs.GetInt("cgs", 0), 2);
  // The gifts take one key each, numbered from 0. The first and the last are checked here, and the
  // whole list when a new service reads it back.
  EXPECT_EQ(prefs.GetInt("gft0", 0), 1);
  EXPECT_EQ(prefs.GetInt("gft3", 0), 4);
  EXPECT_EQ(prefs.GetInt("guc", 0), 5);
  EXPECT_EQ(prefs.GetInt("poc", 0), 6);
  EXPECT_EQ(prefs.GetInt("rtc", 0), 7);
  EXPECT_EQ(prefs.GetString("rtd", ""), "05/03/2021");
  EXPECT_EQ(prefs.GetInt("bka1", 0), 8);
  EXPECT_EQ(prefs.GetInt("bma1", 0), 9);
  PlayerService next(prefs, clock);
  EXPECT_EQ(next.Gifts, player.Gifts);
}

// A store whose database could not be written: every set fails, reads still work.
class RefusingPreferences final : public platform::Preferences {
 public:
  bool Has(const std::string& key) const override { return inner.Has(key); }
  std::int32_t GetInt(const std::string& key, std::int32_t d) const override {
    return inner.GetInt(key, d);
  }
  std::string GetString(const std::string& key, const std::string& d) const override {
    return inner.GetString(key, d);
  }
  Result<void> SetInt(const std::string& key, std::int32_t v) override {
    // The value reaches the inner store although an error is returned, so a later read in the same
    // run still finds it.
    inner.SetInt(key, v);
    return Fail("disk I/O error");
  }
  Result<void> SetString(const std::string& key, const std::string& v) override {
    inner.SetString(key, v);
    return Fail("disk I/O error");
  }
  Result<void> Delete(const std::string& key) override {
    inner.Delete(key);
    return Fail("disk I/O error");
  }
  platform::MemoryPreferences inner;
};

TEST(PlayerService, AStoreThatRefusesWritesIsLoggedAndTheGameRunsOn) {
  // Must exist before the service, whose constructor already tries to store "sgd" and logs the
  // refusal.
  LogCapture log;
  RefusingPreferences prefs;
  platform::VirtualClock clock;
  PlayerService player(prefs, clock);
  EXPECT_EQ(player.ImportLastId(), 1);
  // The ids go on counting although neither write was accepted.
  EXPECT_EQ(player.ImportLastId(), 2);
  player.SetMusicOnOff(false);
  // The setting changes for the running game even when it could not be stored.
  EXPECT_FALSE(player.MusicOn);
  EXPECT_TRUE(log.Contains("'ili' not stored: disk I/O error"));
  EXPECT_TRUE(log.Contains("'sgd' not stored"));
}

}  // namespace
}  // namespace tinfold::content
