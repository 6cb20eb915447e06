#pragma once
// Small list and number-pair readers shared by several features.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// "a; b;;c" -> a, b, c (pieces trimmed, empty ones dropped). No text gives the defaults; a
// present but empty text gives an empty list.
std::vector<std::string> split_semicolon_list(std::optional<std::string_view> text,
                                              const std::vector<std::string>& defaults);

struct NumberPair {
  std::uint16_t first = 0;
  std::optional<std::uint16_t> second;
  bool operator==(const NumberPair&) const = default;
};

// "12" or "12:30" (text trimmed, split at colons, pieces after the second ignored). The first
// piece must be an unsigned 16-bit decimal; an unusable second piece is simply absent.
std::optional<NumberPair> parse_number_pair(std::string_view text);

}  // namespace orv::shell
