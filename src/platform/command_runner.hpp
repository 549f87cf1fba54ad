#pragma once

#include <string>
#include <vector>

#include "platform/result.hpp"

namespace tinfold::platform {

// Runs a program with its arguments as given, never through a shell, and waits for it.
// Blocking: call it from a worker.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // argv[0] is the program, found on PATH. The exit status, or an error when the
  // program could not start, was killed, or ran past the runner's time limit.
  virtual Result<int> Run(const std::vector<std::string>& argv) = 0;
};

}  // namespace tinfold::platform
