#include "game/number_renderer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"

namespace tinfold::game {
namespace {

using picture::Int2;

std::shared_ptr<CellLabels> Labels(int w, int h, std::vector<std::uint8_t> indexs,
                                   std::vector<std::uint8_t> marks = {}) {
  auto labels = std::make_shared<CellLabels>();
  labels->Width = w;
  labels->Height = h;
  if (marks.empty()) marks.assign(indexs.size(), 0);
  labels->Indexs = std::make_shared<const std::vector<std::uint8_t>>(std::move(indexs));
  labels->Marks = std::move(marks);
  return labels;
}

TEST(RegionTextsTest, OneDigitTwoDigitsThreeDigitsPaintedAndOutside) {
  // A 4 × 1 picture in a region of 5 × 2: row 1 and column 4 lie outside.
  auto labels = Labels(4, 1, {8, 9, 99, 3}, {0, 0, 0, 255});
  auto result = BuildRegionTexts(*labels, {0, 0}, {5, 2}, {});
  ASSERT_TRUE(result);
  // Top row first: the row above the picture is blank.
  const std::string blankLine(20, ' ');
  EXPECT_EQ(result->Text1, blankLine + "\n" + "   9" + std::string(16, ' ') + "\n");
  EXPECT_EQ(result->Text2, blankLine + "\n" + "    " + "  10" + " 100" + "    " + "    " + "\n");
}

TEST(RegionTextsTest, RegionsCountFromTheirGridCornerAndLinesGoTopDown) {
  // 3 × 4 picture, index = y; region (1, 1) of size 2 × 2 covers x 2..3, y 2..3.
  std::vector<std::uint8_t> indexs;
  for (int y = 0; y < 4; ++y) indexs.insert(indexs.end(), 3, static_cast<std::uint8_t>(y));
  auto result = BuildRegionTexts(*Labels(3, 4, indexs), {1, 1}, {2, 2}, {});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Text1, "   4    \n   3    \n");
  EXPECT_EQ(result->Text2, "        \n        \n");
}

TEST(RegionTextsTest, CancelledTokenGivesNothing) {
  platform::CancellationSource source;
  source.Cancel();
  EXPECT_FALSE(BuildRegionTexts(*Labels(1, 1, {0}), {0, 0}, {1, 1}, source.Token()));
}

TEST(FixedSizedQueueTest, KeepsTheNewestAndFindsTheOldestMatch) {
  FixedSizedQueue<std::pair<int, int>> queue(3);
  for (int i = 0; i < 5; ++i) queue.Enqueue({i % 2, i});
  EXPECT_EQ(queue.Count(), 3);
  EXPECT_EQ(queue.FindFirst([](auto& p) { return p.first == 0; })->second, 2);
  auto all = queue.DequeueAll();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.front().second, 2);
  EXPECT_EQ(queue.Count(), 0);
}

struct FakeArea final : VisibleArea {
  std::optional<PictureRect> Visible;
  std::optional<PictureRect> Rect() const override { return Visible; }
};

// A renderer on a 100 × 100 picture with regions of 4 × 5 cells (grid 6 × 7).
struct RendererFixture {
  RendererFixture() {
    std::vector<std::uint8_t> indexs(100 * 100);
    for (std::size_t i = 0; i < indexs.size(); ++i) indexs[i] = static_cast<std::uint8_t>(i % 7);
    labels = Labels(100, 100, indexs);
    renderer.Start({6, 7}, {100, 100});
  }
  // Waits for the worker's result on the main queue, then runs enough frames for
  // every text to be applied. Call it only after a refresh that started a worker.
  void Settle(int frames = 12) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (runner.Queue().Drain() == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    for (int i = 0; i < frames; ++i) {
      runner.Queue().Drain();
      scheduler.Tick(1.0 / 60.0);
    }
  }
  // Drains the main queue until `done` holds (a worker's result has been applied).
  bool WaitFor(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      if (runner.Queue().Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return done();
  }
  int TextCount() const {
    int n = 0;
    for (const auto& r : renderer.Regions()) n += r.Empty() ? 0 : 1;
    return n;
  }

  platform::PooledTaskRunner runner{2};
  platform::ManualScheduler scheduler{0.02};
  FakeArea area;
  std::shared_ptr<CellLabels> labels;
  int started = 0;
  NumberRenderer renderer{scheduler, runner, area, [this] {
                            ++started;
                            return labels;
                          }};
};

TEST(NumberRendererTest, SizesFollowTheGrid) {
  RendererFixture f;
  EXPECT_EQ(f.renderer.RegionSize(), (Int2{4, 5}));
  EXPECT_EQ(f.renderer.CellSize(), (Int2{25, 20}));
  EXPECT_EQ(PaintGeometry::RegionSize({32, 57}), (Int2{22, 38}));
}

TEST(NumberRendererTest, InactiveRendererDoesNothingAndColoursFollowTheState) {
  RendererFixture f;
  f.area.Visible = PictureRect{0, 0, 8, 10};
  f.renderer.Refresh();
  EXPECT_EQ(f.started, 0);
  f.renderer.SetActive(true);
  for (const auto& r : f.renderer.Regions()) EXPECT_EQ(r.TextColor(), NumberRegion::ShowColor);
  f.renderer.SetActive(false);
  for (const auto& r : f.renderer.Regions()) EXPECT_EQ(r.TextColor().A, 0.0f);
}

TEST(NumberRendererTest, RefreshLabelsTheVisibleRegionsOnePerFrame) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};  // regions x 0..2, y 0..2
  f.renderer.Refresh();
  // The result arrives on the main queue; then one region gets its text a frame.
  ASSERT_TRUE(f.WaitFor([&] { return !(f.renderer.PrevIdRect() == IdRect{}); }));
  ASSERT_EQ(f.renderer.PrevIdRect(), (IdRect{0, 0, 3, 3}));
  for (int frame = 1; frame <= 9; ++frame) {
    f.scheduler.Tick(0.001);
    EXPECT_EQ(f.TextCount(), frame);
  }
  EXPECT_EQ(f.renderer.CachedCount(), 9);
  // The same view again: nothing to do.
  f.renderer.Refresh();
  EXPECT_EQ(f.started, 1);
  // Each region object holds its text: (1, 2) covers x 4..7, y 10..14.
  for (const auto& r : f.renderer.Regions()) {
    if (r.RegionId != Int2{1, 2}) continue;
    EXPECT_EQ(r.Position(), (platform::Vec2{4, 10}));
    auto expected = BuildRegionTexts(*f.labels, {1, 2}, {4, 5}, {});
    EXPECT_EQ(r.Text1(), expected->Text1);
    EXPECT_EQ(r.Text2(), expected->Text2);
  }
}

TEST(NumberRendererTest, ScrollingReusesFarObjectsAndScrollingBackUsesTheCache) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};
  f.renderer.Refresh();
  f.Settle();
  ASSERT_EQ(f.TextCount(), 9);
  EXPECT_EQ(f.renderer.BuiltCount(), 9);
  // One column to the right: column 3 is new, column 0 is given up.
  f.area.Visible = PictureRect{5, 1, 13, 11};
  f.renderer.Refresh();
  f.Settle();
  EXPECT_EQ(f.renderer.PrevIdRect(), (IdRect{1, 0, 3, 3}));
  EXPECT_EQ(f.renderer.BuiltCount(), 12);
  EXPECT_EQ(f.TextCount(), 9);
  for (const auto& r : f.renderer.Regions()) EXPECT_GE(r.RegionId.X, 1);
  // Back again: column 0 comes from the cache, nothing is built.
  f.area.Visible = PictureRect{1, 1, 9, 11};
  f.renderer.Refresh();
  f.Settle();
  EXPECT_EQ(f.renderer.BuiltCount(), 12);
  EXPECT_EQ(f.TextCount(), 9);
}

TEST(NumberRendererTest, JumpNeedingMoreThanFreeResetsEverythingAndEmptiesTheCache) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};
  f.renderer.Refresh();
  f.Settle();
  ASSERT_EQ(f.renderer.CachedCount(), 9);
  // A wider view of 4 × 4 regions: 7 new ones needed, and no object is free.
  f.area.Visible = PictureRect{1, 1, 13, 15};
  f.renderer.Refresh();
  f.Settle();
  // The reset emptied the cache; the nine objects then labelled the first nine.
  EXPECT_EQ(f.renderer.CachedCount(), 9);
  EXPECT_EQ(f.renderer.BuiltCount(), 18);
  EXPECT_EQ(f.renderer.PrevIdRect(), (IdRect{0, 0, 4, 4}));
}

TEST(NumberRendererTest, OvertakenRefreshIsDroppedAndForceRefreshRebuilds) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};
  f.renderer.Refresh();
  // Before its result is applied, the view moves far away.
  f.area.Visible = PictureRect{61, 61, 69, 71};
  f.renderer.Refresh();
  ASSERT_TRUE(f.WaitFor([&] { return f.renderer.PrevIdRect() == IdRect{15, 12, 3, 3}; }));
  for (int i = 0; i < 12; ++i) f.scheduler.Tick(1.0 / 60.0);
  EXPECT_EQ(f.renderer.PrevIdRect(), (IdRect{15, 12, 3, 3}));
  for (const auto& r : f.renderer.Regions()) {
    EXPECT_GE(r.RegionId.X, 15);
    EXPECT_FALSE(r.Empty());
  }
  f.renderer.ForceRefresh();
  f.Settle();
  EXPECT_EQ(f.TextCount(), 9);
  EXPECT_EQ(f.renderer.PrevIdRect(), (IdRect{15, 12, 3, 3}));
}

TEST(NumberRendererTest, ReshowCatchesUpOneStepAtATime) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};
  // The fixed step runs every 0.02 s; jump 7 seconds at once: the fixed steps of
  // that frame re-show until nextReshowTime has passed the current time.
  f.scheduler.Tick(7.0);
  EXPECT_DOUBLE_EQ(f.renderer.NextReshowTime(), 8.0);
  f.scheduler.Tick(0.5);
  EXPECT_DOUBLE_EQ(f.renderer.NextReshowTime(), 8.0);
}

TEST(NumberRendererTest, TheFixedStepReshowsEveryTwoSeconds) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};
  f.scheduler.Tick(0.02);  // the first fixed step re-shows and waits two seconds
  EXPECT_DOUBLE_EQ(f.renderer.NextReshowTime(), 2.0);
  f.scheduler.Tick(1.96);
  EXPECT_DOUBLE_EQ(f.renderer.NextReshowTime(), 2.0);
  f.scheduler.Tick(0.04);
  EXPECT_DOUBLE_EQ(f.renderer.NextReshowTime(), 4.0);
}

TEST(NumberRendererTest, ReshowPutsCachedTextsBackOnEmptyObjects) {
  RendererFixture f;
  f.renderer.SetActive(true);
  f.area.Visible = PictureRect{1, 1, 9, 11};
  f.renderer.Refresh();
  f.Settle();
  ASSERT_EQ(f.TextCount(), 9);
  // A refresh that needs nothing new still clears the free objects' texts; here
  // the view's own texts get lost (as a text control may lose its mesh).
  auto& regions = const_cast<std::array<NumberRegion, 9>&>(f.renderer.Regions());
  for (auto& r : regions) r.Hide();
  f.renderer.Reupdate(IdRect{0, 0, 3, 3});
  for (int i = 0; i < 9; ++i) f.scheduler.Tick(0.001);
  EXPECT_EQ(f.TextCount(), 9);
}

}  // namespace
}  // namespace tinfold::game
