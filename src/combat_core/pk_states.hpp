#pragma once
// Least form of what the target rules know of other players (the combat module keeps it current
// from the server's PK packets once it is built).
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
};

}  // namespace orv::combat
