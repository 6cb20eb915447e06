#pragma once
// The click record of the friends, letter and chat-room windows, and the pieces every one of
// those windows draws with: the invisible hit areas that carry a record, the frame with its two
// title buttons, text lines at the windows' small scale, and the windows' colours.
#include "ui/painter.hpp"

#include "engine/core/entity.hpp"

#include <cstdint>
#include <string_view>

namespace orv::friends {

enum class ActKind : std::uint8_t {
  Tab = 0,            // number: the tab
  RefuseToggle = 1,
  Friend = 2,         // number: the friend list index
  Letter = 3,         // number: the letter id
  Mark = 4,           // number: the letter id
  MarkAll = 5,
  Scroll = 6,         // number: -1 or +1
  AddFriend = 7,
  DeleteFriend = 8,
  ChatWith = 9,
  WriteLetter = 10,
  ReadLetter = 11,
  ReplySelected = 12,
  DeleteMarked = 13,
  AddFriendOk = 14,
  AddFriendCancel = 15,
  SendLetter = 16,
  CloseWrite = 17,
  PrevLetter = 18,
  NextLetter = 19,
  ReplyShown = 20,
  DeleteShown = 21,
  ShowSlot = 22,      // number: the show slot 0..4
  LetterWiki = 23,
  ClosePane = 24,     // window: the pane
  InvitePanel = 25,   // window: the room's
  RoomFriend = 26,    // number: the friend list index; window: the room's
  Invite = 27,        // window: the room's
  RoomFocus = 28,     // window: the room's
  HideRoom = 29,      // window: the room's
  LeaveRoom = 30,     // window: the room's
  Room = 31,          // window: the room's
  HideAllRooms = 32,
};

// Component of a hit area. Two records are equal when kind and payload are.
struct Act {
  ActKind kind = ActKind::Tab;
  std::int64_t number = 0;
  std::string_view window;  // a static pane name
  friend bool operator==(const Act&, const Act&) = default;
};

// The windows' colours (linear, out of 255).
inline constexpr engine::Color kEdge = ui::rgb255(106, 97, 88);
inline constexpr engine::Color kHeadBand = ui::rgb255(53, 49, 48);
inline constexpr engine::Color kDarkTab = ui::rgb255(26, 22, 21);
inline constexpr engine::Color kSelection = ui::rgb255(194, 194, 194);
inline constexpr engine::Color kBodyText = ui::rgb255(230, 220, 200);
inline constexpr engine::Color kBlack = engine::colors::black;
inline constexpr engine::Color kWhite = engine::colors::white;

// A transparent box at z + 5 that is a button carrying the record; the rows, check boxes, show
// slots and a room's whole area carry no Clicks.
engine::Entity friends_hit_area(ui::Painter& p, ui::Rect rect, const Act& act, std::int32_t z);

// The window frame and its two 9x9 title buttons: letter_write's close and discard, a room's hide
// and leave, any other pane's two closes.
void window_title_buttons(ui::Painter& p, ui::Rect rect, std::string_view title, std::int32_t z, bool resizable);

// A text line in the default font at the windows' scale 0.8.
engine::Entity small_text(ui::Painter& p, std::string text, ui::At at, engine::Color colour, ui::Justify justify,
                          std::int32_t z);

// A window button with its label and its hit area.
void act_button(ui::Painter& p, std::string_view label, ui::Rect rect, const Act& act, std::int32_t z);

}  // namespace orv::friends
