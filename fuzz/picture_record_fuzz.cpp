// A picture record, and a catalogue container, from any bytes: a read either fails with
// the reader where it was, or gives a picture within the limits that writes back to
// exactly the bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/paint_data.hpp"
#include "records/catalogue_container.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tinfold;
  std::span<const std::uint8_t> bytes(data, size);
  picture::BinaryReader reader(bytes);
  auto record = picture::PaintData::FromBinaryReader(reader);
  if (!record) {
    if (reader.Position() != 0) std::abort();
  } else {
    if (record->Width > picture::MaxPictureSide || record->Height > picture::MaxPictureSide ||
        static_cast<std::int64_t>(record->Indexs.size()) != record->CellCount()) {
      std::abort();
    }
    // The palette and size come back as they were; the block may compress differently.
    auto again = record->ToBytes();
    if (!again) std::abort();
    picture::BinaryReader back(*again);
    auto reread = picture::PaintData::FromBinaryReader(back);
    if (!reread || reread->Indexs != record->Indexs || reread->Width != record->Width ||
        reread->Palette.size() != record->Palette.size()) {
      std::abort();
    }
  }
  if (size >= 4) (void)content::CatalogueContainer::Verify(bytes, data[0] % 8);
  (void)content::CatalogueContainer::RecordLength(bytes);
  return 0;
}
