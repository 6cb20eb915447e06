#pragma once
// Dannoch packs loose jewels from the bag into bundles of 10, 20 or 30 for pelk and unpacks
// bundles again; the server opens his service as window kind 9 and the client runs it as a chain
// of choice menus ("dannoch", "dannoch jewel", "dannoch size", "dannoch disband").
#include "engine/core/world.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::inventory {
struct Inventory;
}

namespace orv::npc {

struct Chosen;

// The ten jewel kinds: the loose jewel (group, index) and its bundle's index in group 12.
struct JewelKind {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  std::uint16_t bundle = 0;
};
inline constexpr std::size_t kJewelKinds = 10;
const JewelKind* jewel_kind(std::uint32_t kind);

// Bag entries (slots 12..203) of that item kind, any level.
std::uint32_t count_bag_items(const inventory::Inventory& inventory, std::uint8_t group, std::uint16_t index);
// Whether the bag holds at least one loose jewel of kind n (0..9; any other n ends the program).
bool carries_listed_item(const inventory::Inventory& inventory, std::uint32_t n);

// The combine menu's labels "{name} ({bag entries})" for the kinds given (0..9; any other kind
// ends the program).
std::vector<std::pair<std::uint64_t, std::string>> jewel_mix_labels(const inventory::Inventory& inventory,
                                                                    std::span<const std::uint64_t> kinds);
// The disband menu's labels "{name} x{10 (level + 1)}" for the bag slots given (each must hold
// an item; an empty one ends the program).
std::vector<std::pair<std::uint8_t, std::string>> jewel_bundle_labels(const inventory::Inventory& inventory,
                                                                      std::span<const std::uint8_t> slots);

// Window kind 9: the first menu.
void open_dannoch_menu(engine::World& world);
// The menus' answers, and the end of a talk that ended elsewhere.
void dannoch_answers(engine::World& world, std::span<const Chosen> answers);
void dannoch_talk_gone(engine::World& world);

}  // namespace orv::npc
