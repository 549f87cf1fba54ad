#pragma once

#include <string>

#include "engagement/analytics.hpp"
#include "platform/attribution.hpp"

namespace tinfold::engagement {

// Initialises and starts the attribution service once, when it is created as the last
// service of the start-up; the game makes no other call to it.
class AttributionService {
 public:
  AttributionService(platform::Attribution& attribution, const std::string& devKey,
                     const std::string& appId);

  bool Started() const { return started; }

 private:
  bool started = false;
};

// The desktop's attribution: there is no attribution network, so the start is recorded
// in the analytics sink ("attribution_start" with the application id). The key is
// dropped unread.
class AnalyticsAttribution final : public platform::Attribution {
 public:
  static constexpr const char* StartEvent = "attribution_start";
  static constexpr const char* AppIdParameter = "app_id";

  explicit AnalyticsAttribution(Analytics& analytics) : analytics(analytics) {}

  void Init(const std::string& devKey, const std::string& appId) override;
  void Start() override;

 private:
  Analytics& analytics;
  std::string appId;
};

}  // namespace tinfold::engagement
