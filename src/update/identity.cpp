/*
 * Formats the build stamp as one line, such as "build 57 (1.4.2)".
 */
#include "update/identity.hpp"

#include <fmt/format.h>

namespace orv::update {

std::string build_text() {
  return fmt::format("build {} ({}.{}.{})", kBuildNumber, kClientVersion[0], kClientVersion[1], kClientVersion[2]);
}

}  // namespace orv::update
