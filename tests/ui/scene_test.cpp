/*
 * Follows component hooks and the scene list through loading, stacking, unloading and destruction.
 * The registered scenes hold one object with a Probe, which writes its hooks to a log shared with
 * the fixture, and the tests compare the order of the entries. Loads and unloads are only
 * requested by the calls and carried out by the next frame, so several checks stand on both sides
 * of a Frame().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.hpp"
#include "ui/stage_fixture.hpp"

namespace tinfold::ui {
namespace {

// Records its life into a shared log: "<name>:<hook>".
class Probe : public Component {
 public:
  // The log is shared: the stage outlives the test's own members.
  Probe(std::shared_ptr<std::vector<std::string>> log, std::string name)
      : log(std::move(log)), name(std::move(name)) {}

 protected:
  void Awake() override { log->push_back(name + ":awake"); }
  void OnEnable() override { log->push_back(name + ":enable"); }
  void Start() override { log->push_back(name + ":start"); }
  void Update(double) override {
    // Only the first update is logged, so the expected logs do not depend on how many frames run.
    if (!updated) log->push_back(name + ":update");
    updated = true;
  }
  void OnDisable() override { log->push_back(name + ":disable"); }
  void OnDestroy() override { log->push_back(name + ":destroy"); }

 private:
  std::shared_ptr<std::vector<std::string>> log;
  std::string name;
  bool updated = false;
};

class SceneTest : public testing::StageFixture {
 protected:
  std::shared_ptr<std::vector<std::string>> logs = std::make_shared<std::vector<std::string>>();
  // Must stay below logs: members are initialised in order of declaration, and this one
  // dereferences the pointer.
  std::vector<std::string>& log = *logs;
  SceneManager& scenes = stage.Scenes();

  void SetUp() override {
    for (const char* name : {"Lobby", "Game", "Popup"}) {
      scenes.Register(name, [this, name](Scene& s) {
        s.Root().CreateChild(std::string(name) + "Object").AddComponent<Probe>(logs, name);
      });
    }
  }
};

TEST_F(SceneTest, LoadCompletesOnALaterFrameThenStartsAndUpdates) {
  Scene* loaded = nullptr;
  scenes.LoadScene("Lobby", LoadMode::Single, [&](Scene& s) { loaded = &s; });
  EXPECT_EQ(loaded, nullptr) << "asynchronous";
  EXPECT_TRUE(log.empty());
  Frame();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Name(), "Lobby");
  EXPECT_EQ(scenes.ActiveScene(), loaded);
  // The one frame that completes the load also runs all four hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"Lobby:awake", "Lobby:enable", "Lobby:start",
                                           "Lobby:update"}));
}

TEST_F(SceneTest, FullLoadDestroysTheOldSceneButKeepsPersistentObjects) {
  Open("Lobby", nullptr);
  auto& keep = scenes.FindScene("Lobby")->Root().CreateChild("GameParameters");
  keep.AddTag("Marked");
  // Moves the object out of Lobby into the persistent scene; its address stays the same, as the
  // check against &keep shows.
  keep.DontDestroyOnLoad();
  // Drops the hooks of the first load, so entries 0 and 1 belong to Lobby's end. They come before
  // any hook of Game: the old scene is torn down first.
  log.clear();
  scenes.LoadScene("Game");
  Frame();
  EXPECT_EQ(scenes.FindScene("Lobby"), nullptr);
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Game");
  EXPECT_EQ(log[0], "Lobby:disable");
  EXPECT_EQ(log[1], "Lobby:destroy");
  EXPECT_EQ(scenes.FindWithTag("Marked"), &keep);
  EXPECT_EQ(keep.GetScene(), &scenes.Persistent());
}

TEST_F(SceneTest, PopupLoadsOnTopAndUnloadReturnsToTheSceneBelow) {
  Open("Game", nullptr);
  Scene* game = scenes.ActiveScene();
  Scene* popup = nullptr;
  scenes.LoadScene("Popup", LoadMode::Additive, [&](Scene& s) { popup = &s; });
  Frame();
  ASSERT_NE(popup, nullptr);
  // Listed from the bottom of the stack to the top.
  EXPECT_EQ(scenes.LoadedScenes(), (std::vector<Scene*>{game, popup}));
  EXPECT_EQ(scenes.InputScene(), popup);
  // Makes the popup active, so that unloading it has to hand the active role back to Game.
  scenes.SetActiveScene(*popup);
  bool unloaded = false;
  scenes.UnloadScene(*popup, [&] { unloaded = true; });
  EXPECT_FALSE(unloaded);
  Frame();
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(scenes.ActiveScene(), game);
  EXPECT_EQ(scenes.LoadedScenes(), std::vector<Scene*>{game});
  EXPECT_NE(std::find(log.begin(), log.end(), "Popup:destroy"), log.end());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndReturnsToTheLobby) {
  std::vector<std::string> errors;
  auto previous = platform::SetLogSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  Open("Game", nullptr);
  scenes.LoadScene("Nowhere", LoadMode::Additive);
  Frame();
  // Restored before the first ASSERT, which would leave the test early, and before errors goes out
  // of scope, since the sink refers to it.
  platform::SetLogSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
  // Even an additive request for an unknown name replaces the whole stack: Game is gone and Lobby
  // stands alone.
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Lobby");
  EXPECT_EQ(scenes.LoadedScenes().size(), 1u);
}

TEST_F(SceneTest, HiddenObjectsWakeWhenShownAndSleepWhenHidden) {
  // Registers Lobby anew with this builder, so the Probe from SetUp is not created and the log
  // stays empty.
  Open("Lobby", [this](Scene& s) {
    auto& page = s.Root().CreateChild("page");
    // Hidden before the component is added; otherwise the Probe could wake at once.
    page.SetActive(false);
    page.AddComponent<Probe>(logs, "page");
  });
  EXPECT_TRUE(log.empty());
  auto* page = scenes.ActiveScene()->FindObject("page");
  page->SetActive(true);
  Frame();
  // Hiding and showing act at once, without a frame. Awake and start are not repeated.
  page->SetActive(false);
  page->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"page:awake", "page:enable", "page:start", "page:update",
                                           "page:disable", "page:enable"}));
}

TEST_F(SceneTest, DestroyedObjectsAreFreedAtTheEndOfTheFrame) {
  Open("Lobby", nullptr);
  auto& root = scenes.ActiveScene()->Root();
  auto& doomed = root.CreateChild("doomed");
  ObjectRef ref(&doomed);
  doomed.Destroy();
  // The reference reads as empty right after Destroy, while the parent still holds the object.
  EXPECT_FALSE(ref);
  // The scene's own LobbyObject and the doomed one. After the next frame the variable doomed must
  // not be used.
  EXPECT_EQ(root.Children().size(), 2u) << "still held until the frame ends";
  Frame();
  EXPECT_EQ(root.Children().size(), 1u);
}

}  // namespace
}  // namespace tinfold::ui
