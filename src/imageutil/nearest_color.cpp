#include "imageutil/nearest_color.hpp"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

#include "imageutil/lab.hpp"

namespace tinfold::imageutil {

namespace {

// Four single-precision lanes. Lane arithmetic rounds exactly like scalar arithmetic, so the
// distances are the same bits.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
constexpr std::size_t Lanes = 4;
// Two groups of lanes run side by side, so each keeps a short chain of comparisons.
constexpr std::size_t Step = 2 * Lanes;

Floats Load(const float* p) {
  Floats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Floats Splat(float x) {
  return Floats{x, x, x, x};
}

}  // namespace

NearestColor::NearestColor(const std::vector<PackedColor>& palette) {
  const std::size_t padded = (palette.size() + Step - 1) / Step * Step;
  constexpr float Far = std::numeric_limits<float>::infinity();
  ls.assign(padded, Far);
  as.assign(padded, Far);
  bs.assign(padded, Far);
  for (std::size_t k = 0; k < palette.size(); ++k) {
    const Lab lab = Lab::FromRGB(palette[k]);
    ls[k] = lab.L;
    as[k] = lab.a;
    bs[k] = lab.b;
  }
}

int NearestColor::Find(PackedColor color) const {
  const Lab lab = Lab::FromRGB(color);
  const Floats l = Splat(lab.L), a = Splat(lab.a), b = Splat(lab.b);
  // Each lane keeps the first of its entries with the smallest distance: only a strictly
  // smaller one replaces it. A padding entry is infinitely far and never does.
  Floats best[2] = {Splat(FLT_MAX), Splat(FLT_MAX)};
  Ints index[2] = {Ints{0, 0, 0, 0}, Ints{0, 0, 0, 0}};
  Ints position[2] = {Ints{0, 1, 2, 3}, Ints{4, 5, 6, 7}};
  const Ints step = {Step, Step, Step, Step};
  for (std::size_t k = 0; k < ls.size(); k += Step) {
    for (std::size_t g = 0; g < 2; ++g) {
      const std::size_t at = k + g * Lanes;
      const Floats dl = l - Load(&ls[at]);
      const Floats da = a - Load(&as[at]);
      const Floats db = b - Load(&bs[at]);
      const Floats d = (dl * dl + da * da) + db * db;
      const Ints closer = d < best[g];
      best[g] = closer ? d : best[g];
      index[g] = closer ? position[g] : index[g];
      position[g] += step;
    }
  }
  // The smallest of the lanes' distances; of equal ones the earliest entry.
  float minimum = best[0][0];
  int chosen = index[0][0];
  for (std::size_t g = 0; g < 2; ++g) {
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      const float d = best[g][lane];
      const int i = index[g][lane];
      if (d < minimum || (d == minimum && i < chosen)) {
        minimum = d;
        chosen = i;
      }
    }
  }
  return chosen;
}

}  // namespace tinfold::imageutil
