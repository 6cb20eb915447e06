#pragma once
// The item clicks: the one system that turns mouse clicks on the inventory, the equipment slots
// and the side window's grids into item packets. A right click uses, wears, takes off, sells,
// stores, takes back or drops an item at once; a left click picks an item up, carries it and puts
// it down (a cell, a slot, another item, a grid, the shop, the ground), buys, or repairs in repair
// mode. It only asks the server: the items move when the server answers, and every move sent is
// queued in the inventory's pending moves right after it.
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "net/server.hpp"
#include "windows/items/click_ops.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace orv::windows {

// One frame of item clicks: what the rules read, the working copies they change (written back
// only when changed) and what they ask of others.
struct ClickFrame {
  Open& open;
  const inventory::Inventory& inventory;
  inventory::Drinks& drinks;
  const net::Server* server = nullptr;
  const canvas::Stats& stats;
  ClickOut& out;
  DockLayout layout;
  float x = 0.0f, y = 0.0f;  // the pointer on the canvas
  bool over_inventory = false, over_trading = false;
  std::uint8_t class_code = 0;
  std::uint16_t map = 0;
  bool dead = false;
  std::optional<std::pair<std::int32_t, std::int32_t>> hero_tile;  // none before the hero stands anywhere
  bool shift = false;
  std::function<std::optional<GroundTile>()> ground_tile;  // asked only for a drop on the ground
};

// The right-click rules; true when they end the frame (no left click is handled then).
bool right_click_rules(ClickFrame& f);
// The left-click rules: repair, carry, put down, drop, buy.
void left_click_rules(ClickFrame& f);

// The system: the gate (a question or choice box up, the combination machine at work, the
// vault's pelk box open) and one frame of rules for the buttons just pressed.
void item_click_system(engine::World& world);

// The windows' answers: a sale confirmed, the stormwolf repair.
void window_answer_system(engine::World& world);

// The item clicks (not while the full map is open), the answers and the choice box, after the
// main window systems, in the world screen.
void add_item_click_systems(engine::App& app);

}  // namespace orv::windows
