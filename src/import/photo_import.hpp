#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "import/imageutil/rgb_image.hpp"
#include "platform/cancellation.hpp"
#include "platform/result.hpp"

namespace tinfold::import {

// Target cell counts of the four picture sizes (128², 256², 320², 440²) and the palette
// limits of the four colour levels offered for an imported photo.
inline constexpr std::array<int, 4> SizeLevel{16384, 65536, 102400, 193600};
inline constexpr std::array<int, 4> ColorLevel{8, 16, 24, 32};
inline constexpr int LevelCount = 4;
inline constexpr int VariantCount = LevelCount * LevelCount;
// A photo narrower or lower than this is refused.
inline constexpr int MinPhotoSide = 256;

// The cells of one size level: ⌊scale × width⌋ × ⌊scale × height⌋.
struct LevelSize {
  int Width = 0;
  int Height = 0;
  float Scale = 0;
};

// The four sizes of an upright photo; a photo smaller than a level is enlarged for it.
std::array<LevelSize, LevelCount> ImportSizes(int width, int height);

// A decoded photo turned upright, rows from the bottom up as picture records order cells.
struct UprightPhoto {
  imageutil::RgbImage Image;
  int Rotate = 0;  // clockwise degrees applied
  // Large enough to import; a refused photo is still shown as a preview.
  bool Loaded() const { return Image.Width >= MinPhotoSide && Image.Height >= MinPhotoSide; }
};

// Decodes a PNG or JPEG and turns it by `rotate` clockwise degrees (0, 90, 180, 270).
Result<UprightPhoto> DecodePhoto(std::span<const std::uint8_t> bytes, int rotate);

// The four colour variants of one size level, reduced one after the other (slot c has at
// most ColorLevel[c] colours). `progress` grows by one per finished variant. When `cancel`
// is set before a variant, the rest are left empty.
std::array<imageutil::RgbImage, LevelCount> AnalyzeLevel(const imageutil::RgbImage& photo,
                                                         const LevelSize& size,
                                                         std::atomic<int>& progress,
                                                         const platform::CancellationToken& cancel);

// One variant alone: the photo scaled to `size` and reduced to ColorLevel[colorLevel]
// colours, the same bytes as slot `colorLevel` of AnalyzeLevel.
imageutil::RgbImage MakeVariant(const imageutil::RgbImage& photo, const LevelSize& size,
                                int colorLevel);

// A chosen variant as the game stores it: the picture record's bytes and its palette size.
struct ImportedPicture {
  std::vector<std::uint8_t> Record;
  int Width = 0;
  int Height = 0;
  int Colors = 0;
};

// Numbers the variant's colours in order of first appearance and writes the record.
Result<ImportedPicture> MakeImportedPicture(const imageutil::RgbImage& variant);

}  // namespace tinfold::import
