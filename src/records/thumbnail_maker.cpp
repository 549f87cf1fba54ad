/*
 * Draws a picture's thumbnail: the save record decides the look, the picture and screen shape
 * decide the bound, and the image is shrunk to fit before it is encoded as PNG. The save rebuild
 * calls MakeThumbnail too and compares its pixels with stored files, so after a change to the
 * drawing or scaling, thumbnails stored earlier may no longer be recognised as finished.
 */
#include "records/thumbnail_maker.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "codec/png_encoder.hpp"
#include "imageutil/texture_ext.hpp"
#include "picture/binary_reader.hpp"
#include "picture/progress_file.hpp"
#include "picture/progress_image.hpp"
#include "records/constants.hpp"

namespace tinfold::content {

ThumbnailLook LookOf(const PictureSave* save, bool imported) {
  if (!save) return ThumbnailLook::Grey;
  // The end is tested first, since a finished record usually has a start as well. A catalogue
  // record with an end but no start gets past both tests and stays grey.
  if (save->End.IsSet() && (imported || save->Start.IsSet())) return ThumbnailLook::Colour;
  if (imported || save->Start.IsSet()) return ThumbnailLook::Progress;
  return ThumbnailLook::Grey;
}

ThumbnailSize ThumbnailSizeFor(const Picture& entry, bool widescreen) {
  // The widescreen bound is the same for all pictures, so `IsBig` matters only below.
  if (widescreen) return {Constants::ThumbnailWidth_Wide, Constants::ThumbnailHeight_Wide};
  if (entry.IsBig) return {Constants::ThumbnailBigWidth, Constants::ThumbnailBigHeight};
  return {Constants::ThumbnailNormalWidth, Constants::ThumbnailNormalHeight};
}

imageutil::RgbImage FitThumbnail(imageutil::RgbImage image, ThumbnailSize bound) {
  // An empty image is returned as it is, which also keeps the divisions below from dividing by 0.
  if (image.Width <= 0 || image.Height <= 0) return image;
  if (image.Width <= bound.Width && image.Height <= bound.Height) return image;
  // The smaller ratio lets both sides fit and keeps the proportions. For 1000 × 500 in 580 × 380
  // the ratios are 0.58 and 0.76, so the result is 580 × 290.
  const double d = std::min(static_cast<double>(bound.Width) / image.Width,
                            static_cast<double>(bound.Height) / image.Height);
  // A very narrow picture could round to a side of 0; it keeps at least one pixel.
  const int width = std::max(1, static_cast<int>(std::lround(d * image.Width)));
  const int height = std::max(1, static_cast<int>(std::lround(d * image.Height)));
  return imageutil::TextureExt::Scale(std::move(image), std::min(width, bound.Width),
                                      std::min(height, bound.Height));
}

imageutil::RgbImage MakeThumbnail(picture::PaintData paintData, ThumbnailLook look,
                                  const Picture& entry, bool widescreen) {
  imageutil::RgbImage image = look == ThumbnailLook::Colour ? picture::FullColorImage(paintData)
                                                            : picture::ProgressImage(paintData);
  // The full-size picture goes as soon as its image exists.
  paintData = {};
  return FitThumbnail(std::move(image), ThumbnailSizeFor(entry, widescreen));
}

Result<platform::Bytes> ThumbnailPng(const platform::Bytes& record,
                                     const platform::Bytes& progressFile, ThumbnailLook look,
                                     const Picture& entry, bool widescreen) {
  picture::BinaryReader reader(record);
  auto paintData = picture::PaintData::FromBinaryReader(reader);
  if (!paintData) return std::unexpected(paintData.error());
  // The marks must be in place before drawing, as ProgressImage reads them from the paint data.
  if (look == ThumbnailLook::Progress) {
    // A progress file that is missing or does not decode leaves the picture unpainted.
    paintData->Process = picture::ProgressFile::DecodeOrBlank(
        progressFile, static_cast<std::size_t>(paintData->CellCount()));
  }
  if (look != ThumbnailLook::Grey) {
    return codec::EncodePng(MakeThumbnail(std::move(*paintData), look, entry, widescreen));
  }
  // Every pixel of an unpainted picture is grey: one channel holds it, a third of the
  // bytes to filter and compress. The buffer serves the next picture too.
  const imageutil::RgbImage image =
      FitThumbnail(picture::ProgressImage(*paintData), ThumbnailSizeFor(entry, widescreen));
  // One buffer per thread, so workers do not share it. Old contents do no harm: it is resized to
  // the image and every byte is overwritten.
  thread_local std::vector<std::uint8_t> grey;
  grey.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
  // The image has three bytes per pixel, equal for grey, so the first of each is enough: pixel 2
  // is taken from byte 6.
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = image.Pixels[i * 3];
  return codec::EncodePng(grey, image.Width, image.Height, 1);
}

// The save rebuild gets the picture name back by cutting off ".png", so the ending must match
// there.
std::string ThumbnailPath(const std::string& pictureName) {
  return "thumbnails/" + pictureName + ".png";
}

}  // namespace tinfold::content
