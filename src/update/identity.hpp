#pragma once
// Who this build is: the numbers the update compares, the device facts and the reports name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::update {

inline constexpr std::uint64_t kBuildNumber = 1897;
inline constexpr std::array<std::uint8_t, 3> kClientVersion{1, 3, 59};
inline constexpr std::string_view kBuildCommit = "07411d9f";
inline constexpr std::string_view kPlatform = "linux";
inline constexpr std::string_view kArch = "x86_64";
// The program file of a release folder.
inline constexpr std::string_view kProgramName = "tarnvale";

// "build 1897 (1.3.59)".
std::string build_text();

}  // namespace orv::update
