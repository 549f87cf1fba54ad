/*
 * Renders one picture, from a catalogue or from the game's imports, as a printable PDF.
 * RunSheetCommand settles the options first, ReadPicture then finds the record by the form of the
 * name, and the sheet is rendered in memory and written last. A wrong option or an unreadable
 * picture therefore leaves the output path untouched.
 */
#include <iostream>

#include "catalog/catalogue_files.hpp"
#include "commands.hpp"
#include "picture/binary_reader.hpp"
#include "picture/progress_file.hpp"
#include "records/constants.hpp"
#include "sheet/sheet_picture.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {
namespace {

constexpr const char* SheetUsage =
    "usage: tinfold-tool sheet DIR NAME --out FILE.pdf [--paper a4|letter] [--colors]\n\n"
    "Writes a printable sheet of the picture NAME as a PDF: its grid with every cell's\n"
    "number, split over several pages with overlap marks when one page would make the\n"
    "cells smaller than 4 mm, then the colour key (swatch, number, hex code and colour\n"
    "name) on a page of its own. --colors prints the finished picture in its colours on\n"
    "one page instead. --paper chooses the paper (a4 unless given).\n\n"
    "DIR is a catalogue folder (gamedata.json and gamedata.bytes) for a catalogue picture,\n"
    "or the game's data folder for an imported picture (NAME \"ipx_N\", read from\n"
    "DIR/import/NAME.bytes).\n";

// The name alone decides the source: an import name is read from its own file under DIR/import and
// never looked up in the catalogue, and any other name must be in the catalogue. Both ways end in
// the same PaintData, so the caller need not know which was taken.
picture::PaintData ReadPicture(const std::string& dir, const std::string& name) {
  if (content::Constants::IsImportName(name)) {
    // Only tests whether PathFor accepts the name; the path it gives is not used, as the file is
    // looked up under dir. The test has to come before the name is joined into a path.
    if (!picture::ProgressFile::PathFor(name))
      throw ToolError("'" + name + "' is not a picture name");
    const auto bytes = ReadWholeFile(dir + "/import/" + name + ".bytes");
    picture::BinaryReader reader(bytes);
    auto record = picture::PaintData::FromBinaryReader(reader);
    if (!record) throw ToolError("picture '" + name + "': " + record.error().Message);
    return std::move(*record);
  }
  const auto files = catalog::CatalogueFiles::Load(dir);
  // The picture's position in the catalogue data is also the index by which its record is fetched,
  // so the two must keep the same order.
  const auto position = files.Data.Pictures.IndexOf(name);
  if (!position) throw ToolError(dir + " has no picture '" + name + "'");
  auto record = files.Record(*position);
  if (!record) throw ToolError("picture '" + name + "': " + record.error().Message);
  return std::move(*record);
}

}  // namespace

int RunSheetCommand(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << SheetUsage;
    return 0;
  }
  const std::string out = args.RequiredOption("--out");
  const auto paper = args.Option("--paper");
  const bool colors = args.Flag("--colors");
  const std::string dir = args.Positional("DIR");
  const std::string name = args.Positional("NAME");
  args.Finish();
  sheet::SheetOptions options;
  options.Colors = colors;
  // Both a missing --paper and an explicit a4 leave PaperSize at the default of SheetOptions; only
  // letter changes it. The comparison is exact, so "A4" is refused.
  if (paper && *paper == "letter") {
    options.PaperSize = sheet::Paper::Letter;
  } else if (paper && *paper != "a4") {
    throw ToolError("--paper takes a4 or letter, not '" + *paper + "'");
  }

  const auto record = ReadPicture(dir, name);
  auto pdf = sheet::RenderSheet(sheet::SheetPictureOf(record, name), options);
  if (!pdf) throw ToolError("cannot make the sheet: " + pdf.error().Message);
  WriteWholeFile(out, *pdf);
  return 0;
}

}  // namespace tinfold::tool
