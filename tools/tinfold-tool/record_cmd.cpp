#include "commands.hpp"

namespace tinfold::tool {

int RunRecordCommand(ArgList& /*args*/) {
  throw ToolError("the record commands are not built yet");
}

}  // namespace tinfold::tool
