/*
 * Runs the module's buttons and our personal store as systems over the shared Store, Prompt and
 * windows::Open resources. store_box_sync follows the items in the store box and lists new ones in
 * to_price, prompt_next_price opens a number box for one listed slot at a time, and accept_price
 * sends the number or first asks about it. An open number box, a pending_price or an open store
 * stops that chain from starting another price. Re-pricing feeds the same list, so it has to come
 * before prompt_next_price for the box to appear in the same frame.
 */
#include "trade/store.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "net/events.hpp"
#include "trade/answers.hpp"
#include "trade/components.hpp"
#include "trade/ledger.hpp"
#include "trade/log_target.hpp"
#include "trade/number_prompt.hpp"
#include "trade/packets.hpp"
#include "trade/shared.hpp"
#include "trade_core/prices.hpp"
#include "trade_core/store_currency.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/grid_queries.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::trade {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

bool asks_idle(const engine::World& world) {
  const auto* asks = world.get_resource<ui::Asks>();
  return !asks || !asks->holds_input();
}

// Ends the trade on our side at once, without waiting for the server: the ledger notes the cancel
// with the bag as it is now, Trade goes back to its defaults and the window closes. While
// something is held in the windows the press does nothing.
void cancel_trade(engine::World& world, windows::Open* open) {
  if (open && open->held.held) return;
  ORV_LOG(info, kLog, "trade: cancel");
  if (const auto* server = world.get_resource<net::Server>()) send_trade_cancel(*server);
  record_our_cancel(world.resource_mut<Ledger>(), "its cancel button", bag_of(world.get_resource<inventory::Inventory>()),
                    game_clock(world));
  world.resource_mut<Trade>() = Trade{};
  if (open) close_trading_window(*open, world.get_resource_mut<ui::Panes>(), "trade");
}

// The press is ignored while something is held and until the game clock reaches accept_unlock_at:
// with an unlock at 12.0, a press at 11.9 does nothing and one at 12.0 flips the accept.
void toggle_accept(engine::World& world, const windows::Open* open) {
  const Trade& seen = world.resource<Trade>();
  if (game_clock(world) < seen.accept_unlock_at || (open && open->held.held)) return;
  Trade& trade = world.resource_mut<Trade>();
  trade.our_accept = !trade.our_accept;
  ORV_LOG(info, kLog, "trade: accept {}", trade.our_accept);
  if (const auto* server = world.get_resource<net::Server>()) send_trade_accept(*server, trade.our_accept);
}

void open_store_button(engine::World& world) {
  const auto* fields = world.get_resource<ui::Fields>();
  const std::string title = fields ? std::string(fields->get("trade", "title")) : std::string();
  Store& store = world.resource_mut<Store>();
  // Starts false for an empty box, since the loop below finds nothing unpriced there and would
  // otherwise let an empty store open.
  bool priced = !store.box_items.empty();
  for (const auto& [slot, item] : store.box_items) priced = priced && store.prices.contains(slot);
  if (!title.empty() && priced) {
    if (store.open) send_store_open(world);
    else if (auto* asks = world.get_resource_mut<ui::Asks>())
      asks->queue.push_back(ui::Ask{std::string(game_text(1131)), std::nullopt, "store open", {}, {}, 0, true});
    return;
  }
  ORV_LOG(info, kLog, "store: no title or price");
  notice(world, std::string(game_text(1119)), kRed);
  // The unpriced slots go on the waiting list for prompt_next_price; when just the title is
  // missing this adds nothing.
  for (const auto& [slot, item] : store.box_items)
    if (!store.prices.contains(slot)) store.to_price.insert(slot);
}

// Answers a challenge once: it is copied out and cleared before the packet goes, so a second press
// finds none and just closes the box.
void duel_button(engine::World& world, bool accept) {
  auto challenge = world.resource<Duel>().challenge;
  if (challenge) {
    world.resource_mut<Duel>().challenge.reset();
    if (const auto* server = world.get_resource<net::Server>()) send_duel_answer(*server, accept, challenge->first, challenge->second);
  }
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close("duel_box");
}

// The canvas point of the pointer and the windows' grid under it.
std::optional<std::pair<std::uint8_t, std::uint8_t>> grid_hit(engine::World& world, const windows::Open& open) {
  const auto point = ui::pointer_canvas_pos(world);
  if (!point) return std::nullopt;
  return windows::trading_item_at(open, point->x, point->y);
}

// The price line of a browsed store's item.
std::string price_line(engine::World& world, std::uint32_t price) {
  const std::uint8_t currency = stores_currency_now(world);
  if (currency != kPelk) return i18n::fill_placeholders(i18n::tr("trade.price_price"), {{"price", price_text(currency, price)}});
  return game_text_fmt(1132, {pelk_amount_text(price)});
}

}  // namespace

void send_store_open(engine::World& world) {
  const auto* fields = world.get_resource<ui::Fields>();
  const std::string title = fields ? std::string(fields->get("trade", "title")) : std::string();
  ORV_LOG(info, kLog, "store: opening '{}'", title);
  // Without a server nothing is sent, yet the title is still kept below. Store::open is not
  // changed here.
  if (const auto* server = world.get_resource<net::Server>()) send_store_open_packet(*server, title);
  world.resource_mut<Store>().title = title;
  if (auto* open = world.get_resource_mut<windows::Open>(); open && windows::side_is(*open, "store")) open->held.held = false;
}

// Marks the slot and price as pending before either path below, which keeps prompt_next_price and
// store_reprice_click from starting another price meanwhile. A price under the item's value is not
// sent but queued as a question carrying the slot, while the price waits in pending_price.
void accept_price(engine::World& world, std::uint8_t slot, std::uint32_t price) {
  Store& store = world.resource_mut<Store>();
  store.pending_price = std::make_pair(slot, price);
  // Stays 0 when the store window, its grid or the item is missing, and then the check below
  // passes whatever the price is.
  std::int64_t value = 0;
  if (const auto* open = world.get_resource<windows::Open>(); open && windows::side_is(*open, "store"))
    if (const auto* g = windows::find_grid(*open->side, kStoreGrid))
      if (auto it = g->items.find(slot); it != g->items.end()) value = inventory::item_value(it->second, true);
  const net::Server* server = world.get_resource<net::Server>();
  const bool jewel_map = world.get_resource<canvas::Stats>() && stores_currency_now(world) != kPelk;
  // For pelk, a value of 5000 priced at 5000 is sent and one priced at 4999 asks first; in another
  // currency the value is not compared. The price is widened to 64 bits so that a large unsigned
  // one does not turn negative.
  if (jewel_map || value <= static_cast<std::int64_t>(price)) {
    if (server) send_store_price(*server, slot, price);
    return;
  }
  if (auto* asks = world.get_resource_mut<ui::Asks>())
    asks->queue.push_back(ui::Ask{game_text_fmt(1132, {pelk_amount_text(price)}) + "\n" + std::string(game_text(1133)), std::nullopt,
                                  "store cheap", {}, {}, slot, true});
}

// Gathers the presses first and acts on them after the query, since the handlers change the world.
// The Changed filter keeps a button that stays pressed from repeating its action.
void trade_button_clicks(engine::World& world) {
  std::vector<Btn> pressed;
  for (auto [e, btn, state] : world.query<const Btn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(btn);
  for (Btn btn : pressed) {
    windows::Open* open = world.get_resource_mut<windows::Open>();
    switch (btn) {
      case Btn::TradeCancel: cancel_trade(world, open); break;
      case Btn::TradePelk:
        if (world.resource<Prompt>().kind == kNoBox) open_number_prompt(world, kPelkBox, 0);
        break;
      case Btn::TradeAccept: toggle_accept(world, open); break;
      case Btn::StoreWindowClose:
        ORV_LOG(info, kLog, "store: window closed by its button");
        if (open) windows::close_side_window(*open);
        break;
      case Btn::StoreOpen: open_store_button(world); break;
      case Btn::StoreClose:
        if (world.resource<Store>().open) {
          ORV_LOG(info, kLog, "store: close");
          if (const auto* server = world.get_resource<net::Server>()) send_store_close(*server);
          world.resource_mut<Store>().open = false;
        }
        break;
      case Btn::BoxOk: world.write(ui::Submit{"trade_prompt", "amount"}); break;
      case Btn::BoxCancel:
        if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close("trade_prompt");
        break;
      case Btn::DuelOk: duel_button(world, true); break;
      case Btn::DuelCancel: duel_button(world, false); break;
    }
  }
}

void store_buy_click(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse || !mouse->just_pressed(engine::MouseButton::Left) || !asks_idle(world)) return;
  const auto* open = world.get_resource<windows::Open>();
  const Store& store = world.resource<Store>();
  if (!open || !windows::side_is(*open, "purchase") || !store.viewed) return;
  const auto hit = grid_hit(world, *open);
  if (!hit || hit->first != kPartnerGrid) return;
  const windows::WindowGrid* g = windows::find_grid(*open->side, kPartnerGrid);
  // Without the grid this iterator is a mere placeholder, so the next line must test g before it
  // compares.
  auto it = g ? g->items.find(hit->second) : decltype(g->items.end()){};
  if (!g || it == g->items.end()) return;
  const auto price_it = store.viewed->prices.find(hit->second);
  const std::uint32_t price = price_it == store.viewed->prices.end() ? 0 : price_it->second;
  std::string text = items::item_name(it->second) + "\n" + std::string(game_text(1100)) + "\n" + price_line(world, price);
  if (auto* asks = world.get_resource_mut<ui::Asks>())
    asks->queue.push_back(ui::Ask{std::move(text), std::nullopt, "store buy", {}, {}, hit->second, true});
}

// A right click, or a touch kept still for half a second, asks for a new price on an item in our
// box. The touch is tracked before the guards below, so it stays up to date while a question or
// number box blocks the click.
void store_reprice_click(engine::World& world) {
  struct Followed {
    std::optional<std::uint64_t> id;
    float start = 0.0f;
    std::vector<std::uint64_t> held;  // last frame's touches
  };
  Followed& followed = world.local<Followed>();
  const float now = game_clock(world);
  bool click = false;
  if (const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>())
    click = mouse->just_pressed(engine::MouseButton::Right);
  if (const auto* touches = world.get_resource<engine::Touches>()) {
    // A touch new since last frame is followed: the held set, because the phone's touch controls
    // take the just-pressed ones away before the interface sees them.
    for (const engine::Touch& t : touches->active)
      if (std::ranges::find(followed.held, t.id) == followed.held.end()) followed.id = t.id, followed.start = now;
    // Refreshed after the comparison above, or no touch would ever look new. A touch that has
    // fired or moved away stays in this list, so it is not followed again while it lasts.
    followed.held.clear();
    for (const engine::Touch& t : touches->active) followed.held.push_back(t.id);
    if (followed.id) {
      const engine::Touch* t = touches->get(*followed.id);
      if (!t) {
        followed.id.reset();
      } else if (std::hypot(t->position.x - t->start.x, t->position.y - t->start.y) > 10.0f) {
        followed.id.reset();
      } else if (now - followed.start >= 0.5f) {
        // A touch first seen at 12.0 clicks in the first frame at 12.5 or later, and dropping its
        // id makes it click once.
        click = true;
        followed.id.reset();
      }
    }
  }
  if (!click || !asks_idle(world) || world.resource<Prompt>().kind != kNoBox) return;
  const Store& seen = world.resource<Store>();
  const auto* open = world.get_resource<windows::Open>();
  if (seen.pending_price || seen.open || !open || !windows::side_is(*open, "store")) return;
  const auto hit = grid_hit(world, *open);
  if (!hit || hit->first != kStoreGrid || !seen.box_items.contains(hit->second)) return;
  Store& store = world.resource_mut<Store>();
  const std::uint8_t s = hit->second;
  // The old price is kept in reprice and taken off the list, because prompt_next_price passes over
  // slots that still have one. An unpriced item is just queued.
  if (auto it = store.prices.find(s); it != store.prices.end()) {
    ORV_LOG(info, kLog, "store: re-price {}, was {}", s, it->second);
    store.reprice = std::make_pair(s, it->second);
    store.prices.erase(it);
  }
  store.to_price.insert(s);
}

// While the store window is closed the box is read from the inventory and the prices are left
// alone. While it is open, items flow from its grid to Store and prices from Store back to the
// grid.
void store_box_sync(engine::World& world) {
  const auto* open = world.get_resource<windows::Open>();
  const Store& seen = world.resource<Store>();
  if (!open || !windows::side_is(*open, "store")) {
    if (const auto* inventory = world.get_resource<inventory::Inventory>()) {
      auto box = store_box_of(*inventory);
      if (box != seen.box_items) world.resource_mut<Store>().box_items = std::move(box);
    }
    return;
  }
  const windows::WindowGrid* g = windows::find_grid(*open->side, kStoreGrid);
  if (!g) return;
  if (g->items != seen.box_items) {
    Store& store = world.resource_mut<Store>();
    std::vector<std::uint8_t> removed, added;
    for (const auto& [slot, item] : store.box_items)
      if (!g->items.contains(slot)) removed.push_back(slot);
    for (const auto& [slot, item] : g->items)
      if (!store.box_items.contains(slot)) added.push_back(slot);
    // One slot emptied and one filled with an equal item counts as a move, so the price goes
    // along: 204 priced at 500 and moved to 210 leaves 210 at 500. In other cases the added slots
    // are listed as new items to price.
    if (removed.size() == 1 && added.size() == 1 && store.box_items.at(removed[0]) == g->items.at(added[0])) {
      if (auto it = store.prices.find(removed[0]); it != store.prices.end()) {
        const std::uint32_t price = it->second;
        store.prices.erase(it);
        store.prices[added[0]] = price;
        ORV_LOG(info, kLog, "store: price of {} moves to {}", removed[0], added[0]);
      } else {
        ORV_LOG(info, kLog, "store: unpriced {} moves to {}, no price box", removed[0], added[0]);
      }
    } else {
      store.to_price.insert(added.begin(), added.end());
    }
    // Set after the comparison, which needs the old box; the next line then drops the prices of
    // slots that no longer hold an item.
    store.box_items = g->items;
    std::erase_if(store.prices, [&](const auto& p) { return !store.box_items.contains(p.first); });
  }
  // Stands outside the item check so that a price changed while the items stayed the same still
  // reaches the window.
  if (g->prices != world.resource<Store>().prices) {
    auto* open_mut = world.get_resource_mut<windows::Open>();
    windows::find_grid(*open_mut->side, kStoreGrid)->prices = world.resource<Store>().prices;
  }
}

void prompt_next_price(engine::World& world) {
  const Store& seen = world.resource<Store>();
  if (seen.to_price.empty() || world.resource<Prompt>().kind != kNoBox || seen.pending_price || seen.open) return;
  const auto* asks = world.get_resource<ui::Asks>();
  if (asks && !asks->queue.empty()) return;
  const auto* open = world.get_resource<windows::Open>();
  if (!open || !windows::side_is(*open, "store")) return;
  Store& store = world.resource_mut<Store>();
  while (!store.to_price.empty()) {
    const std::uint8_t slot = *store.to_price.begin();
    store.to_price.erase(store.to_price.begin());
    // A listed slot may have been emptied or priced since it was added; such slots are dropped and
    // the loop goes on until one box opens or the list is empty.
    if (store.box_items.contains(slot) && !store.prices.contains(slot)) {
      open_number_prompt(world, kPriceBox, slot);
      return;
    }
  }
}

// Events are taken in the order they came, so a connection followed by the matching message in one
// frame ends with the flag on. The length test guards the four byte reads.
void note_pelk_only_stores(engine::World& world) {
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (std::holds_alternative<net::Connected>(event)) {
      set_pelk_only_stores(false);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const auto& b = raw->bytes;
      if (b.size() >= 4 && b[0] == 0xC1 && b[2] == 0x7E && b[3] == 0x00) {
        set_pelk_only_stores(true);
        ORV_LOG(info, kLog, "store: the server sells every personal store for pelk");
      }
    }
  }
}

void store_currency_notice(engine::World& world) {
  std::optional<std::uint16_t>& remembered = world.local<std::optional<std::uint16_t>>();
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map || !world.get_resource<canvas::Stats>() || remembered == map->record.map) return;
  const std::uint16_t m = map->record.map;
  // Remembered before the filter, so maps without a notice count too: going from 0 to 1 and back
  // to 0 shows it again.
  remembered = m;
  if (m != 0 && m != 2 && m != 3 && m != 82) return;
  std::string info = "pelk";
  // Map 3 says pelk whatever the flag is; with the flag off, map 0 names one jewel text and maps 2
  // and 82 the other.
  if (!pelk_only_stores() && m != 3) info = std::string(i18n::tr(m == 0 ? "tooltip.jewels_of_wyndrel" : "tooltip.jewels_of_phyrrin"));
  const std::string text = i18n::fill_placeholders(i18n::tr("trade.personal_stores_in_name_trade"),
                                                   {{"name", std::string(map->record.display_name)}, {"info", info}});
  ORV_LOG(info, kLog, "store: {}", text);
  notice(world, text, kBlue);
}

}  // namespace orv::trade
