#pragma once
// The facts the target rules decide from that come straight from bytes: the PK level a raw
// server packet carries, and the Arena's hunting pens with the kind of ground under a tile.
#include "combat_core/pk_states.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::combat {

inline constexpr std::uint16_t kHeroIndex = 512;
inline constexpr std::uint16_t kArenaMap = 6;

struct PkLevel {
  std::uint16_t index = 0;  // top bit cleared
  std::uint8_t level = 0;
};

// The player and PK level of a raw C2 12, C2 45 or C1/C3 F3 08 packet; nothing for any other
// packet or one shorter than its fields.
std::optional<PkLevel> pk_level_of_packet(std::span<const std::uint8_t> raw);

// Stores the level (never for the hero); true when it newly marks a murderer (6 or more, and the
// index had no level or another one), which the caller logs.
bool note_pk_level(PkStates& states, PkLevel pk);

// The eleven hunting pens of the Arena, tile rectangles with inclusive bounds.
struct TileRect {
  std::int32_t x0, x1, y0, y1;
};
bool in_arena_pen(std::int64_t x, std::int64_t y);

// True when both tiles lie on the Arena's (map 6) free ground, outside its fenced pens, and the
// flag (the second tile's safe bit) is clear.
bool arena_pen_rule(std::uint16_t map, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, bool flag);

// Bit 0 of the attribute byte under the tile; false off the 256 x 256 grid.
bool safe_tile_at(std::span<const std::uint8_t> attributes, std::int64_t x, std::int64_t y);

enum class ArenaGround : std::uint8_t { Safe, Pen, Free };
// A safe tile wins over a pen.
ArenaGround arena_ground(std::span<const std::uint8_t> attributes, std::int64_t x, std::int64_t y);
std::string_view arena_ground_text(ArenaGround ground);

}  // namespace orv::combat
