/*
 * Answers small questions for the player code from the arguments alone, keeping no state between
 * calls. One function walks rays over the tile grid, one picks the map pin nearest a point, one
 * labels items by slot, and one decides whether a skill is greyed. They do not call each other, so
 * the order of calls does not matter.
 */
#include "player_core/routines.hpp"

#include "items/item_names.hpp"

#include <cmath>

namespace orv::player {

// Each counter in [first_counter, end_counter) walks one ray until its first closed tile. A ray
// blocked at its first step adds no entry, so the result can be shorter than the range.
std::vector<OpenRun> open_ground_reach(std::span<const std::uint8_t> walk, std::span<const std::uint8_t> allowed,
                                       bool has_allowed, std::int32_t x0, std::int32_t y0, std::uint64_t seed,
                                       std::uint32_t first_counter, std::uint32_t end_counter, std::int32_t reach) {
  std::vector<OpenRun> out;
  if (reach <= 0) return out;
  const auto open = [&](std::int32_t x, std::int32_t y) {
    if (x < 0 || x > 255 || y < 0 || y > 255) return false;
    const auto at = static_cast<std::size_t>(y) * 256u + static_cast<std::size_t>(x);
    if (at >= walk.size() || walk[at] != 0) return false;
    if (has_allowed && (at >= allowed.size() || allowed[at] != 1)) return false;
    return true;
  };
  const auto round = [](float v) { return static_cast<std::int32_t>(std::lround(v)); };
  for (std::uint32_t i = first_counter; i < end_counter; ++i) {
    // 3 and 8 share no factor, so eight consecutive counters cover all eight directions: seed 5
    // gives 5, 0, 3, 6, 1, 4, 7, 2.
    const std::uint32_t d = (i * 3u + static_cast<std::uint32_t>(seed)) & 7u;
    const float theta = static_cast<float>(d) * 0.7853982f;
    const float c = std::cos(theta), s = std::sin(theta);
    std::int32_t n = 0, last_x = 0, last_y = 0;
    for (std::int32_t k = 1; k <= reach; ++k) {
      // On a diagonal k counts distance, not tiles: k = 1, 2, 3 scale to 0.71, 1.41, 2.12 and
      // round to offsets 1, 1, 2, so a tile can be tested twice.
      const std::int32_t x = x0 + round(static_cast<float>(k) * c), y = y0 + round(static_cast<float>(k) * s);
      if (!open(x, y)) break;
      n = k;
      last_x = x;
      last_y = y;
    }
    if (n > 0) out.push_back({n, last_x, last_y});
  }
  return out;
}

std::optional<std::string> pin_at_point(float px, float py, std::span<const MapPin> pins) {
  const MapPin* best = nullptr;
  float best_d = 0.0f;
  for (const MapPin& pin : pins) {
    if (pin.kind != 3 || pin.hidden) continue;
    const bool inside = pin.x1 <= px && px <= pin.x2 && pin.y1 <= py && py <= pin.y2;
    // Distance runs to the middle of the y2 edge, not the centre; a point outside the box still
    // hits within 6 of it.
    const float dx = (pin.x1 + pin.x2) * 0.5f - px, dy = pin.y2 - py;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (!inside && !(d <= 6.0f)) continue;
    // NaN sorts last, as in a total order of floats (positive NaN above infinity).
    const bool better = best == nullptr || (!std::isnan(d) && (std::isnan(best_d) || d < best_d));
    if (better) {
      best = &pin;
      best_d = d;
    }
  }
  if (best == nullptr) return std::nullopt;
  return best->name;
}

std::vector<std::string> slot_item_texts(const std::map<std::uint8_t, items::Item>& items) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const auto& [slot, item] : items) out.push_back(std::to_string(slot) + ":" + items::item_name_suffixes(item).text);
  return out;
}

namespace {

bool in_group(const std::optional<WornItem>& item, std::uint8_t group) { return item && item->group == group; }

}  // namespace

// True means greyed. An index past the table or an unnamed entry is never greyed.
bool skill_greyed(std::uint16_t s, std::span<const GreyEntry> table, const GreyFacts& f) {
  if (s >= table.size() || !table[s].named) return false;
  const GreyEntry& e = table[s];
  std::int32_t r = 0;
  if (e.energy_base != 0) {
    // Base 30 with factor 20 gives 30 * 20 * 4 / 100 = 24, then 34 for class code 2 and 44
    // otherwise; factor 0 takes the base alone.
    r = e.energy_factor == 0 ? e.energy_base
                             : static_cast<std::int32_t>(static_cast<std::int64_t>(e.energy_base) * e.energy_factor * 4 /
                                                         100) +
                                   (f.class_code == 2 ? 10 : 20);
  }
  if (s == 44 || s == 45 || s == 46 || r > f.energy || f.command < e.command || s == 57 || s == 73 || s == 74)
    return true;
  const bool mounted = f.pet && f.pet->group == 13 && (f.pet->index == 2 || f.pet->index == 3 || f.pet->index == 37);
  // The right hand must hold something; a left item alone does not count, and group 5 in either
  // hand rules it out.
  const bool armed = f.right && f.right->group != 5 && (!f.left || f.left->group != 5);
  if (s == 47) {
    if (!(mounted && (in_group(f.right, 3) || in_group(f.left, 3)))) return true;
  } else {
    if (mounted && s >= 18 && s <= 23) return true;
    if (s == 15 && !f.party_has_members) return true;
    if (s == 51 && f.agility < 646) return true;
    if (s == 55 && !(f.strength >= 596 && armed)) return true;
    if (s == 56 && mounted) return true;
    if (s == 62 && !(f.pet && f.pet->is(13, 4))) return true;
    if (s == 77 && f.buff_6) return true;
    if ((s == 41 || s == 42 || s == 43) && !armed) return true;
  }
  if (is_castle_map(f.map) && (s == 49 || s == 62 || (s >= 120 && s <= 123))) return true;
  return false;
}

}  // namespace orv::player
