#include "codec/png_filter.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tinfold::codec {
namespace {

// The loops below read only the unfiltered rows, so each is a straight pass over the
// bytes that the compiler turns into vector code.

inline std::uint8_t Paeth(int a, int b, int c) {
  int p = b - c;
  int q = a - c;
  int pa = std::abs(p);
  int pb = std::abs(q);
  int pc = std::abs(p + q);
  // Ties go to a, then b, as the PNG definition orders them.
  int pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
  return static_cast<std::uint8_t>(pred);
}

inline unsigned SumAbs(const std::uint8_t* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sum += static_cast<unsigned>(std::abs(static_cast<int>(static_cast<std::int8_t>(bytes[i]))));
  }
  return sum;
}

// Sub, Average and Paeth reconstruction depend on the byte one pixel to the left, so they
// run pixel by pixel; with the filter and the pixel size fixed, the channels of a pixel run
// side by side without a branch.
template <PngFilter Filter, std::size_t Bpp>
void UnfilterSerial(const std::uint8_t* in, const std::uint8_t* prior, std::size_t rowBytes,
                    std::uint8_t* out) {
  // The left and upper-left neighbours stay in registers: reading them back from `out`
  // would put a store and a load in the chain from one pixel to the next.
  int left[Bpp], upLeft[Bpp];
  for (std::size_t ch = 0; ch < Bpp; ++ch) {
    const int up = prior[ch];
    const int predicted = Filter == PngFilter::Sub       ? 0
                          : Filter == PngFilter::Average ? up >> 1
                                                         : up;
    left[ch] = (in[ch] + predicted) & 0xFF;
    upLeft[ch] = up;
    out[ch] = static_cast<std::uint8_t>(left[ch]);
  }
  for (std::size_t i = Bpp; i < rowBytes; i += Bpp) {
    for (std::size_t ch = 0; ch < Bpp; ++ch) {
      const std::size_t k = i + ch;
      const int up = prior[k];
      int predicted = left[ch];
      if constexpr (Filter == PngFilter::Average) {
        predicted = (left[ch] + up) >> 1;
      } else if constexpr (Filter == PngFilter::Paeth) {
        // Paeth's choice with two selections: b over a when strictly nearer, then c over
        // the better of them when strictly nearer, which keeps the ties of the definition.
        const int a = left[ch], c = upLeft[ch];
        int pa = up - c, pb = a - c;
        int pc = pa + pb;
        pa = pa < 0 ? -pa : pa;
        pb = pb < 0 ? -pb : pb;
        pc = pc < 0 ? -pc : pc;
        predicted = pb < pa ? up : a;
        predicted = pc < (pb < pa ? pb : pa) ? c : predicted;
      }
      left[ch] = (in[k] + predicted) & 0xFF;
      upLeft[ch] = up;
      out[k] = static_cast<std::uint8_t>(left[ch]);
    }
  }
}

template <std::size_t Bpp>
void UnfilterSerial(PngFilter filter, const std::uint8_t* in, const std::uint8_t* prior,
                    std::size_t rowBytes, std::uint8_t* out) {
  if (filter == PngFilter::Sub) {
    UnfilterSerial<PngFilter::Sub, Bpp>(in, prior, rowBytes, out);
  } else if (filter == PngFilter::Average) {
    UnfilterSerial<PngFilter::Average, Bpp>(in, prior, rowBytes, out);
  } else {
    UnfilterSerial<PngFilter::Paeth, Bpp>(in, prior, rowBytes, out);
  }
}

}  // namespace

bool UnfilterRow(std::uint8_t filter, const std::uint8_t* filtered, const std::uint8_t* prior,
                 std::size_t rowBytes, int bytesPerPixel, std::uint8_t* out) {
  const auto type = static_cast<PngFilter>(filter);
  switch (type) {
    case PngFilter::None:
      std::memmove(out, filtered, rowBytes);
      return true;
    case PngFilter::Up:
      for (std::size_t i = 0; i < rowBytes; ++i) {
        out[i] = static_cast<std::uint8_t>(filtered[i] + prior[i]);
      }
      return true;
    case PngFilter::Sub:
    case PngFilter::Average:
    case PngFilter::Paeth:
      break;
    default:
      return false;
  }
  if (rowBytes == 0 || rowBytes % static_cast<std::size_t>(bytesPerPixel) != 0) return false;
  switch (bytesPerPixel) {
    case 1:
      UnfilterSerial<1>(type, filtered, prior, rowBytes, out);
      return true;
    case 3:
      UnfilterSerial<3>(type, filtered, prior, rowBytes, out);
      return true;
    case 4:
      UnfilterSerial<4>(type, filtered, prior, rowBytes, out);
      return true;
    default:
      return false;
  }
}

void FilterRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prior,
               std::size_t rowBytes, int bytesPerPixel, std::uint8_t* out) {
  const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel);
  const std::size_t head = bpp < rowBytes ? bpp : rowBytes;
  std::uint8_t* dst = out + 1;
  out[0] = static_cast<std::uint8_t>(filter);
  switch (filter) {
    case PngFilter::None:
      std::memcpy(dst, row, rowBytes);
      break;
    case PngFilter::Sub:
      std::memcpy(dst, row, head);
      for (std::size_t i = bpp; i < rowBytes; ++i) {
        dst[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
      }
      break;
    case PngFilter::Up:
      for (std::size_t i = 0; i < rowBytes; ++i)
        dst[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
      break;
    case PngFilter::Average:
      for (std::size_t i = 0; i < head; ++i) {
        dst[i] = static_cast<std::uint8_t>(row[i] - (prior[i] >> 1));
      }
      for (std::size_t i = bpp; i < rowBytes; ++i) {
        dst[i] = static_cast<std::uint8_t>(row[i] - ((row[i - bpp] + prior[i]) >> 1));
      }
      break;
    case PngFilter::Paeth:
      for (std::size_t i = 0; i < head; ++i) dst[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
      for (std::size_t i = bpp; i < rowBytes; ++i) {
        dst[i] = static_cast<std::uint8_t>(row[i] - Paeth(row[i - bpp], prior[i], prior[i - bpp]));
      }
      break;
  }
}

void FilterRowMinSad(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
                     int bytesPerPixel, std::uint8_t* out) {
  const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel);
  // One scratch row per filter type (None is the row itself).
  thread_local std::vector<std::uint8_t> scratch;
  if (scratch.size() < rowBytes * 4) scratch.resize(rowBytes * 4);
  std::uint8_t* sub = scratch.data();
  std::uint8_t* up = sub + rowBytes;
  std::uint8_t* avg = up + rowBytes;
  std::uint8_t* paeth = avg + rowBytes;

  for (std::size_t i = 0; i < bpp && i < rowBytes; ++i) {
    sub[i] = row[i];
    up[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
    avg[i] = static_cast<std::uint8_t>(row[i] - (prior[i] >> 1));
    paeth[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
  }
  for (std::size_t i = bpp; i < rowBytes; ++i) {
    sub[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
  }
  for (std::size_t i = bpp; i < rowBytes; ++i) {
    up[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
  }
  for (std::size_t i = bpp; i < rowBytes; ++i) {
    avg[i] = static_cast<std::uint8_t>(row[i] - ((row[i - bpp] + prior[i]) >> 1));
  }
  for (std::size_t i = bpp; i < rowBytes; ++i) {
    paeth[i] = static_cast<std::uint8_t>(row[i] - Paeth(row[i - bpp], prior[i], prior[i - bpp]));
  }

  const std::array<const std::uint8_t*, 5> candidates{row, sub, up, avg, paeth};
  std::size_t best = 0;
  unsigned bestSum = SumAbs(row, rowBytes);
  for (std::size_t f = 1; f < candidates.size(); ++f) {
    unsigned sum = SumAbs(candidates[f], rowBytes);
    if (sum < bestSum) {
      bestSum = sum;
      best = f;
    }
  }
  out[0] = static_cast<std::uint8_t>(best);
  std::memcpy(out + 1, candidates[best], rowBytes);
}

}  // namespace tinfold::codec
