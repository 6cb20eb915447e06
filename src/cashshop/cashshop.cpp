#include "cashshop/cashshop.hpp"

#include "canvas/canvas.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "menu/menu_options.hpp"
#include "net/server.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"

namespace orv::cashshop {

net::Packet open_shop_packet() { return {0xC1, 0x05, 0xD2, 0x02, 0x00}; }

void send_shop_packet(engine::World& world, std::string_view description, net::Packet packet) {
  ORV_LOG(info, "orv_client::cashshop", "cashshop: sent {}", description);
  if (const net::Server* server = world.get_resource<net::Server>()) net::send_packet(*server, std::move(packet));
}

void cash_shop_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  const canvas::Typing* typing = world.get_resource<canvas::Typing>();
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  const bool key = keys && keys->just_pressed(engine::KeyCode::KeyX) && !(typing && typing->chat_typing) &&
                   !(options && options->options_open);
  // Taken every run, so a request that comes with the key, or while it cannot be served, is gone.
  const bool request = canvas::cash_shop_request.exchange(false);
  if (!key && !request) return;
  if (typing && typing->npc_window) return;
  if (const Shop* shop = world.get_resource<Shop>(); shop && !shop->boxes.empty()) return;
  if (ui::Panes* panes = world.get_resource_mut<ui::Panes>(); panes && panes->close("cashshop")) return;
  send_shop_packet(world, "open", open_shop_packet());
}

void CashShopPlugin::build(engine::App& app) {
  app.init_resource<Shop>();
  // In the world only: on the login screens X is a letter of a name or a password.
  app.add_systems(engine::Update, cash_shop_key).run_if(engine::in_state(screen::Screen::Playing));
}

}  // namespace orv::cashshop
