/*
 * Passes a catalog command line on to build, info or render, chosen by its first word, and returns
 * that command's exit status.
 */
#include <iostream>

#include "catalog/catalog_commands.hpp"
#include "commands.hpp"

namespace tinfold::tool {

namespace {

constexpr const char* CatalogUsage =
    "usage: tinfold-tool catalog build MANIFEST --out DIR\n"
    "       tinfold-tool catalog info DIR\n"
    "       tinfold-tool catalog render DIR NAME --out OUT.png [--progress FILE]\n\n"
    "Builds the shipped picture catalogue (gamedata.json and gamedata.bytes) from a\n"
    "manifest of source images, checks a built one, or draws one of its pictures.\n"
    "'tinfold-tool catalog COMMAND --help' shows the details of one command.\n";

}  // namespace

int RunCatalogCommand(ArgList& args) {
  const auto sub = args.TakeFront();
  // Help is matched here only as the first word; in "catalog info --help" it is left for Info,
  // which prints its own usage.
  if (sub && (*sub == "--help" || *sub == "-h")) {
    std::cout << CatalogUsage;
    return 0;
  }
  // This test must precede the comparisons below, which dereference sub.
  if (!sub)
    throw ToolError("catalog needs build, info or render (see 'tinfold-tool catalog --help')");
  if (*sub == "build") return catalog::Build(args);
  if (*sub == "info") return catalog::Info(args);
  if (*sub == "render") return catalog::Render(args);
  throw ToolError("unknown catalog command '" + *sub + "' (see 'tinfold-tool catalog --help')");
}

}  // namespace tinfold::tool
