#include "codec/png_encoder.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "codec/deflate_literals.hpp"
#include "codec/deflate_ptrs.hpp"
#include "codec/png_filter.hpp"

namespace tinfold::codec {
namespace {

// A compressor holds a few hundred KiB of tables; keep one per level and thread.
libdeflate_compressor* Compressor(int level) {
  thread_local std::array<CompressorPtr, 13> compressors;
  auto& slot = compressors[static_cast<std::size_t>(level)];
  if (!slot) slot.reset(libdeflate_alloc_compressor(level));
  return slot.get();
}

// The working buffers of the last encoding on this thread. The start-up encodes thousands
// of thumbnails of one size in a row; fresh buffers would cost their pages every time.
// Buffers of large images are not kept.
struct Scratch {
  std::vector<std::uint8_t> Filtered, Zlib, Sample, SampleZlib;

  void Trim() {
    constexpr std::size_t MaxKeptBytes = std::size_t{4} << 20;
    for (auto* buffer : {&Filtered, &Zlib, &Sample, &SampleZlib}) {
      if (buffer->capacity() > MaxKeptBytes) std::vector<std::uint8_t>().swap(*buffer);
    }
  }
};
thread_local Scratch buffers;

std::size_t DeflateSize(libdeflate_compressor* compressor, std::span<const std::uint8_t> data,
                        std::vector<std::uint8_t>& scratch) {
  scratch.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
  return libdeflate_zlib_compress(compressor, data.data(), data.size(), scratch.data(),
                                  scratch.size());
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// Appends length, type, data and the CRC of type + data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
              std::size_t size) {
  PutU32(out, static_cast<std::uint32_t>(size));
  std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  std::uint32_t crc = libdeflate_crc32(0, out.data() + typeAt, size + 4);
  PutU32(out, crc);
}

// The pixel rows in file order (top row first) and how to filter them.
struct RowSource {
  std::span<const std::uint8_t> Pixels;
  int Height;
  std::size_t RowBytes;
  int Channels;
  RowOrder Order;

  const std::uint8_t* Row(int fileRow) const {
    int source = Order == RowOrder::BottomUp ? Height - 1 - fileRow : fileRow;
    return Pixels.data() + RowBytes * static_cast<std::size_t>(source);
  }

  // Filters file rows [begin, end) into out, (1 + RowBytes) bytes a row.
  void Filter(bool adaptive, int begin, int end, const std::uint8_t* zeroRow,
              std::uint8_t* out) const {
    for (int y = begin; y < end; ++y) {
      const std::uint8_t* prior = y == 0 ? zeroRow : Row(y - 1);
      std::uint8_t* dst = out + (RowBytes + 1) * static_cast<std::size_t>(y - begin);
      if (adaptive) {
        FilterRowMinSad(Row(y), prior, RowBytes, Channels, dst);
      } else {
        FilterRow(PngFilter::Sub, Row(y), prior, RowBytes, Channels, dst);
      }
    }
  }
};

// What a sample of rows says about the image.
struct Trial {
  bool Adaptive = true;      // per-row minimum-sum filters (else Sub on every row)
  std::size_t Deflated = 0;  // the sample at libdeflate level 1
  std::size_t Literal = 0;   // the sample as literals only
};

// Which filtering compresses better, judged on a few bands of rows. The per-row
// minimum-sum choice suits photos; on the game's thumbnails (flat cells enlarged with
// bilinear ramps) Sub on every row keeps rows alike for the matcher and wins by ~20 %.
Trial TryOnSample(const RowSource& rows, const std::uint8_t* zeroRow, libdeflate_compressor* fast) {
  constexpr int BandRows = 16;
  std::vector<std::pair<int, int>> bands;
  if (rows.Height <= 4 * BandRows) {
    bands.push_back({0, rows.Height});
  } else {
    for (int k = 1; k <= 3; ++k) {
      int start = rows.Height * k / 4 - BandRows / 2;
      bands.push_back({start, start + BandRows});
    }
  }
  std::size_t sampleRows = 0;
  for (auto [b, e] : bands) sampleRows += static_cast<std::size_t>(e - b);
  std::vector<std::uint8_t>& sample = buffers.Sample;
  sample.resize(sampleRows * (rows.RowBytes + 1));
  Trial best;
  for (bool adaptive : {false, true}) {
    std::uint8_t* out = sample.data();
    for (auto [b, e] : bands) {
      rows.Filter(adaptive, b, e, zeroRow, out);
      out += (rows.RowBytes + 1) * static_cast<std::size_t>(e - b);
    }
    Trial t{adaptive, DeflateSize(fast, sample, buffers.SampleZlib),
            LiteralOnlyZlib(sample).Size()};
    if (t.Deflated == 0) t.Deflated = buffers.SampleZlib.size();
    if (!adaptive || std::min(t.Deflated, t.Literal) < std::min(best.Deflated, best.Literal)) {
      best = t;
    }
  }
  return best;
}

// The automatic level. Where matches save much (cells, flat areas), level 1 finds them
// already. Where they barely pay (photos) the deeper search of level 5 is worth its time;
// where literals alone are smaller (grain, noise) the matcher is not run at all.
int ChooseLevel(const Trial& trial) {
  if (trial.Deflated * 10 < trial.Literal * 9) return 1;
  if (trial.Deflated * 100 > trial.Literal * 105) return 0;
  return 5;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(std::span<const std::uint8_t> pixels, int width,
                                            int height, int channels,
                                            const PngEncodeOptions& options) {
  if (channels != 1 && channels != 3 && channels != 4) {
    return Fail("PNG: only grey, RGB and RGBA can be written");
  }
  if (width <= 0 || height <= 0) return Fail("PNG: the image has no pixels");
  if (options.CompressionLevel < 0 || options.CompressionLevel > 12) {
    return Fail("PNG: compression level must be 0 (automatic) or 1 to 12");
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  if (pixels.size() != rowBytes * static_cast<std::size_t>(height)) {
    return Fail("PNG: the pixel buffer does not match the image size");
  }
  // One IDAT chunk holds the whole stream; its length field is limited to 2^31 - 1.
  const std::size_t filteredSize = (rowBytes + 1) * static_cast<std::size_t>(height);
  if (filteredSize > (std::size_t{1} << 30)) return Fail("PNG: the image is too large");

  libdeflate_compressor* fast = Compressor(1);
  if (!fast) return Fail("PNG: out of memory");
  const RowSource rows{pixels, height, rowBytes, channels, options.Order};
  const std::vector<std::uint8_t> zeroRow(rowBytes, 0);
  const Trial trial = TryOnSample(rows, zeroRow.data(), fast);
  std::vector<std::uint8_t>& filtered = buffers.Filtered;
  filtered.resize(filteredSize);
  rows.Filter(trial.Adaptive, 0, height, zeroRow.data(), filtered.data());

  // Literals only, unless the matcher makes the stream smaller.
  std::vector<std::uint8_t>& deflated = buffers.Zlib;
  std::size_t deflatedSize = 0;
  const int level = options.CompressionLevel > 0 ? options.CompressionLevel : ChooseLevel(trial);
  if (level > 0) {
    libdeflate_compressor* compressor = Compressor(level);
    if (!compressor) return Fail("PNG: out of memory");
    deflatedSize = DeflateSize(compressor, filtered, deflated);
    if (deflatedSize == 0) return Fail("PNG: compression failed");
  }
  std::vector<std::uint8_t> literals;
  // A literal-only stream spends at least a bit on every byte: a deflated stream within an
  // eighth of the data (the game's thumbnails) cannot lose to it, and its count is skipped.
  if (deflatedSize == 0 || deflatedSize > filtered.size() / 8) {
    LiteralOnlyZlib literal(filtered);
    if (deflatedSize == 0 || literal.Size() < deflatedSize) literals = literal.Write();
  }
  const std::uint8_t* zlib = literals.empty() ? deflated.data() : literals.data();
  const std::size_t zlibSize = literals.empty() ? deflatedSize : literals.size();

  std::vector<std::uint8_t> out;
  out.reserve(zlibSize + 64);
  static constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), Signature.begin(), Signature.end());
  std::array<std::uint8_t, 13> header{};
  auto putHeaderU32 = [&header](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  putHeaderU32(0, static_cast<std::uint32_t>(width));
  putHeaderU32(4, static_cast<std::uint32_t>(height));
  header[8] = 8;                                          // bit depth
  header[9] = channels == 4 ? 6 : channels == 3 ? 2 : 0;  // colour type: RGBA, RGB or grey
  // compression, filter method and interlace stay 0
  PutChunk(out, "IHDR", header.data(), header.size());
  PutChunk(out, "IDAT", zlib, zlibSize);
  PutChunk(out, "IEND", nullptr, 0);
  buffers.Trim();
  return out;
}

Result<std::vector<std::uint8_t>> EncodePng(const imageutil::RgbImage& image,
                                            const PngEncodeOptions& options) {
  return EncodePng(image.Pixels, image.Width, image.Height, 3, options);
}

Result<std::vector<std::uint8_t>> EncodePng(const RgbaImage& image,
                                            const PngEncodeOptions& options) {
  return EncodePng(image.Pixels, image.Width, image.Height, 4, options);
}

}  // namespace tinfold::codec
