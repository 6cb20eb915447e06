// The one source that includes the generated header, so a new commit recompiles only this file.
#include "shell/build_identity.hpp"

#include "build_version.hpp"

#include <fmt/format.h>

namespace orv::shell {

std::uint64_t build_number() { return ORV_BUILD_NUMBER; }

std::array<std::uint8_t, 3> client_version() {
  return {static_cast<std::uint8_t>(ORV_CLIENT_VERSION_0), static_cast<std::uint8_t>(ORV_CLIENT_VERSION_1),
          static_cast<std::uint8_t>(ORV_CLIENT_VERSION_2)};
}

std::string_view build_commit() { return ORV_BUILD_COMMIT; }

std::string build_text() {
  const auto v = client_version();
  return fmt::format("build {} ({}.{}.{})", build_number(), v[0], v[1], v[2]);
}

}  // namespace orv::shell
