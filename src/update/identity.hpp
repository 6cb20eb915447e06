#pragma once
// Where this build runs and what its program is called; its number, version and commit are the
// build's stamp (shell/build_identity.hpp).
#include <string_view>

namespace orv::update {

inline constexpr std::string_view kPlatform = "linux";
inline constexpr std::string_view kArch = "x86_64";
// The program file of a release folder.
inline constexpr std::string_view kProgramName = "tarnvale";

}  // namespace orv::update
