// The start-up scenes on the screen toolkit without a screen: entry choice, service
// holder, status display, hand-over to the lobby and the quit hook.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include "engagement/analytics.hpp"
#include "engagement/attribution_service.hpp"
#include "engagement/notifications_service.hpp"
#include "loading/entry_controller.hpp"
#include "loading/game_services.hpp"
#include "loading/loading_view.hpp"
#include "loading/startup_scenes.hpp"
#include "music/audio_service.hpp"
#include "platform/headless/fake_web_client.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/headless/silent_music_player.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/memory_preferences.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_names.hpp"
#include "ui/scene.hpp"
#include "ui/stage.hpp"
#include "util/display_service.hpp"

namespace tinfold::content {
namespace {

// Stands in for the platform's window and keeps what the start-up sets on it, so a test can read
// the values back. Asking to quit and quitting are separate here: RequestQuit only raises the
// flag, while Quit only runs the listeners.
class FakeWindow final : public platform::Window {
 public:
  platform::Vec2 ScreenSize() const override { return {1080, 1920}; }
  void RequestQuit() override { quit = true; }
  bool QuitRequested() const override { return quit; }
  // The flag is shared between the list entry and the returned handle, and Quit looks at it before
  // each call. Entries are never taken out, so the size of the list counts every registration
  // made, which the hand-over test relies on.
  platform::ScheduleHandle OnQuit(std::function<void()> listener) override {
    auto alive = std::make_shared<bool>(true);
    listeners.push_back({alive, std::move(listener)});
    return platform::ScheduleHandle(alive);
  }
  void SetTargetFrameRate(int fps) override { frameRate = fps; }
  int TargetFrameRate() const override { return frameRate; }
  void SetMultiTouch(bool enabled) override { multiTouch = enabled; }

  // Runs the listeners in the order they registered. A listener must not register another one from
  // inside its call, because growing the vector would invalidate the loop.
  void Quit() {
    for (auto& [alive, run] : listeners) {
      if (*alive) run();
    }
  }

  bool quit = false;
  int frameRate = 0;
  bool multiTouch = false;
  std::vector<std::pair<std::shared_ptr<bool>, std::function<void()>>> listeners;
};

// The reminder's and the attribution's platform calls, in the order they came.
class RecordingEngagement final : public platform::LocalNotifications,
                                  public platform::Attribution {
 public:
  void RegisterChannel(const platform::NotificationChannel& c) override {
    calls.push_back("channel " + c.Id);
  }
  void CancelAllDisplayed() override { calls.push_back("cancel displayed"); }
  void CancelAllScheduled() override { calls.push_back("cancel scheduled"); }
  // The call goes into the shared list for its order, the notification into its own list so that a
  // test can check the fire time.
  void Schedule(const platform::ScheduledNotification& n) override {
    calls.push_back("schedule");
    scheduled.push_back(n);
  }
  // The key in the first argument is not recorded; only the app id shows up in the list.
  void Init(const std::string&, const std::string& appId) override {
    calls.push_back("attribution init " + appId);
  }
  void Start() override { calls.push_back("attribution start"); }

  std::vector<std::string> calls;
  std::vector<platform::ScheduledNotification> scheduled;
};

class StartupScenesTest : public testing::Test {
 protected:
  StartupScenesTest() {
    // No packaged files at all: the catalogue cannot load, and the start-up goes on.
    web.ServeOthers([](const platform::WebRequest&) {
      // Answers each request that no Serve call covers. The music test serves two addresses of its
      // own beside it.
      return platform::FakeWebClient::Failure(platform::WebErrorKind::Network, "no file");
    });
  }

  // Tests change `startup` and store their preferences before calling this, so that the scenes see
  // those values when they run. The tutorial and the lobby get empty builders: these tests only
  // need them to become active under their names.
  void Register(bool withTutorial = false) {
    startup.Hub = &hub;
    RegisterStartupScenes(opener, startup);
    if (withTutorial) opener.Register(screens::ScreenNames::TutorialScene, [](ui::Scene&) {});
    opener.Register(screens::ScreenNames::LobbyScene, [](ui::Scene&) {});
  }

  // One frame in a fixed order: work handed back to the main queue first, then the scheduler, then
  // the stage, so a background result that is ready is seen within the same frame. Nothing here
  // moves `clock`, so the time of day stands still however many frames run.
  void Frame() {
    tasks.Queue().Drain();
    scheduler.Tick(1.0 / 60);
    stage.Update(1.0 / 60);
  }

  // Frames until `done` holds; false after a few seconds of real time.
  bool RunUntil(const std::function<bool()>& done) {
    // The limit is in real time because the task runner works beside the test, so a count of
    // frames would say nothing about its progress. The short sleep leaves it room to work. A frame
    // runs before the first check, so even a condition that already holds costs one frame.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  bool RunUntilScene(const std::string& name) {
    return RunUntil([&] { return ActiveScene() == name; });
  }

  // Gives an empty name while no scene is active, so a wait for a scene goes on instead of reading
  // a null pointer.
  std::string ActiveScene() {
    auto* scene = stage.Scenes().ActiveScene();
    return scene ? scene->Name() : "";
  }

  // The order of these members matters. Later ones are built from earlier ones, and they are
  // destroyed in reverse: the opener and the stage go first, then the hub and the fakes, and the
  // task runner last.
  platform::PooledTaskRunner tasks{2};
  platform::ManualScheduler scheduler;
  platform::MemoryPreferences preferences;
  platform::MemoryFileSystem files{tasks};
  platform::FakeWebClient web{tasks};
  platform::VirtualClock clock;
  FakeWindow window;
  std::shared_ptr<engagement::Analytics> analytics = std::make_shared<engagement::NullAnalytics>();
  platform::SilentMusicPlayer music{scheduler};
  RecordingEngagement engagement;
  // The same recorder fills the last two places, as notifications and as attribution, so the calls
  // of both land in one list and their order can be compared.
  StartupPlatform startup{
      preferences,         files, web,       clock,       tasks,      window, nullptr, Settings(),
      "file:///packaged/", {},    analytics, &engagement, &engagement};

  static platform::Settings Settings() {
    platform::Settings settings;
    settings.AttributionDevKey = "KEY0123456789abcdefghi";
    settings.AttributionAppId = "1234567890";
    return settings;
  }
  content::ServiceHub hub;
  // Has the same size as FakeWindow reports; the scale check in the last test is worked out from
  // it.
  ui::Stage stage{scheduler, nullptr, nullptr, {1080, 1920}, false};
  popups::StageOpener opener{stage.Scenes(), nullptr};
};

TEST_F(StartupScenesTest, EntryOpensTheTutorialOnlyOnTheVeryFirstRun) {
  struct Case {
    const char* Key;
    const char* Expected;
  };
  // Without either key the tutorial is chosen; one of the keys alone is enough for loading. The
  // stored text plays no part in the choice.
  for (auto c : {Case{nullptr, screens::ScreenNames::TutorialScene},
                 Case{"game", screens::ScreenNames::LoadingScene},
                 Case{"savedFirstRun", screens::ScreenNames::LoadingScene}}) {
    // A fresh store for each case, so a key from one case cannot decide the next.
    platform::MemoryPreferences prefs;
    if (c.Key) {
      ASSERT_TRUE(prefs.SetString(c.Key, "tinfold"));
    }
    EXPECT_STREQ(EntryController::NextScene(prefs), c.Expected) << (c.Key ? c.Key : "none");
  }
  platform::MemoryPreferences older;  // a value of any type counts
  ASSERT_TRUE(older.SetInt("savedFirstRun", 1));
  EXPECT_STREQ(EntryController::NextScene(older), screens::ScreenNames::LoadingScene);

  // The same choice again, now through the entry scene itself and the fixture's preferences, which
  // are still empty.
  Register(true);
  opener.LoadScene(EntryController::SceneName);
  EXPECT_TRUE(RunUntilScene(screens::ScreenNames::TutorialScene));
}

// The preferences are empty, so NextScene would name the tutorial. As that scene is not
// registered, the entry scene has to fall back to loading instead of getting stuck.
TEST_F(StartupScenesTest, WithoutATutorialScreenTheFirstRunGoesToLoading) {
  Register(false);
  opener.LoadScene(EntryController::SceneName);
  EXPECT_TRUE(RunUntilScene(screens::ScreenNames::LoadingScene));
}

TEST_F(StartupScenesTest, LoadingRegistersTheServicesOnceAndHandsOverToTheLobby) {
  // A stored "game" value makes this a later run, so the entry scene goes on to loading and not to
  // the tutorial.
  ASSERT_TRUE(preferences.SetString("game", "tinfold"));
  Register();
  opener.LoadScene(EntryController::SceneName);
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LoadingScene));

  auto* holder = stage.Scenes().FindWithTag(screens::ScreenNames::ServicesTag);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Name, GameServices::ObjectName);
  auto* services = holder->GetComponent<GameServices>();
  ASSERT_NE(services, nullptr);
  EXPECT_NE(services->Services.GetService<GameService>(), nullptr);
  EXPECT_NE(services->Services.GetService<PlayerService>(), nullptr);
  EXPECT_NE(services->Services.GetService<RemoteDataService>(), nullptr);
  EXPECT_NE(services->Services.GetService<DisplayService>(), nullptr);
  // The screens find the program's own analytics sink there.
  EXPECT_EQ(services->Services.GetService<engagement::Analytics>(), analytics.get());
  // FakeWindow starts with a rate of 0 and multi-touch off, so both values must have been set
  // during loading.
  EXPECT_EQ(window.frameRate, 60);
  EXPECT_TRUE(window.multiTouch);
  // The screens built from now on are handed the same services.
  ASSERT_NE(hub.Get(), nullptr);
  // Compares addresses: the hub must hand out the very service the holder owns, not a second one
  // with a state of its own.
  EXPECT_EQ(&hub.Get()->Game, services->Services.GetService<GameService>());
  EXPECT_EQ(hub.Get()->Analytics, analytics.get());

  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LobbyScene));
  // The holder and the audio holder outlive the loading scene.
  EXPECT_EQ(stage.Scenes().FindWithTag(screens::ScreenNames::ServicesTag), holder);
  EXPECT_NE(stage.Scenes().Persistent().FindObject("GameAudio"), nullptr);
  EXPECT_TRUE(services->Services.GetService<DisplayService>()->Widescreen == false);

  // A second loading scene in the process finds the same holder.
  opener.LoadScene(screens::ScreenNames::LoadingScene);
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LoadingScene));
  EXPECT_EQ(stage.Scenes().FindWithTag(screens::ScreenNames::ServicesTag), holder);
  // Two loading scenes have run by now, yet the quit hook is registered once. A second hook would
  // run the quit work twice.
  EXPECT_EQ(window.listeners.size(), 1u);
}

TEST_F(StartupScenesTest, LoadingSchedulesTheReminderAndStartsTheAttributionLast) {
  ASSERT_TRUE(preferences.SetString("game", "tinfold"));
  // A cached remote time of day, 09:30: past on the test clock (10:20:30), so tomorrow.
  ASSERT_TRUE(preferences.SetInt("notifications_time", 930));
  Register();
  opener.LoadScene(screens::ScreenNames::LoadingScene);
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LobbyScene));
  auto* services =
      stage.Scenes().FindWithTag(screens::ScreenNames::ServicesTag)->GetComponent<GameServices>();
  EXPECT_NE(services->Services.GetService<engagement::NotificationsService>(), nullptr);
  EXPECT_NE(services->Services.GetService<engagement::AttributionService>(), nullptr);
  // The channel when the service is made, the attribution as the last service, the
  // reminder at the scene's first frame.
  EXPECT_EQ(engagement.calls,
            (std::vector<std::string>{"channel tinfold", "attribution init 1234567890",
                                      "attribution start", "cancel displayed", "cancel scheduled",
                                      "schedule"}));
  ASSERT_EQ(engagement.scheduled.size(), 1u);
  using namespace std::chrono;
  // 930 stands for 9 hours and 30 minutes. The clock is at 10:20:30 on 3 May 2021, so 09:30 has
  // passed and the reminder falls on 4 May.
  EXPECT_EQ(engagement.scheduled[0].FireTime,
            local_days{year{2021} / 5 / 4} + hours(9) + minutes(30));

  // A second loading scene reschedules; the attribution is not started again.
  engagement.calls.clear();
  opener.LoadScene(screens::ScreenNames::LoadingScene);
  // The lobby of the first pass was still active when this load was requested. If the wait matched
  // that old lobby, the list cleared above would lack the three calls expected below.
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LobbyScene));
  EXPECT_EQ(engagement.calls,
            (std::vector<std::string>{"cancel displayed", "cancel scheduled", "schedule"}));
}

TEST_F(StartupScenesTest, WithTheReminderOffLoadingRemovesIt) {
  ASSERT_TRUE(preferences.SetString("game", "tinfold"));
  startup.Settings.ReminderOn = false;
  Register();
  opener.LoadScene(screens::ScreenNames::LoadingScene);
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LobbyScene));
  EXPECT_TRUE(engagement.scheduled.empty());
  // The removal has to happen even with the reminder off, since an earlier run may have left one
  // scheduled. Only its presence matters here, so the list is searched instead of compared whole.
  EXPECT_NE(std::find(engagement.calls.begin(), engagement.calls.end(), "cancel scheduled"),
            engagement.calls.end());
}

TEST_F(StartupScenesTest, QuittingStoresThePlayerState) {
  ASSERT_TRUE(preferences.SetString("game", "tinfold"));
  Register();
  opener.LoadScene(screens::ScreenNames::LoadingScene);
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LobbyScene));
  // Counted after the lobby is reached, so whatever loading itself stored is already included and
  // any growth comes from the quit listeners.
  auto before = preferences.Values().size();
  window.Quit();
  EXPECT_GT(preferences.Values().size(), before);
  EXPECT_TRUE(preferences.Has("cgs"));
}

// Any package opens as one track of a minute.
class OneTrackReader final : public platform::MusicPackageReader {
 public:
  // The bytes are ignored, so the served body can be any text. The one track has a name and a
  // length but no sound data.
  Result<std::vector<platform::MusicTrackData>> Read(
      std::span<const std::uint8_t>, const platform::CancellationToken&) const override {
    return std::vector<platform::MusicTrackData>{{"calm.ogg", {}, 60}};
  }
};

TEST_F(StartupScenesTest, TheMusicLoadsWithTheStartAndStopsAtQuit) {
  // Music needs the player, the package reader and the server address together, and all three are
  // set before Register.
  startup.Music = &music;
  startup.MusicPackages = std::make_shared<OneTrackReader>();
  startup.Settings.ContentServerUrl = "http://content.invalid/";
  web.Serve("http://content.invalid/config.txt", platform::FakeWebClient::Ok("1#"));
  web.Serve("http://content.invalid/music", platform::FakeWebClient::Ok("package"));
  ASSERT_TRUE(preferences.SetString("game", "tinfold"));
  Register();
  opener.LoadScene(screens::ScreenNames::LoadingScene);
  ASSERT_TRUE(RunUntilScene(screens::ScreenNames::LobbyScene));
  auto* holder =
      stage.Scenes().FindWithTag(screens::ScreenNames::ServicesTag)->GetComponent<GameServices>();
  auto* audio = holder->Services.GetService<engagement::AudioService>();
  ASSERT_NE(audio, nullptr);
  // Reaching the lobby does not mean the music is in, so its load is awaited separately before the
  // player is checked.
  ASSERT_TRUE(RunUntil([&] { return audio->IsLoadDone(); }));
  EXPECT_EQ(audio->Player, holder->Services.GetService<PlayerService>());
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(preferences.GetInt("muv", 0), 1);

  // The quit listeners must both silence the player and drop the loaded tracks, which is why the
  // count is checked as well.
  window.Quit();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(audio->TrackCount(), 0u);
}

TEST_F(StartupScenesTest, StatusShowsAtTheNextFrameOnTheBar) {
  opener.Register("ViewOnly", [](ui::Scene& scene) {
    scene.Root().CreateChild("LoadingView").AddComponent<LoadingView>();
  });
  opener.LoadScene("ViewOnly");
  // Two frames let the scene become active and its view get ready before the objects are looked
  // up.
  Frame();
  Frame();
  auto* view = stage.Scenes().ActiveScene()->FindObject("LoadingView")->GetComponent<LoadingView>();
  ASSERT_NE(view, nullptr);
  view->Status(0.25f, "Decompressing 1/4");
  // Status only notes the values; the text and the bar change in the next frame. That is why the
  // text is still empty here and right after the Frame below.
  EXPECT_EQ(view->StatusText(), "");
  Frame();
  EXPECT_EQ(view->StatusText(), "Decompressing 1/4");
  EXPECT_FLOAT_EQ(view->BarOffset(), 250);
  view->Status(1, "Done");
  Frame();
  EXPECT_FLOAT_EQ(view->BarOffset(), LoadingView::BarLength);
  // Body and footer are scaled to fit the design size on the screen.
  float s = std::min(1080.0f / 1280, 1920.0f / 2272);
  // The width gives 1080 / 1280 = 0.84375 and the height 1920 / 2272, about 0.84507. The smaller
  // one wins, so the design fits both ways and the width is what limits it.
  EXPECT_FLOAT_EQ(stage.Scenes().ActiveScene()->FindObject("Body")->Rect().LocalScale.X, s);
  EXPECT_FLOAT_EQ(stage.Scenes().ActiveScene()->FindObject("Footer")->Rect().LocalScale.Y, s);
}

}  // namespace
}  // namespace tinfold::content
