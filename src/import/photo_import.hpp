#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "imageutil/bilinear.hpp"
#include "imageutil/rgb_image.hpp"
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

// The largest photo the import takes, 16,777,216 pixels (4096 × 4096): its analysis takes a
// few hundred megabytes. A larger one, which a small PNG can claim, is refused from its
// header before anything is decoded.
inline constexpr std::uint64_t MaxPhotoPixels = std::uint64_t{1} << 24;
// The preview of a photo is at most this many pixels a side: more than any screen's preview
// area shows, a fraction of a phone photo's texture.
inline constexpr int PreviewSide = 2048;

// A decoded photo and the turn that makes it upright. The pixels are kept as stored: the
// scaling reads them through the turn, which gives the same bytes as a turned copy would.
struct UprightPhoto {
  UprightPhoto() = default;
  explicit UprightPhoto(imageutil::RgbImage stored, int rotate = 0)
      : Stored(std::move(stored)), Rotate(rotate) {}

  imageutil::RgbImage Stored;  // rows from the bottom up, before the turn
  int Rotate = 0;              // clockwise degrees: 0, 90, 180 or 270
  // The upright photo for the screen, fitted into PreviewSide × PreviewSide (empty unless
  // asked for).
  imageutil::RgbImage Preview;

  // The upright size.
  int Width() const { return Rotate == 90 || Rotate == 270 ? Stored.Height : Stored.Width; }
  int Height() const { return Rotate == 90 || Rotate == 270 ? Stored.Width : Stored.Height; }
  // Large enough to import; a refused photo is still shown as a preview.
  bool Loaded() const { return Width() >= MinPhotoSide && Height() >= MinPhotoSide; }
  // The upright pixels, read in place.
  imageutil::PixelGrid Upright() const;
};

struct PhotoDecoding {
  std::uint64_t MaxPixels = MaxPhotoPixels;
  bool MakePreview = false;
};

// Decodes a PNG or JPEG that decodes whole (a cut or corrupt file is an error, not a
// half-grey photo), to be turned by `rotate` clockwise degrees (0, 90, 180, 270). A photo
// whose header gives more than `MaxPixels` is refused before it is decoded.
Result<UprightPhoto> DecodePhoto(std::span<const std::uint8_t> bytes, int rotate,
                                 const PhotoDecoding& decoding = {});

// The four colour variants of one size level, reduced one after the other (slot c has at
// most ColorLevel[c] colours). `progress` grows by one per finished variant. When `cancel`
// is set before a variant, the rest are left empty.
std::array<imageutil::RgbImage, LevelCount> AnalyzeLevel(const UprightPhoto& photo,
                                                         const LevelSize& size,
                                                         std::atomic<int>& progress,
                                                         const platform::CancellationToken& cancel);

// One variant alone: the photo scaled to `size` and reduced to ColorLevel[colorLevel]
// colours, the same bytes as slot `colorLevel` of AnalyzeLevel.
imageutil::RgbImage MakeVariant(const UprightPhoto& photo, const LevelSize& size, int colorLevel);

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
