#pragma once

namespace tinfold::build {

// The version of the release ("0.1.0").
const char* Version();
// The commit built from, 12 hex digits with "-modified" when the build had changes not
// yet committed; "unknown" outside a checkout without a commit given to the build.
const char* Commit();

}  // namespace tinfold::build
