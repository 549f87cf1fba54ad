#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tinfold::platform::sdl
