#pragma once
// The shop's requests (C1 D2 frames) and the one system that reads the server's answers.
#include "cashshop/shop.hpp"
#include "engine/core/world.hpp"
#include "net/packet.hpp"
#include "net/server.hpp"

#include <string>
#include <string_view>

namespace orv::cashshop {

// Logs "cashshop: sent {description}", then hands the packet to the session (dropped offline).
void send_shop_packet(const net::Server* server, std::string_view description, net::Packet packet);

net::Packet points_request();
net::Packet open_request();
net::Packet closed_request();
net::Packet storage_page_request(std::uint32_t page);
net::Packet buy_request(const ItemBox& box);
net::Packet take_request(const StoredItem& item);

void send_points_request(const net::Server* server);
void send_buy(const net::Server* server, const ItemBox& box);
void send_take(const net::Server* server, const StoredItem& item);

// A notice box on top; "Lumark" in the message reads "Tarn Gold".
void push_notice(Shop& shop, std::string title, std::string message);

// The notice (title, message) game text numbers of a buy and of a take result.
std::pair<std::uint32_t, std::uint32_t> buy_result_texts(std::int8_t result);
std::pair<std::uint32_t, std::uint32_t> take_result_texts(std::int8_t result);

void read_shop_answers(engine::World& world);

}  // namespace orv::cashshop
