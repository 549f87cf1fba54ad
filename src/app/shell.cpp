#include <SDL2/SDL.h>

#include "app/app.hpp"
#include "app/finished_script_commands.hpp"
#include "app/game_script_commands.hpp"
#include "app/screen_host.hpp"
#include "content/loading/entry_controller.hpp"
#include "content/loading/startup_scenes.hpp"
#include "engagement/attribution_service.hpp"
#include "engagement/json_lines_analytics.hpp"
#include "finished/scene/finished_scenes.hpp"
#include "game/view/game_scene.hpp"
#include "lobby/lobby_scene.hpp"
#include "platform/desktop/web_address.hpp"
#include "platform/desktop/xdg_share_target.hpp"
#include "platform/desktop/zip_music_package.hpp"
#include "platform/headless/silent_music_player.hpp"
#include "platform/headless/silent_sound_player.hpp"
#include "platform/log.hpp"
#include "platform/sdl/mixer_music_player.hpp"
#include "platform/sdl/mixer_sound_player.hpp"
#include "popups/confirm/confirm_popup.hpp"
#include "popups/game/game_popups.hpp"
#include "popups/tutorial/tutorial_scene.hpp"
#include "ui/canvas_group.hpp"
#include "ui/geometry.hpp"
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
                 OpenLink(context.Headless),
                 analytics,
                 context.Notifications,
                 &attribution,
                 music.get(),
                 std::make_shared<platform::ZipMusicPackageReader>(),
                 context.Seed},
        stage(*context.Scheduler, context.Graphics, context.Input, context.Window->ScreenSize(),
              false) {
    auto& scenes = stage.Scenes();
    content::RegisterStartupScenes(scenes, platform);
    popups::RegisterTutorialScene(scenes, tutorialPlatform);
    lobby::RegisterLobbyScene(scenes, lobbyPlatform);
    game::view::RegisterGameScene(
        scenes, {*context.Files, *context.Tasks, *context.Clock, *analytics, {}, context.Seed,
                 context.Settings.MouseDragPaints});
    popups::RegisterGamePopups(scenes, true);
    popups::RegisterConfirmPopup(scenes);
    finished::RegisterFinishedScenes(scenes, finishedPlatform);
    // Escape on a screen that has nothing to go back to ends the program.
    stage.Events().OnUnhandledBack = [window = context.Window] { window->RequestQuit(); };
    scenes.LoadScene(content::EntryController::SceneName);
  }

  void Update(double dt) override {
    auto size = context.Window->ScreenSize();
    if (size.X != stage.ScreenSize().X || size.Y != stage.ScreenSize().Y) stage.SetScreenSize(size);
    stage.Update(dt);
  }

  void Draw(platform::Graphics&) override { stage.Draw(); }

  void AddScriptCommands(ScriptRunner& runner) override {
    AddGameScriptCommands(runner, stage);
    finishedScript.AddTo(runner);
  }

  std::string ActiveScene() const override {
    auto* scene = const_cast<ui::Stage&>(stage).Scenes().ActiveScene();
    return scene ? scene->Name() : std::string();
  }

  // The controls a finger could press: on the scene with the input, shown and interactable.
  std::vector<ControlInfo> Controls() const override {
    std::vector<ControlInfo> controls;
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
  static std::function<void(const std::string&)> OpenLink(bool headless) {
    if (headless) {
      return [](const std::string&) { platform::LogInfo("a link would open now"); };
    }
    return [](const std::string& url) {
      // The addresses come from settings files a person may edit.
      if (auto allowed = platform::CheckWebAddress(url); !allowed) {
        platform::LogWarning("the link is not opened: ", allowed.error().Message);
        return;
      }
      if (SDL_OpenURL(url.c_str()) != 0) platform::LogWarning("the link could not be opened");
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
  content::StartupPlatform platform;
  popups::TutorialPlatform tutorialPlatform{
      *context.Preferences, context.Web, context.Folders.PackagedUrl(),
      context.Graphics,     analytics,   sound.get()};
  lobby::LobbyPlatform lobbyPlatform{*context.Tasks, context.Graphics, {}};
  finished::FinishedPlatform finishedPlatform{*context.Files,   *context.Tasks, *context.Clock,
                                              context.Graphics, share.get(),    sound.get()};
  // The finished screens' script commands; they own the share target of scripted runs,
  // so they outlive the stage whose screens hold it.
  FinishedScriptCommands finishedScript{stage, finishedPlatform, context.Folders.Data};
  ui::Stage stage;
};

}  // namespace

std::unique_ptr<ScreenHost> CreateScreens(AppContext& context) {
  return std::make_unique<Shell>(context);
}

}  // namespace tinfold::app
