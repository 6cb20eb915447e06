/*
 * Compares what the records say is going on with the windows and panes really open, and tells the
 * server about the difference. The two input systems act on a press or on Esc: the first withdraws
 * our accept, the second merely closes the number box's pane. trade_window_closed then finds
 * whatever has gone, clears its record and sends the message. Clearing the record is what keeps
 * one ending from being reported again on the next frame.
 */
#include "trade/closing.hpp"

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "trade/answers.hpp"
#include "trade/ledger.hpp"
#include "trade/log_target.hpp"
#include "trade/packets.hpp"
#include "trade/shared.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/grid_queries.hpp"

namespace orv::trade {
namespace {

// The canvas rectangle of our trade box as placed this frame.
std::optional<windows::PanelRect> our_box_rect(const windows::Open& open) {
  // Gives nothing unless the trade window is up, has our grid and is placed visibly, so a press
  // cannot hit a hidden box.
  if (!windows::side_is(open, "trade")) return std::nullopt;
  const windows::WindowGrid* g = windows::find_grid(*open.side, windows::kTradeBoxGrid);
  if (!g) return std::nullopt;
  const windows::GridPlacement at = windows::trading_grid_placement(windows::dock_slots(open), *g);
  if (!at.shown()) return std::nullopt;
  // The far edge is the origin plus the cell size times the count: from x 100, with 8 columns of
  // 20, it lies at 260.
  return windows::PanelRect{at.x, at.y, at.x + at.cell() * static_cast<float>(g->columns),
                            at.y + at.cell() * static_cast<float>(g->rows)};
}

// Restores the price a slot had before its change was begun; does nothing when no change was under
// way.
void put_back_reprice(Store& store) {
  if (auto r = store.reprice) {
    store.reprice.reset();
    store.prices[r->first] = r->second;
  }
}

}  // namespace

// A press of either button inside our box counts as the start of a move, and the accept must not
// outlast a change of the offer.
void trade_accept_off_on_move(engine::World& world) {
  const auto* mouse = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!mouse) return;
  const bool right = mouse->just_pressed(engine::MouseButton::Right);
  if (!right && !mouse->just_pressed(engine::MouseButton::Left)) return;
  const auto* trade = world.get_resource<Trade>();
  const auto* asks = world.get_resource<ui::Asks>();
  // While a question box is up, the press is not taken as one on the trade box.
  if (!trade || !trade->open || (asks && !asks->queue.empty())) return;
  const auto point = ui::pointer_canvas_pos(world);
  const auto* open = world.get_resource<windows::Open>();
  if (!point || !open) return;
  const auto box = our_box_rect(*open);
  if (!box || !box->contains(point->x, point->y)) return;
  // The server hears of it only if our accept was on, so repeated presses send nothing more.
  if (trade->our_accept) {
    ORV_LOG(info, kLog, "trade: accept off (moving)");
    world.resource_mut<Trade>().our_accept = false;
    if (const auto* server = world.get_resource<net::Server>()) send_accept_off(*server);
  }
  if (right) {
    const auto hit = windows::trading_item_at(*open, point->x, point->y);
    // A right press on an item also locks the accept for 6 seconds, whether or not it was on.
    if (hit && hit->first == windows::kTradeBoxGrid) world.resource_mut<Trade>().accept_unlock_at = game_clock(world) + 6.0f;
  }
}

// Only the pane is closed here. The prompt's kind stays set, so that step 4 of trade_window_closed
// settles the price or amount left open.
void trade_prompt_escape(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::Escape) || world.resource<Prompt>().kind == kNoBox) return;
  if (auto* panes = world.get_resource_mut<ui::Panes>(); panes && panes->close("trade_prompt"))
    ORV_LOG(info, kLog, "trade: box cancelled (Esc)");
}

// The panes and the side window are read once at the top, and the steps below judge by that
// picture.
void trade_window_closed(engine::World& world) {
  const auto* panes = world.get_resource<ui::Panes>();
  const bool duel_box = panes && panes->is_open("duel_box");
  const bool prompt_pane = panes && panes->is_open("trade_prompt");
  const net::Server* server = world.get_resource<net::Server>();
  const windows::Open* open = world.get_resource<windows::Open>();
  const std::string_view window = open ? windows::side_name(*open) : std::string_view();

  // 1. The duel box closed by other means refuses the challenge.
  if (world.resource<Duel>().challenge && !duel_box) {
    // Copied, because the index and name are still needed for the refusal after the record is
    // cleared.
    const auto challenge = *world.resource<Duel>().challenge;
    world.resource_mut<Duel>().challenge.reset();
    if (server) send_duel_answer(*server, false, challenge.first, challenge.second);
  }

  // 2. While trading: no NPC close goes out, and a window that is no longer the trade cancels.
  if (world.resource<Trade>().open) {
    if (open && open->talk) {
      auto& o = world.resource_mut<windows::Open>();
      ORV_LOG(info, kLog, "trade: the talk with {} is dropped unsent: no NPC close during a trade", o.talk->name);
      o.talk.reset();
      o.npc_class.reset();
      o.server_window_kind = windows::kNoWindowKind;
    }
    // A trade ended by the server has already cleared its record, so reaching this point means the
    // window went away on our side.
    if (window != "trade") {
      ORV_LOG(info, kLog, "trade: cancel (window closed)");
      world.resource_mut<Trade>() = Trade{};
      if (server) send_trade_cancel(*server);
      record_our_cancel(world.resource_mut<Ledger>(), "window closed", bag_of(world.get_resource<inventory::Inventory>()),
                        game_clock(world));
    }
  }

  // 3. The purchase window closed: stop browsing.
  if (world.resource<Store>().viewed && window != "purchase") {
    const ViewedStore viewed = *world.resource<Store>().viewed;
    world.resource_mut<Store>().viewed.reset();
    ORV_LOG(info, kLog, "store: stop browsing {}", viewed.seller);
    if (server) send_stop_browsing(*server, viewed.index, viewed.seller);
  }

  // 4. The number box gone.
  const Prompt prompt = world.resource<Prompt>();
  if (prompt.kind == kPriceBox) {
    // The box is still in use, so nothing is settled yet.
    if (window == "store" && prompt_pane) return;
    Store& store = world.resource_mut<Store>();
    // With the store still open, the slot left without a price gets its old one back or its item
    // returns to the bag. With the window gone, only the old price can be restored.
    if (window == "store")
      settle_refused_price(world.get_resource_mut<windows::Open>(), world.get_resource_mut<inventory::Inventory>(), store, server,
                           prompt.slot);
    else
      put_back_reprice(store);
    // Marks the box as handled; otherwise the next frame would settle it again.
    world.resource_mut<Prompt>().kind = kNoBox;
  } else if (prompt.kind == kPelkBox) {
    const bool trading = world.resource<Trade>().open;
    // The pelk box lives only as long as the trade, so a trade that has ended removes it even
    // while its pane is open.
    if (trading && prompt_pane) return;
    if (!trading) put_back_reprice(world.resource_mut<Store>());
    world.resource_mut<Prompt>().kind = kNoBox;
  }
}

}  // namespace orv::trade
