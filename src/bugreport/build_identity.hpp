#pragma once
// This build's identity, as every report and the run marker name it.
#include <string_view>

namespace orv::bugreport {

inline constexpr std::string_view kBuildNumber = "1897";
inline constexpr std::string_view kClientVersion = "1.3.59";
inline constexpr std::string_view kBuildCommit = "07411d9f";
inline constexpr std::string_view kPlatform = "linux";
inline constexpr std::string_view kArch = "x86_64";

}  // namespace orv::bugreport
