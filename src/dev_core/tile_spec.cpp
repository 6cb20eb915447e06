/*
 * Parses go-to spots, alone or in a timed list, and keeps those meant for the current map.
 * timed_spot splits the list and hands each due entry to parse_tile_spec, which goto_from_env uses
 * too.
 */
#include "dev_core/tile_spec.hpp"

#include "dev_core/switches.hpp"
#include "shell/text.hpp"

namespace orv::dev {

std::optional<TileSpot> parse_tile_spec(std::string_view text, std::uint16_t current_map) {
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const auto map = shell::parse_unsigned<std::uint16_t>(text.substr(0, colon));
    if (map && *map != current_map) return std::nullopt;
    text.remove_prefix(colon + 1);
  }
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = parse_i32(text.substr(0, comma));
  // Takes all after the first comma, so "1,2,3" fails on "2,3" and gives nothing.
  const auto y = parse_i32(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return TileSpot{*x, *y};
}

std::optional<TileSpot> goto_from_env(std::uint16_t current_map) {
  const auto text = switch_text("ORV_GOTO");
  return text ? parse_tile_spec(*text, current_map) : std::nullopt;
}

std::optional<TileSpot> timed_spot(std::string_view list, std::uint16_t current_map, float now) {
  std::optional<TileSpot> spot;
  for (std::string_view raw : split_at(list, ';')) {
    const std::string_view entry = shell::trim(raw);
    const auto space = entry.find(' ');
    if (space == std::string_view::npos) continue;
    const auto at = parse_f32(entry.substr(0, space));
    if (!at || *at > now) continue;
    // The last due entry in list order wins, not the latest time: at 6 s, "5 10,20;3 1,2" gives
    // (1, 2). An entry for another map leaves the earlier spot standing.
    if (auto s = parse_tile_spec(entry.substr(space + 1), current_map)) spot = s;
  }
  return spot;
}

}  // namespace orv::dev
