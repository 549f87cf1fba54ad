/*
 * Turns a decoded source image into a small picture made of a palette and one palette index per
 * cell. MakePicture drives the steps: reduce to the target size, quantize and merge colours,
 * remove lone cells, then split into palette and indices. The order matters, because Despeckle
 * compares colours exactly and so needs the merged ones, and because it can drop a colour, so the
 * palette is collected last. Pixels are stored as three bytes each, and colours are packed into
 * one value for comparing and counting.
 */
#include "catalog/picture_maker.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "imageutil/color_map.hpp"
#include "imageutil/image_util.hpp"
#include "imageutil/lab.hpp"
#include "imageutil/texture_ext.hpp"

namespace tinfold::tool::catalog {
namespace {

using imageutil::PackedColor;
using imageutil::RgbImage;

PackedColor At(const RgbImage& image, int x, int y) {
  // Three bytes per pixel, row after row: in an image 10 wide, cell (3, 2) starts at (2 * 10 + 3)
  // * 3 = 69. There is no range check, so callers must pass a position inside the image.
  const std::uint8_t* p =
      &image.Pixels[(static_cast<std::size_t>(y) * image.Width + static_cast<std::size_t>(x)) * 3];
  return imageutil::PackColor(p[0], p[1], p[2]);
}

void Put(RgbImage& image, int x, int y, PackedColor c) {
  std::uint8_t* p =
      &image.Pixels[(static_cast<std::size_t>(y) * image.Width + static_cast<std::size_t>(x)) * 3];
  p[0] = static_cast<std::uint8_t>(imageutil::RedOf(c));
  p[1] = static_cast<std::uint8_t>(imageutil::GreenOf(c));
  p[2] = static_cast<std::uint8_t>(imageutil::BlueOf(c));
}

// Counts of the colours in [x0, x1) × [y0, y1), clipped to the image.
imageutil::ColorMap Count(const RgbImage& image, int x0, int y0, int x1, int y1) {
  imageutil::ColorMap counts;
  // The clipping lets ModeReduce ask for a widened window that reaches past an edge, such as one
  // from x = -2.
  for (int y = std::max(y0, 0); y < std::min(y1, image.Height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, image.Width); ++x) ++counts[At(image, x, y)];
  }
  return counts;
}

std::size_t ColorCount(const RgbImage& image) {
  return imageutil::ImageUtil::PaletteIx(image.Pixels).size();
}

// The octree quantizer merges whole groups of colours and often ends well below the
// limit it is given (a limit of 18 can give 5 colours), and some of the colours it keeps
// are too close to tell apart. Raise the limit as long as the distinguishable colours
// stay within `colors`, so each picture gets as many colours as it asked for.
RgbImage Quantize(RgbImage cells, int colors) {
  const auto limit = static_cast<std::size_t>(colors);
  // With few enough colours already, the quantizer is skipped, so the colours that remain are
  // exact source colours.
  if (ColorCount(cells) <= limit) {
    MergeSimilarColors(cells);
    return cells;
  }
  // The result for the plain limit is the fallback, kept when even colors + 1 gives too many.
  RgbImage best = cells;
  imageutil::ImageUtil::ColorQuantizer(best, colors, false);
  MergeSimilarColors(best);
  // Each attempt starts again from the unquantized cells. With colors = 10 the limits 11, 12 and
  // so on are tried; the first that leaves more than 10 colours after merging ends the search, and
  // the attempt before it is returned.
  for (int octreeLimit = colors + 1; octreeLimit <= 255; ++octreeLimit) {
    RgbImage attempt = cells;
    imageutil::ImageUtil::ColorQuantizer(attempt, octreeLimit, false);
    if (MergeSimilarColors(attempt) > limit) break;
    best = std::move(attempt);
  }
  return best;
}

}  // namespace

RgbImage ModeReduce(const RgbImage& source, int width, int height) {
  RgbImage out{width, height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    // Integer division makes the blocks meet without gaps: 10 source rows for 4 cells give the
    // ranges 0-2, 2-5, 5-7 and 7-10, end excluded. When the source is smaller than the target, the
    // max below keeps each block at least one row high, so 2 rows for 4 cells are used twice each.
    const int y0 = y * source.Height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * source.Height / height);
    const int margin = std::max(1, (y1 - y0) / 2);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * source.Width / width;
      const int x1 = std::max(x0 + 1, (x + 1) * source.Width / width);
      const auto counts = Count(source, x0, y0, x1, y1);
      int best = 0;
      for (const auto& e : counts) best = std::max(best, e.Value);
      PackedColor chosen = 0;
      // -1 means no colour chosen yet, and 0 means one chosen whose wider count is not known yet;
      // after a tie it holds that count.
      int chosenWide = -1;
      std::optional<imageutil::ColorMap> wide;
      for (const auto& e : counts) {
        if (e.Value != best) continue;
        if (chosenWide < 0) {
          chosen = e.Color;
          chosenWide = 0;
          continue;
        }
        // A tie: only now is the wider window worth counting.
        if (!wide) {
          const int mx = std::max(1, (x1 - x0) / 2);
          // The wider window contains the whole block, so each colour of the block is found in it
          // and the lookups here and below cannot come back empty. Example: in a 4 x 4 block with
          // 8 black and 8 white pixels, the window is 8 x 8, and 40 white against 24 black makes
          // the cell white.
          wide = Count(source, x0 - mx, y0 - margin, x1 + mx, y1 + margin);
          chosenWide = *wide->Find(chosen);
        }
        const int n = *wide->Find(e.Color);
        // Strictly greater, so if the wider counts tie as well, the colour met first stays.
        if (n > chosenWide) {
          chosen = e.Color;
          chosenWide = n;
        }
      }
      Put(out, x, y, chosen);
    }
  }
  return out;
}

void Despeckle(RgbImage& image) {
  // Decisions are read from this copy while changes go to image; otherwise a cell already
  // recoloured would influence the cells after it.
  const RgbImage before = image;
  const int w = before.Width, h = before.Height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const PackedColor c = At(before, x, y);
      // A side at the picture's edge counts as not matching, so a corner cell has only two
      // neighbours that can save it.
      const bool alone =
          (x == 0 || At(before, x - 1, y) != c) && (x + 1 == w || At(before, x + 1, y) != c) &&
          (y == 0 || At(before, x, y - 1) != c) && (y + 1 == h || At(before, x, y + 1) != c);
      if (!alone) continue;
      imageutil::ColorMap around;
      // Diagonal neighbours vote here although they did not count above. The cell's own colour can
      // therefore win, and the cell then stays as it is.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx != 0 || dy != 0) && nx >= 0 && ny >= 0 && nx < w && ny < h) {
            ++around[At(before, nx, ny)];
          }
        }
      }
      if (around.empty()) continue;  // a 1 × 1 picture
      const auto* most = &*around.begin();
      for (const auto& e : around) {
        // On a tie the colour that comes first in the map stays.
        if (e.Value > most->Value) most = &e;
      }
      Put(image, x, y, most->Color);
    }
  }
}

std::size_t MergeSimilarColors(RgbImage& image) {
  const auto counts = imageutil::ImageUtil::PaletteCount(image.Pixels);
  std::vector<std::size_t> order(counts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto entries = counts.Entries();
  // The sort must be stable, since equal counts have to keep their order of first appearance for
  // the result to be repeatable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries[a].Value > entries[b].Value;
  });

  struct Kept {
    PackedColor Color;
    imageutil::Lab InLab;
  };
  std::vector<Kept> kept;
  imageutil::ColorMap target(counts.size());
  bool changed = false;
  // Distances are compared squared, which spares the root: differences of 3, 4 and 0 give 25,
  // below 36, so those colours merge. A distance of exactly 6 does not.
  const float limit = MergeDeltaE * MergeDeltaE;
  for (const std::size_t i : order) {
    const PackedColor c = entries[i].Color;
    const auto lab = imageutil::Lab::FromRGB(c);
    const Kept* nearest = nullptr;
    float nearestDistance = limit;
    // Only kept colours are compared, so merges do not chain. If B lies 5 from A, and C lies 5
    // from B but 10 from A, with A the most frequent and C the least, B becomes A and C stays.
    for (const auto& k : kept) {
      const float dl = lab.L - k.InLab.L, da = lab.a - k.InLab.a, db = lab.b - k.InLab.b;
      const float d = dl * dl + da * da + db * db;
      if (d < nearestDistance) {
        nearest = &k;
        nearestDistance = d;
      }
    }
    if (nearest == nullptr) {
      target[c] = c;
      kept.push_back({c, lab});
    } else {
      target[c] = nearest->Color;
      changed = true;
    }
  }
  if (changed) {
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        const PackedColor c = At(image, x, y);
        // The map has an entry for each colour counted in this same image, so the lookup cannot
        // miss.
        const PackedColor to = *target.Find(c);
        if (to != c) Put(image, x, y, to);
      }
    }
  }
  return kept.size();
}

Result<picture::PaintData> MakePicture(const RgbImage& source, const ManifestPicture& entry) {
  // An empty source would leave ModeReduce with blocks that hold no pixels to count.
  if (source.Width <= 0 || source.Height <= 0) return Fail("the source image is empty");
  RgbImage cells = entry.Method == Reduce::Mode
                       ? ModeReduce(source, entry.Width, entry.Height)
                       : imageutil::TextureExt::Scale(source, entry.Width, entry.Height);
  // ModeReduce returns exactly the size it is asked for, so this check concerns the result of
  // Scale.
  if (cells.Width != entry.Width || cells.Height != entry.Height) {
    return Fail("cannot reduce the source image to " + std::to_string(entry.Width) + " x " +
                std::to_string(entry.Height));
  }
  cells = Quantize(std::move(cells), entry.Colors);
  if (entry.Despeckle) Despeckle(cells);

  // Collected after Despeckle, so a colour that only lone cells had does not remain as an unused
  // palette entry.
  const auto palette = imageutil::TextureExt::PaletteIx(cells);
  // Indices are stored in one byte each; 255 colours use the indices 0 to 254.
  if (palette.size() > 255) return Fail("more than 255 colours after quantizing");
  picture::PaintData data;
  data.Width = cells.Width;
  data.Height = cells.Height;
  for (const auto& e : palette) {
    data.Palette.push_back(picture::ToColor(
        picture::ByteColor{static_cast<std::uint8_t>(imageutil::RedOf(e.Color)),
                           static_cast<std::uint8_t>(imageutil::GreenOf(e.Color)),
                           static_cast<std::uint8_t>(imageutil::BlueOf(e.Color))}));
  }
  data.Indexs.resize(static_cast<std::size_t>(cells.Width) * cells.Height);
  for (std::size_t i = 0; i < data.Indexs.size(); ++i) {
    const std::uint8_t* p = &cells.Pixels[i * 3];
    // The palette came from these same cells, so Find has a position for each of them, and the
    // limit above makes it fit the byte.
    data.Indexs[i] =
        static_cast<std::uint8_t>(*palette.Find(imageutil::PackColor(p[0], p[1], p[2])));
  }
  return data;
}

}  // namespace tinfold::tool::catalog
