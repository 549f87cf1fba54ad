#pragma once

#include <cstddef>
#include <cstdint>

namespace tinfold::codec {

// PNG filter types (the byte in front of each filtered row).
enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Writes the filter type byte and the row filtered with that type to out (1 + rowBytes
// bytes). prior is the unfiltered row above; the first row passes a row of zeros.
void FilterRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prior,
               std::size_t rowBytes, int bytesPerPixel, std::uint8_t* out);

// The same with the filter whose output, read as signed bytes, has the smallest sum of
// absolute values (ties to the lower type), the usual adaptive choice.
void FilterRowMinSad(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
                     int bytesPerPixel, std::uint8_t* out);

// Undoes one row's filter: `filtered` is the row after its type byte `filter`, `prior` the
// unfiltered row above (zeros for the first row), `out` gets rowBytes bytes. `out` may lie
// at or before `filtered` in the same buffer (each byte is read before anything at or after
// it is written), but not over `prior`. Pixels of 1, 3 or 4 bytes; returns false for other sizes
// and for a type byte that is not a PNG filter.
bool UnfilterRow(std::uint8_t filter, const std::uint8_t* filtered, const std::uint8_t* prior,
                 std::size_t rowBytes, int bytesPerPixel, std::uint8_t* out);

}  // namespace tinfold::codec
