#pragma once
// Texts of the legacy files: fixed-size fields ended by the first NUL.
#include <cstdint>
#include <span>
#include <string>

namespace orv {

// The bytes up to the first NUL (all of them when there is none).
std::span<const std::uint8_t> until_nul(std::span<const std::uint8_t> field);
// UTF-8 with every invalid sequence replaced by U+FFFD (one per maximal invalid part).
std::string lossy_utf8(std::span<const std::uint8_t> bytes);
// Latin-1 bytes as UTF-8: each byte is the character of the same code.
std::string latin1_to_utf8(std::span<const std::uint8_t> bytes);

}  // namespace orv
