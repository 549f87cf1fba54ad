/*
 * Checks which page a pager settles on after swipes, direct calls and width changes. Build opens a
 * scene with the pager and records its two callbacks: settled takes the page where a movement
 * ends, sliding the page changes reported on the way. At rest the content offset is minus the page
 * index times the page width. The step count of a drag sets the finger's speed, and Seconds(1.5)
 * leaves time for the glide to finish.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/stage_fixture.hpp"
#include "ui/widgets.hpp"

namespace tinfold::ui {
namespace {

// Four pages of 1000 × 1000 units, the pager centred on the screen.
class PagerTest : public testing::StageFixture {
 protected:
  Pager* pager = nullptr;
  std::vector<int> settled, sliding;

  void Build(int startPage) {
    Open("Lobby", [this, startPage](Scene& s) {
      pager = &widgets::PagerView(s.Root(), "Pager", {1000, 1000});
      for (int i = 0; i < 4; ++i) pager->Content->CreateChild("page" + std::to_string(i));
      pager->SetStartingScreen(startPage);
      // Attached while the scene is being built, before its first frame, so the report of the
      // starting page is caught too.
      pager->OnSelectionChangeEnd.AddListener([this](int p) { settled.push_back(p); });
      pager->OnSelectionPageChanged.AddListener([this](int p) { sliding.push_back(p); });
    });
  }
  float X() const { return pager->Content->Rect().AnchoredPosition.X; }
};

TEST_F(PagerTest, StartsOnItsStartingPageAndSaysSoOnce) {
  Build(2);
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_EQ(X(), -2000);
  EXPECT_EQ(settled, std::vector<int>{2});
  auto* page2 = pager->Content->Find("page2");
  // The pager is 1000 wide on a screen of 1080, which leaves 40 on each side.
  EXPECT_EQ(page2->Rect().ScreenRect().X, 40) << "the current page fills the pager";
}

TEST_F(PagerTest, SwipePastAFifthOfAPageSnapsToTheNext) {
  Build(0);
  settled.clear();
  Drag({800, 960}, {500, 960}, 10);  // slow: 300 units over 10 frames
  Seconds(1.5);
  EXPECT_EQ(pager->CurrentPage(), 1);
  EXPECT_EQ(X(), -1000);
  EXPECT_EQ(settled, std::vector<int>{1});
  EXPECT_EQ(sliding.back(), 1);
}

TEST_F(PagerTest, ShortSlowSwipeSpringsBack) {
  Build(1);
  settled.clear();
  input.PointerDown(0, {600, 960});
  Frame();
  for (int i = 1; i <= 30; ++i) {
    // 30 moves of 5 units make 150, short of the 200 that are a fifth of a page, and too slow for
    // a flick.
    input.PointerMove(0, {600 - 5.0f * static_cast<float>(i), 960});
    Frame();
  }
  input.PointerUp(0, {450, 960});
  Frame();
  Seconds(1.5);
  EXPECT_EQ(pager->CurrentPage(), 1);
  EXPECT_EQ(X(), -1000);
  // Springing back reports the end of the movement as well, with the unchanged page.
  EXPECT_EQ(settled, std::vector<int>{1});
}

TEST_F(PagerTest, QuickFlickMovesOnePageAndEdgesHold) {
  Build(3);
  Drag({300, 960}, {420, 960}, 2);  // 120 units in two frames: fast
  Seconds(1.5);
  EXPECT_EQ(pager->CurrentPage(), 2);
  // 600 units are still one page, from 2 to 1.
  Drag({300, 960}, {900, 960}, 5);
  Seconds(1.5);
  EXPECT_EQ(pager->CurrentPage(), 1);
  pager->GoToScreen(9);
  Seconds(1.5);
  EXPECT_EQ(pager->CurrentPage(), 3) << "clamped to the last page";
  // Four drags with no pause, each starting before the last glide has had time to settle; three
  // pages lie to the left, so one drag is to spare.
  Drag({300, 960}, {900, 960}, 5);
  Drag({300, 960}, {900, 960}, 5);
  Drag({300, 960}, {900, 960}, 5);
  Drag({300, 960}, {900, 960}, 5);
  Seconds(1.5);
  EXPECT_EQ(pager->CurrentPage(), 0);
  EXPECT_EQ(X(), 0);
}

TEST_F(PagerTest, ANewPageWidthKeepsTheSettledPageInView) {
  Build(3);
  auto& rect = pager->Owner().Rect();
  for (float width : {1800.0f, 600.0f, 1000.0f}) {
    rect.SizeDelta.X = width;
    Frame();
    EXPECT_EQ(pager->CurrentPage(), 3);
    // At 1800 the offset must become -5400 within a single frame.
    EXPECT_FLOAT_EQ(X(), -3 * width) << "at a width of " << width;
    EXPECT_FLOAT_EQ(pager->Content->Find("page3")->Rect().ScreenRect().X, rect.ScreenRect().X);
  }
  // A glide under way goes on to its page at the new width.
  settled.clear();
  pager->GoToScreen(1);
  Frames(3);
  // Three frames into the glide from page 3; the target moves from -1000 to -1500.
  rect.SizeDelta.X = 1500;
  Seconds(1.5);
  EXPECT_EQ(settled, std::vector<int>{1});
  EXPECT_FLOAT_EQ(X(), -1500);
}

}  // namespace
}  // namespace tinfold::ui
