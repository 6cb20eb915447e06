/*
 * Presses and Enter in the fields are gathered by market_clicks and run one by one through
 * do_action, which changes the Market resource, sends a request or puts up a question. Buying and
 * listing take two passes: an ask function checks the input and queues a question with an id and
 * one number, then market_confirm matches the answer by that id and works out the slots or
 * listings again from the state at that time. Listings, bulk buys and collect-all go through
 * start_plan, while a single buy, withdraw or collect is sent directly. market_sell_watch stands
 * apart from the clicks and reacts to a change of the sell slot's item.
 */
#include "market/flow.hpp"

#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "inventory/item_desc.hpp"
#include "items/item_names.hpp"
#include "market/answers.hpp"
#include "market/kinds.hpp"
#include "market/lists.hpp"
#include "market/log_target.hpp"
#include "market/protocol.hpp"
#include "market/texts.hpp"
#include "market/web.hpp"
#include "market/web_links.hpp"
#include "npc/talk.hpp"
#include "trade_core/prices.hpp"
#include "ui/social.hpp"
#include "web/web_jobs.hpp"
#include "web/wiki_target_kinds.hpp"
#include "windows_core/open.hpp"

#include <algorithm>

namespace orv::market {
namespace {

using trade::format_thousands;
using C = Btn::Code;

// Returns a reference to the live bag, not a copy. The static empty bag stands in when there is no
// Inventory resource, so callers can search the result without a null check.
const Bag& bag_of(engine::World& world) {
  static const Bag kEmpty;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  return inventory ? inventory->items : kEmpty;
}

// A missing, unreadable or zero entry counts as 1, so callers never have to deal with a quantity
// of 0. Larger numbers are cut to kQuantityCap.
std::uint32_t field_quantity(const ui::Fields* fields, std::string_view key) {
  const auto q = read_amount(fields ? fields->get("market", key) : std::string_view());
  if (!q || *q == 0) return 1;
  return std::min(*q, kQuantityCap);
}

// Writes the text under the same pane and key that the typed text is read from, so field_quantity
// and the price checks see it as if the player had typed it.
void set_field(engine::World& world, std::string_view key, std::string text) {
  world.init_resource<ui::Fields>();
  world.resource_mut<ui::Fields>().set("market", key, std::move(text));
}

// The number travels as a signed 32-bit value and market_confirm casts it back, which restores it
// exactly: 3,000,000,000 goes out as -1,294,967,296 and comes back as 3,000,000,000. The id must
// be one that market_confirm looks for, or the answer is passed over.
void ask(engine::World& world, std::string id, std::uint32_t value, std::string text) {
  world.init_resource<ui::Asks>();
  world.resource_mut<ui::Asks>().queue.push_back(
      ui::Ask{std::move(text), std::nullopt, std::move(id), {}, {}, static_cast<std::int32_t>(value), true});
}

// A request sent on its own (a row's withdraw or collect, a single buy) waits for none: while
// another is in flight or queued it is refused, so that one request is in flight at a time.
bool refused_while_busy(Market& m) {
  if (!requests_under_way(m)) return false;
  m.status = "Wait until the requests under way are done.";
  m.status_ok = false;
  return true;
}

// One day takes fees[0], three days fees[1], and every other value of days falls to fees[2].
std::uint32_t fee_per_lot(const Market& m) { return m.rules.fees[m.days == 1 ? 0 : m.days == 3 ? 1 : 2]; }

// The index counts into rows built anew from the current state and fields, so a press on a row
// that no longer exists ends at the bounds check. What a press does depends on the row's type: a
// kind is opened, a listing is selected, a ladder step sets variant and quantity.
void row_action(engine::World& world, Market& m, std::uint32_t i) {
  const auto rows = view_rows(m, world.get_resource<ui::Fields>());
  if (i >= rows.size()) return;
  const ViewRow& r = rows[i];
  if (const auto* k = std::get_if<row::KindRow>(&r)) {
    open_kind(world, m, world.get_resource<net::Server>(), k->kind.item.group, k->kind.item.index);
  } else if (const auto* l = std::get_if<row::ListingRow>(&r)) {
    // A stall row cannot be selected for buying; the press starts a whisper to its seller instead
    // and leaves the current selection alone. Without a usable seller name nothing is written.
    if (l->listing.stall) {
      const auto name = checked_seller_name(l->listing.seller);
      if (!name) {
        ORV_LOG(info, kLog, "market: a stall row's seller name is not a player's name; no whisper");
        return;
      }
      ORV_LOG(info, kLog, "market: whisper {} about a stall item", *name);
      world.write(ui::Social{ui::SocialAction::Whisper, *name, 0, false});
      return;
    }
    ORV_LOG(info, kLog, "market: picks #{} {} ({}/{}+{})", l->listing.id, list_name(l->listing.item), l->listing.item.group,
            l->listing.item.index, l->listing.item.level);
    m.selected = l->listing.id;
  } else if (const auto* ladder = std::get_if<row::LadderRow>(&r)) {
    if (m.tab != Tab::Buy) return;
    std::uint32_t quantity = 0;
    // Adds up the steps of the pressed row's variant from the top down to that row, passing over
    // rows of other variants. With steps of 3, 5 and 2, pressing the second puts 8 in the quantity
    // field.
    for (std::uint32_t j = 0; j <= i; ++j)
      if (const auto* other = std::get_if<row::LadderRow>(&rows[j]); other && other->key == ladder->key) quantity += other->step.count;
    ORV_LOG(info, kLog, "market: picks variant {}, quantity {}", debug_text(ladder->key), quantity);
    m.variant = ladder->key;
    // Choosing a variant with a quantity replaces the choice of one single listing.
    m.selected.reset();
    set_field(world, "qty", std::to_string(quantity));
  }
}

// The question names the number of listings found, not the number typed: with 10 typed and 4 to be
// had, it asks about 4. Just that count goes with the question; queue_buy_quantity picks the
// listings again when the answer comes.
void ask_buy_quantity(engine::World& world, Market& m) {
  if (!m.kind) return;
  const std::uint32_t q = field_quantity(world.get_resource<ui::Fields>(), "qty");
  const auto picks = cheapest_picks(variant_listings(m), m.mine, q);
  if (picks.empty()) {
    m.status = "None of these are on sale but yours.";
    m.status_ok = false;
    return;
  }
  // 64 bits wide, so that many high prices added together do not wrap.
  std::uint64_t sum = 0;
  for (const Pick& p : picks) sum += p.price;
  const std::string title = kind_title(m);
  ORV_LOG(info, kLog, "market: asks to buy {} {} for {} Tarn Gold", picks.size(), title, sum);
  ask(world, "market_buy_qty", static_cast<std::uint32_t>(picks.size()),
      fmt::format("Buy {} {} for {} Tarn Gold (the cheapest on sale)? {}", picks.size(), title, format_thousands(sum),
                  buy_footnote(m.rules.gold, m.rules.may_spend, sum)));
}

void ask_buy_selected(engine::World& world, Market& m) {
  if (!m.selected) return;
  // The selection is kept as a listing id, not a position, so it holds when the rows are
  // reordered. If that listing is no longer in the list, no question is put.
  auto it = std::find_if(m.listings.begin(), m.listings.end(), [&](const Listing& l) { return l.id == *m.selected; });
  if (it == m.listings.end()) return;
  const std::string name = list_name(it->item);
  ORV_LOG(info, kLog, "market: asks to buy #{} {} for {} Tarn Gold", it->id, name, it->price);
  ask(world, "market_buy", it->id,
      fmt::format("Buy {} for {} Tarn Gold? {}", name, format_thousands(it->price), buy_footnote(m.rules.gold, m.rules.may_spend, it->price)));
}

// The checks run in order (an item in the slot, a readable price, a price within the rules) and
// the first that fails sets the status line and stops. The question carries the price alone;
// queue_listing reads the quantity and the slots again once it is confirmed.
void ask_list(engine::World& world, Market& m) {
  const Bag& bag = bag_of(world);
  if (!m.sell_slot || !bag.contains(*m.sell_slot)) {
    m.status = "Drop an item from your bag on the slot first.";
    m.status_ok = false;
    return;
  }
  const ui::Fields* fields = world.get_resource<ui::Fields>();
  const auto price = read_amount(fields ? fields->get("market", "price") : std::string_view());
  if (!price) {
    m.status = "Type a price in Tarn Gold.";
    m.status_ok = false;
    return;
  }
  const std::uint32_t p = *price;
  if (p < m.rules.price_min || p > m.rules.price_max) {
    m.status = fmt::format("The price must be {} to {} Tarn Gold.", format_thousands(m.rules.price_min), format_thousands(m.rules.price_max));
    m.status_ok = false;
    return;
  }
  const SellQuantity sq = sell_quantity(m, fields, bag);
  const std::uint32_t q = sq.quantity, f = fee_per_lot(m);
  // The fee is charged per listing and a lot is one listing: at a fee of 500, a lot of 8 pays 500,
  // not 4,000. The factor is widened before multiplying so the product is not cut to 32 bits.
  const std::uint64_t fee = sq.one_lot ? f : std::uint64_t{f} * q;
  const std::string name = list_name(bag.at(*m.sell_slot));
  ORV_LOG(info, kLog, "market: asks to list {} x {} for {} Tarn Gold each, {} days, fees {}{}", q, name, p, m.days, fee,
          sq.one_lot ? ", one lot" : "");
  const char* days_s = m.days == 1 ? "" : "s";
  std::string text;
  if (sq.one_lot) {
    text = fmt::format("List {} x {} as one lot for {} Tarn Gold each for {} day{}? It takes one slot. The listing fee of {} pelk is not refunded.",
                       q, name, format_thousands(p), m.days, days_s, format_thousands(f));
  } else {
    text = fmt::format("List {} for {} Tarn Gold{} for {} day{}? The listing fee{} of {} pelk {} not refunded.",
                       q == 1 ? name : fmt::format("{} x {}", q, name), format_thousands(p), q == 1 ? "" : " each", m.days, days_s,
                       q == 1 ? "" : "s", format_thousands(fee), q == 1 ? "is" : "are");
  }
  ask(world, "market_list", p, std::move(text));
}

void ask_stall(engine::World& world, Market& m) {
  if (m.stall_items.empty()) return;
  const Bag& bag = bag_of(world);
  const auto requests = stall_requests(m.stall_items, bag);
  // Charged per request, not per item, because stall_requests joins items of one kind and price
  // into lots. Twelve items that end up in 3 requests pay three fees.
  const std::uint64_t fee = std::uint64_t{fee_per_lot(m)} * requests.size();
  std::vector<std::string> texts;
  for (const auto& [slot, price] : m.stall_items)
    if (auto it = bag.find(slot); it != bag.end()) texts.push_back(fmt::format("{} {} TG", list_name(it->second), format_thousands(price)));
  std::string ending;
  if (m.stall_other > 0)
    ending = fmt::format(" {} priced in pelk, Wyndrel or Contact me: list those one by one with a Tarn Gold price.", m.stall_other);
  ORV_LOG(info, kLog, "market: asks to list {} stall items for {} days, fees {}", m.stall_items.size(), m.days, fee);
  // The number is 0 because this answer needs none: queue_stall takes slots and prices from
  // stall_items.
  ask(world, "market_stall", 0,
      fmt::format("List {} showcase item{} at the Clerk for {} day{} at your showcase prices: {}. Fees {} pelk, not refunded.{}",
                  texts.size(), texts.size() == 1 ? "" : "s", m.days, m.days == 1 ? "" : "s", fmt::join(texts, ", "),
                  format_thousands(fee), ending));
}

}  // namespace

// A key with a non-zero extra adds the stack size to the name, so 20 gives "(stack of 20)" after
// it.
std::string variant_name(const items::Item& item, const std::optional<KindKey>& key) {
  const std::string name = list_name(item);
  if (key && key->extra != 0) return fmt::format("{} (stack of {})", name, key->extra);
  return name;
}

// A variant's name is borrowed from the first listing with the same key that is not a stall row.
// If there is none, an item with just group and index set gives the plain name. Without an open
// kind the title is empty.
std::string kind_title(const Market& m) {
  if (!m.kind) return {};
  if (const auto v = current_variant(m)) {
    for (const Listing& l : m.listings)
      if (!l.stall && item_kind_key(l.item) == v) return variant_name(l.item, v);
  }
  items::Item plain;
  plain.group = m.kind->group;
  plain.index = m.kind->index;
  return items::item_name(plain);
}

void open_kind(engine::World& world, Market& m, const net::Server* server, std::uint8_t group, std::uint16_t index) {
  ORV_LOG(info, kLog, "market: opens kind {}/{}", group, index);
  // The scroll is saved only when coming from the list of kinds. When one kind is opened from
  // another, m.scroll belongs to the listings, and saving it would lose the place that
  // back_to_kinds returns to.
  if (!m.kind) m.kinds_scroll = m.scroll;
  m.kind = Kind{group, index};
  m.listing_order = 0;
  m.scroll = 0;
  m.selected.reset();
  // The old listings go at once, so that rows of the previous kind are not shown or picked under
  // the new one until its own arrive.
  m.listings.clear();
  m.listings_total = m.listings_page = 0;
  m.variant.reset();
  if (server) request_kind_page(*server, group, index, 0xFF, 0);
  // Skipped when the week's data held is already that of this kind, so reopening a kind does not
  // start the job again.
  if (!(m.week_days && m.week_kind == Kind{group, index})) start_week_job(world, Kind{group, index}, web::server_kind());
}

// The selection has to be dropped here, because ask_buy_selected looks at the selection and the
// listings but not at whether a kind is open. Listings and variant stay until open_kind clears
// them.
void back_to_kinds(Market& m, const net::Server* server) {
  m.kind.reset();
  m.scroll = m.kinds_scroll;
  m.selected.reset();
  if (server) request_overview(*server);
}

// The result is empty when the slot is unset or its item has left the bag, and holds the slot
// alone when the item has no kind key. The sell slot comes first because queue_listing cuts the
// list from the end.
std::vector<std::uint8_t> same_kind_positions(const Market& m, const Bag& bag) {
  std::vector<std::uint8_t> out;
  if (!m.sell_slot) return out;
  auto it = bag.find(*m.sell_slot);
  if (it == bag.end()) return out;
  out.push_back(*m.sell_slot);
  const auto key = item_kind_key(it->second);
  if (!key) return out;
  // The bag is ordered by position, so the others follow in rising order. Positions outside 12 to
  // 203 are passed over even when the kind matches: with slot 40 chosen and the same kind in 5, 15
  // and 60, the result is 40, 15, 60.
  for (const auto& [slot, item] : bag)
    if (slot >= 12 && slot <= 203 && slot != *m.sell_slot && item_kind_key(item) == key) out.push_back(slot);
  return out;
}

// Gives 1 with an empty sell slot and 0 when the slot's item has left the bag. Items with a key
// are capped at kLotCap, since several of them are sold as one lot.
std::uint32_t sell_quantity_max(const Market& m, const Bag& bag) {
  if (!m.sell_slot) return 1;
  auto it = bag.find(*m.sell_slot);
  if (it == bag.end()) return 0;
  const auto n = static_cast<std::uint32_t>(same_kind_positions(m, bag).size());
  return item_kind_key(it->second) ? std::min<std::uint32_t>(n, kLotCap) : n;
}

// The typed quantity is cut to the number of matching positions, then to kLotCap for items with a
// key. More than one such item makes a lot: typing 9 with 3 in the bag gives 3 as one lot, if
// kLotCap allows it. An item without a key is sold alone, as same_kind_positions returns just its
// own slot.
SellQuantity sell_quantity(const Market& m, const ui::Fields* fields, const Bag& bag) {
  const std::uint32_t n = std::max<std::uint32_t>(static_cast<std::uint32_t>(same_kind_positions(m, bag).size()), 1);
  std::uint32_t q = std::min(field_quantity(fields, "qty_sell"), n);
  bool keyed = false;
  if (m.sell_slot)
    if (auto it = bag.find(*m.sell_slot); it != bag.end()) keyed = item_kind_key(it->second).has_value();
  if (keyed && q >= kLotCap) q = kLotCap;
  return {q, keyed && q > 1};
}

// Items without a key each become a List of their own and come first in the result. The others are
// gathered by kind and price, in the order in which each pair first appears, and then cut into
// lots.
std::vector<MarketRequest> stall_requests(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& stall, const Bag& bag) {
  std::vector<MarketRequest> singles;
  // Slots that may share a lot. Price is part of the match because a Lot carries one price for all
  // its slots.
  struct Gathering {
    KindKey key;
    std::uint32_t price;
    std::vector<std::uint8_t> slots;
  };
  std::vector<Gathering> gatherings;
  for (const auto& [slot, price] : stall) {
    auto it = bag.find(slot);
    const auto key = it == bag.end() ? std::nullopt : item_kind_key(it->second);
    if (!key) {
      singles.push_back(request::List{slot, price});
      continue;
    }
    auto g = std::find_if(gatherings.begin(), gatherings.end(), [&, &price = price](const Gathering& x) { return x.key == *key && x.price == price; });
    if (g == gatherings.end()) gatherings.push_back({*key, price, {slot}});
    else g->slots.push_back(slot);
  }
  for (const Gathering& g : gatherings) {
    // Cuts a gathering into pieces of at most kLotCap, and a piece of one goes out as a plain
    // List. If the cap were 3, seven slots would give two lots of 3 and one List.
    for (std::size_t at = 0; at < g.slots.size(); at += kLotCap) {
      const std::size_t n = std::min(kLotCap, g.slots.size() - at);
      if (n == 1) singles.push_back(request::List{g.slots[at], g.price});
      else singles.push_back(request::Lot{std::vector<std::uint8_t>(g.slots.begin() + static_cast<std::ptrdiff_t>(at),
                                                                    g.slots.begin() + static_cast<std::ptrdiff_t>(at + n)),
                                          g.price});
    }
  }
  return singles;
}

// Depending on the code, b.small holds a tab, step, order or number of days and b.value a row or
// category index. Without a Server resource the state still changes but these requests are not
// sent.
void do_action(engine::World& world, const Btn& b) {
  Market& m = world.resource_mut<Market>();
  const net::Server* server = world.get_resource<net::Server>();
  switch (b.code) {
    case C::Tab: {
      const Tab t = static_cast<Tab>(std::clamp<int>(b.small, 0, 2));
      ORV_LOG(info, kLog, "market: tab {}", tab_name(t));
      m.tab = t;
      m.status.reset();
      m.scroll = 0;
      if (t == Tab::Mine && server) request_sales(*server);
      break;
    }
    case C::Category:
      ORV_LOG(info, kLog, "market: category {}", category_at(b.value).name);
      // Must come before the scroll is set to 0, because back_to_kinds puts the saved scroll back
      // and the new category should start at the top.
      if (m.kind) back_to_kinds(m, server);
      m.category = std::min<std::uint32_t>(b.value, 16);
      m.scroll = 0;
      m.category_list_open = false;
      break;
    case C::CategoryList: m.category_list_open = !m.category_list_open; break;
    case C::SellSlot: {
      const auto* open = world.get_resource<windows::Open>();
      // While an item is being held, the press does not lift the slot's item out.
      if (open && open->held.held) break;
      ORV_LOG(info, kLog, "market: the sell slot's item lifted out");
      m.sell_slot.reset();
      m.status.reset();
      // market_sell_watch fills in the lowest price only when this field is empty, so a price left
      // here would stay on for the next item.
      set_field(world, "price", "");
      break;
    }
    case C::BuyQty:
      set_field(world, "qty", std::to_string(std::clamp<std::int64_t>(field_quantity(world.get_resource<ui::Fields>(), "qty") + b.small, 1, 999)));
      break;
    case C::SellQty: {
      // sell_quantity_max can return 0, and std::clamp needs an upper bound that is not below the
      // lower one.
      const std::int64_t top = std::max<std::uint32_t>(sell_quantity_max(m, bag_of(world)), 1);
      const std::int64_t now = field_quantity(world.get_resource<ui::Fields>(), "qty_sell");
      set_field(world, "qty_sell", std::to_string(std::clamp<std::int64_t>(now + b.small, 1, top)));
      break;
    }
    case C::KindsOrder:
      ORV_LOG(info, kLog, "market: kinds order {}", b.small);
      m.kinds_order = static_cast<std::uint8_t>(b.small);
      m.scroll = 0;
      break;
    case C::ListingOrder: {
      const std::uint8_t c = static_cast<std::uint8_t>(std::min<int>(b.small, 2));
      std::uint8_t mode;
      // Modes come in pairs, 0 and 1, 2 and 3, 4 and 5, one pair per column. Another column starts
      // at 0, 3 or 4, and pressing the same column again flips the lowest bit, so column 1 goes
      // from 3 to 2 and back.
      if (c != m.listing_order / 2) mode = c == 0 ? 0 : c == 1 ? 3 : 4;
      else mode = static_cast<std::uint8_t>(m.listing_order ^ 1);
      ORV_LOG(info, kLog, "market: order {}", mode);
      m.listing_order = mode;
      m.scroll = 0;
      break;
    }
    case C::UsableOnly:
      m.usable_only = !m.usable_only;
      m.scroll = 0;
      ORV_LOG(info, kLog, "market: usable only {}", m.usable_only);
      break;
    case C::Row: row_action(world, m, b.value); break;
    case C::Back:
      ORV_LOG(info, kLog, "market: back to the kinds");
      back_to_kinds(m, server);
      m.status.reset();
      break;
    case C::Favourite: {
      if (!m.kind) break;
      auto it = std::find(m.favourites.begin(), m.favourites.end(), *m.kind);
      if (it != m.favourites.end()) m.favourites.erase(it);
      else m.favourites.push_back(*m.kind);
      std::vector<std::string> parts;
      for (const Kind& k : m.favourites) parts.push_back(fmt::format("({}, {})", k.group, k.index));
      ORV_LOG(info, kLog, "market: favourites [{}]", fmt::join(parts, ", "));
      save_favourites(m.favourites);
      break;
    }
    case C::BuyQtyMax:
      // Counts what a purchase of up to kRowCap would find, using the same pick function as the
      // purchase itself, and writes at least 1.
      set_field(world, "qty", std::to_string(std::max<std::size_t>(cheapest_picks(variant_listings(m), m.mine, kRowCap).size(), 1)));
      break;
    case C::Buy: ask_buy_quantity(world, m); break;
    case C::BuySelected: ask_buy_selected(world, m); break;
    case C::Days: m.days = static_cast<std::uint8_t>(b.small); break;
    case C::SellQtyMax: set_field(world, "qty_sell", std::to_string(sell_quantity_max(m, bag_of(world)))); break;
    case C::List: ask_list(world, m); break;
    case C::ListStall: ask_stall(world, m); break;
    case C::ClearSell:
      m.sell_slot.reset();
      m.status.reset();
      set_field(world, "price", "");
      break;
    case C::Withdraw:
    case C::Collect: {
      if (b.value >= m.mine.size()) break;
      const bool withdraw = b.code == C::Withdraw;
      const std::uint32_t id = m.mine[b.value].id;
      if (refused_while_busy(m)) break;
      ORV_LOG(info, kLog, "market: {} #{}", withdraw ? "withdraw" : "collect", id);
      if (server) {
        if (withdraw) send_withdraw(*server, id);
        else send_collect(*server, id);
      }
      note_sent(m, withdraw ? 0x03 : 0x04, true);
      break;
    }
    case C::CollectAll: {
      std::vector<MarketRequest> requests;
      // Takes the rows in state 1 or 2 and adds one request for waiting pelk at the end. Rows in
      // states 0, 1 and 2 with pelk waiting make three requests.
      for (const MineRow& r : m.mine)
        if (r.state == 1 || r.state == 2) requests.push_back(request::Collect{r.id});
      if (m.rules.pelk_waiting != 0) requests.push_back(request::Pelk{});
      if (requests.empty()) {
        m.status = "Nothing waits for you at the Clerk.";
        m.status_ok = true;
        break;
      }
      ORV_LOG(info, kLog, "market: collect all, {} requests", requests.size());
      // Counted before the vector is moved into the plan, as its size cannot be relied on
      // afterwards.
      const auto total = static_cast<std::uint32_t>(requests.size());
      start_plan(m, std::move(requests), Progress{"Collected", "of yours", total, 0});
      break;
    }
    case C::Close: {
      ORV_LOG(info, kLog, "market: X closes the window and the bag");
      // The close ends the talk and takes the window away; the upkeep then resets the market.
      if (auto* open = world.get_resource_mut<windows::Open>()) {
        if (open->talk) npc::end_npc_talk(*open, server);
        if (windows::side_is(*open, "market")) windows::close_side_window(*open);
        open->inventory_open = false;
        open->held.held = false;
      }
      break;
    }
    case C::KindOnWeb:
      if (!m.kind) break;
      ORV_LOG(info, kLog, "market: view on the web {}-{}", m.kind->group, m.kind->index);
      world.write(web::OpenWikiTarget{web::MarketPage{std::pair{m.kind->group, m.kind->index}}, kind_title(m)});
      break;
    case C::MarketOnWeb:
      ORV_LOG(info, kLog, "market: the web market");
      world.write(web::OpenWikiTarget{web::MarketPage{}, {}});
      break;
  }
}

// Actions are collected first and run afterwards, so do_action is free to change the world while
// no query or message reader is being walked. Presses run before Enter. Enter in a field acts like
// the Buy or List button, so the question still comes first.
void market_clicks(engine::World& world) {
  std::vector<Btn> actions;
  for (auto [e, btn, state] : world.query<const Btn, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) actions.push_back(btn);
  for (const ui::Submit& s : world.read<ui::Submit>()) {
    if (s.pane != "market") continue;
    if (s.key == "qty") actions.push_back({C::Buy, 0, 0});
    else if (s.key == "price" || s.key == "qty_sell") actions.push_back({C::List, 0, 0});
  }
  for (const Btn& b : actions) {
    // Looked up again before each action, so whatever is left in the list is dropped once the
    // market is not open.
    if (!world.resource<Market>().open) break;
    do_action(world, b);
  }
}

// Remembers the item's key and its group, index and level in the Market and acts when they differ
// from what the slot holds now. Mutable access is taken only when there is something to change.
void market_sell_watch(engine::World& world) {
  const Market& seen = world.resource<Market>();
  if (!seen.open) return;
  const Bag& bag = bag_of(world);
  const items::Item* item = nullptr;
  if (seen.sell_slot)
    if (auto it = bag.find(*seen.sell_slot); it != bag.end()) item = &it->second;
  const std::optional<KindKey> key = item ? item_kind_key(*item) : std::nullopt;
  if (seen.sell_key != key) world.resource_mut<Market>().sell_key = key;
  std::optional<Market::SellKind> kind;
  if (item) kind = Market::SellKind{item->index, item->group, item->level};
  // Compares the item, not the slot: another item of the same group, index and level keeps the
  // prices already found. Emptying the slot also counts as a change and clears them, but asks for
  // nothing new.
  if (seen.sell_kind != kind) {
    Market& m = world.resource_mut<Market>();
    m.sell_kind = kind;
    m.sell_listings.reset();
    m.sell_lowest.reset();
    m.sell_page = 0;
    if (item) {
      ORV_LOG(info, kLog, "market: price check of {}/{}+{}", item->group, item->index, item->level);
      if (const auto* server = world.get_resource<net::Server>()) request_kind_page(*server, item->group, item->index, item->level, 0);
      const Kind k{item->group, item->index};
      if (!(m.week_days && m.week_kind == k)) start_week_job(world, k, web::server_kind());
    }
  }
  if (world.resource<Market>().sell_lowest) {
    Market& m = world.resource_mut<Market>();
    const std::uint32_t lowest = *m.sell_lowest;
    // Cleared as soon as it is read, so one price check fills the field at most once. If the
    // player empties the field later, it stays empty until a new lowest price arrives.
    m.sell_lowest.reset();
    const auto* fields = world.get_resource<ui::Fields>();
    std::string_view price = fields ? fields->get("market", "price") : std::string_view();
    while (!price.empty() && (price.front() == ' ' || price.front() == '\t')) price.remove_prefix(1);
    while (!price.empty() && (price.back() == ' ' || price.back() == '\t')) price.remove_suffix(1);
    // A price the player has typed is kept; a field with nothing but spaces or tabs counts as
    // empty. The view points into the stored fields, so it must not be read after set_field has
    // replaced the text.
    if (price.empty()) {
      ORV_LOG(info, kLog, "market: price set to the lowest on sale, {}", lowest);
      set_field(world, "price", std::to_string(lowest));
    }
  }
}

void queue_listing(Market& m, const ui::Fields* fields, const Bag& bag, std::uint32_t p, bool dev) {
  if (!m.sell_slot) return;
  const SellQuantity sq = sell_quantity(m, fields, bag);
  auto slots = same_kind_positions(m, bag);
  if (slots.empty()) slots.push_back(*m.sell_slot);
  // The sell slot is first and the quantity is at least 1, so the cut never removes the item the
  // player chose. Slots 40, 15, 60 with a quantity of 2 list 40 and 15.
  slots.resize(std::min<std::size_t>(slots.size(), sq.quantity));
  const std::string listed = fmt::format("[{}]", fmt::join(slots, ", "));
  if (dev) ORV_LOG(info, kLog, "market: dev listq {} at {}{}", listed, p, sq.one_lot ? ", one lot" : "");
  else ORV_LOG(info, kLog, "market: list slots {} for {} Tarn Gold each, {} days{}", listed, p, m.days, sq.one_lot ? ", one lot" : "");
  if (sq.one_lot) {
    // A lot is a single request, so there is no progress to count.
    start_plan(m, {request::Lot{slots, p}}, std::nullopt);
    return;
  }
  auto it = bag.find(*m.sell_slot);
  std::vector<MarketRequest> requests;
  for (std::uint8_t s : slots) requests.push_back(request::List{s, p});
  start_plan(m, std::move(requests),
             Progress{"Listed", it == bag.end() ? std::string() : list_name(it->second), static_cast<std::uint32_t>(slots.size()), 0});
}

void queue_stall(Market& m, const Bag& bag) {
  auto requests = stall_requests(m.stall_items, bag);
  ORV_LOG(info, kLog, "market: listing {} stall items in {} listings", m.stall_items.size(), requests.size());
  const auto total = static_cast<std::uint32_t>(requests.size());
  start_plan(m, std::move(requests), Progress{"Listed", "showcase listings", total, 0});
  // Emptied once the plan is queued, so a second confirmation does not list the same items again.
  m.stall_items.clear();
}

// Works from the kind and variant on view when the answer arrives, with q as the count the
// question named. If the kind has been closed in the meantime, nothing is bought.
void queue_buy_quantity(Market& m, std::uint32_t q) {
  if (!m.kind) return;
  const auto key = current_variant(m);
  const auto picks = cheapest_picks(variant_listings(m), m.mine, q);
  std::vector<std::string> parts;
  for (const Pick& p : picks) parts.push_back(fmt::format("#{} {}", p.id, p.price));
  ORV_LOG(info, kLog, "market: buying {} of {}/{} {} ({})", picks.size(), m.kind->group, m.kind->index, debug_text(key),
          fmt::join(parts, ", "));
  std::vector<MarketRequest> requests;
  for (const Pick& p : picks) requests.push_back(request::Buy{p.id, p.price});
  // The count comes from picks because requests is being moved in the same call.
  start_plan(m, std::move(requests), Progress{"Bought", kind_title(m), static_cast<std::uint32_t>(picks.size()), 0});
}

void buy_one(Market& m, const net::Server* server, std::uint32_t id, std::uint32_t price) {
  if (refused_while_busy(m)) return;
  if (server) send_buy(*server, id, price);
  note_sent(m, 0x02, true);
}

// Answers to other questions pass through the same messages, so just the market's four ids are
// copied out before anything is acted on. Button 1 is the confirmation, and any other button
// cancels.
void market_confirm(engine::World& world) {
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "market_buy" || a.id == "market_buy_qty" || a.id == "market_list" || a.id == "market_stall") answers.push_back(a);
  if (answers.empty()) return;
  const net::Server* server = world.get_resource<net::Server>();
  for (const ui::Answer& a : answers) {
    Market& m = world.resource_mut<Market>();
    if (a.button != 1) {
      ORV_LOG(info, kLog, "market: {} cancelled", a.id);
      continue;
    }
    const auto value = static_cast<std::uint32_t>(a.value);
    if (a.id == "market_buy") {
      // The answer carries the listing's id, and the price is read from the list as it stands now.
      // If the listing has gone since the question was put, nothing is sent.
      auto it = std::find_if(m.listings.begin(), m.listings.end(), [&](const Listing& l) { return l.id == value; });
      if (it == m.listings.end()) continue;
      ORV_LOG(info, kLog, "market: buy #{} at {} Tarn Gold", it->id, it->price);
      buy_one(m, server, it->id, it->price);
    } else if (a.id == "market_list") {
      queue_listing(m, world.get_resource<ui::Fields>(), bag_of(world), value);
    } else if (a.id == "market_stall") {
      queue_stall(m, bag_of(world));
    } else {
      // With the filter above, only "market_buy_qty" reaches this branch. A new id added there
      // needs a branch of its own, or it would be taken for a purchase.
      queue_buy_quantity(m, value);
    }
  }
}

}  // namespace orv::market
