#pragma once

#include <functional>
#include <string>

#include "platform/result.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {

// How long the desktop's handler is given for its verdict before a still running one
// counts as success (some handlers stay until their window closes).
inline constexpr int HandlerVerdictMilliseconds = 3000;

// Starts `program` (found on PATH) with `argument` as its one argument, never through a
// shell, and waits up to HandlerVerdictMilliseconds for its exit status; one still running
// then is reaped by a thread of its own. An argument starting with '-' is refused: the
// handler would take it for an option. Blocking: call it from a worker.
Result<void> RunDesktopHandler(const std::string& program, const std::string& argument);

// Opens the links of the settings (store page, terms) with the desktop's handler, as
// sharing opens its file: only addresses CheckLinkAddress passes. A refused address or
// a handler that failed is logged; `done` (optional) gets the verdict on the main thread.
class XdgLinkOpener {
 public:
  // `packagedUrl`: the packaged folder's file:// address, ending in '/'.
  XdgLinkOpener(TaskRunner& runner, std::string packagedUrl, std::string program = "xdg-open")
      : runner(runner), packagedUrl(std::move(packagedUrl)), program(std::move(program)) {}

  void Open(const std::string& url, std::function<void(Result<void>)> done = {});

 private:
  TaskRunner& runner;
  std::string packagedUrl;
  std::string program;
};

}  // namespace tinfold::platform
