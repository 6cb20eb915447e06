#pragma once
// What a press on one of the messenger windows' hit areas does: the letter actions (write, reply,
// read, browse, mark, delete, show bag items, send) and the friends and chat-room actions (tabs,
// scrolling, refusing chats, friends, rooms, invitations); and the bag pick that fills a show slot.
#include "friends/act.hpp"
#include "friends_core/messenger.hpp"
#include "inventory/inventory.hpp"
#include "net/packet.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"

#include "engine/core/world.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::friends {

inline constexpr float kDoubleClickSecs = 0.5f;

// What an action reads and changes; packets go out through the world's server.
struct ActScene {
  engine::World& world;
  Messenger& messenger;
  ui::Panes& panes;
  ui::Asks& asks;
  ui::Fields& fields;
  bool double_click = false;
};

// The letter kinds (Letter, Mark, MarkAll, WriteLetter, ReadLetter, the replies, the deletes,
// SendLetter, CloseWrite, Prev/NextLetter, ShowSlot, LetterWiki); false for any other kind.
bool letter_action(ActScene& scene, const Act& act);
// The friends tab, the rooms tab, the add-friend box, the title buttons and the room windows.
void friends_action(ActScene& scene, const Act& act);

// A fresh unsent letter in "letter_write" (100, 100, 250 x 268): slots emptied, the fields set,
// the keyboard asked for the first field still to fill.
void start_unsent_letter(Messenger& messenger, ui::Panes& panes, ui::Fields& fields, const std::string& to,
                         const std::string& title);

// The bag positions a letter shows: each filled slot whose bag position still holds the very
// item it was picked with, each position once.
std::vector<std::uint8_t> letter_positions(const Messenger& messenger, const inventory::Inventory& inventory);

// Sends the letter; with ORV_LETTER_DRY=1 only logs it (its text at debug level).
void send_letter_packet(engine::World& world, net::Packet packet);

// The wiki's page of the sender's letters at that time, with a notice in the chat log.
void open_letter_on_wiki(engine::World& world, std::string_view sender, std::string_view date);

// Each frame in the world: every hit area pressed this frame acts, in query order; two presses on
// the same record within 0.5 s are a double click.
void friends_window_actions(engine::World& world);

// Before the interface's picking, while a show slot is armed: a left click on a bag (or personal
// store) item fills the slot and is taken from the frame's presses; a right click, or the letter
// window closing, disarms.
void pick_shown_item(engine::World& world);

}  // namespace orv::friends
