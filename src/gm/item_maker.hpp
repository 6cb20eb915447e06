#pragma once
// The item maker: the catalogue of item kinds and its search, what a kind can take, the plan's
// steps, the "/item" and "/give" lines and the Recent list.
#include "gm/console.hpp"
#include "items/item_tables.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}
namespace orv::canvas {
struct Stats;
}

namespace orv::gm {

// A row of the catalogue: index, group and the definition's name.
using CatalogueItem = items::GmItemEntry;

// The game-master item list (items::game_master_item_list), built the first time it is asked for.
std::span<const CatalogueItem> item_catalogue();
std::vector<CatalogueItem> search_catalogue(std::span<const CatalogueItem> catalogue, std::string_view search, std::uint32_t kind_filter);
std::vector<CatalogueItem> search_item_catalogue(std::string_view search, std::uint32_t kind_filter);

Takes item_takes(std::uint8_t group, std::uint16_t index, const canvas::Stats& hero);
std::string item_plan_label(const ItemPlan& plan);
// "{me}" stays in a line without a target; the caller puts the hero's name in.
std::string build_item_command(const ItemPlan& plan, const std::optional<std::string>& target);

// A durability or count field: trimmed, an unsigned 8-bit decimal with an optional "+"; else 0.
std::uint8_t read_u8_field(std::string_view text);
std::uint8_t count_from_field(std::string_view text);

// The item maker's variants of Act, carried out on the console.
bool apply_item_act(engine::World& world, Console& console, const Act& act);

}  // namespace orv::gm
