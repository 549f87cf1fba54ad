#include "app/app.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <thread>

#include "app/screen_host.hpp"
#include "app/script_runner.hpp"
#include "codec/png_encoder.hpp"
#include "platform/desktop/atomic_file.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "platform/desktop/data_folder_lock.hpp"
#include "platform/desktop/desktop_appearance.hpp"
#include "platform/desktop/folder_locator.hpp"
#include "platform/desktop/folder_migration.hpp"
#include "platform/desktop/network_reachability.hpp"
#include "platform/desktop/posix_file_system.hpp"
#include "platform/desktop/settings_loader.hpp"
#include "platform/desktop/spawn_command_runner.hpp"
#include "platform/desktop/split_file_system.hpp"
#include "platform/desktop/sqlite_preferences.hpp"
#include "platform/desktop/systemd_notifications.hpp"
#include "platform/desktop/window_state_file.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/text_renderer.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "ui/skin.hpp"

namespace tinfold::app {

// The start time is stored before Init, so the times NoteSceneShown takes include the whole
// start-up. An error from Init is passed on and no App is returned.
Result<std::unique_ptr<App>> App::Create(const AppOptions& options,
                                         std::chrono::steady_clock::time_point started) {
  std::unique_ptr<App> app(new App());
  app->started = started;
  if (auto ok = app->Init(options); !ok) return std::unexpected(ok.error());
  return app;
}

Result<void> App::Init(const AppOptions& opts) {
  options = opts;
  // Headless runs draw through SDL's offscreen driver (EGL on Mesa's software renderer).
  if (options.Headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else if (auto reason = platform::sdl::NoDisplayReason(std::getenv("DISPLAY"),
                                                          std::getenv("WAYLAND_DISPLAY"),
                                                          std::getenv("SDL_VIDEODRIVER"));
             !reason.empty()) {
    // Before the data folder is touched: nothing would be seen of the game.
    return Fail(reason);
  }

  platform::FolderOptions folderOptions;
  folderOptions.DataDir = options.DataDir;
  folderOptions.AssetsDir = options.Assets;
  auto folders = platform::LocateFolders(folderOptions);
  if (!folders) return std::unexpected(folders.error());
  // Before anything reads or writes the folder: a second game on it would lose records.
  auto lock = platform::DataFolderLock::Acquire(folders->Data);
  if (!lock) return std::unexpected(lock.error());
  dataLock.emplace(std::move(*lock));
  // Holding the folder, every temporary file in it is the rest of a write that a
  // crash broke off.
  for (const auto& folder : {folders->Data, folders->Cache}) {
    if (auto removed = platform::RemoveTemporaryFiles(folder); removed > 0) {
      platform::LogInfo("start-up: removed ", removed, " temporary file(s) of an interrupted run");
    }
    if (folders->Cache == folders->Data) break;
  }
  // What the game rebuilds from the package lives in the cache folder.
  const std::vector<std::string> cacheNames = {"thumbnails", content::GameService::ContainerFile};
  platform::MigrateFolderLayout(*folders, {cacheNames, platform::OldWindowStatePath(), nullptr});

  pool = std::make_unique<platform::PooledTaskRunner>();
  tasks = std::make_unique<SettlingTaskRunner>(*pool);
  preferences =
      platform::OpenPreferencesOrMemory(folders->Data + "/" + platform::PreferencesFileName);
  if (folders->Cache == folders->Data) {
    files = std::make_unique<platform::PosixFileSystem>(folders->Data, *tasks);
  } else {
    dataFiles = std::make_unique<platform::PosixFileSystem>(folders->Data, *tasks);
    cacheFiles = std::make_unique<platform::PosixFileSystem>(folders->Cache, *tasks);
    files = std::make_unique<platform::SplitFileSystem>(*dataFiles, *cacheFiles, cacheNames);
    // A cache the player emptied is rebuilt at once, not at the next edition.
    if (!std::filesystem::exists(folders->Cache + "/" + content::GameService::ContainerFile)) {
      (void)preferences->Delete(content::PlayerService::DataChecksumKey);
    }
  }
  // The look, before any screen is built: the player's choice, else the desktop's. A
  // scripted run asks no session bus, so it looks the same on every machine.
  const char* gtkTheme = std::getenv("GTK_THEME");
  ui::Skin::SystemPrefersDark = options.Headless ? gtkTheme && platform::GtkThemeIsDark(gtkTheme)
                                                 : platform::DesktopPrefersDark();
  ui::Skin::Use(static_cast<ui::ThemeChoice>(
      std::clamp(preferences->GetInt(content::PlayerService::ThemeKey, 0), 0, 2)));
  curl = std::make_unique<platform::CurlWebClient>(tasks->WebRunner());
  reachability = std::make_unique<platform::NetworkReachability>();
  reachable = std::make_unique<platform::ReachabilityWebClient>(*curl, *reachability);
  web = std::make_unique<CountedWebClient>(*reachable, *tasks);

  platform::sdl::WindowOptions windowOptions;
  windowOptions.Width = options.ScreenWidth;
  windowOptions.Height = options.ScreenHeight;
  windowOptions.Headless = options.Headless;
  windowOptions.IconPath = folders->Packaged + "/icon.png";
  // A window opens as it was left; the first one at the default size for this display.
  if (!options.Headless && !options.ScreenGiven) {
    windowStatePath = platform::WindowStatePath(*folders);
    windowOptions.FitToDisplay = true;
    windowOptions.ScaleToDisplay = true;
    windowOptions.Remembered = platform::LoadWindowState(windowStatePath);
  }
  auto created = platform::sdl::SdlWindow::Create(windowOptions);
  if (!created) return std::unexpected(created.error());
  window = std::move(*created);

  auto text = platform::sdl::TextRenderer::Create(
      platform::sdl::FontFiles::Find({folders->Packaged + "/fonts"}));
  if (!text) platform::LogError("text: ", text.error().Message);
  auto gl = platform::sdl::GlGraphics::Create(window->IsGles(), text ? std::move(*text) : nullptr);
  if (!gl) return std::unexpected(gl.error());
  graphics = std::move(*gl);
  // A headless window cannot grow its surface: a script's "resize" needs one of our own.
  if (options.Headless) {
    auto size = window->ScreenSize();
    graphics->SetScreenSize(static_cast<int>(size.X), static_cast<int>(size.Y));
    graphics->SetOwnScreenSurface(true);
  }
  loop = std::make_unique<FrameLoop>(*window, *graphics, scheduler, *tasks);
  loop->SetDrawHeadlessFrames(options.FrameStats);
  loop->SetSettleFrames(!options.Script.empty());

  // Signals end the game through the main thread, or without it when it does not answer.
  watchdog = std::make_unique<QuitWatchdog>(rescue, folders->Data, [this] {
    tasks->PostToMain([this] {
      watchdog->Acknowledge();
      window->RequestQuit();
    });
  });
  watchdog->CatchSignals();
  loop->SetDisplayWatch([watch = watchdog.get()](bool inside) {
    if (inside) {
      watch->EnterDisplay();
    } else {
      watch->LeaveDisplay();
    }
  });
  context.Rescue = &rescue;

  context.Folders = *folders;
  context.UserSettingsPath = platform::UserSettingsPath();
  context.Settings = platform::LoadSettings(*folders, context.UserSettingsPath);
  if (options.NoReminder) {
    context.Settings.ReminderOn = false;
    // Off until the player turns it on again, not only for this run.
    if (!options.Headless) {
      if (auto kept = platform::StoreUserSwitch(context.UserSettingsPath, "ReminderOn", false);
          !kept) {
        platform::LogWarning("reminder: --no-reminder is not kept: ", kept.error().Message);
      }
    }
  } else if (context.Settings.ReminderOn && !context.Settings.ReminderAnswered) {
    // Nothing goes into the player's service manager before a yes; a script's run is
    // the same at every start, so only a player's own run asks.
    context.AskReminder = !options.Headless && options.Script.empty();
    context.Settings.ReminderOn = false;
  }
  // Scripted and headless runs leave the user's session alone.
  if (options.Headless) {
    notifications = std::make_unique<platform::NullNotifications>();
  } else {
    commands = std::make_unique<platform::SpawnCommandRunner>();
    platform::SystemdNotifications::Options reminder;
    reminder.UnitFolder = platform::UserUnitFolder();
    reminder.DataFolder = folders->Data;
    reminder.IconPath = folders->Packaged + "/" + platform::SystemdNotifications::IconFile;
    reminder.GameProgram = platform::RunningProgram();
    notifications = std::make_unique<platform::SystemdNotifications>(reminder, *commands, *tasks);
  }
  context.Tasks = tasks.get();
  context.Scheduler = &scheduler;
  context.Files = files.get();
  context.Web = web.get();
  context.Clock = &clock;
  context.Preferences = preferences.get();
  context.Window = window.get();
  context.Graphics = graphics.get();
  context.Input = &window->Input();
  context.Notifications = notifications.get();
  context.Seed = options.Seed ? *options.Seed : std::random_device{}();
  context.Headless = options.Headless;
  context.ImportPhoto = options.Import;
  context.NetworkAvailable = [reachable = reachability.get()] { return reachable->Online(); };

  platform::LogInfo("drawing with ", window->Renderer());

  screens = CreateScreens(context);
  loop->SetHost(screens.get());
  loop->SetAfterFrame([this] { NoteSceneShown(); });
  return {};
}

// Runs after a frame and adds an entry only when the scene differs from the last one noted. The
// scenes A, A, B, A give three entries, so a scene that is returned to is listed again. As
// lastScene starts empty, frames before any scene has a name add nothing.
void App::NoteSceneShown() {
  if (!options.FrameStats || !screens) return;
  auto scene = screens->ActiveScene();
  if (scene == lastScene) return;
  lastScene = scene;
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
  sceneShown.emplace_back(scene, ms.count());
}

App::~App() {
  Shutdown();
}

void App::Shutdown() {
  if (shutDown || !window) return;
  shutDown = true;
  // The screens save what they hold while everything they use still exists.
  window->RunQuitListeners();
  if (!windowStatePath.empty()) {
    if (auto saved = platform::SaveWindowState(windowStatePath, window->State()); !saved) {
      platform::LogWarning("window: its state is not kept: ", saved.error().Message);
    }
  }
  if (options.FrameStats) {
    std::cout << "tinfold frame stats: " << FrameStats() << '\n';
    for (const auto& [scene, ms] : sceneShown) {
      std::cout << "tinfold first frame of " << scene << " drawn at " << ms << " ms\n";
    }
  }
  // Writes started on the way out finish, and their continuations run, while
  // everything they use still exists; a save is a chain of such steps (progress,
  // thumbnail, records), each started by the one before.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (auto now = std::chrono::steady_clock::now(); now < deadline;
       now = std::chrono::steady_clock::now()) {
    const bool idle =
        tasks->WaitJobs(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    if (tasks->Queue().Drain() == 0 && idle) break;
  }
  if (watchdog) watchdog->ShutdownDone();
  loop->SetHost(nullptr);
  screens.reset();
}

int App::Run() {
  int status = 0;
  if (!options.Script.empty()) {
    std::ifstream in(options.Script, std::ios::binary);
    if (!in) {
      std::cerr << "tinfold: cannot read the script " << options.Script << '\n';
      return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScriptRunner runner(*this, std::cout, std::cerr);
    screens->AddScriptCommands(runner);
    AddStallCommand(runner);
    status = static_cast<int>(runner.Run(text));
  } else {
    loop->RunInteractive(std::nullopt);
  }
  Shutdown();
  return status;
}

void App::AddStallCommand(ScriptRunner& runner) {
  // A display that does not answer: the main thread held in a display call for that
  // long of real time, while the watchdog runs.
  runner.Add({"stall", "stall SECONDS", 1, 1, false,
              [](const std::vector<std::string>& a) -> Result<void> {
                char* end = nullptr;
                const double seconds = std::strtod(a[0].c_str(), &end);
                if (end == a[0].c_str() || *end != '\0' || !(seconds >= 0) || seconds > 600) {
                  return Fail("SECONDS must be a number from 0 to 600: '" + a[0] + "'");
                }
                return {};
              },
              [this](ScriptRunner& r, const std::vector<std::string>& a) -> Result<void> {
                const double seconds = std::strtod(a[0].c_str(), nullptr);
                r.Out() << "stalling for " << a[0] << " s" << std::endl;
                watchdog->EnterDisplay();
                std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
                watchdog->LeaveDisplay();
                return {};
              }});
}

// Every scripted frame advances by the same fixed time, however long it really takes.
void App::Frame(const std::function<void(platform::InputState&)>& inject) {
  loop->Frame(ScriptRunner::FrameTime, inject);
}

// Shutdown resets the screens, so this answers with an empty name when there are none.
std::string App::ActiveScene() const {
  return screens ? screens->ActiveScene() : std::string();
}

std::vector<ScriptControl> App::Controls() const {
  return screens ? screens->Controls() : std::vector<ScriptControl>{};
}

Result<void> App::Screenshot(const std::string& path) {
  auto pixels = loop->Capture();
  auto size = window->ScreenSize();
  // The window is opaque: its alpha channel is not part of what it shows.
  std::vector<std::uint8_t> rgb;
  rgb.reserve(pixels.size() / 4 * 3);
  // Copies three bytes of every four. The bound i + 3 keeps the reads inside the buffer, so an
  // incomplete last pixel would be left out.
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    rgb.insert(rgb.end(), {pixels[i], pixels[i + 1], pixels[i + 2]});
  }
  auto png = codec::EncodePng(rgb, static_cast<int>(size.X), static_cast<int>(size.Y), 3);
  if (!png) return std::unexpected(png.error());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // A file that could not be opened also leaves the stream in a failed state, so it is reported
  // here too.
  if (!out) return Fail("cannot write the screenshot " + path);
  return {};
}

bool App::QuitRequested() const {
  return window->QuitRequested();
}
void App::RequestQuit() {
  window->RequestQuit();
}
Result<void> App::Resize(int width, int height) {
  return window->Resize(width, height);
}

// Lets the loop run by the real clock for the given time, with settling off. The loop's counts are
// running totals, so the result is a difference: 100 frames before and 220 after give 120.
Result<ScriptTarget::RealTimeRun> App::RunRealTime(double seconds) {
  if (window->IsHeadless()) return Fail("run needs a window (a run without --headless)");
  loop->SetSettleFrames(false);
  auto before = loop->Counts();
  // The steady clock counts whole ticks, so the fractional seconds need an explicit cast; 1.5
  // stays one and a half seconds.
  loop->RunInteractive(std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds)));
  loop->SetSettleFrames(true);
  auto after = loop->Counts();
  return RealTimeRun{after.Frames - before.Frames, after.Drawn - before.Drawn};
}

std::string App::FrameStats() const {
  return loop->Stats().Text();
}

}  // namespace tinfold::app
