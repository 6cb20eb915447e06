#pragma once
// What the target rules know of other players. The combat module keeps the hero's name, the
// party's names and the PK levels current; the duel and the siege war write their own fields.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv::combat {

struct PkStates {
  std::string hero_name;
  std::vector<std::string> party_names;
  std::optional<std::string> duel_opponent_name;
  std::unordered_map<std::uint16_t, std::uint8_t> levels;  // network index -> last PK level; 6+ murderer
  std::unordered_map<std::uint16_t, bool> foes;            // siege sides: true = a foe
  std::uint16_t duel = 0;
  std::uint16_t duel_opponent_index = 0;
  std::uint8_t monster_bar = 0;
  bool players_only = false;  // the touch layout's PvP switch: no monster is a target
};

}  // namespace orv::combat
