#pragma once
// Values that must match the real servers or game data but are not ours to publish: cipher and
// scrambling keys, the service's public key, host lists. Each has a build-time default in
// defaults.inc; a run-time file replaces any of them (see docs/settings.md):
//   ORV_SETTINGS=/path/to/file   lines of "name = value", '#' starts a comment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::settings {

// The value of a setting: the override file's when it names it, else the built-in default.
// An unknown name is a programming error and ends the program.
std::string_view value(std::string_view name);

// The value read as bytes written in hexadecimal ("0a 1b 2c" or "0a1b2c"); nothing when the text
// is not whole bytes of hex (logged once).
std::optional<std::vector<std::uint8_t>> hex_bytes(std::string_view name);

// Forgets the loaded override file so the next call reads ORV_SETTINGS again (tests).
void reload();

}  // namespace orv::settings
