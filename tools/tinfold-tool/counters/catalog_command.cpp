/*
 * Turns DIR/gamedata.json into a JSON object that maps each picture name the database can count to
 * true. The arguments are taken and checked before the file is read, and the object is built
 * completely in memory before anything is printed. A file that does not parse therefore ends in a
 * ToolError with nothing on standard output.
 */
#include <nlohmann/json.hpp>

#include <iostream>

#include "counters/counters_commands.hpp"
#include "records/game_records.hpp"
#include "records/social_records.hpp"
#include "tool_files.hpp"
#include "util/ascii.hpp"

namespace tinfold::tool::counters {
namespace {

constexpr const char* CatalogUsage =
    "usage: tinfold-tool counters catalog DIR\n\n"
    "Prints the JSON of the database node \"catalog\" for the catalogue in DIR\n"
    "(gamedata.json): {\"NAME\": true, ...}, one entry per picture. The database counts\n"
    "only the pictures listed there, so write the node (as the project's owner) with\n"
    "every catalogue release, before the release reaches the players. A picture whose\n"
    "name the database cannot hold as a key is left out, with a line on standard error.\n";

}  // namespace

int Catalog(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << CatalogUsage;
    return 0;
  }
  const std::string dir = args.Positional("DIR");
  args.Finish();

  const std::string path = dir + "/gamedata.json";
  auto data = content::GameData::Parse(content::FromAsciiBytes(ReadWholeFile(path)));
  if (!data) throw ToolError(path + ": " + data.error().Message);
  // An ordered object keeps the order in which Pictures is walked, and starting from object()
  // makes a catalogue without pictures print {} instead of null.
  nlohmann::ordered_json node = nlohmann::ordered_json::object();
  for (const auto& [name, entry] : data->Pictures) {
    if (!content::IsSharedPictureName(name)) {
      // Goes to standard error so that standard output stays pure JSON; a skipped name does not
      // change the exit status.
      std::cerr << "tinfold-tool: left out '" << name << "': not a name the database can count\n";
      continue;
    }
    node[name] = true;
  }
  std::cout << node.dump(2) << '\n';
  return 0;
}

}  // namespace tinfold::tool::counters
