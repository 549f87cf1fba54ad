#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "popups/popup_helpers.hpp"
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

// The receiver of a popup: takes its arguments on wake-up.
class InformationController : public ui::Component {
 public:
  std::optional<InformationParameters> Received;

 protected:
  void Awake() override {
    Received = PopupHelpers::TakeParameters<InformationParameters>(GetStage()->Scenes());
  }
};

class WinController : public ui::Component {
 public:
  std::optional<WinParameters> Received;

 protected:
  void Awake() override {
    Received = PopupHelpers::TakeSceneParameters<WinParameters>(GetStage()->Scenes());
  }
};

// "Game" has a full-screen button "paint"; "Information" a full-screen "close" button.
class PopupTest : public testing::StageFixture {
 protected:
  ui::SceneManager& scenes = stage.Scenes();
  std::map<std::string, int> clicks;
  int loads = 0;
  StageOpener opener{scenes, &graphics};

  void SetUp() override {
    scenes.Register("Loading", [](ui::Scene&) {});
    scenes.Register("Game", [this](ui::Scene& s) { Button(s, "paint"); });
    scenes.Register("Information", [this](ui::Scene& s) {
      ++loads;
      Button(s, "close");
      s.Root().CreateChild("controller").AddComponent<InformationController>();
    });
    scenes.Register("Win", [](ui::Scene& s) {
      s.Root().CreateChild("controller").AddComponent<WinController>();
    });
    Open("Game", nullptr);
    auto& services = scenes.ActiveScene()->Root().CreateChild("GameServices");
    services.AddTag(screens::ScreenNames::ServicesTag);
    services.DontDestroyOnLoad();
  }
  void Button(ui::Scene& s, const std::string& name) {
    auto& b = ui::widgets::TextButton(s.Root(), name, name);
    b.Owner().Rect().Stretch();
    b.OnClick.AddListener([this, name] { ++clicks[name]; });
  }
  bool OpenInformation(const std::string& picture) {
    return opener.Open(InformationParameters{picture, {}});
  }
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
  EXPECT_EQ(PopupHelpers::PendingParameters(scenes)->Name, "InformationParameters");
  Frame();
  EXPECT_EQ(loads, 1);
  ASSERT_NE(Receiver(), nullptr);
  ASSERT_TRUE(Receiver()->Received);
  EXPECT_EQ(Receiver()->Received->PictureName, "cat");
  EXPECT_FALSE(opener.Pending()) << "consumed on wake-up";
  // Now a popup with parameters can open over it.
  EXPECT_TRUE(OpenInformation("dog"));
}

TEST_F(PopupTest, OnlyTheOpenPopupTakesTouchesUntilItCloses) {
  OpenInformation("cat");
  Frame();
  ui::Scene* popup = scenes.FindScene("Information");
  EXPECT_EQ(scenes.ActiveScene(), popup);
  EXPECT_FALSE(scenes.FindScene("Game")->HitTestingEnabled());
  Tap({540, 960});
  EXPECT_EQ(clicks["paint"], 0);
  EXPECT_EQ(clicks["close"], 1);
  opener.ClosePopup();
  Frame();
  EXPECT_EQ(scenes.FindScene("Information"), nullptr);
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Game");
  EXPECT_TRUE(scenes.ActiveScene()->HitTestingEnabled());
  Tap({540, 960});
  EXPECT_EQ(clicks["paint"], 1);
}

TEST_F(PopupTest, FullSceneParametersSurviveTheLoadOfTheirReceiver) {
  EXPECT_TRUE(opener.Open(WinParameters{"owl"}));
  Frame();
  auto* win = scenes.ActiveScene();
  ASSERT_EQ(win->Name(), "Win");
  auto* controller = win->FindObject("controller")->GetComponent<WinController>();
  ASSERT_TRUE(controller->Received);
  EXPECT_EQ(controller->Received->PictureName, "owl");
  EXPECT_EQ(PopupHelpers::PendingParameters(scenes), nullptr);
}

TEST_F(PopupTest, AScreenThatIsNotThereLeavesNothingPending) {
  EXPECT_FALSE(opener.Open(RateGameParameters{"cat"}));
  EXPECT_FALSE(opener.Open(ShapeParameters{"cat"}));
  EXPECT_FALSE(opener.Pending());
  EXPECT_TRUE(OpenInformation("cat"));
}

TEST_F(PopupTest, FullSceneWithoutItsParametersLoadsLoading) {
  scenes.LoadScene(screens::ScreenNames::WinScene);
  Frame();
  Frame();
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Loading");
}

TEST_F(PopupTest, ParametersOfAnotherClassAreNoArgumentsAndNoLongerBlock) {
  PopupHelpers::CreateParameters<AlertParameters>(scenes);
  scenes.LoadScene(screens::ScreenNames::WinScene);
  Frame();
  Frame();
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Loading");
  EXPECT_EQ(PopupHelpers::PendingParameters(scenes), nullptr);
}

TEST_F(PopupTest, PopupWithoutParametersOpensWithoutTheGuard) {
  scenes.Register(screens::ScreenNames::GameHelpPopup, [](ui::Scene&) {});
  PopupHelpers::CreateParameters<AlertParameters>(scenes);
  opener.ShowPopup(screens::ScreenNames::GameHelpPopup);
  Frame();
  EXPECT_EQ(scenes.ActiveScene()->Name(), "Game Help");
}

}  // namespace
}  // namespace tinfold::popups
