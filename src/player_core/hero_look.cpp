/*
 * Pure rules that turn map, class, worn items and current action into how the hero's model is
 * dressed, scaled and animated. Nothing here keeps state, so the same inputs give the same answer.
 * The map tests feed the mount and weapon rules, and ring_monster feeds hero_transformation once
 * the server has given no value of its own.
 */
#include "player_core/hero_look.hpp"

namespace orv::player {

bool is_castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }
bool is_keep_map(std::uint16_t map) { return (map >= 11 && map <= 17) || map == 52; }
bool is_swim_map(std::uint16_t map) { return map == 7 || (map >= 24 && map <= 29) || map == 36; }

// A list of refusals: another group or an unlisted index is allowed everywhere. Map 10 refuses
// index 2 but not index 3.
bool mount_refused_on(const WornItem& mount, std::uint16_t map) {
  if (mount.group != 13) return false;
  const bool castle = is_castle_map(map);
  switch (mount.index) {
    case 2: return map == 7 || map == 10 || castle;
    case 3: return map == 7 || castle;
    case 4:
    case 5:
    case 37:
    case 80: return castle;
    default: return false;
  }
}

std::optional<std::uint16_t> ring_monster(const std::optional<WornItem>& ring) {
  static constexpr std::uint16_t kMonsters[6] = {2, 7, 14, 8, 9, 41};
  // The level indexes the table, so this limit must match its six entries: level 3 gives 8, while
  // level 6 would read past the end.
  if (!ring || !ring->is(13, 10) || ring->level > 5) return std::nullopt;
  return kMonsters[ring->level];
}

std::optional<std::uint16_t> hero_transformation(std::optional<std::uint16_t> server_state,
                                                 const std::optional<WornItem>& ring1,
                                                 const std::optional<WornItem>& ring2) {
  if (server_state) return server_state;
  if (auto m = ring_monster(ring1)) return m;
  return ring_monster(ring2);
}

Worn castle_outfit(Worn worn, std::int32_t class_number) {
  switch (class_number) {
    case 3:
      worn[kWornRight] = WornItem{4, 19, 0, 0};
      worn[kWornLeft].reset();
      break;
    case 1:
      worn[kWornRight] = WornItem{5, 5, 0, 0};
      worn[kWornLeft].reset();
      break;
    default:
      worn[kWornRight] = WornItem{0, 16, 0, 0};
      worn[kWornLeft] = WornItem{0, 16, 0, 0};
      break;
  }
  return worn;
}

bool weapons_held(std::uint16_t map, bool in_safe_zone, std::uint64_t action) {
  const bool swimming = is_swim_map(map) && (action == 24 || action == 33);
  if (!swimming && !in_safe_zone && !(action >= 187 && action <= 218)) return true;
  // Keep and castle maps overrule the reasons to sling the weapons, so a safe zone on map 12 still
  // gives true.
  return is_keep_map(map) || is_castle_map(map);
}

float hero_model_scale(std::int32_t class_number) {
  switch (class_number) {
    case 3: return 0.88f;
    case 4: return 0.95f;
    case 5: return 0.92f;
    default: return 0.9f;
  }
}

std::uint8_t follow_slot(std::uint64_t hero_action, bool walking, bool looping) {
  if (hero_action == 230) return 5;
  if (hero_action == 231) return 6;
  if (walking) return 2;
  return looping ? 0 : 3;
}

FollowAction player_part_follow(std::uint8_t slot) {
  switch (slot) {
    case 0:
    case 1: return {4, 7.0f};
    case 2: return {17, 9.5f};
    case 3:
    case 4: return {39, 12.0f};
    case 5: return {230, 10.0f};
    case 6: return {231, 11.0f};
    default: return {4, 7.0f};
  }
}

}  // namespace orv::player
