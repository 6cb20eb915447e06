#pragma once
// Friend requests are asked one at a time: the question box names one player and says how many
// more requests wait behind it. A flood of requests from many names never piles up boxes, and
// what waits is capped.
#include "friends_core/messenger.hpp"
#include "ui/asks.hpp"

#include "engine/core/world.hpp"

#include <cstddef>
#include <string>

namespace orv::friends {

// The requests that may wait behind the one asked; later ones are not asked (the server may ask again).
inline constexpr std::size_t kWaitingFriendRequests = 20;

// A request from `name` (C1 C2): a name already asked or waiting asks nothing more; otherwise it
// takes the next request number and is asked now when no friend question is up, else it waits.
// False when it was not taken (a repeat, or the wait is full).
bool friend_request_arrived(Messenger& messenger, ui::Asks& asks, const std::string& name);

// Each frame in the world, after the answers: once no friend question is up, the next waiting
// request is asked.
void ask_waiting_friend_requests(engine::World& world);

}  // namespace orv::friends
