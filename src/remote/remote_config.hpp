#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/preferences.hpp"

namespace tinfold::content {

// Where Load() takes the active remote values from.
class RemoteValueSource {
 public:
  virtual ~RemoteValueSource() = default;
  virtual std::int64_t GetLong(const std::string& key) const = 0;
};

// The game's tuning values: built-in defaults, then the values cached from the last
// successful fetch, then the freshly fetched ones.
class RemoteConfig {
 public:
  static constexpr const char* Prefix = "rc_";

  std::int64_t Gift1Pixels = 150;
  std::int64_t Gift2Pixels = 300;
  std::int64_t Gift3Pixels = 750;
  std::int64_t Gift1Bonus = 10;
  std::int64_t Gift2Bonus = 15;
  std::int64_t Gift3Bonus = 20;
  std::int64_t GiftMultiplier = 3;
  std::int64_t GiftDelay = 5;
  std::int64_t GiftPercent = 5;
  std::int64_t Gift1Percent = 40;
  std::int64_t Gift2Percent = 30;
  std::int64_t Gift3Percent = 20;
  std::int64_t Gift4Percent = 10;
  std::int64_t NotificationsTime = 2030;  // hour × 100 + minute of the daily reminder

  struct Field {
    const char* RemoteKey;
    const char* CacheKey;  // only the first six carry Prefix
    std::int64_t RemoteConfig::*Member;
  };
  // Every property in table order.
  static std::span<const Field> Fields();

  // Each cache key, with the property's current value as the default.
  void LoadCache(const platform::Preferences& preferences);
  // The low 32 bits of every property under its cache key.
  void SaveCache(platform::Preferences& preferences) const;
  // One entry per remote key with the property's current value.
  void AttachDefaults(std::map<std::string, std::int64_t>& defaults) const;
  // Every remote key from the remote service's active values.
  void Load(const RemoteValueSource& source);

  // The low 32 bits, for users that need a 32-bit number.
  static std::int32_t Low32(std::int64_t value) { return static_cast<std::int32_t>(value); }
};

}  // namespace tinfold::content
