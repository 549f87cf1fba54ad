#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "remote/remote_config.hpp"

namespace tinfold::game {

// The icon of each gift id: three pixel gifts of growing size and the colour gift.
inline constexpr std::array<const char*, 4> GiftIcons{
    "\xF0\x9F\x8E\x88",  // balloon: the small pixel gift
    "\xF0\x9F\x8E\x81",  // wrapped gift
    "\xF0\x9F\x92\x8E",  // gem: the large pixel gift
    "\xF0\x9F\x8E\xA8",  // palette: the colour gift
};

// The shown and spent amount of each gift: a pixel gift held n times is worth
// Pixels + (n - 1) × Bonus (32-bit arithmetic), 0 when none is held; the colour
// gift's amount is the number held.
std::array<std::int32_t, 4> GiftAmounts(const std::array<std::int32_t, 4>& held,
                                        const content::RemoteConfig& config);

// The cells a pixel gift of this amount spreads: amount × GiftMultiplier in 32 bits,
// as the amounts are kept.
std::int32_t GiftCells(std::int32_t amount, const content::RemoteConfig& config);

// The pixel gift hint. It names the cells the tap will fill (after the multiplier), so
// the player is promised what the gift then paints.
std::string Gift123Text(std::int32_t cells);
// The colour gift notice: the cells newly painted and the colour's number.
std::string Gift4Text(std::int32_t painted, int colorIx);

}  // namespace tinfold::game
