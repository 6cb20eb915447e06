/*
 * Turns the server's trade, store and duel messages into changes of the module's records, windows,
 * bag and chat notices. trade_answers first picks the frame's relevant events and then gathers the
 * records in one Targets bundle. It handles the events in arrival order: trade packets go through
 * apply to a handler per answer type, while map changes, lost sight and inventory lists are dealt
 * with directly. Handlers that end a trade or a store view clear its record along with the window,
 * so the check for closed windows does not report the same end to the server again.
 */
#include "trade/answers.hpp"

#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "i18n/text_table.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "items/item_wire.hpp"
#include "net/events.hpp"
#include "trade/ledger.hpp"
#include "trade/log_target.hpp"
#include "trade/packets.hpp"
#include "trade/shared.hpp"
#include "trade_core/answers.hpp"
#include "trade_core/prices.hpp"
#include "trade_core/store_currency.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"

#include <algorithm>

namespace orv::trade {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

// Everything one frame's answers touch.
struct Targets {
  engine::World& world;
  Trade& trade;
  Store& store;
  Duel& duel;
  Ledger& ledger;
  // The pointers from here on are null when the world lacks the resource, so a handler tests them
  // before use; the references above are required.
  windows::Open* open;
  inventory::Inventory* inventory;
  ui::Panes* panes;
  ui::Asks* asks;
  const net::Server* server;
  // Read once per frame, so all answers of a frame share one time for their deadlines.
  float now;
};

// These two side windows rule out both a trade request and a duel challenge. Without a windows
// record we count as not busy.
bool busy(const windows::Open* open) { return open && (windows::side_is(*open, "zaldrin") || windows::side_is(*open, "vault")); }

void close_window(Targets& t, std::string_view name) {
  if (t.open) close_trading_window(*t.open, t.panes, name);
}

// Writes at most the first 24 bytes for the log, so the bytes 1, 10 and 255 give "[01, 0A, FF]"
// and an empty packet gives "[]". A longer packet is cut without a mark.
std::string hex_head(std::span<const std::uint8_t> bytes) {
  std::string out = "[";
  for (std::size_t i = 0; i < bytes.size() && i < 24; ++i) out += fmt::format("{}{:02X}", i ? ", " : "", bytes[i]);
  return out + "]";
}

// A request that comes while a trade or a blocking window is open is refused at once, without
// asking the player.
void request_in(Targets& t, const answer::RequestIn& a) {
  if (busy(t.open) || t.trade.open) {
    ORV_LOG(info, kLog, "trade: request from {} refused (busy)", a.name);
    if (t.server) send_trade_answer(*t.server, false);
    return;
  }
  ORV_LOG(info, kLog, "trade: request from {}", a.name);
  t.trade.request_pending = true;
  // The arrival time starts the wait that expire_request measures.
  t.trade.request = std::make_pair(a.name, t.now);
  // The id "trade" is how expire_request finds this box in the queue again; change both together.
  if (t.asks) t.asks->queue.push_back(ui::Ask{a.name + "\n" + std::string(game_text(419)), std::nullopt, "trade", {}, {}, 0, true});
}

// Result 1 starts a trade; any other result ends whatever the trade record held and tells the
// player.
void open_answer(Targets& t, const answer::OpenAnswer& a) {
  if (a.result == 1) {
    ORV_LOG(info, kLog, "trade: open with {} level {}", a.name, a.level);
    // The fresh record also drops the pending request, so expire_request cannot announce a timeout
    // for a trade that has begun.
    t.trade = Trade{};
    t.trade.partner = a.name;
    t.trade.partner_level = a.level;
    t.trade.open = true;
    if (t.panes) t.panes->close_right();
    if (t.open) open_trading_window(*t.open, "trade", trade_grids());
    return;
  }
  ORV_LOG(info, kLog, "trade: answer {}", a.result);
  t.trade = Trade{};
  close_window(t, "trade");
  notice(t.world, std::string(game_text(a.result == 2 ? 493 : 492)), kRed);
}

// Gives a grid only while the named window is the side window now. Answers can arrive after the
// player has closed it, so callers treat null as nothing to redraw.
windows::WindowGrid* grid(Targets& t, std::string_view window, std::uint8_t kind) {
  if (!t.open || !windows::side_is(*t.open, window)) return nullptr;
  return windows::find_grid(*t.open->side, kind);
}

// Ends the trade whatever the result. The amounts are logged first because the reset below clears
// them.
void trade_result(Targets& t, const answer::Result& a) {
  ORV_LOG(info, kLog, "trade: done {} (gave {} pelk, got {})", a.result, t.trade.our_pelk, t.trade.their_pelk);
  // Indexed by the result; 0 means no notice. Result 3 shows text 496, result 1 stays silent, and
  // results from 5 up are stopped by the bound check before the table is read.
  static constexpr std::uint32_t kTexts[] = {492, 0, 495, 496, 2108};
  if (a.result < 5 && kTexts[a.result] != 0) notice(t.world, std::string(game_text(kTexts[a.result])), kRed);
  t.trade = Trade{};
  close_window(t, "trade");
}

// The slot and price come from pending_price, the request we noted ourselves, because the answer
// is read for its result alone. With nothing pending the answer is ignored.
void price_answer(Targets& t, const answer::PriceAnswer& a) {
  if (!t.store.pending_price) return;
  // Copied out before the reset, which would otherwise take the values away.
  const auto [slot, price] = *t.store.pending_price;
  t.store.pending_price.reset();
  if (a.result == 1) {
    ORV_LOG(info, kLog, "store: price {} = {} ok", slot, price);
    t.store.prices[slot] = price;
    // The new price stands, so the remembered old one must go, or a later refusal or a closed box
    // would bring it back.
    t.store.reprice.reset();
    return;
  }
  ORV_LOG(info, kLog, "store: price {} refused ({})", slot, a.result);
  if (a.result == 6) notice(t.world, game_text_fmt(1123, {6}), kBlue);
  settle_refused_price(t.open, t.inventory, t.store, t.server, slot);
}

// Adds or overwrites titles by index; titles the list does not mention stay. The entry under
// kOwnStoreIndex is our own store and also marks it open.
void title_list(Targets& t, const answer::TitleList& a) {
  for (const auto& [index, title] : a.titles) {
    ORV_LOG(info, kLog, "store: title {} '{}'", index, title);
    if (index == kOwnStoreIndex) {
      t.store.open = true;
      t.store.title = title;
    } else {
      t.store.titles[index] = title;
    }
  }
}

void sold(Targets& t, const answer::Sold& a) {
  // The server names a cell of our store; any other position (the bag, the gear) is left alone.
  if (!is_store_wire_slot(a.wire_slot)) {
    ORV_LOG(info, kLog, "store: a sale names position {}, no cell of the store: not read", a.wire_slot);
    return;
  }
  // The prices, the box items and the grid are keyed by store slot, the inventory by wire slot, so
  // both forms are needed below.
  const std::uint8_t s = store_slot(a.wire_slot);
  const auto price_it = t.store.prices.find(s);
  // A missing price counts as 0; the value is used for the log line alone.
  const std::uint32_t price = price_it == t.store.prices.end() ? 0 : price_it->second;
  if (auto it = t.store.box_items.find(s); it != t.store.box_items.end()) {
    ORV_LOG(info, kLog, "store: sold {} ({}) to {} for {}", a.wire_slot, items::item_name(it->second), a.buyer, price);
    t.store.box_items.erase(it);
  }
  t.store.prices.erase(s);
  if (t.inventory) t.inventory->items.erase(a.wire_slot);
  notice(t.world, game_text_fmt(1122, {a.buyer}), kBlue);
  if (auto* g = grid(t, "store", kStoreGrid)) g->items.erase(s);
}

// Builds the full set of goods and prices, then either opens the purchase window or refreshes the
// one being viewed. An entry outside the store's cells is skipped and the others are still shown.
void store_view(Targets& t, const answer::StoreView& a) {
  ORV_LOG(info, kLog, "store: {} of {} '{}', {} items", a.update ? "update" : "list", a.seller, a.title, a.entries.size());
  std::map<std::uint8_t, std::uint32_t> prices;
  std::map<std::uint8_t, items::Item> goods;
  for (const answer::ViewEntry& e : a.entries) {
    if (!is_store_wire_slot(e.wire_slot)) {
      ORV_LOG(info, kLog, "store: an item at position {}, no cell of the store: not read", e.wire_slot);
      continue;
    }
    prices[store_slot(e.wire_slot)] = e.price;
    goods[store_slot(e.wire_slot)] = e.item;
  }
  if (!a.update) {
    if (t.panes) t.panes->close_right();
    if (t.open) open_trading_window(*t.open, "purchase", {store_grid(kPartnerGrid, goods, prices)});
    // The index kept here is what later updates and the seller's closing are matched against.
    t.store.viewed = ViewedStore{a.seller, a.title, a.index, prices};
    return;
  }
  // An update for another store, or one that arrives after we stopped browsing, changes nothing.
  if (!t.store.viewed || t.store.viewed->index != a.index) return;
  if (auto* g = grid(t, "purchase", kPartnerGrid)) {
    g->items = goods;
    g->prices = prices;
  }
  // Kept in step even when the grid is not on screen, because buy_answer looks up the paid price
  // here.
  t.store.viewed->prices = prices;
}

// Settles the purchase noted in pending_buy: a refusal gives a notice, a success puts the item in
// the bag and takes it out of the seller's grid.
void buy_answer(Targets& t, const answer::BuyAnswer& a) {
  const std::optional<std::uint8_t> pending = t.store.pending_buy;
  // Cleared for every outcome, so the next answer cannot be matched to this purchase; the copy
  // above serves the rest of the function.
  t.store.pending_buy.reset();
  // A result of 1 without an item is handled as a refusal too, since there would be nothing to put
  // in the bag.
  if (!a.item || a.result != 1) {
    ORV_LOG(info, kLog, "store: buy refused ({})", a.result);
    switch (a.result) {
      case 3: notice(t.world, std::string(game_text(1120)), kRed); break;
      // The one refusal that also closes the purchase window.
      case 6:
        notice(t.world, std::string(game_text(1166)), kRed);
        close_window(t, "purchase");
        break;
      case 7: notice(t.world, std::string(game_text(423)), kRed); break;
      case 8: notice(t.world, std::string(game_text(375)), kRed); break;
      default: break;
    }
    return;
  }
  // Bag slots run from kBagFirst up to, but not including, kStoreFirst. Anything else would write
  // over gear or our own store's cells.
  if (a.bag_slot < inventory::kBagFirst || a.bag_slot >= inventory::kStoreFirst) {
    ORV_LOG(info, kLog, "store: a purchase names position {}, no bag slot: not read", a.bag_slot);
    return;
  }
  ORV_LOG(info, kLog, "store: bought slot {} -> bag {}", pending ? wire_slot(*pending) : 0, a.bag_slot);
  const std::uint8_t currency = stores_currency_now(t.world);
  // The notice of the sum paid appears for currencies other than pelk, and only when we still know
  // which slot was bought and at what price.
  if (pending && t.store.viewed && currency != kPelk) {
    if (auto it = t.store.viewed->prices.find(*pending); it != t.store.viewed->prices.end()) {
      const std::string paid = price_text(currency, it->second);
      ORV_LOG(info, kLog, "store: paid {}", paid);
      notice(t.world, i18n::fill_placeholders(i18n::tr("trade.you_paid_n"), {{"n", paid}}), kBlue);
    }
  }
  if (t.inventory) t.inventory->items[a.bag_slot] = *a.item;
  if (pending)
    if (auto* g = grid(t, "purchase", kPartnerGrid)) g->items.erase(*pending);
}

// While a question or another duel box waits, the challenge is passed over without a reply. Behind
// a blocking window it is refused to the server instead.
void duel_challenge(Targets& t, const answer::DuelChallenge& a) {
  if ((t.asks && !t.asks->queue.empty()) || (t.panes && t.panes->is_open("duel_box"))) return;
  if (busy(t.open)) {
    if (t.server) send_duel_answer(*t.server, false, a.index, a.name);
    return;
  }
  ORV_LOG(info, kLog, "duel: challenged by {}", a.name);
  if (t.panes) t.panes->open("duel_box", 205, 70, 230, 222);
  // The pane and the challenge must be set together: trade_window_closed refuses a challenge whose
  // pane is not open.
  t.duel.challenge = std::make_pair(a.index, a.name);
}

// Result 0 alone starts the duel; the other results only choose the notice.
void duel_answer(Targets& t, const answer::DuelAnswer& a) {
  ORV_LOG(info, kLog, "duel: result {} with {}", a.result, a.name);
  std::string text;
  switch (a.result) {
    case 0:
      t.duel.running = true;
      text = game_text_fmt(912, {a.name});
      break;
    case 12:
    case 28: text = game_text_fmt(2704, {30}); break;
    case 15: text = game_text_fmt(913, {a.name}); break;
    case 30: text = std::string(game_text(1811)); break;
    default: text = std::string(game_text(914)); break;
  }
  notice(t.world, std::move(text), kRed);
}

// Picks the branch for the answer's type at compile time. A return inside the lambda ends just
// this answer, and trade_answers goes on with the next one.
void apply(Targets& t, const TradeAnswer& answer) {
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, answer::RequestIn>) request_in(t, a);
        else if constexpr (std::is_same_v<A, answer::OpenAnswer>) open_answer(t, a);
        else if constexpr (std::is_same_v<A, answer::TheirItemIn>) {
          // Checked before the grid is touched, because indexing the item map would create a cell
          // the box does not have.
          if (a.slot >= kTradeBoxCells) {
            ORV_LOG(info, kLog, "trade: their item in cell {}, outside the box: not read", a.slot);
            return;
          }
          ORV_LOG(info, kLog, "trade: their {} in {}", items::item_name(a.item), a.slot);
          if (auto* g = grid(t, "trade", kPartnerGrid)) g->items[a.slot] = a.item;
        } else if constexpr (std::is_same_v<A, answer::TheirItemOut>) {
          ORV_LOG(info, kLog, "trade: their {} taken back", a.slot);
          if (auto* g = grid(t, "trade", kPartnerGrid)) g->items.erase(a.slot);
        } else if constexpr (std::is_same_v<A, answer::PelkAnswer>) {
          // The answer says only yes or no, so the amount is the one we offered: with 500 offered,
          // acceptance gives 500 and refusal gives 0.
          t.trade.our_pelk = a.accepted ? t.trade.offered_pelk : 0;
          ORV_LOG(info, kLog, "trade: my pelk {}", t.trade.our_pelk);
        } else if constexpr (std::is_same_v<A, answer::TheirPelk>) {
          t.trade.their_pelk = a.amount;
          ORV_LOG(info, kLog, "trade: their pelk {}", a.amount);
        } else if constexpr (std::is_same_v<A, answer::TheirAccept>) {
          ORV_LOG(info, kLog, "trade: their button {}", a.value);
          if (a.value == 0) t.trade.their_accept = false;
          else if (a.value == 1) t.trade.their_accept = !t.trade.their_accept;
          else if (a.value == 2) {
            t.trade.their_accept = t.trade.our_accept = false;
            // Value 2 withdraws both accepts and holds ours back for 6 seconds: at clock 100 it
            // unlocks at 106.
            t.trade.accept_unlock_at = t.now + 6.0f;
          }
        } else if constexpr (std::is_same_v<A, answer::Result>) trade_result(t, a);
        else if constexpr (std::is_same_v<A, answer::PriceAnswer>) price_answer(t, a);
        else if constexpr (std::is_same_v<A, answer::StoreOpened>) {
          ORV_LOG(info, kLog, "store: {}", a.opened ? "open" : "not opened");
          t.store.open = a.opened;
          if (!a.opened) notice(t.world, std::string(game_text(1121)), kRed);
        } else if constexpr (std::is_same_v<A, answer::StoreClosed>) {
          if (a.index == kOwnStoreIndex) {
            ORV_LOG(info, kLog, "store: closed");
            t.store.open = false;
          } else {
            t.store.titles.erase(a.index);
          }
        } else if constexpr (std::is_same_v<A, answer::TitleList>) title_list(t, a);
        else if constexpr (std::is_same_v<A, answer::StoreView>) store_view(t, a);
        else if constexpr (std::is_same_v<A, answer::BuyAnswer>) buy_answer(t, a);
        else if constexpr (std::is_same_v<A, answer::Sold>) sold(t, a);
        else if constexpr (std::is_same_v<A, answer::SellerClosed>) {
          // The news concerns us only if it is the store we are looking at.
          if (!t.store.viewed || t.store.viewed->index != a.index) return;
          ORV_LOG(info, kLog, "store: the seller closed");
          notice(t.world, std::string(game_text(1126)), kRed);
          // With the record gone, trade_window_closed sends no stop-browsing message for a store
          // that has already closed.
          t.store.viewed.reset();
          close_window(t, "purchase");
        } else if constexpr (std::is_same_v<A, answer::DuelChallenge>) duel_challenge(t, a);
        else if constexpr (std::is_same_v<A, answer::DuelAnswer>) duel_answer(t, a);
        else if constexpr (std::is_same_v<A, answer::DuelEnd>) {
          // Any other code leaves the duel running.
          if (a.code != 0) return;
          ORV_LOG(info, kLog, "duel: ended");
          t.duel.running = false;
          notice(t.world, std::string(game_text(914)), kRed);
        } else if constexpr (std::is_same_v<A, answer::DuelOver>) t.duel.running = false;
      },
      answer);
}

// Changing map cancels an open trade on our side and tells the server. A running duel is only
// logged here.
void map_changed(Targets& t, std::uint16_t map) {
  if (t.duel.running) ORV_LOG(info, kLog, "duel: the server moved us to map {}", map);
  if (!t.trade.open) return;
  ORV_LOG(info, kLog, "trade: cancel (map change to {})", map);
  if (t.server) send_trade_cancel(*t.server);
  record_our_cancel(t.ledger, "map change", bag_of(t.inventory), t.now);
  // Clearing the record here keeps trade_window_closed from sending a second cancel when it sees
  // the window gone.
  t.trade = Trade{};
  close_window(t, "trade");
}

// Drops a request left unanswered for more than 20.5 seconds, so one that came at clock 100 goes
// on the first frame after 120.5.
void expire_request(Targets& t) {
  if (!t.trade.request || t.now - t.trade.request->second <= 20.5f) return;
  // Copied because the reset on the next line destroys the original.
  const std::string name = t.trade.request->first;
  t.trade.request.reset();
  t.trade.request_pending = false;
  std::size_t removed = 0;
  if (t.asks)
    removed = std::erase_if(t.asks->queue, [](const ui::Ask& a) { return a.id == "trade"; });
  // No box in the queue means no question was left to take away, so the player gets no notice.
  if (removed == 0) return;
  ORV_LOG(info, kLog, "trade: request from {} expired, its box closed", name);
  notice(t.world, std::string(game_text(492)), kRed);
}

}  // namespace

void settle_refused_price(windows::Open* open, inventory::Inventory* inventory, Store& store, const net::Server* server,
                          std::uint8_t slot) {
  // Taken and cleared first, so the old price is used once at most, even when it belongs to
  // another slot.
  const auto reprice = store.reprice;
  store.reprice.reset();
  if (reprice && reprice->first == slot) {
    ORV_LOG(info, kLog, "store: {} keeps its price {}", slot, reprice->second);
    store.prices[slot] = reprice->second;
    return;
  }
  // Returning the item needs the store grid to find it and the bag to find room.
  if (!open || !windows::side_is(*open, "store") || !inventory) return;
  windows::WindowGrid* g = windows::find_grid(*open->side, kStoreGrid);
  if (!g) return;
  auto it = g->items.find(slot);
  if (it == g->items.end()) return;
  const auto bag_slot = inventory::free_bag_slot_for_item(*inventory, it->second);
  // With no room in the bag the item stays in its store cell.
  if (!bag_slot) return;
  ORV_LOG(info, kLog, "store: {} back to bag {}", slot, *bag_slot);
  if (server) net::send_item_move(*server, 4, wire_slot(slot), 0, *bag_slot);
  // Comes after the free slot is found, because that search reads the item through this iterator.
  g->items.erase(it);
  inventory::push_pending_move(*inventory, 1, wire_slot(slot));
}

void trade_answers(engine::World& world) {
  // Only the frame's events that concern the module, decoded once, so that a frame without any
  // leaves every record unchanged (the windows redraw on a change).
  using Relevant = std::variant<net::Moved, net::OutOfView, const net::InventoryList*, TradeAnswer>;
  // Inventory lists are held as pointers into the event storage, so these entries must be used
  // before the frame's events go away.
  std::vector<Relevant> relevant;
  const Store* seen = world.get_resource<Store>();
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* moved = std::get_if<net::Moved>(&event)) {
      // A move that names nobody and carries a map is our own change of map.
      if (!moved->who && moved->map) relevant.emplace_back(*moved);
    } else if (const auto* gone = std::get_if<net::OutOfView>(&event)) {
      // Others going out of view matter only if one of them has a store title to remove.
      if (seen && std::any_of(gone->indexes.begin(), gone->indexes.end(), [&](std::uint16_t i) { return seen->titles.contains(i); }))
        relevant.emplace_back(*gone);
    } else if (const auto* list = std::get_if<net::InventoryList>(&event)) {
      relevant.emplace_back(list);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      // A packet with a trade code that cannot be decoded is logged by its first bytes and changes
      // nothing.
      if (auto answer = decode_trade_packet(raw->bytes)) relevant.emplace_back(std::move(*answer));
      else if (is_trade_code(raw->bytes)) ORV_LOG(info, kLog, "trade: unread packet {}", hex_head(raw->bytes));
    }
  }
  const Trade* trade_now = world.get_resource<Trade>();
  if (!trade_now) return;
  // The same limit as in expire_request. The two must agree, or an expired request would wait for
  // some other event before it is cleared.
  const bool expiring = trade_now->request && game_clock(world) - trade_now->request->second > 20.5f;
  if (relevant.empty() && !expiring) return;
  Targets t{world,
            world.resource_mut<Trade>(),
            world.resource_mut<Store>(),
            world.resource_mut<Duel>(),
            world.resource_mut<Ledger>(),
            world.get_resource_mut<windows::Open>(),
            world.get_resource_mut<inventory::Inventory>(),
            world.get_resource_mut<ui::Panes>(),
            world.get_resource_mut<ui::Asks>(),
            world.get_resource<net::Server>(),
            game_clock(world)};
  for (const Relevant& r : relevant) {
    if (const auto* moved = std::get_if<net::Moved>(&r)) {
      map_changed(t, *moved->map);
    } else if (const auto* gone = std::get_if<net::OutOfView>(&r)) {
      for (std::uint16_t i : gone->indexes) t.store.titles.erase(i);
    } else if (const auto* list = std::get_if<const net::InventoryList*>(&r)) {
      // The list replaces our store's contents completely; items that fail to parse are left out.
      t.store.box_items.clear();
      for (const net::ItemEntry& entry : (*list)->items)
        if (entry.slot >= inventory::kStoreFirst && entry.slot < inventory::kStoreFirst + kStoreSlots)
          if (auto item = items::parse_item(entry.bytes)) t.store.box_items[store_slot(entry.slot)] = *item;
    } else {
      apply(t, std::get<TradeAnswer>(r));
    }
  }
  // Runs after the answers, so a trade opened in this same frame has already cleared its request
  // and is not taken for expired.
  expire_request(t);
}

}  // namespace orv::trade
