/*
 * Tests how StageOpener hands typed parameters to the builder of the screen it loads, and how it
 * refuses a further open with parameters while a set is pending. The fixture registers small
 * screens; the builders of "Information" and "Win" store what they were given in a Receiver
 * component, which tests find through the scene manager. Open and LoadScene only request a scene,
 * and the builder runs in a following Frame. That is when pending parameters are handed over or
 * dropped, so the order of requests and frames matters in each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "popups/stage_opener.hpp"
#include "screens/parameters.hpp"
#include "screens/screen_names.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {
namespace {

using screens::AlertParameters;
using screens::InformationParameters;
using screens::RateGameParameters;
using screens::ShapeParameters;
using screens::WinParameters;

// A receiver: keeps what its builder was handed.
template <class T>
class Receiver : public ui::Component {
 public:
  // Empty means the builder was handed no parameters, which differs from a set whose fields are
  // blank.
  explicit Receiver(std::optional<T> received) : Received(std::move(received)) {}
  std::optional<T> Received;
};
using InformationController = Receiver<InformationParameters>;
using WinController = Receiver<WinParameters>;

// "Game" has a full-screen button "paint"; "Information" a full-screen "close" button.
class PopupTest : public testing::StageFixture {
 protected:
  ui::SceneManager& scenes = stage.Scenes();
  // Reading a name that was never clicked inserts it with 0, so tests can compare any button
  // without setting it up.
  std::map<std::string, int> clicks;
  int loads = 0;
  StageOpener opener{scenes, &graphics};

  void SetUp() override {
    opener.Register("Loading", [](ui::Scene&) {});
    opener.Register("Game", [this](ui::Scene& s) { Button(s, "paint"); });
    opener.Register<InformationParameters>(
        [this](ui::Scene& s, std::optional<InformationParameters> p) {
          // Counts how often the popup is built, to show that a refused open does not lead to a
          // second build.
          ++loads;
          Button(s, "close");
          s.Root().CreateChild("controller").AddComponent<InformationController>(std::move(p));
        });
    opener.Register<WinParameters>([](ui::Scene& s, std::optional<WinParameters> p) {
      s.Root().CreateChild("controller").AddComponent<WinController>(std::move(p));
    });
    Open("Game", nullptr);
  }
  // Null while "Win" is not loaded. Once it is, the "controller" object can be used unchecked,
  // because the builder registered above creates it.
  WinController* Win() {
    ui::Scene* win = scenes.FindScene("Win");
    return win ? win->FindObject("controller")->GetComponent<WinController>() : nullptr;
  }
  void Button(ui::Scene& s, const std::string& name) {
    auto& b = ui::widgets::TextButton(s.Root(), name, name);
    b.Owner().Rect().Stretch();
    // The name is captured by value: the listener is called long after this function has returned.
    b.OnClick.AddListener([this, name] { ++clicks[name]; });
  }
  bool OpenInformation(const std::string& picture) {
    return opener.Open(InformationParameters{picture, {}});
  }
  // Inside the fixture this name hides the Receiver template, so the component types are reached
  // through the aliases above.
  InformationController* Receiver() {
    ui::Scene* popup = scenes.FindScene("Information");
    if (!popup) return nullptr;
    return popup->FindObject("controller")->GetComponent<InformationController>();
  }
};

TEST_F(PopupTest, AnOpenerDoesNothingWhileParametersArePending) {
  EXPECT_TRUE(OpenInformation("cat"));
  EXPECT_FALSE(OpenInformation("dog")) << "second tap in the same frame";
  ASSERT_TRUE(opener.Pending());
  Frame();
  EXPECT_EQ(loads, 1);
  ASSERT_NE(Receiver(), nullptr);
  ASSERT_TRUE(Receiver()->Received);
  EXPECT_EQ(Receiver()->Received->PictureName, "cat");
  EXPECT_FALSE(opener.Pending()) << "handed to the builder";
  // Now a popup with parameters can open over it.
  EXPECT_TRUE(OpenInformation("dog"));
}

TEST_F(PopupTest, OnlyTheOpenPopupTakesTouchesUntilItCloses) {
  OpenInformation("cat");
  Frame();
  ui::Scene* popup = scenes.FindScene("Information");
  EXPECT_EQ(scenes.ActiveScene(), popup);
  EXPECT_FALSE(scenes.FindScene("Game")->HitTestingEnabled());
  // Both buttons fill the screen, so this one point would hit either; which one is counted depends
  // only on the scene that takes touches.
  Tap({540, 960});
  EXPECT_EQ(clicks["paint"], 0);
  EXPECT_EQ(clicks["close"], 1);
  // Unloading waits for the next frame, and only then does "Game" get its hit testing back.
  opener.ClosePopup();
  Frame();
  EXPECT_EQ(scenes.FindScene("Information"), nullptr);
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Game");
  EXPECT_TRUE(scenes.ActiveScene()->HitTestingEnabled());
  Tap({540, 960});
  EXPECT_EQ(clicks["paint"], 1);
}

TEST_F(PopupTest, AFullSceneIsBuiltWithItsParameters) {
  EXPECT_TRUE(opener.Open(WinParameters{"owl"}));
  Frame();
  ASSERT_EQ(scenes.ActiveScene()->Name(), "Win");
  ASSERT_TRUE(Win()->Received);
  EXPECT_EQ(Win()->Received->PictureName, "owl");
  EXPECT_FALSE(opener.Pending());
}

TEST_F(PopupTest, AScreenThatIsNotThereLeavesNothingPending) {
  // Neither screen is registered. The refused parameters must not stay pending, or the last open
  // in this test would be refused as well.
  EXPECT_FALSE(opener.Open(RateGameParameters{"cat"}));
  EXPECT_FALSE(opener.Open(ShapeParameters{"cat"}));
  EXPECT_FALSE(opener.Pending());
  EXPECT_TRUE(OpenInformation("cat"));
}

TEST_F(PopupTest, AScreenLoadedWithoutOpenIsHandedNoParameters) {
  opener.LoadScene(screens::ScreenNames::WinScene);
  Frame();
  ASSERT_NE(Win(), nullptr);
  EXPECT_FALSE(Win()->Received);
}

TEST_F(PopupTest, ParametersOfAnotherClassAreNoArgumentsAndNoLongerBlock) {
  // A screen registered without arguments never takes them: the next builder drops them.
  opener.Register(screens::ScreenNames::AlertPopup, [](ui::Scene&) {});
  // Both scenes are requested before a frame runs, so the alert's parameters are still pending
  // when the "Win" builder gets its turn. Their type does not match, so it receives an empty
  // optional.
  ASSERT_TRUE(opener.Open(AlertParameters{"Oops", "", {}}));
  opener.LoadScene(screens::ScreenNames::WinScene);
  Frame();
  ASSERT_NE(Win(), nullptr);
  EXPECT_FALSE(Win()->Received);
  EXPECT_FALSE(opener.Pending());
  EXPECT_TRUE(OpenInformation("cat"));
}

TEST_F(PopupTest, PopupWithoutParametersOpensWithoutTheGuard) {
  opener.Register(screens::ScreenNames::GameHelpPopup, [](ui::Scene&) {});
  ASSERT_TRUE(OpenInformation("cat"));
  // ShowPopup takes a name and no parameters, so it goes through even though those for
  // "Information" are still pending.
  opener.ShowPopup(screens::ScreenNames::GameHelpPopup);
  Frame();
  Frame();
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Game Help");
}

}  // namespace
}  // namespace tinfold::popups
