#pragma once

#include <cstdint>
#include <string>

namespace tinfold::engagement {

// The analytics service: events are fire-and-forget, logged on the main thread with
// literal event and parameter names, and never read back.
class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameter,
                        std::int64_t value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameter,
                        const std::string& value) = 0;

  // The service's two predefined tutorial events.
  static constexpr const char* TutorialBeginEvent = "tutorial_begin";
  static constexpr const char* TutorialCompleteEvent = "tutorial_complete";
  void LogTutorialBegin() { LogEvent(TutorialBeginEvent); }
  void LogTutorialComplete() { LogEvent(TutorialCompleteEvent); }
};

// For builds and tests that send nowhere.
class NullAnalytics final : public Analytics {
 public:
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const std::string&, std::int64_t) override {}
  void LogEvent(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace tinfold::engagement
