#pragma once

#include "args.hpp"

namespace tinfold::tool {

// One entry per command group; each returns the process exit status.
struct Command {
  const char* Name;
  const char* Summary;
  int (*Run)(ArgList& args);
};

int RunRecordCommand(ArgList& args);     // record decode|encode
int RunProgressCommand(ArgList& args);   // progress pack|unpack
int RunImageCommand(ArgList& args);      // scale, quantize, thumbnail (args start with the name)
int RunCatalogCommand(ArgList& args);    // catalog build|info|render
int RunImportCommand(ArgList& args);     // import PHOTO
int RunTimelapseCommand(ArgList& args);  // timelapse DIR NAME
int RunCountersCommand(ArgList& args);   // counters catalog DIR
int RunCountersSnapshot(ArgList& args);  // counters snapshot --database URL ...
int RunSheetCommand(ArgList& args);      // sheet DIR NAME

}  // namespace tinfold::tool
