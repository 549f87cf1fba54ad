/*
 * Draws one picture of a catalogue into a PNG file. The picture's name is looked up to get its
 * position, and the record at that position is decoded and checked before anything is drawn.
 * Without a progress file the record is drawn in full colour; with one, the decoded progress is
 * put into the record first and decides how the cells look. Each fault found here is thrown as a
 * ToolError.
 */
#include <iostream>

#include "catalog/catalog_commands.hpp"
#include "catalog/catalogue_files.hpp"
#include "codec/png_encoder.hpp"
#include "picture/progress_file.hpp"
#include "picture/progress_image.hpp"
#include "tool_files.hpp"

namespace tinfold::tool::catalog {
namespace {

constexpr const char* RenderUsage =
    "usage: tinfold-tool catalog render DIR NAME --out OUT.png [--progress FILE]\n\n"
    "Writes the picture NAME of the catalogue in DIR as a PNG of one pixel per cell:\n"
    "every cell in its colour, or with --progress (a progress file of the picture)\n"
    "the painted cells in colour and the open ones in grey, as its thumbnail shows it.\n";

}  // namespace

int Render(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << RenderUsage;
    return 0;
  }
  const std::string out = args.RequiredOption("--out");
  const auto progressPath = args.Option("--progress");
  const std::string dir = args.Positional("DIR");
  const std::string name = args.Positional("NAME");
  args.Finish();

  const auto files = CatalogueFiles::Load(dir);
  const auto position = files.Data.Pictures.IndexOf(name);
  if (!position) throw ToolError(dir + " has no picture '" + name + "'");
  auto record = files.Record(*position);
  if (!record) throw ToolError("picture '" + name + "': " + record.error().Message);
  // With a palette of 10 colours, indices 0 to 9 pass and 10 is refused. The check comes before
  // either drawing function gets the record.
  const auto n = record->Palette.size();
  for (auto ix : record->Indexs) {
    if (ix >= n) throw ToolError("picture '" + name + "': an index lies outside its palette");
  }

  imageutil::RgbImage image;
  if (progressPath) {
    auto process = picture::ProgressFile::Decode(ReadWholeFile(*progressPath),
                                                 static_cast<std::size_t>(record->CellCount()));
    if (!process) throw ToolError(*progressPath + ": " + process.error().Message);
    // ProgressImage takes only the record, so the progress has to be stored in it before the call.
    record->Process = std::move(*process);
    image = picture::ProgressImage(*record);
  } else {
    image = picture::FullColorImage(*record);
  }
  // The image runs from the bottom row up, as cells do; the PNG gets the top row first.
  auto png = codec::EncodePng(image);
  if (!png) throw ToolError("cannot encode the image: " + png.error().Message);
  // Writing comes last, so an earlier error leaves an existing output file as it was.
  WriteWholeFile(out, *png);
  return 0;
}

}  // namespace tinfold::tool::catalog
