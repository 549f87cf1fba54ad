#pragma once

#include <array>
#include <functional>
#include <optional>

#include "game/random_source.hpp"
#include "game/view_interfaces.hpp"
#include "picture/int2.hpp"
#include "picture/paint_tools.hpp"
#include "remote/remote_config.hpp"

namespace tinfold::game {

// The gift box that a tool tap can find. BeginPaint rolls before the tools paint
// and keeps a 7 × 7 snapshot of the open cells round the tap; EndPaint, after the
// tools, puts the chest on two horizontally adjacent cells that the tap painted, or
// drops the gift when there are none.
class Chest {
 public:
  static constexpr int Window = 7;
  static constexpr int NoGift = -1;

  // `view` may be null (benchmarks); `networkAvailable` empty means always online.
  Chest(RandomSource& random, IChestView* view, std::function<bool()> networkAvailable = {})
      : random(random), view(view), networkAvailable(std::move(networkAvailable)) {}

  // Hidden until the paint controller has its tools.
  void Start(picture::PaintTools& tools);

  void BeginPaint(picture::Int2 pixel, const content::RemoteConfig& config);
  void EndPaint();

  // The gift found by the current tap, or NoGift.
  int GiftId = NoGift;

  int GiftDelayCount() const { return giftDelayCount; }
  // Where the chest was put last (lower-left corner, picture units).
  std::optional<platform::Vec2> Position() const { return position; }

 private:
  RandomSource& random;
  IChestView* view;
  std::function<bool()> networkAvailable;
  picture::PaintTools* paintTools = nullptr;

  int giftDelayCount = 0;  // tool taps since the last gift was found
  picture::Int2 startPixel;
  // Palette index of each window cell that was open before the tap, else -1;
  // indexed [dx][dy].
  std::array<std::array<int, Window>, Window> cache{};
  std::optional<platform::Vec2> position;
};

}  // namespace tinfold::game
