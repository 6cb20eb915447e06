#pragma once
// What one working tick of the helper reads of the world, gathered once: the hero, the monsters
// and drops in sight (in the engine's query order, the same for every list of the tick), the
// grid, the party and the numbers derived from the settings. Pure rules take it.
#include "helper_core/helper.hpp"
#include "items/item.hpp"
#include "player_core/path_search.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::helper {

struct MonsterView {
  std::uint16_t index = 0;
  std::string name;
  Tile tile{0, 0};
  std::optional<std::uint16_t> monster_class;
  std::optional<std::string> owner;
  bool monster = false;
  bool player = false;
  bool dead = false;
};

struct DropView {
  std::uint64_t key = 0;  // the drop's entity
  std::optional<items::Item> item;
  Tile tile{0, 0};
  std::uint16_t index = 0;
  bool ours = false;
  bool named = false;  // the named-items list matches it (only asked while pick_named is on)
};

struct TickView {
  float now = 0.0f;
  Tile hero{0, 0};
  std::string hero_name;
  std::vector<MonsterView> actors;
  std::vector<DropView> drops;
  std::vector<std::string> party;  // member names in list order
  player::WalkGrid grid;
  player::PathHero path_hero;
  const std::vector<std::uint8_t>* roam_mask = nullptr;
  std::span<const std::pair<std::uint16_t, float>> stuck;  // monster -> barred until
  std::uint32_t life = 0, max_life = 0;
  // Derived.
  std::int32_t reach = 1;
  Tile centre{0, 0};
  std::int32_t radius = 0;
  std::int32_t pick_radius = 0;
  bool support = false;  // the EE way
};

// Life percent, 64-bit: 100 with no maximum.
std::uint32_t life_percent(std::uint32_t life, std::uint32_t max_life);

bool is_golden_boss_or_event(std::optional<std::uint16_t> monster_class);
bool golden_ours(const MonsterView& m, const TickView& v);
bool huntable(const MonsterView& m, const TickView& v);
// The larger of |dx| and |dy| is at most 1.
bool adjacent(Tile a, Tile b);
// Adjacent, or a path whose last tile is next to it.
bool reachable(const MonsterView& m, const TickView& v);

float life_share_of(const Helper& helper, std::uint16_t index, float now);
float damage_rate(const Helper& helper, std::uint16_t index, float now);

// The hunting circle: the huntable monsters within the radius of the centre, nearest to the hero
// first (equal distances in listing order), as indexes into the actors.
std::vector<std::size_t> hunting_circle(const TickView& v);

// The nearest living party member in sight (the hero aside), as an index into the actors.
std::optional<std::size_t> nearest_party_member(const TickView& v);

// The target choice: keeps or takes `own_target`; true when a monster results. `named` is the
// gather wave's monster: only a golden of ours goes before it, and it is never left for others. `in_range` and
// `attacking` are the two counts for the activation conditions.
struct TargetCounts {
  std::size_t in_range = 0;
  std::size_t attacking = 0;
};
std::optional<std::size_t> choose_target(Helper& helper, const TickView& v, std::optional<std::uint16_t> hero_target,
                                         TargetCounts& counts, bool& left_kept, std::optional<std::size_t> named = std::nullopt);

}  // namespace orv::helper
