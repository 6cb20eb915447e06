// The one source that includes the generated header, so a new commit recompiles only this file.
#include "login/version.hpp"

#include "build_version.hpp"

#include <fmt/format.h>

namespace orv::login {

std::string version_text() { return fmt::format("build {} ({})", ORV_BUILD_DESCRIBE, ORV_PROJECT_VERSION); }

}  // namespace orv::login
