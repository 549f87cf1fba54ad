#pragma once

#include <cstdint>
#include <span>

namespace tinfold::codec {

// The EXIF "Orientation" tag (1 to 8) of a JPEG file's data; 1 when the file has no
// EXIF block, no such tag or a value out of range.
int ReadExifOrientation(std::span<const std::uint8_t> data);

// Clockwise rotation in degrees that shows a photo of this orientation upright: 3 → 180,
// 6 → 90, 8 → 270, every other value (the mirrored ones too) → 0.
int RotationForOrientation(int orientation);

}  // namespace tinfold::codec
