/*
 * Checks a built catalogue and prints a one-line JSON summary of it. The catalogue is verified
 * before the summary is built, so a failed check throws and nothing reaches standard output.
 */
#include <nlohmann/json.hpp>

#include <iostream>

#include "catalog/catalog_commands.hpp"
#include "catalog/catalogue_files.hpp"

namespace tinfold::tool::catalog {
namespace {

constexpr const char* InfoUsage =
    "usage: tinfold-tool catalog info DIR\n\n"
    "Checks the catalogue in DIR (gamedata.json and gamedata.bytes): every entry's\n"
    "record decodes and has the entry's Width and Height, and the container holds one\n"
    "record per entry. Prints\n"
    "  {\"checksum\":...,\"categories\":[...],\"pictures\":N,\"ok\":true}\n"
    "or names the first bad entry on standard error and exits with status 1.\n";

}  // namespace

int Info(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << InfoUsage;
    return 0;
  }
  const std::string dir = args.Positional("DIR");
  args.Finish();

  const auto files = CatalogueFiles::Load(dir);
  if (auto ok = files.Verify(); !ok) throw ToolError(dir + ": " + ok.error().Message);
  // ordered_json keeps insertion order, so the keys print as the usage text shows them; plain json
  // would sort them by name.
  nlohmann::ordered_json out;
  out["checksum"] = files.Data.Checksum;
  out["categories"] = files.Data.Categories;
  out["pictures"] = files.Data.Pictures.Size();
  out["ok"] = true;
  // An indent of -1 keeps everything on one line, and true escapes non-ASCII characters.
  std::cout << out.dump(-1, ' ', true) << '\n';
  return 0;
}

}  // namespace tinfold::tool::catalog
