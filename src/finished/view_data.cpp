/*
 * Reduces a decoded picture record to what the finished screens read: size, palette and cell
 * indices.
 */
#include "finished/view_data.hpp"

#include <utility>

namespace tinfold::finished {

ViewData ViewData::FromPaintData(picture::PaintData&& data) {
  ViewData view;
  view.Width = data.Width;
  view.Height = data.Height;
  // Moved rather than copied, so `data` must not be used for its palette or indices afterwards.
  view.Palette = std::move(data.Palette);
  view.Indexs = std::move(data.Indexs);
  return view;
}

platform::Task<Result<ViewData>> ViewData::FromBinaryReaderAsync(picture::BinaryReader& reader,
                                                                 platform::TaskRunner& runner) {
  auto data = co_await picture::PaintData::FromBinaryReaderAsync(reader, runner);
  if (!data) co_return std::unexpected(data.error());
  co_return FromPaintData(std::move(*data));
}

}  // namespace tinfold::finished
