/*
 * Reads a photo's orientation tag with libexif and maps it to an upright rotation; a tag that
 * cannot be used counts as 1, which means no rotation.
 */
#include "codec/exif_orientation.hpp"

#include <libexif/exif-data.h>

#include <memory>

namespace tinfold::codec {
namespace {

struct ExifDeleter {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

int ReadExifOrientation(std::span<const std::uint8_t> data) {
  if (data.empty()) return 1;
  // libexif finds the APP1 block in the JPEG stream itself.
  std::unique_ptr<ExifData, ExifDeleter> exif(
      exif_data_new_from_data(data.data(), static_cast<unsigned int>(data.size())));
  if (!exif) return 1;
  ExifEntry* entry = exif_data_get_entry(exif.get(), EXIF_TAG_ORIENTATION);
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) {
    return 1;
  }
  // The value follows the EXIF block's own byte order: bytes 00 06 are 6 in big-endian but 1536 in
  // little-endian, which the range check turns into 1.
  int orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

int RotationForOrientation(int orientation) {
  switch (orientation) {
    case 3:
      return 180;
    case 6:
      return 90;
    case 8:
      return 270;
    default:
      return 0;
  }
}

}  // namespace tinfold::codec
