/*
 * Decides whether a tool tap finds a gift and where its chest appears. BeginPaint draws the gift
 * and records the paintable cells round the tap; EndPaint compares that record with the board
 * after painting and picks one matching pair at random. Start must come first, since both steps
 * ask paintTools about cells.
 */
#include "game/chest.hpp"

#include <vector>

namespace tinfold::game {

using content::RemoteConfig;
using picture::Int2;

void Chest::Start(picture::PaintTools& tools) {
  paintTools = &tools;
  if (view) view->SetVisible(true);
}

void Chest::BeginPaint(Int2 pixel, const RemoteConfig& config) {
  GiftId = NoGift;
  ++giftDelayCount;
  // The failed checks and rolls below do not reset the count, so once the delay is reached each
  // tap may roll until a gift is drawn.
  if (giftDelayCount < RemoteConfig::Low32(config.GiftDelay)) return;
  if (networkAvailable && !networkAvailable()) return;

  if (random.Range(0, 100) >= RemoteConfig::Low32(config.GiftPercent)) return;
  const int b = random.Range(0, 100);
  // Cumulative percentages in 64 bits: tuned values may add up past int32.
  const std::array<std::int64_t, 4> percents{
      RemoteConfig::Low32(config.Gift1Percent), RemoteConfig::Low32(config.Gift2Percent),
      RemoteConfig::Low32(config.Gift3Percent), RemoteConfig::Low32(config.Gift4Percent)};
  // With percentages 40, 30, 20 and 10, b = 65 is past 40 but below 70, so gift 1 is drawn; a
  // total under 100 leaves some rolls without a gift.
  std::int64_t sum = 0;
  for (int id = 0; id < 4; ++id) {
    sum += percents[static_cast<std::size_t>(id)];
    if (b < sum) {
      GiftId = id;
      break;
    }
  }
  if (GiftId < 0) return;
  giftDelayCount = 0;

  startPixel = Int2{pixel.X - 3, pixel.Y - 3};
  for (int dx = 0; dx < Window; ++dx) {
    for (int dy = 0; dy < Window; ++dy) {
      const Int2 cell{startPixel.X + dx, startPixel.Y + dy};
      cache[static_cast<std::size_t>(dx)][static_cast<std::size_t>(dy)] =
          paintTools->CanPaint(cell) ? paintTools->PicIx(cell) : -1;
    }
  }
}

void Chest::EndPaint() {
  if (GiftId < 0) return;
  auto wasOpenNowPainted = [&](int dx, int dy) {
    const Int2 cell{startPixel.X + dx, startPixel.Y + dy};
    return cache[static_cast<std::size_t>(dx)][static_cast<std::size_t>(dy)] >= 0 &&
           !paintTools->CanPaint(cell);
  };
  std::vector<Int2> candidates;
  for (int dy = 0; dy < Window; ++dy) {
    for (int dx = 1; dx < Window; ++dx) {
      if (wasOpenNowPainted(dx - 1, dy) && wasOpenNowPainted(dx, dy)) {
        candidates.push_back(Int2{dx - 1, dy});
      }
    }
  }
  if (candidates.empty()) {
    GiftId = NoGift;
    return;
  }
  const Int2 left =
      candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
  // A pair in columns 9 and 10 gives x = 10, the right cell's column.
  position = platform::Vec2{static_cast<float>(startPixel.X + 1 + left.X),
                            static_cast<float>(startPixel.Y + left.Y)};
  if (view) view->PopUp(*position);
}

}  // namespace tinfold::game
