#pragma once

#include <expected>
#include <string>
#include <utility>

namespace tinfold {

// What went wrong, in words fit for a log line or a tool's error message.
struct Error {
  std::string Message;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> Fail(std::string message) {
  return std::unexpected<Error>(Error{std::move(message)});
}

}  // namespace tinfold
