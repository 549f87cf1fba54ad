#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/preferences.hpp"

namespace tinfold::platform {

// Preferences kept in memory only: the store of unit tests and headless runs, and
// the fallback when the player's database cannot be opened.
class MemoryPreferences final : public Preferences {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  bool Has(const std::string& key) const override { return values.contains(key); }

  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const override {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
  }

  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
  }

  Result<void> SetInt(const std::string& key, std::int32_t value) override {
    values[key] = value;
    return {};
  }
  Result<void> SetString(const std::string& key, const std::string& value) override {
    values[key] = value;
    return {};
  }
  Result<void> Delete(const std::string& key) override {
    values.erase(key);
    return {};
  }

  // Everything stored, for tests that check what was written.
  const std::map<std::string, Value>& Values() const { return values; }

 private:
  std::map<std::string, Value> values;
};

}  // namespace tinfold::platform
