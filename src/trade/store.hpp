#pragma once
// The personal store: the one click system of the module's buttons, the store box's bookkeeping
// (prices that follow their items, items waiting for a price), the price rule, re-pricing, asking
// to buy from a browsed store, the Pelk-only switch and the currency notice.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::trade {

void trade_button_clicks(engine::World& world);
void store_buy_click(engine::World& world);
void store_reprice_click(engine::World& world);
void store_box_sync(engine::World& world);
void prompt_next_price(engine::World& world);
void note_pelk_only_stores(engine::World& world);
void store_currency_notice(engine::World& world);

// Sends the open packet with the title field's text and keeps it as our store's title.
void send_store_open(engine::World& world);
// A valid price p for store slot s from the number box.
void accept_price(engine::World& world, std::uint8_t slot, std::uint32_t price);

}  // namespace orv::trade
