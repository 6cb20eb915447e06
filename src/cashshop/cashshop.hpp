#pragma once
// The cash shop's key: X (or the HUD's cash-shop button) asks the server to open the shop, or
// closes it when it is open. The shop's windows and its answers join this module.
#include "engine/core/app.hpp"
#include "net/packet.hpp"

#include <string_view>
#include <vector>

namespace orv::cashshop {

// The open cash-shop boxes (the pane "cashshop_box"); while any is open X does nothing.
struct ShopBox {};
struct Shop {
  std::vector<ShopBox> boxes;
};

// C1 05 D2 02 00: asks the server to open the shop.
net::Packet open_shop_packet();

// Logs "cashshop: sent {description}" and hands the packet to the session; without a session (or
// offline) the packet is dropped.
void send_shop_packet(engine::World& world, std::string_view description, net::Packet packet);

void cash_shop_key(engine::World& world);

struct CashShopPlugin {
  void build(engine::App& app);
};

}  // namespace orv::cashshop
