#pragma once
// The item record: a plain value copied freely between components, resources and messages.
#include <cstddef>
#include <cstdint>

namespace orv::items {

struct Item {
  std::uint16_t index = 0;        // kind within its group, 0..4095
  std::uint8_t group = 0;         // 0..15
  std::uint8_t level = 0;
  std::uint8_t durability = 0;
  std::uint8_t option = 0;        // low nibble of the wire option byte
  std::uint8_t option_high = 0;   // high nibble, carried as received
  std::uint8_t excellent = 0;     // bits 0..5 the six excellent options; 6 and 7 carried
  std::uint8_t ancient_set = 0;   // 0 none, 1 or 2 the kind's set; 3 counts as none
  std::uint8_t ancient_bonus = 0;
  std::uint8_t harmony_kind = 0;
  std::uint8_t harmony_level = 0;
  bool luck = false;
  bool skill = false;
  bool add_option = false;

  friend bool operator==(const Item&, const Item&) = default;
};

// Tables over all kinds reserve 512 indices per group, for 16 groups.
inline constexpr std::size_t kItemGroups = 16;
inline constexpr std::size_t kKindsPerGroup = 512;
inline constexpr std::uint32_t item_kind_key(std::uint8_t group, std::uint16_t index) {
  return std::uint32_t{group} * std::uint32_t{kKindsPerGroup} + index;
}

inline constexpr bool is_excellent(const Item& item) { return (item.excellent & 0x3F) != 0; }
inline constexpr bool is_ancient(const Item& item) { return item.ancient_set == 1 || item.ancient_set == 2; }

// The kinds whose durability byte is the stack's count ("Number of items"): the two arrow kinds,
// the potions and jewels that stack.
inline constexpr bool durability_is_count(const Item& item) {
  const std::uint16_t i = item.index;
  if (item.group == 4) return i == 7 || i == 15;
  if (item.group != 14) return false;
  return i <= 8 || (i >= 35 && i <= 40) || (i >= 46 && i <= 50) || (i == 21 && item.level == 3);
}

}  // namespace orv::items
