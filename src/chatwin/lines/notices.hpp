#pragma once
// Game events turned into System lines of the chat: the hero's deaths and player kills, PK status
// changes, items picked up by the hero and by party members, and the server's self-defence
// notices, whose "you can hit back" countdowns the window keeps; in the same pass the countdowns'
// seconds and the global post's wait as the window shows them.
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"

#include <string>

namespace orv::chatwin {

inline constexpr float kSelfDefenceSecs = 60.0f;

// A System line (channel 8) from `sender` into the chat log, and onto the notice ring unless
// System lines are kept out of the bottom-left chat.
void post_system_line(chat::ChatLog& log, std::string sender, std::string text);

// The PK level's name; "unknown" for a level outside 1..6.
std::string pk_status_name(std::uint8_t level);

void post_chat_notices(engine::World& world);

}  // namespace orv::chatwin
