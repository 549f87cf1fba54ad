#include <gtest/gtest.h>

#include "finished/view/win_view.hpp"
#include "finished_scenes_fixture.hpp"
#include "platform/headless/silent_sound_player.hpp"
#include "popups/popup_helpers.hpp"

namespace tinfold::finished {
namespace {

// The win screen's chime: once as the reveal starts, and only with sound effects on.
struct WinSound : testing::FinishedScenes {
  platform::RecordingSoundPlayer sound;

  void SetUp() override {
    FinishedScenes::SetUp();
    finishedPlatform.Sound = &sound;
  }
  WinView* RunTheScreen() {
    Load(screens::WinParameters{"cat"});
    auto* view = Find<WinView>("Win");
    // The speed message follows the reveal: without it the screen never got that far.
    if (!view || !RunUntil([&] { return !view->StatusText()->Content.empty(); })) return nullptr;
    Run(0.5);  // the zoom-out, into the celebration
    Run(3);    // the continue button
    view->Controller()->OnContinueClick();
    Run(1.0);
    return view;
  }
};

TEST_F(WinSound, PlaysTheChimeOnceThroughTheWholeScreen) {
  Load(screens::WinParameters{"cat"});
  auto* view = Find<WinView>("Win");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(sound.Played().empty()) << "nothing before the picture is shown";
  ASSERT_TRUE(RunUntil([&] { return !view->StatusText()->Content.empty(); }));
  EXPECT_EQ(sound.Played(), std::vector<std::string>{"win"});
  Run(0.5);
  Run(3);
  view->Controller()->OnContinueClick();
  Run(1.0);
  EXPECT_EQ(sound.Played(), std::vector<std::string>{"win"});
}

// The chime follows the sound effects' switch, not the music's.
TEST_F(WinSound, FollowsTheSoundSwitchNotTheMusic) {
  player->SetMusicOnOff(false);
  ASSERT_NE(RunTheScreen(), nullptr);
  EXPECT_EQ(sound.Played(), std::vector<std::string>{"win"});
  player->SetSoundOnOff(false);
  ASSERT_NE(RunTheScreen(), nullptr);
  EXPECT_EQ(sound.Played(), std::vector<std::string>{"win"});
}

TEST_F(WinSound, WithoutAPlayerTheScreenRunsAsBefore) {
  finishedPlatform.Sound = nullptr;
  auto* view = RunTheScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->ContinueButton()->ActiveSelf());
  EXPECT_TRUE(sound.Played().empty());
}

}  // namespace
}  // namespace tinfold::finished
