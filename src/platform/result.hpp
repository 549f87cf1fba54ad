#pragma once

#include <expected>
#include <string>
#include <utility>

namespace tinfold {

// The few failures a caller acts on differently; everything else is Other and the
// message says what happened.
enum class ErrorKind {
  Other,
  Missing,       // no such file
  TooLarge,      // over the size a reader accepts, refused before it was read
  DiskFull,      // no space left (or over the quota)
  ReadOnly,      // a read-only file system
  DeviceFailed,  // the disk reported an input/output error
};

// What went wrong, in words fit for a log line or a tool's error message.
struct Error {
  std::string Message;
  ErrorKind Kind = ErrorKind::Other;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> Fail(std::string message, ErrorKind kind = ErrorKind::Other) {
  return std::unexpected<Error>(Error{std::move(message), kind});
}

}  // namespace tinfold
