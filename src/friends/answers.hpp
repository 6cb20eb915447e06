#pragma once
// The player's answers to the messenger's questions, Enter in its text fields, and the add-friend
// requests other windows raise (the command window's Friend, the chat's Add Friend).
#include "friends_core/messenger.hpp"
#include "net/server.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <string_view>

namespace orv::friends {

// Sends when online; false when the packet was dropped.
bool send_to_server(engine::World& world, net::Packet packet);

// Logs "friends: add NAME" and asks the server to add the friend.
void send_add_friend(engine::World& world, std::string_view name);

// The marked letters' delete requests, highest id first: a server that renumbers the box after
// each deletion then never takes the next request for another letter.
std::vector<net::Packet> delete_marked_packets(const std::set<std::uint16_t>& marked);

// Each frame in the world: the answers tagged friend_req, friend_del, letter_del, letter_del_one,
// letter_quit and refuse_chat.
void messenger_answers(engine::World& world);
// Each frame in the world: Enter in letter_write's to, title and body, in friend_add's name and in
// a room's line.
void messenger_submits(engine::World& world);
// Each frame in the world: the social action Friend adds the named player.
void add_friend_on_social(engine::World& world);

}  // namespace orv::friends
