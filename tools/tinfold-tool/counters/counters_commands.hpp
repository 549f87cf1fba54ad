#pragma once

#include "args.hpp"

namespace tinfold::tool::counters {

// The sub-commands of 'tinfold-tool counters', the operator's side of the shared counters;
// each returns the exit status and throws ToolError for anything the user can fix.
int Catalog(ArgList& args);

}  // namespace tinfold::tool::counters
