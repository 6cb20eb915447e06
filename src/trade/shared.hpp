#pragma once
// What the trade module's systems share: the notice colours, the game clock, the bag as the
// ledger sees it, and opening and closing the trading windows in the windows' record.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "trade_core/state.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::trade {

inline constexpr engine::Color kRed = engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f);
inline constexpr engine::Color kBlue = engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f);

// The notice on the chat log, when there is one.
void notice(engine::World& world, std::string text, engine::Color colour);
float game_clock(const engine::World& world);
// The current map, when the terrain knows it.
std::optional<std::uint16_t> current_map(const engine::World& world);
// The stores' currency on the current map (Pelk while the Pelk-only flag is set).
std::uint8_t stores_currency_now(const engine::World& world);
// The hero's level (0 before the world).
std::uint16_t hero_level(const engine::World& world);

// The bag and expansion positions 12..203 of the inventory.
BagItems bag_of(const inventory::Inventory* inventory);
// The personal store's positions 204.. of the inventory, by store slot.
std::map<std::uint8_t, items::Item> store_box_of(const inventory::Inventory& inventory);

// Replaces the windows' record of the side window with a trading window of these grids, the
// inventory open beside it.
void open_trading_window(windows::Open& open, std::string name, std::vector<windows::WindowGrid> grids);
// Closes the side window when it is that one, marking Panes as closed by itself.
void close_trading_window(windows::Open& open, ui::Panes* panes, std::string_view name);

// The trade window: the partner's box (253) at (16, 68) and ours (1) at (16, 274), 8 x 4 each.
std::vector<windows::WindowGrid> trade_grids();
// One 8 x 4 store grid at (16, 90), first wire slot 204, with its items and prices.
windows::WindowGrid store_grid(std::uint8_t kind, std::map<std::uint8_t, items::Item> items,
                               std::map<std::uint8_t, std::uint32_t> prices);

inline constexpr std::uint8_t kPartnerGrid = 253;
inline constexpr std::uint8_t kStoreGrid = 4;

}  // namespace orv::trade
