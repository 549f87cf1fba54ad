/*
 * Checks the zoom arithmetic on plain numbers, with no scene or graphics. Init sets the range and
 * starts at the fit, and later scales from SetScale or a pinch are held within that range.
 */
#include <gtest/gtest.h>

#include "finished/picture_zoom.hpp"

namespace tinfold::finished {
namespace {

TEST(PictureZoom, GridAndMaxScaleFollowTheScreenShape) {
  // The short side gets 32 cells and the long side follows the screen's shape: 32 × 1920 / 1080 is
  // about 56.9, giving 57.
  EXPECT_EQ(PictureZoom::GridSize(1080, 1920), (picture::Int2{32, 57}));
  EXPECT_FLOAT_EQ(PictureZoom::MaxScale(1080, 1920), 128.0f);
  // A landscape screen: the grid's height is the short side.
  auto wide = PictureZoom::GridSize(1920, 1080);
  EXPECT_EQ(wide, (picture::Int2{57, 32}));
  EXPECT_FLOAT_EQ(PictureZoom::MaxScale(1920, 1080), 2272.0f / 10.0f);
}

TEST(PictureZoom, ScaleStaysBetweenTheFitAndTheMax) {
  PictureZoom zoom;
  // The tighter side decides the fit: 1280 / 64 is 20 and 1800 / 40 is 45, so the scale starts at
  // 20.
  zoom.Init(PictureZoom::FitScale(1280, 1800, 64, 40), 128);
  EXPECT_FLOAT_EQ(zoom.Scale(), 20.0f);
  EXPECT_FLOAT_EQ(zoom.SetScale(5), 20.0f);
  EXPECT_FLOAT_EQ(zoom.SetScale(500), 128.0f);
  EXPECT_FLOAT_EQ(zoom.SetScale(64), 64.0f);
}

TEST(PictureZoom, TinyPictureCannotZoomBelowItsFit) {
  PictureZoom zoom;
  // The fit is above the maximum here. The fit wins, which leaves 256 as the one possible scale.
  zoom.Init(256, 128);
  EXPECT_FLOAT_EQ(zoom.SetScale(1000), 256.0f);
  EXPECT_FLOAT_EQ(zoom.SetScale(1), 256.0f);
}

TEST(PictureZoom, PinchScalesByTheChangeOfDistance) {
  PictureZoom zoom;
  zoom.Init(10, 100);
  // Fingers 100 apart move to 150 apart: × 1.5.
  auto scaled = zoom.Pinch({0, 0}, {100, 0}, {0, 0}, {0, 150});
  ASSERT_TRUE(scaled);
  EXPECT_FLOAT_EQ(*scaled, 15.0f);
  // Both pairs are 50 apart, so moving the fingers together gives no new scale.
  EXPECT_FALSE(zoom.Pinch({0, 0}, {30, 40}, {10, 10}, {40, 50}));  // same distance
  // A starting distance of zero has no ratio to scale by, so the result is empty.
  EXPECT_FALSE(zoom.Pinch({5, 5}, {5, 5}, {0, 0}, {1, 1}));        // no distance before
  // The distance grows a hundredfold, and the result stops at the maximum of 100.
  EXPECT_FLOAT_EQ(*zoom.Pinch({0, 0}, {10, 0}, {0, 0}, {1000, 0}), 100.0f);
}

TEST(PictureZoom, PivotViewportAndDrift) {
  // The midpoint is (10, 10). Divided by the size (40, 20) it gives (0.25, 0.5), which is added to
  // the old pivot.
  EXPECT_EQ(PictureZoom::PivotAtMidpoint({0.5f, 0.5f}, {-10, 0}, {30, 20}, {40, 20}),
            (ZoomVec{0.75f, 1.0f}));
  EXPECT_EQ(PictureZoom::ViewportSize({40, 30}, 10, {1280, 1800}), (ZoomVec{400, 300}));
  // 40 × 100 and 30 × 100 exceed the limits, so each side is cut to its own.
  EXPECT_EQ(PictureZoom::ViewportSize({40, 30}, 100, {1280, 1800}), (ZoomVec{1280, 1800}));
  // The limit of 120 applies to each axis, not to the length of the speed: (119, -50) is about 129
  // long and still stops.
  EXPECT_TRUE(PictureZoom::ShouldStopDrift({119, -50}));
  EXPECT_TRUE(PictureZoom::ShouldStopDrift({0, -119.9f}));
  EXPECT_FALSE(PictureZoom::ShouldStopDrift({0, 120}));
  EXPECT_FALSE(PictureZoom::ShouldStopDrift({-300, 10}));
  EXPECT_FALSE(PictureZoom::ShouldStopDrift({0, 0}));  // not moving
}

}  // namespace
}  // namespace tinfold::finished
