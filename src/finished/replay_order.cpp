/*
 * Turns a picture's painting history into data for the replay shader and into an animated GIF.
 * `For` gives each cell its place in the order, both as a number and packed into a texel;
 * `EncodeTimelapseGif` takes those numbers, builds the frames and encodes them.
 */
#include "finished/replay_order.hpp"

#include <algorithm>

#include "codec/gif_encoder.hpp"
#include "picture/timelapse.hpp"

namespace tinfold::finished {

ReplayOrder ReplayOrder::For(const ViewData& view, const Result<picture::PaintHistory>& recorded) {
  // A finished picture: every cell painted.
  const std::vector<std::uint8_t> finished(view.Indexs.size(), 255);
  const auto history =
      picture::PaintHistory::ForPicture(recorded, view.Width, view.Height, view.Indexs, finished);
  ReplayOrder out;
  out.Order = history.PaintOrder();
  out.Steps = static_cast<std::uint32_t>(history.CellCount());
  out.Texels.resize(out.Order.size() * 4);
  for (std::size_t c = 0; c < out.Order.size(); ++c) {
    // The place must fit three bytes, low byte first, so larger ones are capped at 0xffffff. Place
    // 70000 becomes 112, 17, 1, as 1 × 65536 + 17 × 256 + 112.
    const std::uint32_t place = std::min<std::uint32_t>(out.Order[c], 0xffffff);
    out.Texels[c * 4] = static_cast<std::uint8_t>(place);
    out.Texels[c * 4 + 1] = static_cast<std::uint8_t>(place >> 8);
    out.Texels[c * 4 + 2] = static_cast<std::uint8_t>(place >> 16);
    out.Texels[c * 4 + 3] = 255;
  }
  return out;
}

Result<std::vector<std::uint8_t>> EncodeTimelapseGif(const ViewData& view,
                                                     const std::vector<std::uint32_t>& order) {
  const auto t = picture::MakeTimelapse(view.Width, view.Height, view.Palette, view.Indexs, order);
  codec::IndexedAnimation animation{t.Width, t.Height, t.Palette, t.Transparent, {}};
  animation.Frames.reserve(t.Frames.size());
  // Frames keep their order, position, size and delay; only the type changes to the one the
  // encoder takes.
  for (const auto& f : t.Frames) {
    animation.Frames.push_back({f.X, f.Y, f.Width, f.Height, f.Pixels, f.DelayCentiseconds});
  }
  return codec::EncodeGif(animation);
}

}  // namespace tinfold::finished
