#include "commands.hpp"

namespace tinfold::tool {

int RunImageCommand(ArgList& /*args*/) {
  throw ToolError("the image commands are not built yet");
}

}  // namespace tinfold::tool
