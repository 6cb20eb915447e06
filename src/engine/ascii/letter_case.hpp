#pragma once
// The ASCII letter-case rule for protocol words, commands, file names, hosts and hex: only A to Z
// become a to z, every other byte stays (no locale; names people read fold with the shell's
// unicode_lower). The shell re-exports these names; modules below it (the data folders) ask here.
#include <string>
#include <string_view>

namespace engine {

constexpr char ascii_lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ascii_lower(std::string_view text);
bool equals_ascii_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ascii_ignoring_case(std::string_view text, std::string_view prefix);

}  // namespace engine
