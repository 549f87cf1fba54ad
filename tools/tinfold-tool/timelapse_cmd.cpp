/*
 * Writes the replay of one catalogue picture as an animated GIF. The picture is found by name and
 * its record loaded, then a cell order is worked out from the paint history and both go to the
 * encoder. An unknown picture or a failed encoding ends the command, but an unusable history does
 * not.
 */
#include <iostream>

#include "catalog/catalogue_files.hpp"
#include "commands.hpp"
#include "finished/replay_order.hpp"
#include "picture/paint_history.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {
namespace {

constexpr const char* TimelapseUsage =
    "usage: tinfold-tool timelapse DIR NAME --history FILE --out OUT.gif\n\n"
    "Writes the time-lapse of the picture NAME of the catalogue in DIR as an animated\n"
    "GIF: every cell grey, then the cells in the order the paint history FILE gives\n"
    "(a \"history/NAME.bytes\" of the game's data folder) over about 8 seconds, the\n"
    "finished picture held 2 seconds. A history that is missing, broken or not for this\n"
    "picture gives the order colour by colour. Whole pixels a cell, at most 2048 on the\n"
    "longer side.\n";

}  // namespace

int RunTimelapseCommand(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << TimelapseUsage;
    return 0;
  }
  const std::string historyPath = args.RequiredOption("--history");
  const std::string out = args.RequiredOption("--out");
  const std::string dir = args.Positional("DIR");
  const std::string name = args.Positional("NAME");
  args.Finish();

  const auto files = catalog::CatalogueFiles::Load(dir);
  const auto position = files.Data.Pictures.IndexOf(name);
  if (!position) throw ToolError(dir + " has no picture '" + name + "'");
  auto record = files.Record(*position);
  if (!record) throw ToolError("picture '" + name + "': " + record.error().Message);

  // Starts out as a failure so that ReplayOrder::For has a result to look at even when reading
  // throws. A folder or an oversized file given as the history ends up here too, since
  // ReadWholeFile reports those as ToolError.
  Result<picture::PaintHistory> recorded = Fail("no history");
  try {
    recorded = picture::PaintHistory::Decode(ReadWholeFile(historyPath));
  } catch (const ToolError&) {
    // A missing history replays colour by colour, as in the game.
  }
  // The same order and the same GIF as the game's share.
  const auto view = finished::ViewData::FromPaintData(std::move(*record));
  // Order and GIF are made from the same view; record was moved into it and must not be used from
  // here on.
  const auto order = finished::ReplayOrder::For(view, recorded);
  auto gif = finished::EncodeTimelapseGif(view, order.Order);
  if (!gif) throw ToolError("cannot encode the GIF: " + gif.error().Message);
  WriteWholeFile(out, *gif);
  return 0;
}

}  // namespace tinfold::tool
