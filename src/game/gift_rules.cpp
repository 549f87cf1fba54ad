/*
 * Turns held gift counts and remote settings into amounts, an amount into cells to fill, and the
 * results into player messages, keeping no state between calls.
 */
#include "game/gift_rules.hpp"

namespace tinfold::game {

namespace {

// Going through unsigned keeps just the low 32 bits, so 2147483648 comes out as -2147483648.
std::int32_t Wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

std::array<std::int32_t, 4> GiftAmounts(const std::array<std::int32_t, 4>& held,
                                        const content::RemoteConfig& config) {
  using content::RemoteConfig;
  const std::array<std::int64_t, 3> pixels{config.Gift1Pixels, config.Gift2Pixels,
                                           config.Gift3Pixels};
  const std::array<std::int64_t, 3> bonus{config.Gift1Bonus, config.Gift2Bonus, config.Gift3Bonus};
  std::array<std::int32_t, 4> amounts{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::int32_t n = held[i];
    if (n < 1) continue;
    // Low 32 bits of each value, and the sum wraps in 32 bits as the amounts do.
    const std::int64_t product = static_cast<std::int64_t>(n - 1) * RemoteConfig::Low32(bonus[i]);
    // With pixels 100, bonus 20 and 3 held, the product is 2 × 20 = 40 and the amount 140.
    amounts[i] =
        Wrap32(static_cast<std::int64_t>(RemoteConfig::Low32(pixels[i])) + Wrap32(product));
  }
  amounts[3] = held[3];
  return amounts;
}

std::int32_t GiftCells(std::int32_t amount, const content::RemoteConfig& config) {
  // Unsigned multiplication wraps on overflow, where a signed one would be undefined.
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(amount) *
      static_cast<std::uint32_t>(content::RemoteConfig::Low32(config.GiftMultiplier)));
}

std::string Gift123Text(std::int32_t cells) {
  return "Please select an uncolored cell to\nfill " + std::to_string(cells) + " cells around it!";
}

std::string Gift4Text(std::int32_t painted, int colorIx) {
  // Colour indices start at 0, the numbers shown at 1.
  return "Filled " + std::to_string(painted) + " cells of color #" + std::to_string(colorIx + 1);
}

}  // namespace tinfold::game
