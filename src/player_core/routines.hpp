#pragma once
// Small pure routines of the hero module that other features call: the helper's probe for open
// ground, the map view's pin under a point, the trade log's item texts, and whether a skill is
// greyed out for the hero now.
#include "items/item.hpp"
#include "player_core/hero_look.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::player {

struct OpenRun {
  std::int32_t n = 0;  // open cells in a row from the start
  std::int32_t x = 0, y = 0;  // the n-th of them
  friend bool operator==(const OpenRun&, const OpenRun&) = default;
};

// For each counter, the direction (3 x counter + seed) & 7 at 45-degree steps from +x toward +y,
// and the run of open cells (walk byte 0, allowed when `allowed` is given) up to `reach` tiles.
std::vector<OpenRun> open_ground_reach(std::span<const std::uint8_t> walk, std::span<const std::uint8_t> allowed,
                                       bool has_allowed, std::int32_t x0, std::int32_t y0, std::uint64_t seed,
                                       std::uint32_t first_counter, std::uint32_t end_counter, std::int32_t reach);

struct MapPin {
  std::uint8_t kind = 0;
  bool hidden = false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string name;
};
// The name of the kind-3 pin nearest the point (measured to the middle of its bottom edge) among
// those that hold it or lie within 6 units.
std::optional<std::string> pin_at_point(float px, float py, std::span<const MapPin> pins);

// "slot:name" for each item, in slot order.
std::vector<std::string> slot_item_texts(const std::map<std::uint8_t, items::Item>& items);

// What the greyed-skill rule reads of one skill table entry.
struct GreyEntry {
  bool named = false;
  std::int32_t energy_base = 0;
  std::int32_t energy_factor = 0;
  std::int32_t command = 0;
};
struct GreyFacts {
  std::int32_t class_code = 0;
  std::int32_t energy = 0, command = 0, agility = 0, strength = 0;
  std::optional<WornItem> right, left, pet;
  std::uint16_t map = 0;
  bool party_has_members = false;
  bool buff_6 = false;
};
// True when a learned skill cannot be cast now; a skill outside the table or without a name never
// is.
bool skill_greyed(std::uint16_t skill, std::span<const GreyEntry> table, const GreyFacts& facts);

}  // namespace orv::player
