/*
 * Turns a decoded paint record into the smaller record the finished screens read, either directly
 * or at the end of an asynchronous read.
 */
#include "finished/view_data.hpp"

#include <utility>

namespace tinfold::finished {

ViewData ViewData::FromPaintData(picture::PaintData&& data) {
  ViewData view;
  view.Width = data.Width;
  view.Height = data.Height;
  view.Palette = std::move(data.Palette);
  view.Indexs = std::move(data.Indexs);
  return view;
}

void ViewData::FromBinaryReaderAsync(picture::BinaryReader& reader, platform::TaskRunner& runner,
                                     std::function<void(Result<ViewData>)> done) {
  picture::PaintData::FromBinaryReaderAsync(
      reader, runner, [done = std::move(done)](Result<picture::PaintData> data) {
        // Just one of the two calls to `done` runs: an error is handed on as it is, a record is
        // converted first.
        if (!data) return done(std::unexpected(data.error()));
        done(FromPaintData(std::move(*data)));
      });
}

}  // namespace tinfold::finished
