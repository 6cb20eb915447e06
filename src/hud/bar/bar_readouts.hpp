#pragma once
// The main bar's live figures: the orbs and tubes drain from the top, the experience bar shows
// the current tenth with a glow over fresh experience, the digit readouts (the four figures, the
// experience tenth, the potion hot keys' counts) and the map-and-position text.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "world/maps/map_display.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orv::hud {

// Each frame in every screen.
void update_bar_readouts(engine::World& world);

// The decimal digits of `value` as glyph nodes of the digit sheet, 8.4 x 11.2 units each, 6.72
// apart, centred on `centre_x` from `top_y` (written as text when the sheet is missing).
std::vector<engine::Entity> layout_number_glyphs(engine::World& world, const engine::Handle<engine::Image>& sheet,
                                                 std::uint32_t value, float centre_x, float top_y, bool shown);

// The short name of a map number, the world's one rule.
using world::map_display_name;
using world::map_group;

// Tenths of the current level's experience (0 .. 9.999), and where the glow starts after a gain
// from `last` to `now` (the old fraction of its tenth, 0 when the gain crossed into a new one).
float exp_tenths(std::uint16_t level, std::uint64_t experience);
float glow_start_fraction(std::uint16_t level, std::uint64_t last, std::uint64_t now);

// A potion hot key's count (slot 0..3; any other slot ends the program): what the inventory's
// search for the key's potions finds carried.
std::uint32_t potion_count(const inventory::Inventory& inventory, std::uint8_t slot);

}  // namespace orv::hud
