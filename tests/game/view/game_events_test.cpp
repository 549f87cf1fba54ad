// The analytics events of the game scene, from its controls as a player uses them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/view/game_scene_fixture.hpp"
#include "ui/control_query.hpp"

namespace tinfold::game::view {
namespace {

using Event = engagement::RecordedAnalytics::Event;

class GameEventsTest : public testing::GameSceneFixture {
 protected:
  void Press(const char* control) { ASSERT_TRUE(ui::PressControl(stage, control)) << control; }
  // A tap on an open cell, after a gift button: where the player puts the gift.
  void PaintAt(int x, int y) {
    auto& painter = Scene()->Controller()->Painter();
    ASSERT_EQ((*Scene()->Controller()->PaintData->Process)[y * 30 + x], 0);
    painter.Paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  }
};

TEST_F(GameEventsTest, EachControlLogsItsEventOnce) {
  // Small gifts, so none of them finishes the 30 × 20 picture.
  remote.RemoteConfig.Gift1Pixels = remote.RemoteConfig.Gift2Pixels =
      remote.RemoteConfig.Gift3Pixels = 4;
  player.Gifts = {1, 1, 1, 1};
  Open("first");
  Seconds(1.0);

  struct Case {
    const char* What;
    std::function<void()> Do;
    std::vector<Event> Expected;
  };
  const Case cases[] = {
      {"colour number", [&] { Press("ColorButton1"); }, {{"ingame", "select_color", 1}}},
      // The bucket starts on: off logs nothing, on again logs.
      {"bucket off and on",
       [&] {
         Press("BucketToggle");
         Press("BucketToggle");
       },
       {{"ingame", "color_splash", 1}}},
      {"bomb on and off",
       [&] {
         Press("BombToggle");
         Press("BombToggle");
       },
       {{"ingame", "magic_wand", 1}}},
      {"gift help",
       [&] {
         Press("GiftHelpButton");
         ASSERT_TRUE(Pump([&] { return ActiveScene() == "Gift Help"; }));
         Frame();
         Press("CloseButton");
         ASSERT_TRUE(Pump([&] { return ActiveScene() == "Game"; }));
       },
       {{"ingame", "gift_box", 1}}},
      // A pixel gift logs when it paints, not when it is chosen.
      {"pixel gift 1",
       [&] {
         Press("Gift1Button");
         EXPECT_TRUE(analytics.Events().empty());
         PaintAt(3, 3);
       },
       {{"gifts", "gift_1", 1}}},
      {"pixel gift 2",
       [&] {
         Press("Gift2Button");
         PaintAt(15, 10);
       },
       {{"gifts", "gift_2", 1}}},
      {"pixel gift 3",
       [&] {
         Press("Gift3Button");
         PaintAt(26, 16);
       },
       {{"gifts", "gift_3", 1}}},
      {"colour gift", [&] { Press("Gift4Button"); }, {{"gifts", "gift_4", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    analytics.Clear();
    c.Do();
    Frame();
    EXPECT_EQ(analytics.Events(), c.Expected);
  }
  EXPECT_EQ(ActiveScene(), "Game") << "no gift finished the picture";
}

}  // namespace
}  // namespace tinfold::game::view
