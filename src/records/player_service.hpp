#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/clock.hpp"
#include "platform/preferences.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {

// The player's small settings and counters in the preferences store. Everything is read
// once at creation. Some values are written the moment they change; the others reach the
// store only through Save(). A store that refuses a write keeps the game running on the
// values in memory; the failure is logged.
class PlayerService {
 public:
  PlayerService(platform::Preferences& preferences, const platform::Clock& clock);

  // Written by Save().
  std::int32_t CategorySelected = 0;    // "cgs"
  std::array<std::int32_t, 4> Gifts{};  // "gft0" .. "gft3"
  std::int32_t GiftUsedCount = 0;       // "guc"
  std::int32_t PictureOpenedCount = 0;  // "poc"
  std::int32_t RateCount = 0;           // "rtc"
  std::string RateDate;                 // "rtd", "MM/dd/yyyy"; empty: never
  std::int32_t BucketAmount = 500;      // "bka1"
  std::int32_t BombAmount = 500;        // "bma1"
  // Written at once by their operations.
  bool TutorialDisplayed = false;  // "ttd"
  bool MusicOn = true;             // "moo"
  std::int32_t MusicVersion = 0;   // "muv"
  // The sound effects (the win's chime, the tutorial's), apart from the music.
  bool SoundOn = true;  // "sfx"
  static constexpr const char* SoundKey = "sfx";
  // Play without telling colours apart: symbols on the colour buttons, a pattern on the
  // selected colour's open cells, finished colours kept in their place.
  bool ColorAid = false;  // "cva"
  // The look: 0 the desktop's, 1 light, 2 dark.
  std::int32_t Theme = 0;  // "thm"
  static constexpr const char* ThemeKey = "thm";
  // The catalogue's checksum at the last full unpack; without it the next start unpacks.
  static constexpr const char* DataChecksumKey = "dcs";
  bool ToolAmountInited = false;  // "tai1"
  DateTime StartGameDate;         // "sgd", stored once at the first start
  // Held for the running process only.
  std::int32_t LobbyStartingScreen = -1;
  bool IsFilterCompleted = true;

  void Save();
  // The number of the next imported picture (1 on the first call ever), stored at once.
  std::int32_t ImportLastId();
  void TutorialDisplay();
  void SetMusicOnOff(bool isOn);
  void SetSoundOnOff(bool isOn);
  void SetMusicVersion(std::int32_t version);
  void SetColorAid(bool isOn);
  void SetTheme(std::int32_t theme);
  void ToolAmountInit(std::int32_t bucketAmount, std::int32_t bombAmount);

  // The catalogue checksum and the screen size the unpacked files were made for.
  std::string DataChecksum() const;
  void DataChecksum(const std::string& checksum);
  std::string ScreenSize() const;
  void ScreenSize(const std::string& size);

  static constexpr const char* GiftKeyPrefix = "gft";

 private:
  bool Store(const char* key, std::int32_t value);
  bool Store(const char* key, const std::string& value);

  platform::Preferences& preferences;
  std::int32_t importLastId = 0;
};

}  // namespace tinfold::content
