#pragma once

#include <cstdint>
#include <string>

namespace tinfold::sheet {

// A plain English name for a colour, as a player would say it ("light blue", "dark
// red", "grey"): a hue family from the hue, "light" and "dark" from the lightness, greys
// for colours with little saturation, browns for dark oranges.
std::string ColorName(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// "#RRGGBB", upper case.
std::string HexColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace tinfold::sheet
