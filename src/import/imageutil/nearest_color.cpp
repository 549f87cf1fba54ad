/*
 * Converts the palette to L*a*b* once, then answers each lookup by scanning all of it. Distances
 * stay squared, since a root would not change which is smallest.
 */
#include "import/imageutil/nearest_color.hpp"

#include <cfloat>

#include "import/imageutil/lab.hpp"

namespace tinfold::imageutil {

NearestColor::NearestColor(const std::vector<PackedColor>& palette) {
  for (PackedColor c : palette) {
    const Lab lab = Lab::FromRGB(c);
    ls.push_back(lab.L);
    as.push_back(lab.a);
    bs.push_back(lab.b);
  }
  distances.resize(palette.size());
}

// Overwrites the member `distances`, so one object must not serve two threads at once. An empty
// palette gives 0, which is then no valid index.
int NearestColor::Find(PackedColor color) {
  const Lab lab = Lab::FromRGB(color);
  const std::size_t n = ls.size();
  for (std::size_t k = 0; k < n; ++k) {
    const float dl = lab.L - ls[k];
    const float da = lab.a - as[k];
    const float db = lab.b - bs[k];
    distances[k] = (dl * dl + da * da) + db * db;
  }
  float best = FLT_MAX;
  int index = 0;
  for (std::size_t k = 0; k < n; ++k) {
    // Only a strictly smaller distance wins, so the earlier of equal entries stays.
    if (distances[k] < best) {
      best = distances[k];
      index = static_cast<int>(k);
    }
  }
  return index;
}

}  // namespace tinfold::imageutil
