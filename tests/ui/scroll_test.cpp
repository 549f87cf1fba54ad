/*
 * Exercises a vertical scroll area by dragging it, flinging it and setting its position directly.
 * The content is 4000 high in a view of 1000, so it rests at offsets from 0 at the top to 3000 at
 * the bottom, read through Y(). Anchored y grows upwards while screen y grows downwards, so a
 * finger moving up the screen raises Y().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/stage_fixture.hpp"
#include "ui/widgets.hpp"

namespace tinfold::ui {
namespace {

// A vertical list 1000 × 1000 on screen with 4000 units of content.
class ScrollTest : public testing::StageFixture {
 protected:
  ScrollRect* scroll = nullptr;
  SceneObject* content = nullptr;

  void SetUp() override {
    Open("List", [this](Scene& s) {
      scroll = &widgets::ScrollView(s.Root(), "List", {1000, 1000});
      content = scroll->Content;
      content->Rect().SizeDelta = {0, 4000};
    });
  }
  float Y() const { return content->Rect().AnchoredPosition.Y; }
};

TEST_F(ScrollTest, DragMovesTheContentWithTheFinger) {
  // The finger stays down, so the content is measured before any glide can start.
  Drag({540, 1200}, {540, 900}, 5, 0, false);
  EXPECT_NEAR(Y(), 300, 1) << "screen up = content up";
  EXPECT_TRUE(scroll->IsDragging());
}

TEST_F(ScrollTest, FlingGlidesThenStopsOnceSlowerThan120UnitsPerSecond) {
  Drag({540, 1400}, {540, 800}, 6);
  const float released = Y();
  float previous = released;
  bool glided = false;
  // The limit of 600 frames, ten seconds, keeps the test from hanging if the content never stops.
  for (int i = 0; i < 600 && scroll->IsMoving(); ++i) {
    Frame();
    const float v = std::fabs(scroll->Velocity().Y);
    // Zero is allowed for the frame in which the glide ends.
    EXPECT_TRUE(v == 0 || v >= 120) << "no slow drift at frame " << i << ": " << v;
    glided = glided || Y() > previous;
    previous = Y();
  }
  EXPECT_TRUE(glided);
  EXPECT_FALSE(scroll->IsMoving());
  const float rest = Y();
  Frames(30);
  EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollTest, DraggedPastTheTopItSpringsBack) {
  Drag({540, 900}, {540, 1300}, 5, 0, false);
  EXPECT_LT(Y(), 0) << "pulled down past the top";
  // The finger moved 400 down; over-stretching passes on only part of that.
  EXPECT_GT(Y(), -400) << "but less than the finger moved";
  input.PointerUp(0, {540, 1300});
  Frame();
  Seconds(2);
  EXPECT_NEAR(Y(), 0, 0.5f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionRunsFromTopOneToBottomZero) {
  std::vector<Vec2> changes;
  scroll->OnValueChanged.AddListener([&](Vec2 p) { changes.push_back(p); });
  scroll->SetVerticalNormalizedPosition(0);
  // Position 0 is the bottom: 4000 - 1000 = 3000. Halfway is 1500.
  EXPECT_NEAR(Y(), 3000, 1e-2f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(Y(), 1500, 1e-2f);
  Frame();
  ASSERT_FALSE(changes.empty());
  EXPECT_NEAR(changes.back().Y, 0.5f, 1e-4f);
}

TEST(RubberTest, OverStretchingGivesLessAndLess) {
  EXPECT_EQ(RubberDelta(0, 1000), 0);
  EXPECT_LT(RubberDelta(100, 1000), 100);
  // The second 100 units of pull must add less than the first 100 did.
  EXPECT_LT(RubberDelta(200, 1000) - RubberDelta(100, 1000), RubberDelta(100, 1000));
  EXPECT_EQ(RubberDelta(-100, 1000), -RubberDelta(100, 1000));
}

}  // namespace
}  // namespace tinfold::ui
