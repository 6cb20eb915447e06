#pragma once
// Who this build is, from the one stamp the build makes (cmake/OrvVersion.cmake): the build number
// the update compares, the client's release version (the three bytes of the connect-server version
// check) and the source commit. The login front's version line, the update, the device facts, the
// census and every report read these.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::shell {

std::uint64_t build_number();                    // 1897
std::array<std::uint8_t, 3> client_version();    // 1, 3, 59
std::string_view build_commit();                 // 8 hexadecimal digits

// "build 1897 (1.3.59)".
std::string build_text();

}  // namespace orv::shell
