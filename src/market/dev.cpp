/*
 * Plays a script of market steps taken from the ORV_MARKET environment variable, such as
 * "tab:sell;wait:5". split_script cuts it at semicolons into Market's dev_steps, and market_dev
 * takes one step at a time from the front once the window is open, the pause has run out and no
 * request or queued work is pending. play cuts the step at its colons and then changes the Market
 * state, runs a button's action or sends a packet itself. Steps that send a packet set dev_busy,
 * which holds back the next step while it stays set.
 */
#include "market/dev.hpp"

#include "dev_core/acts_here.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "fmt/ranges.h"
#include "inventory/inventory.hpp"
#include "market/flow.hpp"
#include "market/kinds.hpp"
#include "market/lists.hpp"
#include "market/log_target.hpp"
#include "market/protocol.hpp"
#include "market/texts.hpp"
#include "shell/switches.hpp"

#include <charconv>
#include <cstdlib>

namespace orv::market {
namespace {

using C = Btn::Code;

// Text of nothing but blanks gives an empty view. The result points into the caller's text and
// must not outlive it.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads field i as a whole number; field 0 is the step's word, so arguments start at 1. One
// leading plus is allowed. A missing or empty field, a minus, trailing letters as in "7x" or a
// value above 4294967295 gives none, and the caller picks the default.
std::optional<std::uint32_t> num(const std::vector<std::string>& f, std::size_t i) {
  if (i >= f.size()) return std::nullopt;
  std::string_view s = f[i];
  if (s.starts_with('+')) s.remove_prefix(1);
  std::uint32_t v = 0;
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || err != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A number that must fit a byte or a 16-bit field: a larger one is refused with a line rather
// than cut short into another slot, kind or duration.
bool fits(std::string_view step, std::string_view what, const std::optional<std::uint32_t>& v, std::uint32_t max) {
  // A missing number passes, as callers have their own default or check for it. The limit is
  // inclusive: slot 255 passes, while 256, which a cast to a byte would turn into 0, is refused.
  if (!v || *v <= max) return true;
  ORV_LOG(info, kLog, "market: dev {}: {} {} is out of range", step, what, *v);
  return false;
}

// A step's packet is a request in flight of its own: the script and the queue wait for its result.
void dev_sent(Market& m, std::uint8_t sub) {
  note_sent(m, sub, true);
  m.dev_busy = true;
}

// Collects or withdraws one of the player's own rows: collecting looks at states 1 and 2,
// withdrawing at state 0. "withdraw:2" takes the second row that qualifies, "withdraw:14:3" the
// first of group 14 and index 3, and no number or a 0 the first that qualifies.
void listing_step(engine::World& world, Market& m, bool collect, const std::vector<std::string>& f) {
  const auto qualifies = [&](const MineRow& r) { return collect ? (r.state == 1 || r.state == 2) : r.state == 0; };
  const MineRow* chosen = nullptr;
  const auto n = num(f, 1), k = num(f, 2);
  std::uint32_t seen = 0;
  for (const MineRow& r : m.mine) {
    if (!qualifies(r)) continue;
    // Counts qualifying rows only, from 1, so other states in between do not shift the number
    // given in the script.
    ++seen;
    if (n && k) {
      if (r.item.group == *n && r.item.index == *k) { chosen = &r; break; }
    } else if (n && *n != 0) {
      if (seen == *n) { chosen = &r; break; }
    } else {
      chosen = &r;
      break;
    }
  }
  if (!chosen) {
    ORV_LOG(info, kLog, "market: dev {}: nothing to do", f[0]);
    return;
  }
  m.tab = Tab::Mine;
  if (const auto* server = world.get_resource<net::Server>()) {
    if (collect) send_collect(*server, chosen->id);
    else send_withdraw(*server, chosen->id);
  }
  // The code noted here has to be that of the packet just sent, so both follow from the same flag.
  dev_sent(m, collect ? 0x04 : 0x03);
}

void play(engine::World& world, const std::string& step, float& timer) {
  std::vector<std::string> f;
  // Empty fields are kept so later ones hold their position: "sell::7" leaves the slot unset and
  // still reads 7 as the days. Even a step without a colon yields one field, which makes f[0]
  // valid below.
  for (std::size_t at = 0;;) {
    const std::size_t c = step.find(':', at);
    f.push_back(step.substr(at, c == std::string::npos ? std::string::npos : c - at));
    if (c == std::string::npos) break;
    at = c + 1;
  }
  ORV_LOG(info, kLog, "market: dev step {}", step);
  Market& m = world.resource_mut<Market>();
  const net::Server* server = world.get_resource<net::Server>();
  const auto* inventory = world.get_resource<inventory::Inventory>();
  // An empty bag that outlives the call, so that the reference has something to bind to when there
  // is no inventory.
  static const Bag kNoBag;
  const Bag& bag = inventory ? inventory->items : kNoBag;
  const std::string& w = f[0];
  const auto field = [&](std::string_view key, std::string text) {
    world.init_resource<ui::Fields>();
    world.resource_mut<ui::Fields>().set("market", key, std::move(text));
  };
  if (w == "tab") {
    const std::string which = f.size() > 1 ? f[1] : "";
    m.tab = which == "sell" ? Tab::Sell : which == "mine" ? Tab::Mine : Tab::Buy;
    if (m.tab == Tab::Mine && server) request_sales(*server);
  } else if (w == "cat") {
    // Held to 0 through 16, with 1 when no number is given: "cat:40" selects 16. The scroll goes
    // back to the top because the new list may be shorter.
    m.category = std::min<std::uint32_t>(num(f, 1).value_or(1), 16);
    m.scroll = 0;
  } else if (w == "cats") {
    m.category_list_open = !m.category_list_open;
  } else if (w == "fav") {
    if (m.kind && std::find(m.favourites.begin(), m.favourites.end(), *m.kind) == m.favourites.end()) {
      m.favourites.push_back(*m.kind);
      std::vector<std::string> parts;
      for (const Kind& k : m.favourites) parts.push_back(fmt::format("({}, {})", k.group, k.index));
      ORV_LOG(info, kLog, "market: favourites [{}]", fmt::join(parts, ", "));
    }
  } else if (w == "ask") {
    do_action(world, {C::BuySelected, 0, 0});
  } else if (w == "buy") {
    // The end iterator stands for both no selection and a selected id that is gone; either way the
    // step stops before anything is sent or marked busy.
    auto it = m.selected ? std::find_if(m.listings.begin(), m.listings.end(), [&](const Listing& l) { return l.id == *m.selected; })
                         : m.listings.end();
    if (it == m.listings.end()) {
      ORV_LOG(info, kLog, "market: dev buy: nothing picked");
      return;
    }
    // A price in the script replaces the listing's own: "buy:500" sends 500 whatever the listing
    // says.
    const std::uint32_t price = num(f, 1).value_or(it->price);
    if (server) send_buy(*server, it->id, price);
    dev_sent(m, 0x02);
  } else if (w == "qty") {
    field("qty", std::to_string(num(f, 1).value_or(1)));
  } else if (w == "pelk") {
    m.tab = Tab::Mine;
    if (server) send_collect_pelk(*server);
    dev_sent(m, 0x05);
  } else if (w == "web") {
    do_action(world, {C::KindOnWeb, 0, 0});
  } else if (w == "open") {
    const auto n = num(f, 1);
    const auto kinds = sorted_item_kinds(m);
    // Counts from 0 in the sorted order of the kinds, with row 0 as the default. The check below
    // also covers an empty list.
    const std::uint32_t row = n.value_or(0);
    if (row >= kinds.size()) {
      ORV_LOG(info, kLog, "market: dev open: no kind row {}", n ? fmt::format("Some({})", *n) : std::string("None"));
      return;
    }
    open_kind(world, m, server, kinds[row].item.group, kinds[row].item.index);
  } else if (w == "kind") {
    if (!fits(w, "group", num(f, 1), 0xFF) || !fits(w, "index", num(f, 2), 0xFFFF)) return;
    open_kind(world, m, server, static_cast<std::uint8_t>(num(f, 1).value_or(0)), static_cast<std::uint16_t>(num(f, 2).value_or(0)));
  } else if (w == "sort") {
    m.listing_order = static_cast<std::uint8_t>(num(f, 1).value_or(0) % 6);
    m.scroll = 0;
  } else if (w == "back") {
    back_to_kinds(m, server);
  } else if (w == "pick") {
    // The number refers to the listings as sorted by the current listing_order, so the same pick
    // after a "sort" step can select another listing. It counts from 0, and a number past the end
    // clears the selection.
    const auto sorted = sort_listings(m.listings, m.listing_order);
    const std::uint32_t n = num(f, 1).value_or(0);
    m.selected = n < sorted.size() ? std::optional(sorted[n].id) : std::nullopt;
    ORV_LOG(info, kLog, "market: dev pick {}", m.selected ? fmt::format("Some({})", *m.selected) : std::string("None"));
  } else if (w == "buyq") {
    queue_buy_quantity(m, num(f, 1).value_or(1));
  } else if (w == "sell") {
    // Fills in the Sell form without sending; "list" below fills the same form and sends it too.
    // Here the days default to 7 and the others stay empty, whereas "list" needs all three
    // numbers.
    if (!fits(w, "slot", num(f, 1), 0xFF) || !fits(w, "days", num(f, 2), 0xFF)) return;
    m.tab = Tab::Sell;
    m.sell_slot = num(f, 1) ? std::optional(static_cast<std::uint8_t>(*num(f, 1))) : std::nullopt;
    m.days = static_cast<std::uint8_t>(num(f, 2).value_or(7));
    field("price", num(f, 3) ? std::to_string(*num(f, 3)) : std::string());
  } else if (w == "list") {
    const auto s = num(f, 1), d = num(f, 2), p = num(f, 3);
    if (!s || !d || !p || !fits(w, "slot", s, 0xFF) || !fits(w, "days", d, 0xFF)) return;
    m.tab = Tab::Sell;
    m.sell_slot = static_cast<std::uint8_t>(*s);
    m.days = static_cast<std::uint8_t>(*d);
    field("price", std::to_string(*p));
    if (server) send_list_one(*server, static_cast<std::uint8_t>(*s), static_cast<std::uint8_t>(*d), *p);
    dev_sent(m, 0x01);
  } else if (w == "mine") {
    if (server) request_sales(*server);
  } else if (w == "wait") {
    // Overrides the usual pause that market_dev set just before this call; the number is in
    // seconds, 2 if missing.
    timer = static_cast<float>(num(f, 1).value_or(2));
  } else if (w == "ksort") {
    m.kinds_order = static_cast<std::uint8_t>(num(f, 1).value_or(0) % 3);
    m.scroll = 0;
  } else if (w == "sellq") {
    field("qty_sell", std::to_string(num(f, 1).value_or(1)));
  } else if (w == "listq") {
    const auto* fields = world.get_resource<ui::Fields>();
    // The price comes from the form's text field, not the step, so an earlier "sell" step with a
    // slot and price has to have filled it.
    const auto price = read_amount(fields ? fields->get("market", "price") : std::string_view());
    if (!m.sell_slot || !price) {
      ORV_LOG(info, kLog, "market: dev listq: no item or price");
      return;
    }
    queue_listing(m, fields, bag, *price, true);
  } else if (w == "stall") {
    m.tab = Tab::Sell;
    if (m.stall_items.empty()) {
      ORV_LOG(info, kLog, "market: dev stall: no stall item priced in Tarn Gold in the bag");
      return;
    }
    queue_stall(m, bag);
  } else if (w == "usable") {
    m.usable_only = !m.usable_only;
    m.scroll = 0;
  } else if (w == "search") {
    field("search", f.size() > 1 ? f[1] : std::string());
  } else if (w == "scroll") {
    m.scroll = num(f, 1).value_or(0);
  } else if (w == "variant") {
    const auto n = num(f, 1);
    // Cleared first, so a missing number or a level that no listing has leaves no variant chosen.
    // Of several variants with that level the first one wins.
    m.variant.reset();
    if (n)
      for (const KindKey& k : variants(m.listings))
        if (k.level == *n) {
          m.variant = k;
          break;
        }
    ORV_LOG(info, kLog, "market: dev variant {}", debug_text(m.variant));
  } else if (w == "collect" || w == "withdraw") {
    listing_step(world, m, w == "collect", f);
  } else if (w == "webmarket") {
    do_action(world, {C::MarketOnWeb, 0, 0});
  } else if (w == "collectall") {
    m.tab = Tab::Mine;
    do_action(world, {C::CollectAll, 0, 0});
  } else {
    ORV_LOG(info, kLog, "market: dev step {} unknown", step);
  }
}

}  // namespace

// Blank steps are dropped and the blanks around a step trimmed: " tab:sell ;; wait:3" gives
// "tab:sell" and "wait:3". Blanks inside a step stay, so "tab: sell" does not match "sell" and
// opens the Buy tab.
std::vector<std::string> split_script(std::string_view script) {
  std::vector<std::string> steps;
  for (std::size_t at = 0; at <= script.size();) {
    const std::size_t semi = script.find(';', at);
    const std::string_view step = trim(script.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at));
    if (!step.empty()) steps.emplace_back(step);
    if (semi == std::string_view::npos) break;
    at = semi + 1;
  }
  return steps;
}

void market_dev(engine::World& world) {
  struct Local {
    bool read = false;
    float timer = 0.0f;
  };
  Local& l = world.local<Local>();
  // The environment is read on the first call alone; later changes to the variable have no effect.
  if (!l.read) {
    l.read = true;
    if (const char* script = std::getenv("ORV_MARKET")) {
      world.resource_mut<Market>().dev_steps = split_script(script);
    }
  }
  const Market& m = world.resource<Market>();
  if (m.dev_steps.empty() || !dev::acts_here(world, "ORV_MARKET")) return;
  const auto* time = world.get_resource<engine::Time>();
  // The pause also runs down while the window is closed or a request is pending, so that time
  // counts towards it. It starts at zero, which lets the first step play as soon as the other
  // conditions hold.
  l.timer -= time ? time->delta_secs : 0.0f;
  if (!m.open || m.dev_busy || m.awaiting || l.timer > 0.0f || !m.queue.empty()) return;
  Market& mm = world.resource_mut<Market>();
  // Copied, not referenced, because the erase below destroys the string before play reads it.
  const std::string step = mm.dev_steps.front();
  mm.dev_steps.erase(mm.dev_steps.begin());
  // Must be set before play, which gets the timer by reference: a "wait" step writes its own value
  // over these 1.5 seconds.
  l.timer = 1.5f;
  play(world, step, l.timer);
}

}  // namespace orv::market
