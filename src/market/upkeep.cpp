/*
 * Keeps the market's state in step with input, the talk and the form, and works out where its
 * window stands. The systems share the Market resource: they read it as const, leave early when
 * nothing applies, and take it mutably only to change something. Typed text lives in the shared
 * fields under "market", so the search and the form are compared with what was seen before. Hit
 * tests use the same column that market_column gives, in canvas units.
 */
#include "market/upkeep.hpp"

#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "market/lists.hpp"
#include "market/log_target.hpp"
#include "market/market.hpp"
#include "market/protocol.hpp"
#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/unicode.hpp"
#include "ui/fields.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/records.hpp"

#include <cmath>

namespace orv::market {
namespace {

std::string trimmed(std::string_view s) { return std::string(shell::trim(s)); }

bool market_shown(const windows::Open* open) { return open && windows::side_is(*open, "market"); }

}  // namespace

bool phone_layout() {
  // The switch is looked up on the first call and the answer holds for the rest of the run, so the
  // layout cannot change while the program is open.
  static const bool phone = shell::switch_present("ORV_PHONE");
  return phone;
}
std::uint32_t visible_rows() { return phone_layout() ? 7 : 10; }

// Gives nothing when the market is not the side window or the layout has no place for it; callers
// then skip their pointer tests. A docked market takes the edges of the slot that shows it.
std::optional<Column> market_column(const windows::Open& open) {
  if (!windows::side_is(open, "market")) return std::nullopt;
  const windows::DockLayout d = windows::dock_slots(open);
  if (!d.docked()) {
    if (!d.trading.present) return std::nullopt;
    // The market takes the further column left of the trading window's, one column wide.
    const float left = d.trading_extra.present ? d.trading_extra.x : d.trading.x;
    return Column{left, left + windows::kColumnWidth, false};
  }
  if (const windows::DockedSlot* s = windows::slot_showing(d, windows::Spot::dock(windows::kMarketGrid)))
    return Column{s->rect.x0, s->rect.x1, true};
  return std::nullopt;
}

// From a width of 360 the form column is 156 wide, and 38 is (156 - 80) / 2, which centres the
// 80-wide slot in it. Below that the slot is centred in the width less 24: for 191 the half is
// 43.5, drawn at 44 and searched at 43.
float sell_slot_left(float x0, float w) { return x0 + 12.0f + (w >= 360.0f ? 38.0f : std::round((w - 24.0f - 80.0f) / 2.0f)); }
float sell_slot_drop_left(float x0, float w) { return x0 + 12.0f + (w >= 360.0f ? 38.0f : std::floor((w - 24.0f - 80.0f) / 2.0f)); }

void market_dispatch(engine::World& world) {
  const Market& seen = world.resource<Market>();
  // While an answer is awaited the queue stands still, so requests leave one at a time and in the
  // order they were added.
  if (!seen.open || seen.awaiting || seen.queue.empty()) return;
  Market& m = world.resource_mut<Market>();
  // Copied, because the erase below destroys the front element while the request is still needed
  // for sending and noting.
  const MarketRequest r = m.queue.front();
  m.queue.erase(m.queue.begin());
  ORV_LOG(info, kLog, "market: sends {} ({} left)", debug_text(r), m.queue.size());
  if (const auto* server = world.get_resource<net::Server>()) send_request(*server, r, m.days);
  note_sent(m, sub_code(r), false);
}

// Remembers the form as it was when a status appeared and clears the status at the first
// difference, so a message does not outlive the input it speaks of.
void market_form_watch(engine::World& world) {
  struct Snapshot {
    bool slot = false;
    std::uint8_t bag_slot = 0;
    Tab tab = Tab::Buy;
    std::uint8_t days = 0;
    std::string price;
  };
  std::optional<Snapshot>& kept = world.local<std::optional<Snapshot>>();
  const Market& m = world.resource<Market>();
  // With no status, or with requests still queued, the snapshot is dropped. Comparison therefore
  // starts afresh once the last request has left the queue.
  if (!m.status || !m.queue.empty()) {
    kept.reset();
    return;
  }
  const auto* fields = world.get_resource<ui::Fields>();
  Snapshot now{m.sell_slot.has_value(), m.sell_slot.value_or(0), m.tab, m.days,
               trimmed(fields ? fields->get("market", "price") : std::string_view())};
  // The first frame with a status only records the form; there is nothing to compare it with yet.
  if (!kept) {
    kept = now;
    return;
  }
  const bool same = kept->slot == now.slot && (!now.slot || kept->bag_slot == now.bag_slot) && kept->tab == now.tab &&
                    kept->days == now.days && kept->price == now.price;
  if (same) return;
  ORV_LOG(info, kLog, "market: the form changed, status cleared");
  world.resource_mut<Market>().status.reset();
  kept.reset();
}

// Handles two endings. If the market is still shown but the talk is over, the side window and the
// bag are closed here, and a held item is let go with them. If the market is no longer shown,
// those are left alone. Both then reset the market.
void market_close_on_talk_end(engine::World& world) {
  if (!world.resource<Market>().open) return;
  const auto* open = world.get_resource<windows::Open>();
  if (market_shown(open)) {
    if (open->talk) return;
    ORV_LOG(info, kLog, "market: the talk ended, the window and the bag close");
    auto& o = world.resource_mut<windows::Open>();
    windows::close_side_window(o);
    o.inventory_open = false;
    o.held.held = false;
  }
  ORV_LOG(info, kLog, "market: closed");
  reset_market(world.resource_mut<Market>(), true);
}

void market_reset_on_leave(engine::World& world) {
  if (auto* m = world.get_resource_mut<Market>()) reset_market(*m, false);
  // Pictures of both panes are removed too, since they are kept outside Market and its reset does
  // not reach them.
  if (auto* pictures = world.get_resource_mut<windows::Pictures>())
    std::erase_if(pictures->entries, [](const windows::Picture& p) { return p.pane == "market" || p.pane == "market_slot"; });
}

void market_search_changed(engine::World& world) {
  const Market& seen = world.resource<Market>();
  if (!seen.open) return;
  const auto* fields = world.get_resource<ui::Fields>();
  const std::string text = shell::unicode_lower(trimmed(fields ? fields->get("market", "search") : std::string_view()));
  // Compared after trimming and lowering, so a change of case or outer spaces starts no new
  // search.
  if (text == seen.search) return;
  ORV_LOG(info, kLog, "market: search \"{}\"", text);
  Market& m = world.resource_mut<Market>();
  // A new search leaves the opened kind, drops its selection and asks for the overview again.
  if (m.kind) {
    m.kind.reset();
    m.scroll = m.kinds_scroll;
    m.selected.reset();
    if (const auto* server = world.get_resource<net::Server>()) request_overview(*server);
  }
  m.search = text;
  m.scroll = 0;
}

// Takes its target from a scrollbar event or the wheel, and the scrollbar wins when both arrive.
// The wheel moves one row per frame whatever its amount, and only with the pointer over the list.
void market_list_scroll(engine::World& world) {
  std::optional<float> to;
  for (const ui::ScrollTo& s : world.read<ui::ScrollTo>())
    if (s.name == "market") to = s.page;
  float wheel = 0.0f;
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) wheel += w.y;
  const Market& seen = world.resource<Market>();
  const auto* open = world.get_resource<windows::Open>();
  if (!seen.open || (wheel == 0.0f && !to) || !market_shown(open)) return;
  const auto column = market_column(*open);
  if (!column) return;
  const auto rows = static_cast<std::uint32_t>(view_rows(seen, world.get_resource<ui::Fields>()).size());
  // With 25 rows and 10 visible the last start is 15. The test keeps the unsigned subtraction from
  // wrapping for short lists.
  const std::uint32_t largest = rows > visible_rows() ? rows - visible_rows() : 0;
  std::uint32_t next = seen.scroll;
  if (to) {
    // The position scales the last start: 0.5 of 15 is 7.5, rounded to 8. A negative result is
    // raised to 0 before the unsigned conversion, and the upper end is clamped further down.
    next = static_cast<std::uint32_t>(std::max(0.0f, std::round(*to * static_cast<float>(largest))));
  } else {
    const auto point = ui::pointer_canvas_pos(world);
    if (!point || point->y >= 429.0f || point->y < 86.0f || point->y > 326.0f || point->x < column->left || point->x > column->right)
      return;
    if (wheel > 0.0f) next = next > 0 ? next - 1 : 0;
    else next = std::min(next + 1, largest);
  }
  next = std::min(next, largest);
  if (next != seen.scroll) world.resource_mut<Market>().scroll = next;
}

void market_sell_slot_drop(engine::World& world) {
  const Market& seen = world.resource<Market>();
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  const auto* open = world.get_resource<windows::Open>();
  if (!seen.open || seen.tab != Tab::Sell || !mouse || !mouse->just_released(engine::MouseButton::Left) || !market_shown(open)) return;
  const auto column = market_column(*open);
  if (!column) return;
  const float left = sell_slot_drop_left(column->left, column->right - column->left);
  const float bottom = phone_layout() ? 134.0f : 154.0f;
  const auto point = ui::pointer_canvas_pos(world);
  // The slot box with a margin of 12 on each side: 58 is its top at 70 less 12.
  if (!point || point->x < left - 12.0f || point->x > left + 80.0f + 12.0f || point->y < 58.0f || point->y > bottom + 12.0f) return;
  // Only an item held from the own bag is accepted; anything else stays held and this system
  // leaves it alone.
  if (!open->held.held || open->held.kind != windows::kOwnInventory) return;
  const std::uint8_t slot = open->held.slot;
  ORV_LOG(info, kLog, "market: bag slot {} dropped on the sell slot", slot);
  // Ends the drag. Only the slot number is kept below, so the item itself stays in the bag.
  world.resource_mut<windows::Open>().held.held = false;
  Market& m = world.resource_mut<Market>();
  m.sell_slot = slot;
  // The old status and price belonged to the earlier item, so the form starts again with an empty
  // price and a quantity of 1.
  m.status.reset();
  world.init_resource<ui::Fields>();
  world.resource_mut<ui::Fields>().set("market", "price", "");
  world.resource_mut<ui::Fields>().set("market", "qty_sell", "1");
}

}  // namespace orv::market
