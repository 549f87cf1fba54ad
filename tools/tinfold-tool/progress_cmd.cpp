#include "commands.hpp"

namespace tinfold::tool {

int RunProgressCommand(ArgList& /*args*/) {
  throw ToolError("the progress commands are not built yet");
}

}  // namespace tinfold::tool
