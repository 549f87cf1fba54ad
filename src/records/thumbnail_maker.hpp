#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imageutil/rgb_image.hpp"
#include "picture/paint_data.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "records/game_records.hpp"

namespace tinfold::content {

// How a picture's thumbnail shows it.
enum class ThumbnailLook {
  Grey,      // not started: every cell grey
  Progress,  // started: painted cells in colour, the others grey
  Colour,    // finished: every cell in colour
};

struct ThumbnailSize {
  int Width = 0;
  int Height = 0;
};

// Which look a picture's save record asks for. Catalogue pictures count as started only
// with Start set; imported pictures with any record.
ThumbnailLook LookOf(const PictureSave* save, bool imported);

// 400 × 300 on a widescreen; else 600 × 300 for a big picture and 580 × 380 otherwise:
// the most pixels a thumbnail has on each side.
ThumbnailSize ThumbnailSizeFor(const Picture& entry, bool widescreen);

// The thumbnail of a picture's image (one pixel a cell): the whole picture, so none of it
// is cut off. One pixel a cell while it fits into `bound`, for the lobby to draw at whole
// pixels a cell; a larger picture is scaled down to fit.
imageutil::RgbImage FitThumbnail(imageutil::RgbImage image, ThumbnailSize bound);

// The thumbnail image: the picture drawn with its look (progress marks from `process`,
// which is ignored for the other looks), whole, by FitThumbnail.
imageutil::RgbImage MakeThumbnail(picture::PaintData paintData, ThumbnailLook look,
                                  const Picture& entry, bool widescreen);

// The thumbnail of a picture record, as the PNG the folder "thumbnails" holds. `record`
// is the whole record; `progressFile` the bytes of its progress file (may be empty).
// Runs on a worker: it touches nothing but its arguments.
Result<platform::Bytes> ThumbnailPng(const platform::Bytes& record,
                                     const platform::Bytes& progressFile, ThumbnailLook look,
                                     const Picture& entry, bool widescreen);

// "thumbnails/<name>.png"
std::string ThumbnailPath(const std::string& pictureName);

}  // namespace tinfold::content
