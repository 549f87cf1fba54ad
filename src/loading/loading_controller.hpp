#pragma once

#include <memory>
#include <string>

#include "loading/loading_listener.hpp"
#include "loading/loading_pipeline.hpp"
#include "loading/startup_platform.hpp"
#include "screens/screen_opener.hpp"
#include "ui/component.hpp"

namespace tinfold::content {

class GameServices;
class LoadingView;

// The loading scene's logic. When created it makes the services once per process
// and registers them on the "Services" object and in the platform's hub; at its first frame it
// starts the start-up pipeline, and at the pipeline's end it opens the lobby.
class LoadingController final : public ui::Component, public LoadingListener {
 public:
  static constexpr const char* AudioObjectName = "GameAudio";
  // Seconds of each frame the start-up may spend on its steps.
  static constexpr double FrameWorkBudget = 0.008;

  LoadingController(StartupPlatform& platform, screens::ScreenOpener& opener)
      : platform(platform), opener(opener) {}
  ~LoadingController() override;

  LoadingView* view = nullptr;

  // LoadingListener
  void Status(float percent, const std::string& status) override;
  void Failed(const std::string& message) override;
  void ReleaseUnusedAssets() override;
  void LoadDone() override;

  const LoadingPipeline* Pipeline() const { return pipeline.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  GameServices& CreateServices();

  StartupPlatform& platform;
  screens::ScreenOpener& opener;
  GameServices* services = nullptr;
  std::unique_ptr<LoadingPipeline> pipeline;
};

}  // namespace tinfold::content
