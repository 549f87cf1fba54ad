/*
 * Picks the counters sub-command named by the first argument and hands it the remaining ones. One
 * table drives the usage listing, the dispatch and the list of known names in the error text, so a
 * new row shows up in all three. The exit status is whatever the chosen function returns, while a
 * missing or unknown name becomes a ToolError.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "commands.hpp"
#include "counters/counters_commands.hpp"

namespace tinfold::tool {

namespace {

struct SubCommand {
  const char* Name;
  const char* Usage;
  int (*Run)(ArgList& args);
};

// Each sub-command lives in its own file under counters/ and adds one line here.
const SubCommand SubCommands[] = {
    {"catalog", "catalog DIR", counters::Catalog},
    {"snapshot",
     "snapshot --database URL [--auth TOKEN | --auth-file FILE] --catalog DIR --out FILE",
     RunCountersSnapshot},
};

void PrintUsage(std::ostream& out) {
  const char* lead = "usage: ";
  for (const auto& sub : SubCommands) {
    out << lead << "tinfold-tool counters " << sub.Usage << '\n';
    // Seven spaces, as wide as "usage: ", so the later lines align under the first.
    lead = "       ";
  }
  out << "\nThe operator's side of the shared counters in the realtime database.\n"
         "'tinfold-tool counters COMMAND --help' shows the details of one command.\n";
}

}  // namespace

int RunCountersCommand(ArgList& args) {
  const auto sub = args.TakeFront();
  if (sub && (*sub == "--help" || *sub == "-h")) {
    PrintUsage(std::cout);
    return 0;
  }
  for (const auto& s : SubCommands) {
    // The name is already taken off args here, so Run sees only its own arguments.
    if (sub && *sub == s.Name) return s.Run(args);
  }
  std::string known;
  // Joins the table's names with commas, giving "catalog, snapshot" for the two rows above.
  for (const auto& s : SubCommands) known += std::string(known.empty() ? "" : ", ") + s.Name;
  if (!sub) throw ToolError("counters needs " + known + " (see 'tinfold-tool counters --help')");
  throw ToolError("unknown counters command '" + *sub + "' (see 'tinfold-tool counters --help')");
}

}  // namespace tinfold::tool
