#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.hpp"
#include "app/app_options.hpp"
#include "app/frame_loop.hpp"
#include "app/quit_watchdog.hpp"
#include "app/script_target.hpp"
#include "app/settling_task_runner.hpp"
#include "platform/command_runner.hpp"
#include "platform/desktop/data_folder_lock.hpp"
#include "platform/desktop/network_reachability.hpp"
#include "platform/desktop/system_clock.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/rescue_files.hpp"

namespace tinfold::app {

class ScreenHost;
class ScriptRunner;

// The whole program: platform services, window, frame loop and the screens.
class App final : public ScriptTarget {
 public:
  // `started`: when the process started, for the start-up times of --frame-stats.
  static Result<std::unique_ptr<App>> Create(
      const AppOptions& options,
      std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());
  ~App() override;

  // Runs the window until it closes, or the script to its end; the exit status.
  int Run();

  // ScriptTarget
  void Frame(const std::function<void(platform::InputState&)>& inject) override;
  std::string ActiveScene() const override;
  std::vector<ScriptControl> Controls() const override;
  Result<void> Screenshot(const std::string& path) override;
  bool QuitRequested() const override;
  void RequestQuit() override;
  std::string FrameStats() const override;
  Result<void> Resize(int width, int height) override;
  Result<RealTimeRun> RunRealTime(double seconds) override;

  const AppContext& Context() const { return context; }

 private:
  App() = default;
  Result<void> Init(const AppOptions& options);
  void NoteSceneShown();
  void Shutdown();
  void AddStallCommand(ScriptRunner& runner);

  AppOptions options;
  // Held until every other member is gone, the last writes included.
  std::optional<platform::DataFolderLock> dataLock;
  // What the watchdog writes; the screens publish to it until they go.
  platform::RescueFiles rescue;
  // Declared in the order of construction; destroyed in reverse, the screens first.
  std::unique_ptr<platform::PooledTaskRunner> pool;
  std::unique_ptr<SettlingTaskRunner> tasks;
  platform::ManualScheduler scheduler{0.02};
  platform::SystemClock clock;
  std::unique_ptr<platform::Preferences> preferences;
  // The data folder's files, and with a cache folder of its own the two halves behind it.
  std::unique_ptr<platform::FileSystem> dataFiles, cacheFiles;
  std::unique_ptr<platform::FileSystem> files;
  std::unique_ptr<platform::WebClient> curl;
  std::unique_ptr<platform::NetworkReachability> reachability;
  std::unique_ptr<platform::WebClient> reachable;  // tells the reachability, around curl
  std::unique_ptr<platform::WebClient> web;        // counted, around that
  std::unique_ptr<platform::CommandRunner> commands;
  // Goes after the screens and before the workers, which run what it has queued.
  std::unique_ptr<platform::LocalNotifications> notifications;
  std::unique_ptr<platform::sdl::SdlWindow> window;
  std::unique_ptr<platform::sdl::GlGraphics> graphics;
  std::unique_ptr<FrameLoop> loop;
  // Ends the game on a signal when the main thread does not; goes before what it posts to.
  std::unique_ptr<QuitWatchdog> watchdog;
  AppContext context;
  std::unique_ptr<ScreenHost> screens;
  bool shutDown = false;
  // Where the window's size and place are kept; empty when they are not (headless, --screen).
  std::string windowStatePath;
  // Start-up timing: the first frame drawn of each scene, in ms since the start.
  std::chrono::steady_clock::time_point started;
  std::string lastScene;
  std::vector<std::pair<std::string, double>> sceneShown;
};

// The scenes of the game on top of the platform (shell.cpp).
std::unique_ptr<ScreenHost> CreateScreens(AppContext& context);

}  // namespace tinfold::app
