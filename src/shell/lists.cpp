/*
 * Cuts semicolon lists and colon pairs into values, dropping unusable parts where the rest can
 * still stand.
 */
#include "shell/lists.hpp"

#include "shell/text.hpp"

namespace orv::shell {

std::vector<std::string> split_semicolon_list(std::optional<std::string_view> text,
                                              const std::vector<std::string>& defaults) {
  if (!text) return defaults;
  std::vector<std::string> out;
  std::string_view rest = *text;
  while (true) {
    auto semicolon = rest.find(';');
    std::string_view piece = trim(rest.substr(0, semicolon));
    if (!piece.empty()) out.emplace_back(piece);
    // Tested after the piece is stored, so the text behind the last semicolon is not lost.
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return out;
}

std::optional<NumberPair> parse_number_pair(std::string_view text) {
  std::string_view rest = trim(text);
  auto colon = rest.find(':');
  auto first = parse_unsigned<std::uint16_t>(rest.substr(0, colon));
  if (!first) return std::nullopt;
  NumberPair pair{*first, std::nullopt};
  if (colon != std::string_view::npos) {
    std::string_view second = rest.substr(colon + 1);
    // Cuts at a second colon, so "12:30:45" gives 12 and 30. In "12:70000" the second number
    // exceeds 16 bits, and the pair is 12 alone.
    second = second.substr(0, second.find(':'));
    pair.second = parse_unsigned<std::uint16_t>(second);
  }
  return pair;
}

}  // namespace orv::shell
