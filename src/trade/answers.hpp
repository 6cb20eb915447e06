#pragma once
// The server's trade, store and duel answers applied to the trade module's records, the windows'
// record, the bag, the question boxes and the chat notices.
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "net/server.hpp"
#include "trade_core/state.hpp"
#include "windows_core/open.hpp"

#include <cstdint>

namespace orv::trade {

// Entry 1b of the trade chain.
void trade_answers(engine::World& world);

// A refused price for store slot s: a re-priced slot keeps its old price; otherwise the item goes
// back to a free bag place (when there is one).
void settle_refused_price(windows::Open* open, inventory::Inventory* inventory, Store& store, const net::Server* server,
                          std::uint8_t slot);

}  // namespace orv::trade
