/*
 * Registers the shop's resources, its messages and its systems. The frame systems are chained, so
 * keys, server answers and a fetched catalogue are taken in before clicks are handled, and the
 * windows are brought in step before they are drawn.
 */
#include "cashshop/cashshop.hpp"

#include "cashshop/catalogue.hpp"
#include "cashshop/flow.hpp"
#include "cashshop/protocol.hpp"
#include "cashshop/shop.hpp"
#include "cashshop/window.hpp"
#include "engine/input/events.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "windows_core/records.hpp"

namespace orv::cashshop {

void CashShopPlugin::build(engine::App& app) {
  app.world().insert_resource(Shop{});
  app.world().insert_resource(make_catalogue_feed());
  app.init_resource<windows::Pictures>();
  app.add_message<net::NetEvent>();
  app.add_message<engine::MouseWheel>();
  // In the world only: on the login screens X is a letter of a name or a password.
  app.add_systems(engine::Update, {shop_key, read_shop_answers, receive_catalogue, handle_shop_clicks, scroll_shop_box, shop_test_hook,
                                   watch_shop_window, draw_cash_shop, twinkle})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnEnter(screen::Screen::World), request_catalogue_system);
  // The reset empties the whole Shop, its catalogue included, so the next entry fetches again.
  app.add_systems(engine::OnExit(screen::Screen::World), reset_shop);
}

}  // namespace orv::cashshop
