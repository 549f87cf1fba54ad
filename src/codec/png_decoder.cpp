#include "codec/png_decoder.hpp"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "codec/deflate_ptrs.hpp"
#include "codec/png_filter.hpp"

namespace tinfold::codec {
namespace {

// Everything that crosses the setjmp boundary is plain data: libpng reports errors
// by longjmp, which must not skip a C++ destructor, so ReadPng below owns no object
// with one and the pixel buffer is allocated by the caller's sink.
struct PngReadJob {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Offset;
  int Channels;  // 3 or 4
  int BottomUp;
  // Called once the size is known; returns Width × Height × Channels bytes or null.
  std::uint8_t* (*Allocate)(void* sink, std::uint32_t width, std::uint32_t height);
  void* Sink;
  std::uint32_t Width;
  std::uint32_t Height;
  char Message[160];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngReadJob*>(png_get_error_ptr(png));
  std::snprintf(job->Message, sizeof job->Message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
  if (length > job->Size - job->Offset) png_error(png, "the data ends early");
  std::memcpy(out, job->Data + job->Offset, length);
  job->Offset += length;
}

// Returns true on success; on failure job->Message says why.
bool ReadPng(PngReadJob* job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(job->Message, sizeof job->Message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(job->Message, sizeof job->Message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, job, ReadFromMemory);
  png_set_user_limits(png, 65535, 65535);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  if (std::uint64_t{width} * height > MaxDecodedPixels) png_error(png, "the image is too large");

  // Normalise every layout to 8-bit RGB or RGBA.
  png_set_strip_16(png);
  png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (job->Channels == 4) {
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_strip_alpha(png);
  }
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * job->Channels) {
    png_error(png, "unsupported pixel layout");
  }

  std::uint8_t* pixels = job->Allocate(job->Sink, width, height);
  if (!pixels) png_error(png, "out of memory");
  std::size_t stride = std::size_t{width} * job->Channels;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_uint_32 row = job->BottomUp ? height - 1 - y : y;
      png_read_row(png, pixels + stride * row, nullptr);
    }
  }
  job->Width = width;
  job->Height = height;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct BufferSink {
  std::vector<std::uint8_t> Pixels;
  int Channels;
};

std::uint8_t* AllocateInVector(void* sink, std::uint32_t width, std::uint32_t height) {
  auto* buffer = static_cast<BufferSink*>(sink);
  try {
    buffer->Pixels.assign(std::size_t{width} * height * buffer->Channels, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return buffer->Pixels.data();
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

libdeflate_decompressor* Decompressor() {
  thread_local DecompressorPtr decompressor(libdeflate_alloc_decompressor());
  return decompressor.get();
}

}  // namespace

// libdeflate inflates about twice as fast as zlib inside libpng. Whatever this reading does
// not take as it stands (a wrong checksum, a cut or malformed stream, an unknown critical
// chunk) goes to libpng, which reads the rest and words the errors.
bool DecodePngDirect(std::span<const std::uint8_t> data, RowOrder order, int channels,
                     std::vector<std::uint8_t>& pixels, int& width, int& height) {
  constexpr std::size_t ChunkOverhead = 12;  // length, type, checksum
  static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < sizeof Signature || std::memcmp(data.data(), Signature, 8) != 0) return false;
  std::size_t at = sizeof Signature;
  std::vector<std::span<const std::uint8_t>> stream;
  std::uint32_t w = 0, h = 0;
  int fileChannels = 0;
  for (bool first = true;; first = false) {
    if (data.size() - at < ChunkOverhead) return false;
    const std::uint32_t length = ReadU32(data.data() + at);
    if (length > data.size() - at - ChunkOverhead) return false;
    const std::uint8_t* type = data.data() + at + 4;
    const std::uint8_t* body = type + 4;
    if (libdeflate_crc32(0, type, length + 4) != ReadU32(body + length)) return false;
    at += ChunkOverhead + length;
    const bool critical = (type[0] & 0x20) == 0;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      w = ReadU32(body);
      h = ReadU32(body + 4);
      if (w == 0 || h == 0 || w > 65535 || h > 65535) return false;
      if (std::uint64_t{w} * h > MaxDecodedPixels) return false;
      // Bit depth 8, colour type grey, RGB or RGBA, standard compression and filtering, no
      // interlace.
      if (body[8] != 8 || (body[9] != 0 && body[9] != 2 && body[9] != 6) || body[10] != 0 ||
          body[11] != 0 || body[12] != 0) {
        return false;
      }
      fileChannels = body[9] == 6 ? 4 : body[9] == 2 ? 3 : 1;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      stream.push_back({body, length});
    } else if (!stream.empty() || std::memcmp(type, "IEND", 4) == 0) {
      break;  // the image data is complete
    } else if (std::memcmp(type, "tRNS", 4) == 0 ||
               (critical && std::memcmp(type, "PLTE", 4) != 0)) {
      return false;
    }
  }
  if (stream.empty()) return false;
  std::vector<std::uint8_t> joined;
  std::span<const std::uint8_t> compressed = stream.front();
  if (stream.size() > 1) {
    for (auto part : stream) joined.insert(joined.end(), part.begin(), part.end());
    compressed = joined;
  }

  const std::size_t rowBytes = std::size_t{w} * static_cast<std::size_t>(fileChannels);
  const std::size_t filteredSize = (rowBytes + 1) * h;
  const std::size_t stride = std::size_t{w} * static_cast<std::size_t>(channels);
  // With the pixel sizes alike, the image is inflated into its own buffer and unfiltered in
  // place, each row moving forward over the type bytes before it; the rows are then put in
  // the asked order. This saves a buffer the size of the image.
  const bool inPlace = channels == fileChannels;
  std::unique_ptr<std::uint8_t[]> separate;
  std::uint8_t* filtered = nullptr;
  try {
    if (inPlace) {
      pixels.resize(filteredSize);
      filtered = pixels.data();
    } else {
      separate = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
      filtered = separate.get();
      pixels.resize(stride * h);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  libdeflate_decompressor* decompressor = Decompressor();
  if (!decompressor ||
      libdeflate_zlib_decompress(decompressor, compressed.data(), compressed.size(), filtered,
                                 filteredSize, nullptr) != LIBDEFLATE_SUCCESS) {
    return false;
  }

  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  const std::uint8_t* prior = zeros.data();
  if (inPlace) {
    for (std::uint32_t y = 0; y < h; ++y) {
      const std::uint8_t* in = filtered + (rowBytes + 1) * y;
      std::uint8_t* out = pixels.data() + rowBytes * y;
      if (!UnfilterRow(in[0], in + 1, prior, rowBytes, fileChannels, out)) return false;
      prior = out;
    }
    pixels.resize(stride * h);
    if (order == RowOrder::BottomUp) {
      for (std::uint32_t y = 0; y < h / 2; ++y) {
        std::uint8_t* top = pixels.data() + stride * y;
        std::swap_ranges(top, top + stride, pixels.data() + stride * (h - 1 - y));
      }
    }
  } else {
    // Through two rows in the file's layout, converted into the image.
    std::vector<std::uint8_t> rows(2 * rowBytes);
    for (std::uint32_t y = 0; y < h; ++y) {
      const std::uint8_t* in = filtered + (rowBytes + 1) * y;
      std::uint8_t* unfiltered = rows.data() + rowBytes * (y & 1);
      if (!UnfilterRow(in[0], in + 1, prior, rowBytes, fileChannels, unfiltered)) return false;
      prior = unfiltered;
      const std::uint32_t row = order == RowOrder::BottomUp ? h - 1 - y : y;
      std::uint8_t* dst = pixels.data() + stride * row;
      for (std::uint32_t x = 0; x < w; ++x) {
        const std::uint8_t* src = unfiltered + static_cast<std::size_t>(x) * fileChannels;
        std::uint8_t* d = dst + static_cast<std::size_t>(x) * channels;
        const int green = fileChannels == 1 ? 0 : 1, blue = fileChannels == 1 ? 0 : 2;
        d[0] = src[0];
        d[1] = src[green];
        d[2] = src[blue];
        if (channels == 4) d[3] = 0xFF;  // a grey or RGB file read with alpha is opaque
      }
    }
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

namespace {

Result<BufferSink> Decode(std::span<const std::uint8_t> data, RowOrder order, int channels,
                          int& width, int& height) {
  BufferSink sink{{}, channels};
  PngReadJob job{};
  job.Data = data.data();
  job.Size = data.size();
  job.Channels = channels;
  job.BottomUp = order == RowOrder::BottomUp ? 1 : 0;
  job.Allocate = AllocateInVector;
  job.Sink = &sink;
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return Fail("PNG: not a PNG file");
  if (DecodePngDirect(data, order, channels, sink.Pixels, width, height)) return sink;
  sink.Pixels.clear();
  if (!ReadPng(&job)) return Fail(std::string("PNG: ") + job.Message);
  width = static_cast<int>(job.Width);
  height = static_cast<int>(job.Height);
  return sink;
}

}  // namespace

Result<imageutil::RgbImage> DecodePng(std::span<const std::uint8_t> data, RowOrder order) {
  imageutil::RgbImage image;
  auto sink = Decode(data, order, 3, image.Width, image.Height);
  if (!sink) return std::unexpected(sink.error());
  image.Pixels = std::move(sink->Pixels);
  return image;
}

Result<RgbaImage> DecodePngRgba(std::span<const std::uint8_t> data, RowOrder order) {
  RgbaImage image;
  auto sink = Decode(data, order, 4, image.Width, image.Height);
  if (!sink) return std::unexpected(sink.error());
  image.Pixels = std::move(sink->Pixels);
  return image;
}

}  // namespace tinfold::codec
