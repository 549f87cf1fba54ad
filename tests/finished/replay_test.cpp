// The replay of a finished picture: its order from the history file, playing over 8 s,
// pausing, scrubbing, and the GIF share.
#include <gtest/gtest.h>

#include "finished/replay_controller.hpp"
#include "finished_harness.hpp"
#include "platform/headless/await.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;

// Records what the controller shows. The empty steps tell that no order has loaded yet, and a
// position of -1 that no step has been shown, as real positions run from 0 to 1.
struct FakeReplayView final : IReplayView {
  std::optional<std::uint32_t> steps;  // of the loaded order
  std::vector<std::uint32_t> shownSteps;
  float position = -1;
  bool playing = false;
  std::vector<ShareOutcome> shares;
  void ShowReplayReady(const ReplayOrder& order) override { steps = order.Steps; }
  void ShowReplayStep(std::uint32_t step, float at) override {
    shownSteps.push_back(step);
    position = at;
  }
  void ShowReplayPlaying(bool on) override { playing = on; }
  void ShowShareResult(const ShareOutcome& outcome) override { shares.push_back(outcome); }
};

// Rows of 0 1 1 0 and 1 0 0 1: red fills cells 0, 3, 5 and 6, blue fills 1, 2, 4 and 7. The
// expected orders below depend on this layout.
ViewData Picture4x2() {
  return ViewData{4, 2, {{1, 0, 0, 1}, {0, 0, 1, 1}}, {0, 1, 1, 0, 1, 0, 0, 1}};
}

// The controller is built on the harness and the view, so both are declared before it and outlive
// it.
struct ReplayFixture : ::testing::Test {
  FinishedHarness h;
  FakeReplayView view;
  ReplayController replay{h.Services(), view};

  void Start(const ViewData& picture) {
    replay.Start("ipx_1", picture);
    // The order is loaded in the background; until the view has heard of it there is nothing to
    // play.
    ASSERT_TRUE(h.Pump([&] { return view.steps.has_value(); }));
  }
};

// Eight cells over eight seconds make one step a second, so times, steps and positions convert
// directly: 4 s is step 4 at 0.5, and the slider at 0.25 is step 2.
TEST_F(ReplayFixture, PlaysOverEightSecondsPausesAndScrubs) {
  picture::PaintHistory history(4, 2);
  history.Record({7, 6, 5, 4});
  history.Record({0, 1, 2, 3});
  h.fs.Files()["history/ipx_1.bytes"] = history.Encode();
  Start(Picture4x2());
  EXPECT_EQ(*view.steps, 8u);
  EXPECT_FALSE(replay.Playing());
  EXPECT_EQ(replay.Step(), 8u);  // the finished picture until played

  replay.OnReplayClick();
  EXPECT_TRUE(view.playing);
  EXPECT_EQ(view.shownSteps.back(), 0u);  // from the grey picture
  h.scheduler.Advance(4.0);
  EXPECT_NEAR(view.position, 0.5f, 0.01f);
  EXPECT_EQ(view.shownSteps.back(), 4u);

  replay.OnReplayClick();  // pause
  EXPECT_FALSE(view.playing);
  // Time that passes during a pause must not move the replay.
  h.scheduler.Advance(2.0);
  EXPECT_NEAR(view.position, 0.5f, 0.01f);

  replay.OnSliderChanged(0.25f);  // seeks and stays paused
  EXPECT_EQ(view.shownSteps.back(), 2u);
  replay.OnReplayClick();
  h.scheduler.Advance(2.0);
  replay.OnSliderChanged(0.75f);  // scrubbing while playing pauses
  EXPECT_FALSE(replay.Playing());
  replay.OnReplayClick();
  // Two seconds are left from 0.75, so ten overshoot the end; the position must stop at 1 and the
  // step at 8.
  h.scheduler.Advance(10.0);  // plays to the end and stops there
  EXPECT_FALSE(replay.Playing());
  EXPECT_FALSE(view.playing);
  EXPECT_EQ(view.shownSteps.back(), 8u);
  EXPECT_FLOAT_EQ(view.position, 1.0f);
}

TEST_F(ReplayFixture, TheOrderIsTheHistorysOrElseColourByColour) {
  picture::PaintHistory played(4, 2);
  played.Record({7, 6, 5, 4});
  played.Record({0, 1, 2, 3});
  picture::PaintHistory partial(4, 2);  // not every cell: painted before histories
  partial.Record({0, 1});
  // Indexed by cell, each value being the cell's place in the order. Red comes first, so cells 0,
  // 3, 5 and 6 get places 0 to 3, and the blue cells 1, 2, 4 and 7 get 4 to 7.
  const std::vector<std::uint32_t> byColor{0, 4, 5, 1, 6, 2, 3, 7};
  const std::pair<const char*, std::optional<platform::Bytes>> cases[] = {
      {"missing", std::nullopt},
      {"partial", partial.Encode()},
      {"broken", platform::Bytes{'T', 'F', 'H', '1', 9, 9}},
      {"recorded", played.Encode()},
  };
  for (const auto& [name, bytes] : cases) {
    // Removes the file of the case before; a case without bytes then runs with no history at all.
    h.fs.Files().erase("history/ipx_1.bytes");
    if (bytes) h.fs.Files()["history/ipx_1.bytes"] = *bytes;
    const auto order = platform::RunTask(h.runner, h.loader.LoadOrderAsync("ipx_1", Picture4x2()));
    ASSERT_NE(order, nullptr) << name;
    EXPECT_EQ(order->Steps, 8u) << name;
    // The group recorded first, cells 4 to 7, takes places 0 to 3, and cells 0 to 3 take 4 to 7.
    // Within a group the places follow the cell number, not the order given to Record.
    const auto expected = std::string(name) == "recorded"
                              ? std::vector<std::uint32_t>{4, 5, 6, 7, 0, 1, 2, 3}
                              : byColor;
    EXPECT_EQ(order->Order, expected) << name;
  }
}

TEST(ReplayOrder, TheMaskHoldsEachPlaceInThreeBytes) {
  // 90,000 cells, more than the 65,536 places that two bytes can tell apart. With one colour and
  // no history, each cell's place is its own index.
  ViewData big{300, 300, {{1, 1, 1, 1}}, std::vector<std::uint8_t>(90'000, 0)};
  const auto order = ReplayOrder::For(big, Fail("none"));
  const std::size_t cell = 70'000;  // place 70000 = 0x011170
  ASSERT_EQ(order.Order[cell], 70'000u);
  // Four bytes a cell, lowest byte first: 0x70 + 0x11 × 256 + 0x01 × 65,536 = 70,000. The fourth
  // byte is always 255 here and carries no part of the place.
  EXPECT_EQ(std::vector<std::uint8_t>(order.Texels.begin() + cell * 4,
                                      order.Texels.begin() + cell * 4 + 4),
            (std::vector<std::uint8_t>{0x70, 0x11, 0x01, 255}));
}

// The fake target has no pictures folder by default, so the copy is asked for but fails. The
// outcome then names the folder of the written file itself, "/data/shared", and no handler is
// asked to open it.
TEST_F(ReplayFixture, TheGifIsWrittenAndKeptLikeThePicture) {
  Start(Picture4x2());
  replay.OnShareGifClick();
  ASSERT_TRUE(h.Pump([&] { return !view.shares.empty(); }));
  EXPECT_EQ(h.shareTarget.copies.size(), 1u);
  EXPECT_TRUE(h.shareTarget.copies[0].starts_with("shared/timelapse.gif "));
  EXPECT_TRUE(h.shareTarget.openedPaths.empty());
  const auto& gif = h.fs.Files()["shared/timelapse.gif"];
  // Guards the reading of the six signature bytes below.
  ASSERT_GE(gif.size(), 6u);
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
  EXPECT_EQ(view.shares[0].Folder, "/data/shared");
}

}  // namespace
}  // namespace tinfold::finished
