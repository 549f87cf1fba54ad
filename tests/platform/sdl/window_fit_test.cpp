#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/sdl/sdl_window.hpp"

namespace tinfold::platform::sdl {
namespace {

TEST(WindowFitTest, AFirstWindowLeavesRoomAndARememberedOneKeepsItsSize) {
  struct Case {
    float W, H, UsableW, UsableH;
    bool Remembered;
    float Expected;
  };
  const Case cases[] = {
      {540, 960, 1920, 1080, false, 1.0f},            // fits with room to spare
      {700, 1000, 1920, 1080, false, 993.6f / 1000},  // a first window keeps room for the title bar
      {700, 1000, 1920, 1080, true, 1.0f},            // as the player left it
      {700, 1400, 1920, 1080, true, 1080.0f / 1400},  // moved to a smaller display: still shrunk
      {0, 960, 1920, 1080, false, 1.0f},              // nothing to scale
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(FitScale(c.W, c.H, c.UsableW, c.UsableH, c.Remembered), c.Expected)
        << c.W << "x" << c.H << (c.Remembered ? " remembered" : " first");
  }
}

TEST(WindowFitTest, DesktopScaleIsTheLargerOfTheDisplaysDensityAndTheDesktopsScale) {
  struct Case {
    float Dpi;
    const char* GdkScale;
    bool Logical;
    float Expected;
  };
  const Case cases[] = {
      {96, nullptr, false, 1},      {0, nullptr, false, 1},  // a display that does not say
      {192, nullptr, false, 2},     {144, nullptr, false, 1.5f}, {120, nullptr, false, 1.25f},
      {110, nullptr, false, 1.25f},                        // quarter steps
      {72, nullptr, false, 1},                             // never smaller than the design
      {96, "2", false, 2},          {192, "1", false, 2},  // the larger one
      {96, "2.5", false, 1},        {96, "0", false, 1},         {96, "x", false, 1},
      {96, "", false, 1},           {960, nullptr, false, 4},  // at most 4
      {192, "2", true, 1},  // Wayland's points are the desktop's logical ones already
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(DesktopScale(c.Dpi, c.GdkScale, c.Logical), c.Expected)
        << c.Dpi << " dpi, GDK_SCALE " << (c.GdkScale ? c.GdkScale : "unset")
        << (c.Logical ? ", logical points" : "");
  }
}

TEST(WindowFitTest, AWindowNeedsADisplayUnlessTheDriverNeedsNone) {
  EXPECT_EQ(NoDisplayReason(":0", nullptr, nullptr), "");
  EXPECT_EQ(NoDisplayReason(nullptr, "wayland-0", nullptr), "");
  EXPECT_EQ(NoDisplayReason(nullptr, nullptr, "offscreen"), "");
  EXPECT_EQ(NoDisplayReason(nullptr, nullptr, "kmsdrm"), "");
  for (const char* driver : {static_cast<const char*>(nullptr), "", "x11", "wayland"}) {
    EXPECT_EQ(NoDisplayReason("", nullptr, driver),
              "no display: set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
  }
}

// A window kept too small to see, or on a display since unplugged, must not come back so.
TEST(WindowFitTest, ARememberedWindowComesBackOnlyWhereAndAsLargeAsItCanBeUsed) {
  // A 1920 × 1080 display with a panel at the top, a 1280 × 1024 one to its right, and a
  // small one far below.
  const std::vector<DisplayArea> displays = {
      {0, 0, 1920, 1080, 0, 40, 1920, 1040, 1},
      {1920, 0, 1280, 1024, 1920, 0, 1280, 1024, 1},
      {0, 3000, 320, 480, 0, 3000, 320, 480, 1},
  };
  const WindowPlacement centred{540, 960, 0, std::nullopt, false, false};
  struct Case {
    const char* What;
    std::optional<WindowState> Kept;
    WindowPlacement Expected;
  };
  const Case cases[] = {
      {"a first start", std::nullopt, centred},
      {"as it was left",
       WindowState{700, 900, Vec2{100, 80}, false},
       {700, 900, 0, Vec2{100, 80}, false, true}},
      {"on the second display, full screen",
       WindowState{800, 700, Vec2{2000, 50}, true},
       {800, 700, 1, Vec2{2000, 50}, true, true}},
      {"a place on no display",
       WindowState{700, 900, Vec2{-5000, 80}, false},
       {700, 900, 0, std::nullopt, false, true}},
      {"1 x 1", WindowState{1, 1, Vec2{100, 80}, false}, centred},
      {"1 x 1 full screen", WindowState{1, 1, Vec2{100, 80}, true}, centred},
      {"too narrow", WindowState{MinimumSide - 1, 900, Vec2{100, 80}, false}, centred},
      {"too low, without a place", WindowState{700, MinimumSide - 1, std::nullopt, false}, centred},
      {"the whole of a display smaller than the minimum",
       WindowState{320, 400, Vec2{0, 3000}, false},
       {320, 400, 2, Vec2{0, 3000}, false, true}},
      {"less than a small display", WindowState{300, 300, Vec2{0, 3000}, false}, centred},
  };
  for (const auto& c : cases) {
    WindowOptions options;
    options.Remembered = c.Kept;
    EXPECT_EQ(PlaceWindow(options, displays), c.Expected) << c.What;
  }
}

}  // namespace
}  // namespace tinfold::platform::sdl
