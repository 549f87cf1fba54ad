#pragma once

#include <string>

namespace tinfold::platform {

// The attribution service: initialised with the build's developer key and application
// id, then started; nothing is read back. The key is a secret: never log or show it.
class Attribution {
 public:
  virtual ~Attribution() = default;

  virtual void Init(const std::string& devKey, const std::string& appId) = 0;
  virtual void Start() = 0;
};

}  // namespace tinfold::platform
