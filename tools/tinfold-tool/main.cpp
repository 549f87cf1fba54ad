#include <malloc.h>

#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "args.hpp"
#include "build_info/version.hpp"
#include "commands.hpp"

namespace tinfold::tool {
namespace {

// counters: the shared counters' operator commands.
// Command groups register here as they are built.
const Command Commands[] = {
    {"record", "decode or encode a picture record", RunRecordCommand},
    {"progress", "pack or unpack a progress file", RunProgressCommand},
    {"scale", "resample a PNG by a factor", RunImageCommand},
    {"quantize", "reduce a PNG to at most N colours", RunImageCommand},
    {"thumbnail", "cut a thumbnail from a PNG around an anchor", RunImageCommand},
    {"catalog", "build, inspect and render a picture catalogue", RunCatalogCommand},
    {"import", "turn a photo into a paintable picture record", RunImportCommand},
    {"timelapse", "write a picture's time-lapse as an animated GIF", RunTimelapseCommand},
    {"counters", "the operator's side of the shared counters", RunCountersCommand},
    {"sheet", "write a printable numbered sheet of a picture as a PDF", RunSheetCommand},
};

void PrintHelp(std::ostream& out) {
  out << "usage: tinfold-tool COMMAND [ARGS...]\n\n"
         "The catalogue and picture tool of Tinfold.\n\ncommands:\n";
  for (const auto& c : Commands) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-10s %s\n", c.Name, c.Summary);
    out << line;
  }
  out << "\nInputs are regular files of at most 256 MiB; images read or written hold at most\n"
         "16,777,216 pixels (4096 x 4096) and pictures at most 4096 cells a side.\n"
         "'tinfold-tool COMMAND --help' shows the usage of one command; an option's value may\n"
         "follow it or be joined to it (--size 64 or --size=64). 'tinfold-tool --version'\n"
         "(-V) names the version.\n";
}

int Main(std::vector<std::string> words) {
  ArgList args(std::move(words));
  auto name = args.TakeFront();
  if (!name || *name == "--help" || *name == "-h" || *name == "help") {
    // Asked for, the help is the output; without a command it explains an error.
    PrintHelp(name ? std::cout : std::cerr);
    return name ? 0 : 1;
  }
  if (*name == "--version" || *name == "-V") {
    std::cout << "tinfold-tool " << build::Version() << " (commit " << build::Commit() << ")\n";
    return 0;
  }
  for (const auto& c : Commands) {
    if (*name != c.Name) continue;
    // The image commands share one parser and need to know which one was asked for.
    if (c.Run == RunImageCommand) {
      std::vector<std::string> withName{*name};
      while (auto w = args.TakeFront()) withName.push_back(*w);
      ArgList imageArgs(std::move(withName));
      return c.Run(imageArgs);
    }
    return c.Run(args);
  }
  throw ToolError("unknown command '" + *name + "' (see 'tinfold-tool --help')");
}

}  // namespace
}  // namespace tinfold::tool

int main(int argc, char** argv) {
  // One command, then the process ends: freed buffers are better kept in the heap for the
  // next stage than handed back and faulted in afresh (a photo's stages take a few MB each).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest glibc takes
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  try {
    return tinfold::tool::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tinfold::tool::ToolError& e) {
    std::cerr << "tinfold-tool: " << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "tinfold-tool: " << e.what() << '\n';
  }
  return 1;
}
