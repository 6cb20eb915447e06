/*
 * Turns raw packet bytes and tile attributes into facts for the target rules. A packet is first
 * parsed into an index and level, which are then stored against the last known level; separately,
 * a tile is tested for its safe bit and against the fixed pen rectangles.
 */
#include "combat_core/targeting.hpp"

#include <array>

namespace orv::combat {
namespace {

constexpr std::array<TileRect, 11> kArenaPens{{
    {6, 15, 34, 43},
    {6, 15, 52, 61},
    {6, 15, 70, 79},
    {6, 16, 87, 98},
    {25, 34, 34, 43},
    {25, 34, 52, 61},
    {25, 35, 70, 79},
    {25, 34, 87, 98},
    {42, 52, 34, 44},
    {42, 52, 52, 62},
    {42, 52, 69, 98},
}};

// The mask drops the top bit of the high byte: lo 0x34 and hi 0x92 give 0x1234.
std::uint16_t index_le(std::uint8_t lo, std::uint8_t hi) { return static_cast<std::uint16_t>((lo | (hi << 8)) & 0x7FFF); }
std::uint16_t index_be(std::uint8_t hi, std::uint8_t lo) { return static_cast<std::uint16_t>(((hi << 8) | lo) & 0x7FFF); }

}  // namespace

std::optional<PkLevel> pk_level_of_packet(std::span<const std::uint8_t> raw) {
  if (raw.size() < 3) return std::nullopt;
  const std::uint8_t head = raw[0];
  const std::uint8_t code = raw[2];
  if (head == 0xC2 && raw.size() >= 4) {
    // C2 carries a two-byte size: the code is byte 3.
    const std::uint8_t c2_code = raw[3];
    // This packet has the index low byte first and the level in the low half of byte 10; the other
    // two forms have the index high byte first.
    if (c2_code == 0x12 && raw.size() >= 11) return PkLevel{index_le(raw[4], raw[5]), static_cast<std::uint8_t>(raw[10] & 0x0F)};
    if (c2_code == 0x45 && raw.size() >= 24 && raw[4] != 0)
      return PkLevel{index_be(raw[5], raw[6]), static_cast<std::uint8_t>(raw[23] & 0x0F)};
    return std::nullopt;
  }
  if ((head == 0xC1 || head == 0xC3) && code == 0xF3 && raw.size() >= 7 && raw[3] == 0x08)
    return PkLevel{index_be(raw[4], raw[5]), raw[6]};
  return std::nullopt;
}

bool note_pk_level(PkStates& states, PkLevel pk) {
  if (pk.index == kHeroIndex) return false;
  const auto before = states.levels.find(pk.index);
  // Must be worked out before the write below, which overwrites the level it compares with. Level
  // 6 followed by 6 reports once; 6 followed by 7 reports again.
  const bool changed = before == states.levels.end() || before->second != pk.level;
  states.levels[pk.index] = pk.level;
  return pk.level >= 6 && changed;
}

bool in_arena_pen(std::int64_t x, std::int64_t y) {
  for (const TileRect& r : kArenaPens)
    if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
  return false;
}

bool arena_pen_rule(std::uint16_t map, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, bool flag) {
  return map == kArenaMap && !flag && !in_arena_pen(x1, y1) && !in_arena_pen(x2, y2);
}

bool safe_tile_at(std::span<const std::uint8_t> attributes, std::int64_t x, std::int64_t y) {
  // Without this check x = 256, y = 0 would read the byte of tile (0, 1).
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  const auto at = static_cast<std::size_t>(x + y * 256);
  // A span shorter than the grid reads as not safe.
  return at < attributes.size() && (attributes[at] & 1) != 0;
}

ArenaGround arena_ground(std::span<const std::uint8_t> attributes, std::int64_t x, std::int64_t y) {
  if (safe_tile_at(attributes, x, y)) return ArenaGround::Safe;
  if (in_arena_pen(x, y)) return ArenaGround::Pen;
  return ArenaGround::Free;
}

std::string_view arena_ground_text(ArenaGround ground) {
  switch (ground) {
    case ArenaGround::Safe: return "a safe tile";
    case ArenaGround::Pen: return "a hunting pen (Ctrl, as elsewhere)";
    case ArenaGround::Free: break;
  }
  return "free ground (players are targets without Ctrl)";
}

}  // namespace orv::combat
