/*
 * Produces PNG files in memory with libpng, as reference input for decoder tests. WriteWithLibpng
 * repacks RGBA pixels into the samples of the requested layout, building a palette on the way if
 * needed, while WriteRgbWithLibpng points straight at the caller's rows. Both hand row pointers to
 * WriteRows, which makes the libpng calls and collects the output in a vector. A libpng error ends
 * in an empty vector, so callers test for that.
 */
#include "codec/libpng_writer.hpp"

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace tinfold::codec::testing {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The vector has nothing to flush, but a null callback would make libpng fall back to its own
// flush, which treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// Rows already in the file's layout, written with libpng defaults; empty on failure.
std::vector<std::uint8_t> WriteRows(png_bytepp rows, int width, int height, int colorType,
                                    int bitDepth, bool interlaced, png_colorp palette,
                                    int paletteSize, png_bytep trans, int transCount,
                                    int filters = 0, int idatBytes = 0) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a nonzero result; out is cleared so that a
  // half-written file is never returned. Objects with destructors belong above this line, because
  // the jump would skip them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  // 0 can mean "not set" because even PNG_FILTER_NONE is a nonzero bit.
  if (filters != 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  if (idatBytes != 0) png_set_compression_buffer_size(png, static_cast<png_size_t>(idatBytes));
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Needs the colour type from IHDR, so it comes after it. More than 256 entries in a palette
  // image is a libpng error, which gives an empty result.
  if (palette) png_set_PLTE(png, info, palette, paletteSize);
  if (trans) png_set_tRNS(png, info, trans, transCount, nullptr);
  png_write_info(png, info);
  // Takes whole rows even for Adam7: libpng runs the interlace passes itself.
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteWithLibpng(const std::vector<std::uint8_t>& rgba, int width,
                                          int height, const LibpngOptions& options) {
  int colorType = PNG_COLOR_TYPE_RGB;
  int samples = 3;
  switch (options.Kind) {
    case Layout::Rgb:
      break;
    case Layout::Rgba:
      colorType = PNG_COLOR_TYPE_RGB_ALPHA, samples = 4;
      break;
    case Layout::Grey:
      colorType = PNG_COLOR_TYPE_GRAY, samples = 1;
      break;
    case Layout::GreyAlpha:
      colorType = PNG_COLOR_TYPE_GRAY_ALPHA, samples = 2;
      break;
    case Layout::Palette:
    case Layout::PaletteAlpha:
      colorType = PNG_COLOR_TYPE_PALETTE, samples = 1;
      break;
  }
  const bool usePalette = colorType == PNG_COLOR_TYPE_PALETTE;
  const int bytesPerSample = options.BitDepth == 16 ? 2 : 1;
  std::vector<png_color> palette;
  std::vector<png_byte> trans;
  // Parallel to palette and trans: entry i of all three describes the same colour. Alpha is part
  // of the key, so one RGB value with two alphas takes two entries.
  std::vector<std::uint32_t> paletteKeys;
  std::vector<std::uint8_t> data;
  for (std::size_t p = 0; p < rgba.size() / 4; ++p) {
    const std::uint8_t* px = &rgba[p * 4];
    if (usePalette) {
      std::uint32_t key = std::uint32_t(px[0]) << 24 | std::uint32_t(px[1]) << 16 |
                          std::uint32_t(px[2]) << 8 | px[3];
      auto it = std::find(paletteKeys.begin(), paletteKeys.end(), key);
      if (it == paletteKeys.end()) {
        paletteKeys.push_back(key);
        palette.push_back(png_color{px[0], px[1], px[2]});
        trans.push_back(px[3]);
        it = paletteKeys.end() - 1;
      }
      data.push_back(static_cast<std::uint8_t>(it - paletteKeys.begin()));
      continue;
    }
    std::uint8_t sample[4] = {px[0], px[1], px[2], px[3]};
    // Grey with alpha: alpha replaces green, so (80, 10, 20, 200) is stored as 80, 200.
    if (samples == 2) sample[1] = px[3];
    for (int s = 0; s < samples; ++s) {
      // Writing the byte twice gives v × 257: 40 becomes 0x2828 = 10280.
      for (int b = 0; b < bytesPerSample; ++b) data.push_back(sample[s]);
    }
  }
  const std::size_t rowBytes = std::size_t(width) * samples * bytesPerSample;
  std::vector<png_bytep> rows;
  // Pointers are taken only once data is complete, since growing it could move the bytes.
  for (int y = 0; y < height; ++y) rows.push_back(data.data() + rowBytes * y);
  const bool withTrans = options.Kind == Layout::PaletteAlpha;
  return WriteRows(rows.data(), width, height, colorType, options.BitDepth, options.Interlaced,
                   usePalette ? palette.data() : nullptr, static_cast<int>(palette.size()),
                   withTrans ? trans.data() : nullptr, static_cast<int>(trans.size()),
                   options.Filters, options.IdatBytes);
}

std::vector<std::uint8_t> WriteRgbWithLibpng(const std::uint8_t* rgb, int width, int height) {
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) {
    rows.push_back(const_cast<png_bytep>(rgb + std::size_t(width) * 3 * y));
  }
  return WriteRows(rows.data(), width, height, PNG_COLOR_TYPE_RGB, 8, false, nullptr, 0, nullptr,
                   0);
}

}  // namespace tinfold::codec::testing
