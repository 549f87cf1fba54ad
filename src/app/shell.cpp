#include <SDL2/SDL.h>

#include <algorithm>

#include "app/app.hpp"
#include "app/finished_script_commands.hpp"
#include "app/game_script_commands.hpp"
#include "app/import_script_commands.hpp"
#include "app/reminder_question.hpp"
#include "app/screen_host.hpp"
#include "engagement/attribution_service.hpp"
#include "engagement/json_lines_analytics.hpp"
#include "finished/view/finished_scenes.hpp"
#include "game/popups/game_popups.hpp"
#include "game/view/game_scene.hpp"
#include "import/native_service.hpp"
#include "import/view/import_view.hpp"
#include "loading/entry_controller.hpp"
#include "loading/startup_scenes.hpp"
#include "lobby/view/lobby_scene.hpp"
#include "platform/desktop/desktop_handler.hpp"
#include "platform/desktop/desktop_photo_picker.hpp"
#include "platform/desktop/xdg_share_target.hpp"
#include "platform/desktop/zip_music_package.hpp"
#include "platform/headless/silent_music_player.hpp"
#include "platform/headless/silent_sound_player.hpp"
#include "platform/log.hpp"
#include "platform/sdl/mixer_music_player.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "popups/alert/alert_popup.hpp"
#include "popups/confirm/confirm_popup.hpp"
#include "popups/stage_opener.hpp"
#include "popups/tutorial/tutorial_scene.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_names.hpp"
#include "ui/canvas_group.hpp"
#include "ui/geometry.hpp"
#include "ui/particles.hpp"
#include "ui/rect_mask.hpp"
#include "ui/scene.hpp"
#include "ui/selectable.hpp"
#include "ui/stage.hpp"

namespace tinfold::app {
namespace {

std::unique_ptr<platform::SoundPlayer> OpenSounds(const AppContext& context) {
  if (context.Headless) return std::make_unique<platform::SilentSoundPlayer>();
  return platform::sdl::MixerSoundPlayer::Open(context.Folders.Packaged + "/sounds");
}

// The background music's player. Headless runs, and machines without an audio device,
// play silently for the tracks' lengths, so the music service runs the same everywhere.
std::unique_ptr<platform::MusicPlayer> OpenMusic(const AppContext& context,
                                                 const platform::SoundPlayer* sound) {
  auto* mixer = dynamic_cast<const platform::sdl::MixerSoundPlayer*>(sound);
  if (mixer && mixer->HasDevice()) {
    if (auto music = platform::sdl::MixerMusicPlayer::Open()) return music;
  }
  return std::make_unique<platform::SilentMusicPlayer>(*context.Scheduler);
}

// The game's scenes on the screen toolkit, starting at the entry scene.
class Shell final : public ScreenHost {
 public:
  explicit Shell(AppContext& context)
      : context(context),
        analytics(std::make_shared<engagement::JsonLinesAnalytics>(*context.Files, *context.Clock)),
        share(context.Headless ? nullptr
                               : std::make_unique<platform::XdgShareTarget>(context.Folders.Data,
                                                                            *context.Tasks)),
        platform{*context.Preferences,
                 *context.Files,
                 *context.Web,
                 *context.Clock,
                 *context.Tasks,
                 *context.Window,
                 context.Graphics,
                 context.Settings,
                 context.Folders.PackagedUrl(),
                 OpenLink(context),
                 analytics,
                 context.Notifications,
                 &attribution,
                 music.get(),
                 std::make_shared<platform::ZipMusicPackageReader>(),
                 context.Seed,
                 &photos,
                 &services},
        stage(*context.Scheduler, context.Graphics, context.Input, context.Window->ScreenSize(),
              false) {
    content::RegisterStartupScenes(opener, platform);
    popups::RegisterTutorialScene(opener, tutorialPlatform);
    lobby::RegisterLobbyScene(opener, services, lobbyPlatform);
    game::view::RegisterGameScene(
        opener, services,
        {*context.Files, *context.Tasks, *context.Clock, *analytics, context.NetworkAvailable,
         context.Seed, context.Window, context.Settings, context.Rescue});
    popups::RegisterGamePopups(opener, services, true, {context.Files, context.Tasks, [this] {
                                                          return finishedPlatform.Share;
                                                        }});
    popups::RegisterConfirmPopup(opener);
    popups::RegisterAlertPopup(opener);
    finished::RegisterFinishedScenes(opener, services, finishedPlatform);
    import::RegisterImportScene(opener, services, importPlatform);
    // Escape on a screen that has nothing to go back to ends the program; on the lobby the
    // player is asked first, as a phone's back key asks. The window's close button quits
    // at once on every screen: nothing is lost, since every screen has saved what it
    // holds or saves it on the way out.
    stage.Events().OnUnhandledBack = [window = context.Window] { window->RequestQuit(); };
    lobbyPlatform.Quit = [window = context.Window] { window->RequestQuit(); };
    opener.LoadScene(content::EntryController::SceneName);
  }

  ~Shell() override = default;

  void Update(double dt) override {
    auto size = context.Window->ScreenSize();
    if (size.X != stage.ScreenSize().X || size.Y != stage.ScreenSize().Y) stage.SetScreenSize(size);
    for (const auto& path : context.Input->DroppedFiles()) OnPhotoDropped(path);
    stage.Update(dt);
    OpenImportOfCommandLine();
    AskAboutReminder();
  }

  void Draw(platform::Graphics&) override { stage.Draw(); }

  bool Animating() const override { return const_cast<ui::Stage&>(stage).Tweens().Count() > 0; }
  double AnimationFrameInterval() const override {
    return const_cast<ui::Stage&>(stage).Tweens().FrameInterval();
  }

  void AddScriptCommands(ScriptRunner& runner) override {
    AddGameScriptCommands(runner, stage, opener, services);
    AddImportScriptCommands(runner, stage, opener, services);
    finishedScript.AddTo(runner);
  }

  std::string ActiveScene() const override {
    auto* scene = const_cast<ui::Stage&>(stage).Scenes().ActiveScene();
    return scene ? scene->Name() : std::string();
  }

  // The controls a finger could press: on the scene with the input, shown and interactable.
  std::vector<ScriptControl> Controls() const override {
    std::vector<ScriptControl> controls;
    auto* scene = const_cast<ui::Stage&>(stage).Scenes().InputScene();
    if (!scene) return controls;
    std::vector<ui::Selectable*> selectables;
    scene->Root().GetComponentsInChildren(selectables);
    auto screen = context.Window->ScreenSize();
    for (auto* s : selectables) {
      if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
      // The part a finger can reach: inside the screen and every clipping parent,
      // and not faded out.
      auto rect = ui::Intersect(s->Owner().Rect().ScreenRect(), {0, 0, screen.X, screen.Y});
      bool faded = false;
      for (auto* o = s->Owner().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<ui::RectMask>()) rect = ui::Intersect(rect, o->Rect().ScreenRect());
        if (auto* group = o->GetComponent<ui::CanvasGroup>(); group && group->Alpha <= 0) {
          faded = true;
        }
      }
      if (faded || !rect || rect->Width <= 0 || rect->Height <= 0) continue;
      controls.push_back({s->Owner().Name, *rect});
    }
    return controls;
  }

 private:
  std::string InputScene() {
    auto* scene = stage.Scenes().InputScene();
    return scene ? scene->Name() : std::string();
  }
  bool OpenImport(const std::string& path) {
    auto* native = services.Get() ? services.Get()->Native : nullptr;
    return native && native->OpenImport({platform::PhotoChoice::Kind::Chosen, path}, opener);
  }

  // A photo dropped on the lobby or the import screen is imported as a chosen one; on
  // other screens it would cut into a picture being painted or shown.
  void OnPhotoDropped(const std::string& path) {
    const std::string scene = InputScene();
    if (scene != screens::ScreenNames::LobbyScene && scene != screens::ScreenNames::ImportScene) {
      platform::LogInfo("a photo dropped here is not imported; drop it on the lobby");
      return;
    }
    OpenImport(path);
  }

  // --import PHOTO: the import opens once the lobby is first on screen.
  void OpenImportOfCommandLine() {
    if (importPhoto.empty() || InputScene() != screens::ScreenNames::LobbyScene) return;
    if (!OpenImport(importPhoto)) {
      platform::LogWarning("--import: not a readable file: ", importPhoto);
    }
    importPhoto.clear();
  }

  // The reminder's question, once the lobby is first on screen with nothing over it.
  void AskAboutReminder() {
    if (!context.AskReminder || InputScene() != screens::ScreenNames::LobbyScene ||
        opener.Pending()) {
      return;
    }
    context.AskReminder = false;
    const auto* handed = services.Get();
    const auto time = static_cast<int>(handed ? handed->Remote.RemoteConfig.NotificationsTime
                                              : content::RemoteConfig().NotificationsTime);
    ReminderQuestion question({context.UserSettingsPath, context.Notifications, context.Clock},
                              time);
    opener.Open(question.Parameters(
        [&settings = context.Settings](bool yes) { settings.ReminderOn = yes; }));
  }

  static content::GameService::OpenLink OpenLink(AppContext& context) {
    if (context.Headless) {
      return [](const std::string&, content::GameService::LinkDone done) {
        platform::LogInfo("a link would open now");
        if (done) done({});
      };
    }
    // The desktop's handler, as sharing opens its file; a failure is logged there.
    auto opener =
        std::make_shared<platform::XdgLinkOpener>(*context.Tasks, context.Folders.PackagedUrl());
    return [opener](const std::string& url, content::GameService::LinkDone done) {
      opener->Open(url, std::move(done));
    };
  }

  AppContext& context;
  // Shared with the service container, where the lobby and finished screens find it.
  std::shared_ptr<engagement::JsonLinesAnalytics> analytics;
  // No attribution network on the desktop: its start is recorded with the analytics.
  engagement::AnalyticsAttribution attribution{*analytics};
  // Sharing opens the desktop's handler; headless runs only write the file.
  std::unique_ptr<platform::ShareTarget> share;
  // Sound effects from the packaged "sounds" folder; headless runs never open a device.
  std::unique_ptr<platform::SoundPlayer> sound = OpenSounds(context);
  // The audio holder's music player; the tracks the music service loads go first.
  std::unique_ptr<platform::MusicPlayer> music = OpenMusic(context, sound.get());
  // The desktop's photo chooser; headless runs never start one and offer the list.
  platform::DesktopPhotoPicker photos{*context.Tasks, platform::ProcessEnvironment,
                                      !context.Headless};
  // The services the loading scene makes, for the screens built after it.
  content::ServiceHub services;
  content::StartupPlatform platform;
  popups::TutorialPlatform tutorialPlatform{
      *context.Preferences, context.Web, context.Folders.PackagedUrl(),
      context.Graphics,     analytics,   sound.get()};
  lobby::LobbyPlatform lobbyPlatform{*context.Tasks, context.Graphics, {}};
  finished::FinishedPlatform finishedPlatform{*context.Files,   *context.Tasks, *context.Clock,
                                              context.Graphics, share.get(),    sound.get()};
  // The finished screens' script commands; they own the share target of scripted runs,
  // so they outlive the stage whose screens hold it.
  FinishedScriptCommands finishedScript{stage, opener, services, finishedPlatform,
                                        context.Folders.Data};
  import::ImportScenePlatform importPlatform{*context.Files, *context.Web, *context.Tasks,
                                             *analytics};
  std::string importPhoto = context.ImportPhoto;
  ui::Stage stage;
  // The one opener of the stage's screens; every screen it builds is handed it.
  popups::StageOpener opener{stage.Scenes(), context.Graphics};
};  // namespace

}  // namespace

std::unique_ptr<ScreenHost> CreateScreens(AppContext& context) {
  return std::make_unique<Shell>(context);
}

}  // namespace tinfold::app
