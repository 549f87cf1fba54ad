#include "engagement/attribution_service.hpp"

#include "platform/log.hpp"

namespace tinfold::engagement {

AttributionService::AttributionService(platform::Attribution& attribution,
                                       const std::string& devKey, const std::string& appId) {
  // Without both settings there is nothing to attribute to; the game goes on.
  if (devKey.empty() || appId.empty()) {
    platform::LogWarning("attribution: the developer key or the application id is not set");
    return;
  }
  attribution.Init(devKey, appId);
  attribution.Start();
  started = true;
}

void AnalyticsAttribution::Init(const std::string&, const std::string& id) {
  appId = id;
}

void AnalyticsAttribution::Start() {
  analytics.LogEvent(StartEvent, AppIdParameter, appId);
}

}  // namespace tinfold::engagement
