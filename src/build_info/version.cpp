/*
 * Hands out the build constants through functions, so callers need not include build_info.hpp.
 */
#include "build_info/version.hpp"

#include "build_info.hpp"

namespace tinfold::build {

const char* Version() {
  return TINFOLD_VERSION;
}

const char* Commit() {
  return TINFOLD_COMMIT;
}

}  // namespace tinfold::build
