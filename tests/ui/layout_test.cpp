#include <gtest/gtest.h>

#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {
namespace {

constexpr float Eps = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.X, expected.X, Eps);
  EXPECT_NEAR(actual.Y, expected.Y, Eps);
}

// Screen 1080 × 1920: the scale of the design size is s = min(1080/1280, 1920/2272).
class LayoutTest : public ::testing::Test {
 protected:
  Scene scene{"Test", nullptr, {1080, 1920}};
  SceneObject& root = scene.Root();
};

TEST_F(LayoutTest, StretchedChildTakesParentSizePlusSizeDelta) {
  auto& child = root.CreateChild("body");
  child.Rect().AnchorMin = {0, 0};
  child.Rect().AnchorMax = {1, 1};
  child.Rect().SizeDelta = {-100, -200};
  ExpectNear(child.Rect().Size(), {980, 1720});
  child.Rect().SetSize({500, 600});
  ExpectNear(child.Rect().SizeDelta, {-580, -1320});
  ExpectNear(child.Rect().Size(), {500, 600});
}

TEST_F(LayoutTest, AnchoredPositionIsMeasuredFromTheAnchorReferencePoint) {
  // Top-anchored header, pivot at its top: the anchored position moves it down.
  auto& header = root.CreateChild("header");
  auto& r = header.Rect();
  r.AnchorMin = {0, 1};
  r.AnchorMax = {1, 1};
  r.Pivot = {0.5f, 1};
  r.SizeDelta = {0, 200};
  r.AnchoredPosition = {0, -50};
  const platform::RectF onScreen = r.ScreenRect();
  EXPECT_NEAR(onScreen.X, 0, Eps);
  EXPECT_NEAR(onScreen.Y, 50, Eps);  // screen y grows downwards
  EXPECT_NEAR(onScreen.Width, 1080, Eps);
  EXPECT_NEAR(onScreen.Height, 200, Eps);
}

TEST_F(LayoutTest, ScaledBodyOfAFinishedPictureScreen) {
  // Body: anchored (0, −200 s), size (w / s, (h − 280 s) / s), uniform scale s, top-centre pivot.
  const float s = FitScale({1080, 1920});
  auto& body = root.CreateChild("body");
  auto& r = body.Rect();
  r.AnchorMin = r.AnchorMax = {0.5f, 1};
  r.Pivot = {0.5f, 1};
  r.AnchoredPosition = {0, -200 * s};
  r.SizeDelta = {1080 / s, (1920 - 280 * s) / s};
  r.LocalScale = {s, s};
  const platform::RectF onScreen = r.ScreenRect();
  EXPECT_NEAR(onScreen.X, 0, 0.01f);
  EXPECT_NEAR(onScreen.Y, 200 * s, 0.01f);
  EXPECT_NEAR(onScreen.Width, 1080, 0.01f);
  EXPECT_NEAR(onScreen.Y + onScreen.Height, 1920 - 80 * s, 0.01f);
}

TEST_F(LayoutTest, ScreenPointsMapIntoScaledRotatedChildrenAndBack) {
  auto& panel = root.CreateChild("panel");
  panel.Rect().SizeDelta = {400, 200};
  panel.Rect().LocalScale = {2, 2};
  panel.Rect().Rotation = 90;
  auto& inner = panel.CreateChild("inner");
  inner.Rect().SizeDelta = {100, 100};
  inner.Rect().AnchoredPosition = {50, 0};
  const Vec2 local{10, 20};
  const Vec2 screen = inner.Rect().LocalToScreen(local);
  auto back = inner.Rect().ScreenToLocal(screen);
  ASSERT_TRUE(back);
  ExpectNear(*back, local);
  // The centre of the screen is the panel's pivot; inner sits 50 × 2 units up.
  ExpectNear(inner.Rect().LocalToScreen({0, 0}), {540, 960 - 100});
}

TEST_F(LayoutTest, ScaledToNothingHasNoLocalPoint) {
  auto& flat = root.CreateChild("flat");
  flat.Rect().LocalScale = {0, 1};
  EXPECT_FALSE(flat.Rect().ScreenToLocal({10, 10}));
  EXPECT_FALSE(flat.Rect().ContainsScreenPoint({540, 960}));
}

TEST_F(LayoutTest, MovingThePivotKeepsTheRectangleInPlace) {
  auto& picture = root.CreateChild("picture");
  auto& r = picture.Rect();
  r.SizeDelta = {64, 48};
  r.LocalScale = {10, 10};
  r.AnchoredPosition = {30, -40};
  const platform::RectF before = r.ScreenRect();
  // A zoom centred on a picture position moves the pivot there first.
  r.SetPivotKeepPosition({0.25f, 0.75f});
  const platform::RectF after = r.ScreenRect();
  EXPECT_NEAR(after.X, before.X, 0.01f);
  EXPECT_NEAR(after.Y, before.Y, 0.01f);
  EXPECT_NEAR(after.Width, before.Width, 0.01f);
  // The pivot is now the picture position (16, 36) from the lower-left corner.
  ExpectNear(r.LocalRect().Min(), {-16, -36});
}

TEST_F(LayoutTest, LocalPositionFollowsAnchorsAndCanBeSet) {
  auto& panel = root.CreateChild("panel");
  auto& r = panel.Rect();
  r.AnchorMin = r.AnchorMax = {0, 0};
  r.Pivot = {0, 0};
  r.AnchoredPosition = {10, 20};
  // The root's origin is the screen centre: its lower-left corner is (−540, −960).
  ExpectNear(r.LocalPosition(), {-530, -940});
  r.SetLocalPosition({0, 0});
  ExpectNear(r.AnchoredPosition, {540, 960});
}

TEST_F(LayoutTest, FindsObjectsByNamePathAndTag) {
  auto& a = root.CreateChild("a");
  auto& b = a.CreateChild("b");
  b.AddTag("Marked");
  auto& hidden = a.CreateChild("hidden");
  hidden.SetActive(false);
  EXPECT_EQ(root.Find("a/b"), &b);
  EXPECT_EQ(root.Find("a/missing"), nullptr);
  EXPECT_EQ(root.FindDescendant("hidden"), &hidden);
  EXPECT_EQ(scene.FindWithTag("Marked"), &b);
  EXPECT_EQ(scene.FindObject("b"), &b);
  b.Destroy();
  // Gone for every query at once, though freed only at the end of the frame.
  EXPECT_EQ(scene.FindWithTag("Marked"), nullptr);
  EXPECT_EQ(root.Find("a/b"), nullptr);
}

TEST_F(LayoutTest, ActiveInHierarchyFollowsParents) {
  auto& a = root.CreateChild("a");
  auto& b = a.CreateChild("b");
  a.SetActive(false);
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_FALSE(b.ActiveInHierarchy());
  b.SetParent(root);
  EXPECT_TRUE(b.ActiveInHierarchy());
}

}  // namespace
}  // namespace tinfold::ui
