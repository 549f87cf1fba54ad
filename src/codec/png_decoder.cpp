#include "codec/png_decoder.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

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
