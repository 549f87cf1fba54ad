#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "game/game_fakes.hpp"
#include "game/paint_scroll_input.hpp"
#include "game/paint_view_state.hpp"
#include "platform/manual_scheduler.hpp"

namespace tinfold::game {
namespace {

using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;
using testing::FakeInput;
using testing::FakeSurface;

TEST(ZoomLimitsTest, PhoneScreen) {
  const auto grid = PaintGeometry::GridSize(1080, 1920);
  EXPECT_EQ(grid, (picture::Int2{32, 57}));
  const auto limits = ZoomLimits::For(grid, 12.8f);
  EXPECT_FLOAT_EQ(limits.ScaleMin, 12.8f);
  EXPECT_NEAR(limits.ScalePaint, 45.714f, 0.001f);
  EXPECT_FLOAT_EQ(limits.ScaleZoom, 80.0f);
  EXPECT_FLOAT_EQ(limits.ScaleMax, 128.0f);
}

// A 100 × 100 picture on a 1080 × 1920 screen whose whole area is the view;
// a layout unit is 0.84375 pixels, so the view is 1280 units wide.
struct ViewFixture {
  explicit ViewFixture(picture::Int2 size = {100, 100}) {
    state.Start({1080, 1920}, {0, 0, 1080, 1920}, 1080.0f / 1280.0f, size, nullptr);
    input.BodyRect = {0, 0, 1080, 1920};
    scheduler.Tick(1.0 / 60.0);  // the first refresh
  }
  void Frame(std::vector<Touch> touches, double dt = 1.0 / 60.0) {
    fake.Touches = std::move(touches);
    input.Update(fake, dt);
    state.Update(dt);
    scheduler.Tick(dt);
  }
  // A finger's tap (touches have ids from 1; the mouse is finger 0).
  void Tap(Vec2 at, int tapCount = 1, int finger = Finger) {
    Frame({Touch{finger, at, {}, TouchPhase::Began, tapCount}});
    Frame({Touch{finger, at, {}, TouchPhase::Ended, tapCount}});
    Frame({});
  }
  static constexpr int Finger = 1;
  void Settle() {
    for (int i = 0; i < 40; ++i) Frame({});
  }

  platform::ManualScheduler scheduler;
  FakeSurface surface;
  PaintViewState state{scheduler, &surface};
  std::vector<Vec2> paints;
  PaintScrollInput input{state, [this](Vec2 p) { paints.push_back(p); }};
  FakeInput fake;
  std::vector<std::vector<picture::Int2>> strokes;
  std::vector<bool> strokeStarts;  // per part: the first of its stroke
};

TEST(PaintViewTest, StartsFittedInOverviewMode) {
  ViewFixture f;
  EXPECT_FLOAT_EQ(f.state.Scale(), 12.8f);
  EXPECT_FALSE(f.state.IsPaintMode());
  ASSERT_FALSE(f.surface.Modes.empty());
  EXPECT_FALSE(f.surface.Modes.back().Paint);
  EXPECT_FLOAT_EQ(f.surface.Modes.back().GreyAlpha, 1.0f);
  const auto rect = f.state.Rect();
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->XMin, 0.0f, 1e-3f);
  EXPECT_NEAR(rect->XMax, 100.0f, 1e-3f);
  EXPECT_NEAR(rect->YMin + rect->YMax, 100.0f, 1e-3f);  // centred vertically
}

TEST(PaintViewTest, TapZoomedOutZoomsInOnTheTappedPointInsteadOfPainting) {
  ViewFixture f;
  const Vec2 screen = f.state.Viewport().PositionToScreenPoint({30.5f, 70.5f});
  f.Tap(screen);
  EXPECT_TRUE(f.paints.empty());
  EXPECT_EQ(f.state.CurrentPhase(), PaintViewState::Phase::Animation);
  // Taps during the animation are ignored.
  f.Tap(screen);
  EXPECT_TRUE(f.paints.empty());
  f.Settle();
  EXPECT_EQ(f.state.CurrentPhase(), PaintViewState::Phase::None);
  EXPECT_FLOAT_EQ(f.state.Scale(), 80.0f);
  EXPECT_TRUE(f.state.IsPaintMode());
  EXPECT_FLOAT_EQ(f.state.GreyAlpha(), 0.6f);
  const Vec2 centre = f.state.Viewport().PositionToScreenPoint({30.5f, 70.5f});
  EXPECT_NEAR(centre.X, 540.0f, 0.5f);
  EXPECT_NEAR(centre.Y, 960.0f, 0.5f);
  // Now a tap paints, at the picture position under the finger.
  f.Tap({540, 960});
  ASSERT_EQ(f.paints.size(), 1u);
  EXPECT_NEAR(f.paints[0].X, 30.5f, 1e-3f);
  EXPECT_NEAR(f.paints[0].Y, 70.5f, 1e-3f);
}

TEST(PaintViewTest, ZoomToACellAtTheEdgeKeepsThePictureCoveringTheView) {
  ViewFixture f;
  f.state.ZoomInAnimation({0, 0});
  f.Settle();
  const auto rect = f.state.Rect();
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->XMin, 0.0f, 1e-3f);
  EXPECT_NEAR(rect->YMin, 0.0f, 1e-3f);
}

TEST(PaintViewTest, TapAtExactlyThePaintZoomPaints) {
  ViewFixture f;
  f.state.Scale(f.state.Limits().ScalePaint);
  EXPECT_TRUE(f.state.IsPaintMode());
  f.Tap({540, 960});
  EXPECT_EQ(f.paints.size(), 1u);
}

TEST(PaintViewTest, ZoomingInAtPaintZoomKeepsTheZoom) {
  ViewFixture f;
  f.state.Scale(100.0f);  // above the paint zoom, below the zoom the overview goes to
  f.state.ZoomInAnimation({30, 70});
  f.Settle();
  EXPECT_FLOAT_EQ(f.state.Scale(), 100.0f);
  const Vec2 centre = f.state.Viewport().PositionToScreenPoint({30, 70});
  EXPECT_NEAR(centre.X, 540.0f, 0.5f);
}

TEST(PaintViewTest, ATapOutsideTheBodyPaintsNothing) {
  ViewFixture f;
  f.input.BodyRect = {0, 300, 1080, 1300};  // the header and footer lie over the picture
  f.state.Scale(100.0f);
  f.Tap({540, 150});
  f.Tap({540, 1800});
  EXPECT_TRUE(f.paints.empty());
  f.Tap({540, 960});
  EXPECT_EQ(f.paints.size(), 1u);
}

TEST(PaintViewTest, DraggedTouchSecondFingerAndDoubleTapNeverPaint) {
  ViewFixture f;
  f.state.Scale(100.0f);
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Began}});
  f.Frame({Touch{1, {530, 900}, {30, 0}, TouchPhase::Moved}});
  f.Frame({Touch{1, {530, 900}, {}, TouchPhase::Ended}});
  f.Frame({});
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Began}});
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Stationary},
           Touch{2, {600, 900}, {}, TouchPhase::Began}});
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Ended}});
  f.Frame({});
  f.Tap({500, 900}, 2);
  EXPECT_TRUE(f.paints.empty());
}

TEST(PaintViewTest, PinchZoomsAboutTheFingersWithinTheLimits) {
  ViewFixture f;
  f.state.Scale(60.0f);
  const Vec2 a{440, 960}, b{640, 960};
  const auto mid = f.state.Viewport().ScreenPointToPosition({540, 960});
  f.Frame({Touch{1, a, {}, TouchPhase::Began}, Touch{2, b, {}, TouchPhase::Began}});
  // Fingers apart by 10 % each frame.
  f.Frame({Touch{1, {430, 960}, {-10, 0}, TouchPhase::Moved},
           Touch{2, {650, 960}, {10, 0}, TouchPhase::Moved}});
  EXPECT_NEAR(f.state.Scale(), 66.0f, 0.01f);
  const Vec2 midNow = f.state.Viewport().PositionToScreenPoint(*mid);
  EXPECT_NEAR(midNow.X, 540.0f, 0.5f);
  for (int i = 0; i < 20; ++i) {
    f.Frame({Touch{1, {430, 960}, {-100, 0}, TouchPhase::Moved},
             Touch{2, {650, 960}, {100, 0}, TouchPhase::Moved}});
  }
  EXPECT_FLOAT_EQ(f.state.Scale(), 128.0f);
  for (int i = 0; i < 40; ++i) {
    f.Frame({Touch{1, {530, 960}, {100, 0}, TouchPhase::Moved},
             Touch{2, {550, 960}, {-100, 0}, TouchPhase::Moved}});
  }
  EXPECT_FLOAT_EQ(f.state.Scale(), 12.8f);
}

TEST(PaintViewTest, GridSitsOnWholeCellsRoundingHalvesToEven) {
  ViewFixture f;
  f.state.Scale(f.state.Limits().ScalePaint);
  // Centre (50, 50) and G = (32, 57): (50 - 16, 50 - 28.5) → (34, 22).
  ASSERT_TRUE(f.surface.Modes.back().Paint);
  EXPECT_EQ(f.surface.Modes.back().GridPosition, (picture::Int2{34, 22}));
  EXPECT_FLOAT_EQ(f.surface.Modes.back().GreyAlpha, 0.6f);
}

TEST(PaintViewTest, DragIsClampedAndTheFlingStopsBelow120) {
  ViewFixture f;
  f.state.Scale(80.0f);
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Began}});
  // A long drag to the right: the picture's left edge stops at the view's.
  for (int i = 0; i < 30; ++i) f.Frame({Touch{1, {500, 900}, {200, 0}, TouchPhase::Moved}});
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Ended}});
  EXPECT_NEAR(f.state.Rect()->XMin, 0.0f, 1e-3f);

  auto& viewport = f.state.Viewport();
  viewport.SetVelocity({-119, 119});
  f.state.FixedStep();
  EXPECT_FALSE(viewport.Moving());
  viewport.SetVelocity({-121, 0});
  f.state.FixedStep();
  EXPECT_TRUE(viewport.Moving());
  // Decelerating, it falls below the limit and is stopped by a fixed step.
  for (int i = 0; i < 120 && viewport.Moving(); ++i) {
    f.state.Update(1.0 / 60.0);
    f.state.FixedStep();
  }
  EXPECT_FALSE(viewport.Moving());
}

TEST(PaintViewTest, NarrowPictureStaysCentredOnItsShortAxis) {
  ViewFixture f({20, 100});
  f.state.Scale(20.0f);  // 400 units wide in a view of 1280
  f.Frame({Touch{1, {500, 900}, {}, TouchPhase::Began}});
  for (int i = 0; i < 5; ++i) f.Frame({Touch{1, {500, 900}, {100, 0}, TouchPhase::Moved}});
  EXPECT_NEAR(f.state.Viewport().PositionToScreenPoint({10, 50}).X, 540.0f, 0.5f);
}

// The mouse (finger 0) in paint mode: a drag is a brush over every cell it crosses.
struct MouseFixture : ViewFixture {
  MouseFixture() {
    state.Scale(100.0f);  // paint mode: a cell is 100 units, 84.375 pixels
    input.OnBrush = [this](std::span<const picture::Int2> cells, bool strokeStart) {
      strokes.emplace_back(cells.begin(), cells.end());
      strokeStarts.push_back(strokeStart);
    };
  }
  Vec2 At(float x, float y) { return state.Viewport().PositionToScreenPoint({x, y}); }
  // Down at `from`, then one move per point: a fast drag crosses many cells a frame.
  void Drag(Vec2 from, std::vector<Vec2> path) {
    Frame({Touch{platform::MouseFinger, from, {}, TouchPhase::Began}});
    Vec2 last = from;
    for (Vec2 p : path) {
      Frame({Touch{platform::MouseFinger, p, {p.X - last.X, p.Y - last.Y}, TouchPhase::Moved}});
      last = p;
    }
    Frame({Touch{platform::MouseFinger, last, {}, TouchPhase::Ended}});
    Frame({});
  }
  std::vector<picture::Int2> Brushed() const {
    std::vector<picture::Int2> all;
    for (const auto& s : strokes) all.insert(all.end(), s.begin(), s.end());
    return all;
  }
};

TEST(PaintViewTest, AMouseDragInPaintModeBrushesEveryCellOfItsPathAndNeverPans) {
  MouseFixture f;
  const Vec2 anchored = f.state.Viewport().AnchoredPosition();
  // One frame's move across six cells, from the press point on.
  f.Drag(f.At(45.5f, 50.5f), {f.At(51.5f, 50.5f)});
  const std::vector<picture::Int2> row{{45, 50}, {46, 50}, {47, 50}, {48, 50},
                                       {49, 50}, {50, 50}, {51, 50}};
  EXPECT_EQ(f.Brushed(), row);
  EXPECT_EQ(f.state.Viewport().AnchoredPosition(), anchored);
  EXPECT_TRUE(f.paints.empty());  // the drag's release is no tap
}

TEST(PaintViewTest, TheMouseBrushIsAPanInTheOverviewOrWhenTurnedOff) {
  for (const bool zoomedOut : {true, false}) {
    MouseFixture f;
    if (zoomedOut) {
      f.state.Scale(20.0f);
    } else {
      f.input.MouseDragPaints = false;
    }
    const Vec2 from = f.At(50.5f, 50.5f);
    f.Drag(from, {{from.X + 20, from.Y}, {from.X + 200, from.Y}});
    EXPECT_TRUE(f.strokes.empty()) << "zoomed out " << zoomedOut;
    // The picture followed the pointer (and glides on a little after the release).
    EXPECT_GE(f.At(50.5f, 50.5f).X, from.X + 199) << "zoomed out " << zoomedOut;
  }
}

TEST(PaintViewTest, QuickMouseClicksEachPaintWhereAFingersSecondTapDoesNot) {
  MouseFixture f;
  f.Tap({540, 960}, 1, platform::MouseFinger);
  f.Tap({560, 960}, 2, platform::MouseFinger);
  f.Tap({560, 960}, 2);
  EXPECT_EQ(f.paints.size(), 2u);
}

TEST(PaintViewTest, TheBrushPaintsOnlyWhatTheBodyShows) {
  MouseFixture f;
  f.input.BodyRect = {0, 300, 1080, 1300};  // a header and a footer cover the rest
  const Vec2 from = f.At(50.5f, 50.5f);
  // Straight up, out of the body and back: nothing above its top edge is painted.
  f.Drag(from, {{from.X, 100}, {from.X, from.Y}});
  const auto top = f.state.Viewport().ScreenPointToPosition({from.X, 300});
  ASSERT_TRUE(top);
  for (const auto cell : f.Brushed()) EXPECT_LE(cell.Y, static_cast<int>(std::floor(top->Y)));
  EXPECT_FALSE(f.Brushed().empty());
}

// A stroke comes frame by frame; only its first part says it starts one, so an undo can
// take the whole stroke back. The next drag starts again.
TEST(PaintViewTest, AStrokesFirstPartMarksItsStart) {
  MouseFixture f;
  f.Drag(f.At(47.5f, 50.5f), {f.At(49.5f, 50.5f), f.At(51.5f, 50.5f), f.At(53.5f, 50.5f)});
  f.Drag(f.At(47.5f, 52.5f), {f.At(49.5f, 52.5f), f.At(51.5f, 52.5f)});
  EXPECT_EQ(f.strokeStarts, (std::vector<bool>{true, false, false, true, false}));
}

}  // namespace
}  // namespace tinfold::game
