#pragma once

#include <chrono>

#include "platform/command_runner.hpp"

namespace tinfold::platform {

// Starts the program with posix_spawnp (no shell), its standard streams on /dev/null,
// and waits for it; one still running at the time limit is killed.
class SpawnCommandRunner final : public CommandRunner {
 public:
  explicit SpawnCommandRunner(std::chrono::milliseconds limit = std::chrono::seconds(10))
      : limit(limit) {}

  Result<int> Run(const std::vector<std::string>& argv) override;

 private:
  std::chrono::milliseconds limit;
};

}  // namespace tinfold::platform
