#pragma once

#include "args.hpp"

namespace tinfold::tool::catalog {

// The sub-commands of 'tinfold-tool catalog'; each returns the exit status and throws
// ToolError for anything the user can fix.
int Build(ArgList& args);
int Info(ArgList& args);
int Render(ArgList& args);

}  // namespace tinfold::tool::catalog
