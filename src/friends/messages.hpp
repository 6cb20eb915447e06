#pragma once
// The game server's messenger packets applied to the messenger: the friend list and requests,
// friends' online states, the letter box, letter texts and deletions (each lowering the ids above
// it), the send result, the items a letter shows, and the chat-room and invitation answers.
#include "chat/chat_log.hpp"
#include "friends/packets.hpp"
#include "friends/rooms.hpp"
#include "friends_core/messenger.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace orv::friends {

inline constexpr engine::Color kFriendsNotice = chat::kNoticeBlue;

// What one packet may change, and what it reads besides.
struct MessengerScene {
  Messenger& messenger;
  ui::Panes& panes;
  ui::Asks& asks;
  chat::ChatLog* log = nullptr;
  float now = 0.0f;         // engine clock seconds
  std::string_view hero;    // the hero's name
  std::string_view host;    // the game server's host: where the rooms connect
  std::function<RoomLink(const RoomDial&)> connect;
};

void apply_messenger_packet(MessengerScene& scene, const MessengerPacket& packet);

// Opens "letter_read" w x h (370 wide for a staff letter being read, else 250) where it is, moved
// in to fit and to a top of at most `max_top`, or at (100, 100) when closed; an open pane of
// exactly that size stays.
void size_letter_read(const Messenger& messenger, ui::Panes& panes, float height, float max_top);

// Whether the letter being read is in the box and from the staff.
bool reading_staff_letter(const Messenger& messenger);

// Every frame in the world: the raw packets of NetEvent read and applied in order.
void messenger_messages(engine::World& world);

}  // namespace orv::friends
