#pragma once
// The player's actions in the market window: every button and the Enter key in its fields turned
// into state changes, question boxes and packets; the sell watcher that asks what the sell
// slot's item sells for; the confirmed questions turned into requests.
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "market/market.hpp"
#include "net/server.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv::market {

using Bag = std::map<std::uint8_t, items::Item>;

void open_kind(engine::World& world, Market& market, const net::Server* server, std::uint8_t group, std::uint16_t index);
void back_to_kinds(Market& market, const net::Server* server);

// The sell slot's position, then every other bag position of its item's kind.
std::vector<std::uint8_t> same_kind_positions(const Market& market, const Bag& bag);
std::uint32_t sell_quantity_max(const Market& market, const Bag& bag);
struct SellQuantity {
  std::uint32_t quantity = 1;
  bool one_lot = false;
};
SellQuantity sell_quantity(const Market& market, const ui::Fields* fields, const Bag& bag);
std::vector<MarketRequest> stall_requests(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& stall, const Bag& bag);
// The name of the kind a buy question names: the current variant's, else the viewed kind's.
std::string kind_title(const Market& market);
std::string variant_name(const items::Item& item, const std::optional<KindKey>& key);

// What a press or a field's Enter does; the world is passed for the messages and the web links.
void do_action(engine::World& world, const Btn& btn);

// Position 5: the clicks and Enter in the fields.
void market_clicks(engine::World& world);
// Position 11: the sell slot's price check and the price set to the lowest on sale.
void market_sell_watch(engine::World& world);
// Position 8: the answers of "market_buy", "market_buy_qty", "market_list", "market_stall".
void market_confirm(engine::World& world);

// The plans the confirmations (and the developer switch) queue.
// `dev`: the developer switch's own log line.
void queue_listing(Market& market, const ui::Fields* fields, const Bag& bag, std::uint32_t price, bool dev = false);
void queue_stall(Market& market, const Bag& bag);
void queue_buy_quantity(Market& market, std::uint32_t quantity);
// A single purchase: sent at once when nothing is in flight or queued, else refused.
void buy_one(Market& market, const net::Server* server, std::uint32_t id, std::uint32_t price);

}  // namespace orv::market
