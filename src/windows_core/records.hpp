#pragma once
// The windows' small shared records: the vault's pelk and lock, the hero record, the labels of the
// item under the pointer, the item pictures other windows ask for, the message of an item used,
// and the camera that draws the on-top interface.
#include "engine/core/entity.hpp"
#include "items/item.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::windows {

inline constexpr std::uint8_t kNoPelkAction = 255;
inline constexpr std::uint8_t kDepositPelk = 3;
inline constexpr std::uint8_t kWithdrawPelk = 4;

struct Vault {
  std::uint32_t pelk = 0;
  std::uint8_t pending_action = kNoPelkAction;  // 3 deposit, 4 withdraw while the pelk box asks
  bool locked = false;
  friend bool operator==(const Vault&, const Vault&) = default;
};

// What the server reports of the account's characters outside the inventory.
struct Hero {
  struct Character {
    std::string name;
    std::uint8_t class_code = 0;  // base class in code / 4, class stage step in the low two bits
    friend bool operator==(const Character&, const Character&) = default;
  };
  std::vector<Character> classes;
  std::array<std::uint16_t, 4> fruits{};  // added, their limit, removed, their limit
  bool vault_extended = false;
  std::uint8_t pk_level = 0;  // 5 and above: a murderer
  friend bool operator==(const Hero&, const Hero&) = default;
};

// The hero's class code: its character's entry by name, else 4 x (class number - 1), 0 for class
// number 0.
std::uint8_t hero_class_code(const Hero& hero, std::string_view name, std::uint32_t class_number);
// The class tier an item description takes (1..3): low bits 0 give 1, 2 give 2, 3 give 3; 1 gives
// 3 for the base classes 3 and 4, else 1.
std::uint8_t class_tier(std::uint8_t class_code);

// The action labels of the item under the pointer, and the canvas x up to which they may stand.
struct Pointed {
  std::optional<std::string> primary;
  std::optional<std::string> secondary;
  float right_limit = 640.0f;
  friend bool operator==(const Pointed&, const Pointed&) = default;
};

// Item pictures asked for this frame by windows that show items outside the inventory.
struct Picture {
  items::Item item;
  std::string_view pane;  // a static name
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const Picture&, const Picture&) = default;
};
struct Pictures {
  std::vector<Picture> entries;
  friend bool operator==(const Pictures&, const Pictures&) = default;
};
// Same length, and every row equal: item, pane and the four corners exactly (a NaN never
// equals). A window writes its pictures back only when this is false, so the item-model renderer
// is left alone while nothing changed.
bool item_rows_equal(std::span<const Picture> a, std::span<const Picture> b);

// An item used from the inventory; the NPC events read it.
struct UseItem {
  std::uint64_t sender = 0;  // what the writer wants to recognise its own message by
  std::uint8_t slot = 0;
  std::uint8_t group = 0;
  std::uint16_t index = 0;
};

// The 2D camera that draws every on-top node, above the world, the interface and the item models.
struct OnTopCamera {
  engine::Entity camera;
};

}  // namespace orv::windows
