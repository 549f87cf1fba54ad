/*
 * Keeps the player's settings in members and carries them to and from the preferences store under
 * short keys. The setters change the member first and then call Store, so the new value holds for
 * this run even when the write is refused. On/off values are stored as 1 or 0 and read back as
 * "greater than 0". The catalogue checksum and the screen size have no member: they are read from
 * the store at each call.
 */
#include "records/player_service.hpp"

#include <algorithm>

#include <limits>

#include "platform/log.hpp"

namespace tinfold::content {

namespace {

// Indexed by gift slot in both the constructor and Save(), so it needs a key for every element of
// Gifts, and reordering the keys would move stored gifts to other slots.
const char* const giftKeys[4] = {"gft0", "gft1", "gft2", "gft3"};

}  // namespace

// The preferences are held by reference and must outlive this object; the clock is used only
// during construction.
PlayerService::PlayerService(platform::Preferences& preferences, const platform::Clock& clock)
    : preferences(preferences) {
  CategorySelected = preferences.GetInt("cgs", 0);
  importLastId = preferences.GetInt("ili", 0);
  for (std::size_t i = 0; i < Gifts.size(); ++i) Gifts[i] = preferences.GetInt(giftKeys[i], 0);
  TutorialDisplayed = preferences.GetInt("ttd", 0) > 0;
  // The default of 1 makes music start switched on for a player who never chose.
  MusicOn = preferences.GetInt("moo", 1) > 0;
  MusicVersion = preferences.GetInt("muv", 0);
  SoundOn = preferences.GetInt(SoundKey, 1) > 0;
  ColorAid = preferences.GetInt("cva", 0) > 0;
  // Brings a stored value outside the range into it: 7 becomes 2 and -1 becomes 0. The store
  // itself is not corrected here.
  Theme = std::clamp(preferences.GetInt(ThemeKey, 0), 0, 2);
  GiftUsedCount = preferences.GetInt("guc", 0);
  PictureOpenedCount = preferences.GetInt("poc", 0);
  RateCount = preferences.GetInt("rtc", 0);
  RateDate = preferences.GetString("rtd", "");
  ToolAmountInited = preferences.GetInt("tai1", 0) > 0;
  BucketAmount = preferences.GetInt("bka1", 500);
  BombAmount = preferences.GetInt("bma1", 500);

  auto now = DateTime::FromLocalTime(clock.Now());
  // Has() separates a first start from a stored date that does not parse; only the first start
  // writes the key.
  if (!preferences.Has("sgd")) {
    StartGameDate = now;
    Store("sgd", FormatRoundTripDate(now));
  } else if (auto stored = ParseIsoDate(preferences.GetString("sgd", ""), clock.Now().UtcOffset)) {
    StartGameDate = *stored;
  } else {
    // Only ever written by this service; a damaged value is left for a person to look
    // at rather than overwritten, and this run counts from now.
    platform::LogWarning("the stored first-start date does not parse: ", stored.error().Message);
    StartGameDate = now;
  }
}

// Returns false after logging a refused write. The callers here ignore the result and carry on.
bool PlayerService::Store(const char* key, std::int32_t value) {
  auto stored = preferences.SetInt(key, value);
  if (!stored) {
    platform::LogError("preferences: '", key, "' not stored: ", stored.error().Message);
  }
  return stored.has_value();
}

bool PlayerService::Store(const char* key, const std::string& value) {
  auto stored = preferences.SetString(key, value);
  if (!stored) {
    platform::LogError("preferences: '", key, "' not stored: ", stored.error().Message);
  }
  return stored.has_value();
}

// Each key is written by its own call, so a refused one does not stop those after it, and the
// store may end up with a mix of new and old values.
void PlayerService::Save() {
  Store("cgs", CategorySelected);
  for (std::size_t i = 0; i < Gifts.size(); ++i) Store(giftKeys[i], Gifts[i]);
  Store("guc", GiftUsedCount);
  Store("poc", PictureOpenedCount);
  Store("rtc", RateCount);
  Store("rtd", RateDate);
  Store("bka1", BucketAmount);
  Store("bma1", BombAmount);
}

// Every call uses up a number, so call it once per picture: with 4 stored, it stores and returns
// 5.
std::int32_t PlayerService::ImportLastId() {
  // The counter names files: it must never come back to a number in use.
  if (importLastId == std::numeric_limits<std::int32_t>::max()) {
    platform::LogError("the import counter is exhausted");
    return importLastId;
  }
  ++importLastId;
  Store("ili", importLastId);
  return importLastId;
}

void PlayerService::TutorialDisplay() {
  TutorialDisplayed = true;
  Store("ttd", 1);
}

void PlayerService::SetMusicOnOff(bool isOn) {
  MusicOn = isOn;
  Store("moo", isOn ? 1 : 0);
}

void PlayerService::SetSoundOnOff(bool isOn) {
  SoundOn = isOn;
  Store(SoundKey, isOn ? 1 : 0);
}

void PlayerService::SetMusicVersion(std::int32_t version) {
  MusicVersion = version;
  Store("muv", version);
}

void PlayerService::SetColorAid(bool isOn) {
  ColorAid = isOn;
  Store("cva", isOn ? 1 : 0);
}

// Clamped before storing, so the member and the value sent to the store agree.
void PlayerService::SetTheme(std::int32_t theme) {
  Theme = std::clamp(theme, 0, 2);
  Store(ThemeKey, Theme);
}

// Only the flag is written here; the two amounts go to the store with the next Save().
void PlayerService::ToolAmountInit(std::int32_t bucketAmount, std::int32_t bombAmount) {
  BucketAmount = bucketAmount;
  BombAmount = bombAmount;
  ToolAmountInited = true;
  Store("tai1", 1);
}

// Gives an empty string when no checksum has been stored.
std::string PlayerService::DataChecksum() const {
  return preferences.GetString(DataChecksumKey, "");
}

void PlayerService::DataChecksum(const std::string& checksum) {
  Store(DataChecksumKey, checksum);
}

std::string PlayerService::ScreenSize() const {
  return preferences.GetString("scs", "");
}

void PlayerService::ScreenSize(const std::string& size) {
  Store("scs", size);
}

}  // namespace tinfold::content
