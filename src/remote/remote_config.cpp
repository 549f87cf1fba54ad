/*
 * Moves the tuning values between the cache, the defaults and the remote source. Each operation
 * walks the one table of keys and member pointers, so a property without a row there is neither
 * cached nor loaded.
 */
#include "remote/remote_config.hpp"

#include "platform/log.hpp"

namespace tinfold::content {

namespace {

constexpr RemoteConfig::Field fields[] = {
    {"gift1_pixels", "rc_gift1_pixels", &RemoteConfig::Gift1Pixels},
    {"gift2_pixels", "rc_gift2_pixels", &RemoteConfig::Gift2Pixels},
    {"gift3_pixels", "rc_gift3_pixels", &RemoteConfig::Gift3Pixels},
    {"gift1_bonus", "rc_gift1_bonus", &RemoteConfig::Gift1Bonus},
    {"gift2_bonus", "rc_gift2_bonus", &RemoteConfig::Gift2Bonus},
    {"gift3_bonus", "rc_gift3_bonus", &RemoteConfig::Gift3Bonus},
    {"gift_multiplier", "gift_multiplier", &RemoteConfig::GiftMultiplier},
    {"gift_delay", "gift_delay", &RemoteConfig::GiftDelay},
    {"gift_percent", "gift_percent", &RemoteConfig::GiftPercent},
    {"gift1_percent", "gift1_percent", &RemoteConfig::Gift1Percent},
    {"gift2_percent", "gift2_percent", &RemoteConfig::Gift2Percent},
    {"gift3_percent", "gift3_percent", &RemoteConfig::Gift3Percent},
    {"gift4_percent", "gift4_percent", &RemoteConfig::Gift4Percent},
    {"notifications_time", "notifications_time", &RemoteConfig::NotificationsTime},
};

}  // namespace

std::span<const RemoteConfig::Field> RemoteConfig::Fields() {
  return fields;
}

void RemoteConfig::LoadCache(const platform::Preferences& preferences) {
  for (const auto& f : fields) {
    // Without a cached entry the member still passes through Low32: 4294967301 would become 5.
    this->*f.Member = preferences.GetInt(f.CacheKey, Low32(this->*f.Member));
  }
}

void RemoteConfig::SaveCache(platform::Preferences& preferences) const {
  for (const auto& f : fields) {
    // A failed store is logged and the loop goes on, so the other values are still cached.
    if (auto stored = preferences.SetInt(f.CacheKey, Low32(this->*f.Member)); !stored) {
      platform::LogWarning("remote value '", f.CacheKey, "' not cached: ", stored.error().Message);
    }
  }
}

void RemoteConfig::AttachDefaults(std::map<std::string, std::int64_t>& defaults) const {
  // Replaces entries under the same keys and leaves others in the map alone.
  for (const auto& f : fields) defaults[f.RemoteKey] = this->*f.Member;
}

void RemoteConfig::Load(const RemoteValueSource& source) {
  // Takes the full 64 bits, unlike LoadCache, and accepts whatever the source answers without a
  // range check.
  for (const auto& f : fields) this->*f.Member = source.GetLong(f.RemoteKey);
}

}  // namespace tinfold::content
