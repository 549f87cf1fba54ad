#include "records/thumbnail_maker.hpp"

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
  if (save->End.IsSet() && (imported || save->Start.IsSet())) return ThumbnailLook::Colour;
  if (imported || save->Start.IsSet()) return ThumbnailLook::Progress;
  return ThumbnailLook::Grey;
}

ThumbnailSize ThumbnailSizeFor(const Picture& entry, bool widescreen) {
  if (widescreen) return {Constants::ThumbnailWidth_Wide, Constants::ThumbnailHeight_Wide};
  if (entry.IsBig) return {Constants::ThumbnailBigWidth, Constants::ThumbnailBigHeight};
  return {Constants::ThumbnailNormalWidth, Constants::ThumbnailNormalHeight};
}

imageutil::RgbImage MakeThumbnail(picture::PaintData paintData, ThumbnailLook look,
                                  const Picture& entry, bool widescreen) {
  imageutil::RgbImage image = look == ThumbnailLook::Colour ? picture::FullColorImage(paintData)
                                                            : picture::ProgressImage(paintData);
  // The full-size picture goes as soon as its image exists.
  paintData = {};
  auto size = ThumbnailSizeFor(entry, widescreen);
  return imageutil::TextureExt::Thumbnail(std::move(image), size.Width, size.Height, entry.PivotX,
                                          entry.PivotY);
}

Result<platform::Bytes> ThumbnailPng(const platform::Bytes& record,
                                     const platform::Bytes& progressFile, ThumbnailLook look,
                                     const Picture& entry, bool widescreen) {
  picture::BinaryReader reader(record);
  auto paintData = picture::PaintData::FromBinaryReader(reader);
  if (!paintData) return std::unexpected(paintData.error());
  if (look == ThumbnailLook::Progress) {
    // A progress file that is missing or does not decode leaves the picture unpainted.
    paintData->Process = picture::ProgressFile::DecodeOrBlank(
        progressFile, static_cast<std::size_t>(paintData->CellCount()));
  }
  if (look != ThumbnailLook::Grey) {
    return codec::EncodePng(MakeThumbnail(std::move(*paintData), look, entry, widescreen));
  }
  // Every pixel of an unpainted picture is grey: one channel holds it, a third of the
  // bytes to scale, filter and compress. The buffer serves the next picture too.
  const imageutil::RgbImage image = picture::ProgressImage(*paintData);
  const auto size = ThumbnailSizeFor(entry, widescreen);
  thread_local std::vector<std::uint8_t> grey;
  imageutil::TextureExt::GreyThumbnail(image, size.Width, size.Height, entry.PivotX, entry.PivotY,
                                       grey);
  return codec::EncodePng(grey, size.Width, size.Height, 1);
}

std::string ThumbnailPath(const std::string& pictureName) {
  return "thumbnails/" + pictureName + ".png";
}

}  // namespace tinfold::content
