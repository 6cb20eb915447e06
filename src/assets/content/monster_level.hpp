#pragma once
// The level and maximum life of a monster class, from the table built into the program (the
// target strip and name labels show them).
#include <cstdint>
#include <optional>

namespace orv::assets {

struct MonsterLevel {
  std::uint16_t level = 0;
  std::uint32_t max_life = 0;
  friend bool operator==(const MonsterLevel&, const MonsterLevel&) = default;
};

// Nothing for a class the table does not hold.
std::optional<MonsterLevel> monster_level(std::uint16_t class_number);

}  // namespace orv::assets
