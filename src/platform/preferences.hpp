#pragma once

#include <cstdint>
#include <string>

#include "platform/result.hpp"

namespace tinfold::platform {

// The key-value preferences store: a text key maps to a 32-bit integer or a text.
// Calls are synchronous and made on the main thread. Every Set and Delete is
// durable when it returns; an error means the value did not reach the store
// (the in-memory view is still updated, so the running game stays consistent).
class Preferences {
 public:
  virtual ~Preferences() = default;

  // True when the key holds a value of either kind.
  virtual bool Has(const std::string& key) const = 0;
  // The stored integer, or `defaultValue` when the key is absent or holds a text.
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const = 0;
  // The stored text, or `defaultValue` when the key is absent or holds an integer.
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;

  // A set replaces whatever the key held, of either kind.
  virtual Result<void> SetInt(const std::string& key, std::int32_t value) = 0;
  virtual Result<void> SetString(const std::string& key, const std::string& value) = 0;
  // Deleting an absent key succeeds.
  virtual Result<void> Delete(const std::string& key) = 0;
};

}  // namespace tinfold::platform
