/*
 * Sets up the market's resources and message types, then schedules its systems: the background
 * image once at start-up, the window's logic and drawing on each update in the World screen, and a
 * reset when that screen is left.
 */
#include "market/market_plugin.hpp"

#include "engine/input/events.hpp"
#include "market/answers.hpp"
#include "market/dev.hpp"
#include "market/flow.hpp"
#include "market/paper.hpp"
#include "market/pictures.hpp"
#include "market/upkeep.hpp"
#include "market/web.hpp"
#include "market/window.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/scroll_drag.hpp"
#include "ui/social.hpp"
#include "windows_core/records.hpp"

namespace orv::market {

void MarketPlugin::build(engine::App& app) {
  app.init_resource<Market>();
  app.world().insert_resource(MarketWeb{});
  app.init_resource<windows::Pictures>();
  app.add_message<net::NetEvent>();
  app.add_message<ui::Answer>();
  app.add_message<ui::Submit>();
  app.add_message<ui::Social>();
  app.add_message<ui::ScrollTo>();
  app.add_message<engine::MouseWheel>();
  app.add_systems(engine::Startup, market_paper_make);
  // The chain fixes the order: market_answers runs before market_clicks, and market_dispatch after
  // market_confirm, so each works on what the earlier ones left in Market. market_pictures and
  // market_tooltip follow the logic, so they place items by this update's state.
  app.add_systems(engine::Update, {market_answers, market_web, market_close_on_talk_end, market_search_changed, market_clicks,
                                   market_list_scroll, market_sell_slot_drop, market_confirm, market_dispatch, market_dev,
                                   market_sell_watch, market_form_watch, market_pictures, draw_market_window, market_tooltip})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), market_reset_on_leave);
}

}  // namespace orv::market
