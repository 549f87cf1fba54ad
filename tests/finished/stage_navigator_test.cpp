/*
 * Checks that StageNavigator opens popup scenes on a real stage and passes them their arguments.
 * The arguments wait in the scene system until a component of the new scene takes them, and
 * meanwhile further popups are refused. Opening and closing take effect on a frame, so the tests
 * call Frame before looking at the scenes.
 */
#include <gtest/gtest.h>

#include "finished/stage_navigator.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/stage_fixture.hpp"

namespace tinfold::finished {
namespace {

using popups::PopupHelpers;

class LikeReceiver : public ui::Component {
 public:
  std::optional<popups::LikePictureParameters> Received;

 protected:
  // Taking the parameters in Awake is what ends the pending state; the test relies on this to see
  // ParametersPending turn false.
  void Awake() override {
    Received = PopupHelpers::TakeParameters<popups::LikePictureParameters>(GetStage()->Scenes());
  }
};

struct StageNavigatorTest : tinfold::testing::StageFixture {
  StageNavigator navigator{stage.Scenes(), &graphics};
  void SetUp() override {
    stage.Scenes().Register("Like Picture", [](ui::Scene& s) {
      s.Root().CreateChild("controller").AddComponent<LikeReceiver>();
    });
    Open("Win", [](ui::Scene&) {});
  }
};

TEST_F(StageNavigatorTest, OpensOnceWhilePendingAndHandsTheArgumentsOver) {
  EXPECT_TRUE(navigator.ShowLikePicture({"cat"}));
  EXPECT_TRUE(navigator.ParametersPending());
  // The refused call must not replace the waiting arguments, so the popup still receives "cat".
  EXPECT_FALSE(navigator.ShowLikePicture({"dog"}));
  Frame();
  auto* popup = stage.Scenes().FindScene("Like Picture");
  ASSERT_NE(popup, nullptr);
  auto* receiver = popup->FindObject("controller")->GetComponent<LikeReceiver>();
  ASSERT_TRUE(receiver->Received);
  EXPECT_EQ(receiver->Received->PictureName, "cat");
  EXPECT_FALSE(navigator.ParametersPending());
  navigator.ClosePopup();
  Frame();
  EXPECT_EQ(stage.Scenes().FindScene("Like Picture"), nullptr);
}

// Neither scene is registered by the fixture. Leftover arguments would block every later popup, so
// a failed opening has to leave none.
TEST_F(StageNavigatorTest, AScreenThatIsNotThereLeavesNothingPending) {
  EXPECT_FALSE(navigator.ShowRateGame({"cat"}));
  EXPECT_FALSE(navigator.LoadShape({"cat"}));
  EXPECT_FALSE(navigator.ParametersPending());
}

}  // namespace
}  // namespace tinfold::finished
