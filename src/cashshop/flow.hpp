#pragma once
// What the player does in the shop: the shop key, the clicks on the window and its popups, the
// window watch that closes the shop (another window, death, outside a safe zone) and keeps the
// popup pane in step with the popup stack, the ORV_SHOP test hook, the reset on leaving the world
// and the twinkle of the glowing parts.
#include "cashshop/shop.hpp"
#include "engine/core/world.hpp"

#include <string_view>
#include <vector>

namespace orv::cashshop {

void shop_key(engine::World& world);
void handle_shop_clicks(engine::World& world);
// One click against the shop's state, as the window's system handles it.
void apply_click(engine::World& world, const Click& click);
void watch_shop_window(engine::World& world);
void shop_test_hook(engine::World& world);
void reset_shop(engine::World& world);
void twinkle(engine::World& world);

// The items of an ORV_SHOP value: split at commas, trimmed.
std::vector<std::string> shop_hook_items(std::string_view value);
// The product a buy item asks for: "buy:n" by package, else by id; "buy" the cheapest affordable.
const Product* hook_buy_product(std::string_view item, const std::vector<Product>& catalogue, const std::array<double, 3>& wallets);

}  // namespace orv::cashshop
