#include "commands.hpp"

namespace tinfold::tool {

int RunCatalogCommand(ArgList& /*args*/) {
  throw ToolError("the catalog commands are not built yet");
}

}  // namespace tinfold::tool
