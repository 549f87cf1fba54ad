/*
 * Takes an encoded photo to a stored picture record. DecodePhoto yields the pixels with their
 * turn, ImportSizes the scale for each size level, and AnalyzeLevel or MakeVariant the scaled
 * images with fewer colours; MakeImportedPicture then converts one of those to palette indices.
 * The photo is only read after decoding, so several levels can work on it at once, sharing just
 * the progress counter.
 */
#include "import/photo_import.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "codec/decode_image.hpp"
#include "imageutil/image_util.hpp"
#include "imageutil/texture_ext.hpp"
#include "picture/color.hpp"
#include "picture/paint_data.hpp"

namespace tinfold::import {

using imageutil::ImageUtil;
using imageutil::RgbImage;

std::array<LevelSize, LevelCount> ImportSizes(int width, int height) {
  std::array<LevelSize, LevelCount> sizes{};
  const float cells = static_cast<float>(width) * static_cast<float>(height);
  for (int i = 0; i < LevelCount; ++i) {
    // Area grows with the square of the scale, hence the root. For 1024 × 1024 and a target of
    // 16384 cells it is √(1/64) = 0.125, giving 128 × 128. Neither side may be 0, as their product
    // is the divisor.
    float scale = std::sqrt(static_cast<float>(SizeLevel[i]) / cells);
    sizes[i] =
        LevelSize{ImageUtil::ScaledSize(width, scale), ImageUtil::ScaledSize(height, scale), scale};
  }
  return sizes;
}

imageutil::PixelGrid UprightPhoto::Upright() const {
  return imageutil::PixelGrid::Turned(Stored.Pixels.data(), Stored.Width, Stored.Height, Rotate);
}

namespace {

RgbImage MakePreview(const UprightPhoto& photo) {
  const RgbImage& stored = photo.Stored;
  const int longSide = std::max(stored.Width, stored.Height);
  if (longSide <= PreviewSide) return imageutil::TextureExt::Rotate(stored, photo.Rotate);
  // Fitted in the stored orientation, where the rows are read in order, then turned: the
  // preview only has to look like the photo.
  const auto fit = [longSide](int side) {
    // A 4000 × 3000 photo becomes 2048 × 1536. The product is taken in 64 bits because a very long
    // side times 2048 can exceed an int, and the minimum of 1 keeps a very thin photo from losing
    // its short side.
    return std::max(1, static_cast<int>(std::int64_t{side} * PreviewSide / longSide));
  };
  return imageutil::TextureExt::Rotate(
      imageutil::TextureExt::Scale(stored, fit(stored.Width), fit(stored.Height)), photo.Rotate);
}

}  // namespace

Result<UprightPhoto> DecodePhoto(std::span<const std::uint8_t> bytes, int rotate,
                                 const PhotoDecoding& decoding) {
  auto size = codec::ReadImageSize(bytes);
  if (!size) return std::unexpected(size.error());
  const auto pixels = static_cast<std::uint64_t>(size->first) * size->second;
  if (pixels > decoding.MaxPixels) {
    return Fail("the photo has " + std::to_string(size->first) + " x " +
                std::to_string(size->second) + " pixels, more than the " +
                std::to_string(decoding.MaxPixels) + " a photo may have");
  }
  auto image = codec::DecodeImage(bytes, codec::RowOrder::BottomUp, codec::ScanDamage::Refuse);
  if (!image) return std::unexpected(image.error());
  UprightPhoto photo;
  photo.Stored = std::move(*image);
  // Any other value becomes 0, so Width, Height and Upright see one of the four turns they are
  // meant for.
  photo.Rotate = rotate == 90 || rotate == 180 || rotate == 270 ? rotate : 0;
  // Must follow the two assignments above, as the preview is built from both the stored pixels and
  // the turn.
  if (decoding.MakePreview) photo.Preview = MakePreview(photo);
  return photo;
}

std::array<RgbImage, LevelCount> AnalyzeLevel(const UprightPhoto& photo, const LevelSize& size,
                                              std::atomic<int>& progress,
                                              const platform::CancellationToken& cancel) {
  std::array<RgbImage, LevelCount> variants{};
  if (cancel.IsCancellationRequested()) return variants;
  RgbImage scaled = ImageUtil::Scale(photo.Upright(), size.Scale);
  for (int c = 0; c < LevelCount; ++c) {
    if (cancel.IsCancellationRequested()) break;
    // The quantizer reduces its image in place, so each variant needs its own copy of the
    // unreduced scaling; the last takes the original, which is not needed again.
    variants[c] = c + 1 < LevelCount ? scaled : std::move(scaled);
    ImageUtil::ColorQuantizer(variants[c], ColorLevel[c], false);
    // Relaxed order is enough: the counter is a mere count, and the pixels travel by the return
    // value.
    progress.fetch_add(1, std::memory_order_relaxed);
  }
  return variants;
}

// `colorLevel` must be 0 to 3, as it indexes ColorLevel unchecked.
RgbImage MakeVariant(const UprightPhoto& photo, const LevelSize& size, int colorLevel) {
  RgbImage variant = ImageUtil::Scale(photo.Upright(), size.Scale);
  ImageUtil::ColorQuantizer(variant, ColorLevel[static_cast<std::size_t>(colorLevel)], false);
  return variant;
}

Result<ImportedPicture> MakeImportedPicture(const RgbImage& variant) {
  const auto cells = static_cast<std::size_t>(variant.Width) * variant.Height;
  // The side tests come first, because `cells` means nothing when a side is negative.
  if (variant.Width <= 0 || variant.Height <= 0 || variant.Pixels.size() < cells * 3) {
    return Fail("the variant has no pixels");
  }
  auto palette = ImageUtil::PaletteIx(variant.Pixels);
  // Indices are stored in one byte per cell, so the palette has to stay small enough for the cast
  // below.
  if (palette.size() > 255) return Fail("the variant has more than 255 colours");

  picture::PaintData data;
  data.Width = variant.Width;
  data.Height = variant.Height;
  for (const auto& entry : palette) {
    picture::ByteColor c{static_cast<std::uint8_t>(imageutil::RedOf(entry.Color)),
                         static_cast<std::uint8_t>(imageutil::GreenOf(entry.Color)),
                         static_cast<std::uint8_t>(imageutil::BlueOf(entry.Color))};
    // Colours are appended in the map's own order, because the indices written below refer to
    // positions in this list.
    data.Palette.push_back(picture::ToColor(c));
  }
  ImportedPicture result;
  result.Width = variant.Width;
  result.Height = variant.Height;
  result.Colors = static_cast<int>(palette.size());
  data.Indexs.resize(cells);
  for (std::size_t i = 0; i < cells; ++i) {
    const std::uint8_t* p = &variant.Pixels[i * 3];
    // The lookup is dereferenced without a test: the map was built from these same pixels, so each
    // colour is in it.
    auto index = *palette.Find(imageutil::PackColor(p[0], p[1], p[2]));
    data.Indexs[i] = static_cast<std::uint8_t>(index);
  }
  auto record = data.ToBytes();
  if (!record) return std::unexpected(record.error());
  result.Record = std::move(*record);
  return result;
}

}  // namespace tinfold::import
