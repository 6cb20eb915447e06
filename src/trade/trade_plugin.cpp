/*
 * Sets up the trade module: its resources, its messages and the order its systems run in, nearly
 * all of them just on the World screen. Leaving that screen puts the five resources back to their
 * defaults, so no trade, store, duel or number box carries over to the next visit.
 */
#include "trade/trade_plugin.hpp"

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "inventory/item_messages.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "trade/answers.hpp"
#include "trade/closing.hpp"
#include "trade/duel_box.hpp"
#include "trade/ledger.hpp"
#include "trade/log_target.hpp"
#include "trade/number_prompt.hpp"
#include "trade/requests.hpp"
#include "trade/store.hpp"
#include "trade/store_titles.hpp"
#include "trade/trade_window.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/social.hpp"

namespace orv::trade {

void trade_left_game(engine::World& world) {
  // Logged before the resources are replaced, because our side of the trade is read from the
  // ledger.
  if (const Ledger* ledger = world.get_resource<Ledger>(); ledger && ledger->tracking)
    ORV_LOG(info, kLog, "trade: left the game during a trade; our side: {}", our_side_text(*ledger));
  world.insert_resource(Trade{});
  world.insert_resource(Store{});
  world.insert_resource(Duel{});
  world.insert_resource(Prompt{});
  world.insert_resource(Ledger{});
}

void TradePlugin::build(engine::App& app) {
  // The systems fetch these without a null check, so they must exist before the first frame.
  app.init_resource<Trade>();
  app.init_resource<Store>();
  app.init_resource<Duel>();
  app.init_resource<Prompt>();
  app.init_resource<Ledger>();
  app.add_message<net::NetEvent>();
  app.add_message<ui::Social>();
  app.add_message<ui::Answer>();
  app.add_message<ui::Submit>();
  const engine::Condition world_screen = screen::in_screen(screen::Screen::World);
  app.add_systems(engine::PreUpdate, trade_accept_off_on_move).after(engine::InputSystems{}).run_if(world_screen);
  // The ledger sees the bag before the frame's item answers empty a slot: run between the bag's
  // update and the trade box's, it would forget the slot an item came from.
  app.add_systems(engine::Update, trade_ledger_system)
      .before(inventory::apply_item_messages)
      .before(trade_answers)
      .run_if(world_screen);
  // The order matters: clicks and re-pricing come before store_box_sync and prompt_next_price, so
  // a newly placed item can get its number box in the same frame, and the drawing systems then see
  // the settled state.
  app.add_systems(engine::Update, {trade_answers, trade_commands, trade_ask_answers, trade_prompt_escape,
                                   trade_window_closed, trade_button_clicks, number_prompt_submit, store_buy_click,
                                   store_reprice_click, store_box_sync, prompt_next_price, draw_trade_window, draw_number_prompt,
                                   draw_duel_box, trade_blink, draw_store_titles, store_currency_notice})
      .chain()
      .run_if(world_screen);
  app.add_systems(engine::Update, spread_store_titles).after(draw_store_titles).run_if(world_screen);
  // Runs on every screen, so a connection or store message that arrives outside the world still
  // counts, and before the notice so that it names the right currency.
  app.add_systems(engine::Update, note_pelk_only_stores).before(store_currency_notice);
  app.add_systems(engine::OnExit(screen::Screen::World), trade_left_game);
}

}  // namespace orv::trade
