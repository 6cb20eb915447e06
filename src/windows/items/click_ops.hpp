#pragma once
// The decisions the item clicks make about one item: a fruit's name in questions, the ground tile
// under the pointer for a drop, whether a right click uses an item, the equipment slot a right
// click wears it in, the flight-gear rule of Velisse, the first free place in the side window's
// storage grids, and the sale of a bag item to the open shop. The clicks collect what they ask of
// other modules (notices, questions, sounds, used items, pending moves) in ClickOut and hand it
// over at the end of the frame, so a frame without a click marks nothing changed.
#include "canvas/canvas.hpp"
#include "engine/core/color.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "items/item.hpp"
#include "net/server.hpp"
#include "npc/choice.hpp"
#include "player_core/screen_geometry.hpp"
#include "ui/asks.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv::windows {

// Red-orange, the colour of every refusal notice of the item clicks.
inline const engine::Color kRefusalRed = engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);

struct ClickNotice {
  std::string text;
  engine::Color colour;
};

// A menu for the NPC menus' box: its id and number, its title, lines and button labels.
struct ChoiceAsked {
  std::string what;
  std::uint32_t extra = 0;
  std::string title;
  std::vector<npc::ChoiceLine> lines;
  std::vector<std::string> buttons;
};

// What one frame of item clicks asks of the rest of the client, in the order it was asked.
struct ClickOut {
  std::vector<ClickNotice> notices;
  std::vector<ui::Ask> asks;           // questions and message boxes
  std::vector<std::string> sounds;     // Sfx paths
  std::vector<UseItem> used;
  std::vector<inventory::PendingMove> moves;  // appended to the inventory's queue
  std::optional<ChoiceAsked> choice;   // replaces the open menu
  bool empty() const {
    return notices.empty() && asks.empty() && sounds.empty() && used.empty() && moves.empty() && !choice;
  }
};

// The store number of a grid in move packets: its kind, the Expanded Vault's as the vault's.
constexpr std::uint8_t wire_store(std::uint8_t kind) { return kind == kExpandedVaultGrid ? kVaultGrid : kind; }

// "Fruit of <stat>" for levels 0..4 (the stat by game texts 168, 169, 167, 166, 1900), the item's
// own name from level 5.
std::string fruit_name(const items::Item& item);

// The tile (x, y) of the ground under the pointer: exactly one camera, the pointer inside the
// window, a ground point under it, and both tile numbers in 0..255.
struct DropCamera {
  const engine::ComputedCamera* camera = nullptr;
  const engine::GlobalTransform* transform = nullptr;
};
using GroundTile = std::pair<std::uint8_t, std::uint8_t>;
std::optional<GroundTile> ground_drop_tile(const engine::Window& window, std::span<const DropCamera> cameras,
                                           const player::HeightAt& height);
// The tile of a ground point (floor of the map coordinates / 100), none outside 0..255.
std::optional<GroundTile> ground_tile_of(float x, float y);

// 0 use it, 1 refuse with the game text, 2 ask the fruit question, 3 do nothing.
struct UseVerdict {
  std::uint8_t verdict = 0;
  std::uint32_t text = 0;
  friend bool operator==(const UseVerdict&, const UseVerdict&) = default;
};
UseVerdict item_use_verdict(const items::Item& item, std::uint32_t class_number, std::uint16_t level);

// The empty equipment slot a right click wears the item in (the second hand or ring when the
// first is taken); never a slot that holds an item.
std::optional<std::uint8_t> equip_target_slot(const items::Item& item, const inventory::Inventory& inventory,
                                              const canvas::Stats& stats, std::uint8_t class_code, std::uint16_t map);

// Working wings (slot 7) or a working flying mount (slot 8).
bool is_flight_gear(std::uint8_t slot, const items::Item& item);
// On map 10, taking the item out of slot 7 or 8 would leave the hero without working flight gear.
bool only_flight_gear(std::uint16_t map, std::uint8_t slot, const inventory::Inventory& inventory);

// Sells a bag item to the open shop, or asks first for a valuable one. True when the sale was
// stopped (a sale already waiting, the pelk cap, a harmony option): the item stays carried then.
bool sell_item(std::uint8_t slot, const items::Item& item, std::uint32_t hero_pelk, Open& open, ClickOut& out,
               const net::Server* server);

}  // namespace orv::windows
