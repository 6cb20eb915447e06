#pragma once
// The potion keys Q, W, E and R and the four quick slots under them on the bottom bar: each key
// stands for a list of potion kinds, which Ctrl and the key over a potion in the bag can tie to
// that potion; the drink gate every way of drinking goes through; the server's wait on healing
// potions and its shade over the quick slots.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/inventory.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::inventory {

// The shade over quick slot `key` (0..3) while the healing-potion wait runs; the bottom bar spawns
// the four of them hidden.
struct PotionCool {
  std::uint64_t key = 0;
};

inline constexpr std::array<const char*, 4> kPotionKeyNames = {"Q", "W", "E", "R"};

// The kinds a key uses, in priority order: its assignment's family (or the assigned kind alone),
// else the key's default list.
std::vector<ItemKind> quick_slot_kinds(const Inventory& inventory, std::size_t key);
// The assigned level, 0 without an assignment.
std::uint8_t quick_slot_level(const Inventory& inventory, std::size_t key);
// The key's best item and the count carried, levels matching.
BagFind find_quick_slot_item(const Inventory& inventory, std::size_t key);

// Group 14 with index 0..10, 20, 35..40 or 46..50, when the content gate lets the kind in.
bool potion_key_may_take(std::uint8_t group, std::uint16_t index);

// Whether the potion in `slot` may be sent now; for healing and mana potions a yes has already
// recorded the drink. Any other item, or an empty slot, is a yes with nothing recorded.
// `min_gap`: seconds since the last drink of the same kind (0.5 for the keys and the item clicks,
// 1.5 for the skills' potion key).
bool try_drink_potion(Drinks& drinks, const Inventory& inventory, std::uint8_t slot, const canvas::Stats& stats,
                      float min_gap);

// A frame of the drink clocks: the wait runs down, the ages grow, and a pending drink ends once
// its value moved or 4 s passed.
void tick_drinks(Drinks& drinks, float frame_secs, const canvas::Stats& stats);

// The server's wait from a raw C1 .. 7A 00 packet (milliseconds, little-endian, at 4..5), in
// seconds; nothing for other packets.
std::optional<float> potion_wait_of(std::span<const std::uint8_t> packet);

// The bag slot under the pointer for the Ctrl+key assignment. The game windows install the
// lookup: nothing unless the inventory's column is shown and the pointer lies above canvas row
// 429 over its bag or extension grid; else the slot of the item there, if any. Without a lookup
// no key is tied.
struct PointedBagSlot {
  std::optional<std::uint8_t> slot;
};
struct BagPointer {
  std::optional<PointedBagSlot> (*lookup)(engine::World& world) = nullptr;
};

// The quick slot k's column on the canvas, [10 + 38k, 30 + 38k), and the row of right clicks.
constexpr bool in_quick_slot_column(float x, std::size_t k) { return x >= 10.0f + 38.0f * k && x < 30.0f + 38.0f * k; }
constexpr bool in_quick_slot_row(float y) { return y >= 445.0f && y < 465.0f; }

// The world's systems: the keys and right clicks, the server's wait, the shades.
void use_quick_potions(engine::World& world);
void read_potion_wait(engine::World& world);
void show_potion_wait(engine::World& world);

}  // namespace orv::inventory
