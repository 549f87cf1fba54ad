/*
 * Reads a built catalogue into memory, decodes single records on request and checks that its two
 * files agree. Load comes first and fills the entries, the raw container and the offset table,
 * which Record and Verify only read. Load checks each file by itself and throws ToolError; the
 * match between them is left to Verify, which, like Record, returns its failure as a Result.
 */
#include "catalog/catalogue_files.hpp"

#include <algorithm>

#include "args.hpp"
#include "catalog/container.hpp"
#include "tool_files.hpp"
#include "util/ascii.hpp"

namespace tinfold::tool::catalog {

CatalogueFiles CatalogueFiles::Load(const std::string& dir) {
  CatalogueFiles files;
  const std::string jsonPath = dir + "/" + CatalogueFile;
  auto data = content::GameData::Parse(content::FromAsciiBytes(ReadWholeFile(jsonPath)));
  if (!data) throw ToolError(jsonPath + ": " + data.error().Message);
  files.Data = std::move(*data);
  const std::string bytesPath = dir + "/" + ContainerFile;
  files.Container = ReadWholeFile(bytesPath);
  // A bad offset table is refused here, which is why Record can use an offset without checking it
  // again.
  auto offsets = ReadOffsets(files.Container);
  if (!offsets) throw ToolError(bytesPath + ": " + offsets.error().Message);
  files.Offsets = std::move(*offsets);
  return files;
}

Result<picture::PaintData> CatalogueFiles::Record(std::size_t position) const {
  // Positions count from 0, so with 5 records position 5 is already outside.
  if (position >= Offsets.size()) {
    return Fail("the container has no record " + std::to_string(position));
  }
  picture::BinaryReader reader(Container, static_cast<std::size_t>(Offsets[position]));
  return picture::PaintData::FromBinaryReader(reader);
}

Result<void> CatalogueFiles::Verify() const {
  // Entries are checked in catalogue order and the first fault ends the check, so later ones show
  // only after it is mended.
  for (std::size_t i = 0; i < Data.Pictures.Size(); ++i) {
    const auto& [name, entry] = Data.Pictures.At(i);
    const std::string where = "entry " + std::to_string(i) + " '" + name + "'";
    if (i >= Offsets.size()) return Fail(where + ": the container has no record for it");
    auto record = Record(i);
    if (!record) return Fail(where + ": " + record.error().Message);
    if (record->Width != entry.Width || record->Height != entry.Height) {
      return Fail(where + ": the record is " + std::to_string(record->Width) + " x " +
                  std::to_string(record->Height) + ", the entry says " +
                  std::to_string(entry.Width) + " x " + std::to_string(entry.Height));
    }
    // The game draws every index through the palette; one past its end is no colour.
    const auto n = record->Palette.size();
    if (std::ranges::any_of(record->Indexs, [n](std::uint8_t ix) { return ix >= n; })) {
      return Fail(where + ": an index lies outside its palette of " + std::to_string(n));
    }
  }
  // The loop has already failed for an entry without a record, so a difference here means surplus
  // records, such as 6 records for 5 pictures.
  if (Offsets.size() != Data.Pictures.Size()) {
    return Fail("the container holds " + std::to_string(Offsets.size()) +
                " records, the catalogue " + std::to_string(Data.Pictures.Size()) + " pictures");
  }
  // Checked in one direction only: a picture that no category lists still passes.
  for (const auto& [category, names] : Data.CategoriesPictures) {
    for (const auto& name : names) {
      if (!Data.Pictures.Contains(name)) {
        return Fail("category '" + category + "' lists '" + name + "', which is no picture");
      }
    }
  }
  return {};
}

}  // namespace tinfold::tool::catalog
