#include "loading/loading_controller.hpp"

#include <cstdint>
#include "engagement/attribution_service.hpp"
#include "engagement/notifications_service.hpp"
#include "import/native_service.hpp"
#include "loading/game_services.hpp"
#include "loading/loading_view.hpp"
#include "music/audio_service.hpp"
#include "platform/log.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_config_client.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"
#include "ui/scene_manager.hpp"
#include "ui/stage.hpp"
#include "util/display_service.hpp"

namespace tinfold::content {

LoadingController::~LoadingController() = default;

void LoadingController::Awake() {
  auto& scenes = GetStage()->Scenes();
  // The holder of the one background-music player, which must not start on its own.
  ui::SceneObject* audio = nullptr;
  for (auto* scene : scenes.LoadedScenes()) {
    if ((audio = scene->FindObject(AudioObjectName))) break;
  }
  if (!audio) audio = scenes.Persistent().FindObject(AudioObjectName);
  if (!audio) {
    audio = &GetScene()->Root().CreateChild(AudioObjectName);
    GetStage()->KeepAcrossLoads(*audio);
  }

  // Services are made once per process; a second loading scene finds them.
  auto* existing = scenes.FindWithTag(screens::ScreenNames::ServicesTag);
  services = existing ? existing->GetComponent<GameServices>() : nullptr;
  if (!services) services = &CreateServices();
  if (platform.Hub) {
    services->Hub = platform.Hub;
    if (auto handed = services->Handed()) platform.Hub->Set(*handed);
  }
}

GameServices& LoadingController::CreateServices() {
  auto& holder = GetScene()->Root().CreateChild(GameServices::ObjectName);
  holder.AddTag(screens::ScreenNames::ServicesTag);
  GetStage()->KeepAcrossLoads(holder);
  auto& s = holder.AddComponent<GameServices>();
  s.Files = std::make_unique<FileHelpers>(platform.Files, platform.Web, platform.PackagedUrl);

  auto game = std::make_shared<GameService>(*s.Files, platform.Settings, platform.OpenLink);
  game->SetClock(&platform.Clock);
  // The game's frame rate and input mode, as the game service sets them at its creation.
  platform.Window.SetTargetFrameRate(60);
  platform.Window.SetMultiTouch(true);
  auto player = std::make_shared<PlayerService>(platform.Preferences, platform.Clock);
  std::unique_ptr<RemoteConfigClient> remoteConfig;
  if (!platform.Settings.ContentServerUrl.empty()) {
    remoteConfig = std::make_unique<RemoteConfigClient>(
        platform.Web, platform.Preferences, platform.Clock, platform.Tasks,
        platform.Settings.ContentServerUrl + RemoteDataService::RemoteConfigDocument);
  }
  // The shared counters, when the settings name a service project.
  auto sharedCounters = RemoteDataService::SharedCountersClient(
      platform.Settings, platform.Web, platform.Preferences, platform.Clock);
  // Where the counters are read first: the content server's snapshot.
  auto snapshot = sharedCounters
                      ? RemoteDataService::SnapshotClient(platform.Settings, platform.Web,
                                                          platform.Preferences, *s.Files)
                      : nullptr;
  auto remote =
      std::make_shared<RemoteDataService>(platform.Preferences, *s.Files, std::move(remoteConfig),
                                          std::move(sharedCounters), std::move(snapshot));
  auto display = std::make_shared<DisplayService>();

  // The services in the start-up's order, each made just before it is registered.
  auto add = [&s](auto service) {
    if (!service) return;
    if (auto added = s.Services.AddService(std::move(service)); !added) {
      platform::LogError("service container: ", added.error().Message);
    }
  };
  add(game);
  add(player);
  add(std::make_shared<import::NativeService>(platform.Photos));
  add(remote);
  add(display);
  if (platform.Notifications) {
    add(std::make_shared<engagement::NotificationsService>(*platform.Notifications, platform.Clock,
                                                           platform.Settings.ReminderOn));
  }
  // The background music, with the audio holder's player.
  std::shared_ptr<engagement::AudioService> audio;
  if (platform.Music && platform.MusicPackages) {
    audio = std::make_shared<engagement::AudioService>(
        *platform.Music, engagement::AudioService::Platform{
                             platform.Files, platform.Web, platform.Tasks, platform.MusicPackages,
                             platform.Settings.ContentServerUrl, platform.Seed});
    add(audio);
  }
  // Started as it is made, as the last service of the start-up.
  if (platform.Attribution) {
    add(std::make_shared<engagement::AttributionService>(*platform.Attribution,
                                                         platform.Settings.AttributionDevKey,
                                                         platform.Settings.AttributionAppId));
  }
  // The analytics sink comes after the start-up services; the screens look it up.
  add(platform.Analytics);

  if (audio) {
    audio->Player = player.get();
    audio->Initialize();
  }

  // On quit: the player state is stored, the music and the remote work stopped.
  // Weak: the window's listener list must not keep the services past their holder.
  s.QuitSubscription =
      platform.Window.OnQuit([player = std::weak_ptr(player), remote = std::weak_ptr(remote),
                              audio = std::weak_ptr(audio)] {
        if (auto p = player.lock()) p->Save();
        if (auto a = audio.lock()) a->Cancel();
        if (auto r = remote.lock()) r->Cancel();
      });
  return s;
}

void LoadingController::Start() {
  auto handed = services->Handed();
  if (!handed) {
    platform::LogError("loading: services missing; opening the lobby");
    LoadDone();
    return;
  }
  // The reminder at the remote time of day as it stands now (cached or built in).
  if (auto* reminder = services->Reminder()) {
    auto time = static_cast<std::int32_t>(handed->Remote.RemoteConfig.NotificationsTime);
    reminder->SendNotification(time / 100, time % 100);
  }
  pipeline = std::make_unique<LoadingPipeline>(
      LoadingContext{handed->Game, handed->Player, handed->Display, *services->Files,
                     platform.Preferences, platform.Clock, platform.Tasks, GetStage()->Scheduler(),
                     &handed->Remote},
      *this);
  auto size = GetStage()->ScreenSize();
  // The unpack is many short steps on the main thread between the workers' answers: as
  // many as fit run in each frame, which still shows the bar moving.
  platform.Window.SetFrameWorkBudget(FrameWorkBudget);
  pipeline->Start(static_cast<int>(size.X), static_cast<int>(size.Y));
}

void LoadingController::OnDestroy() {
  platform.Window.SetFrameWorkBudget(0);
  if (pipeline) pipeline->Cancel();
}

void LoadingController::Status(float percent, const std::string& status) {
  if (view) view->Status(percent, status);
}

void LoadingController::Failed(const std::string& message) {
  platform::LogError("loading: ", message);
}

void LoadingController::ReleaseUnusedAssets() {
  if (platform.Graphics) platform.Graphics->ReleaseUnusedAssets();
}

void LoadingController::LoadDone() {
  platform.Window.SetFrameWorkBudget(0);
  opener.LoadScene(screens::ScreenNames::LobbyScene);
}

}  // namespace tinfold::content
