// The friends, add-friend, letter and chat-room windows as the drawing system leaves them: their
// texts, hit areas, fields and stacking; the redraw gate, the F key and the level gate.
#include "canvas/canvas.hpp"
#include "canvas/on_top.hpp"
#include "friends/act.hpp"
#include "friends/friends_window.hpp"
#include "friends/room_window.hpp"
#include "friends_rig.hpp"
#include "menu/menu_options.hpp"
#include "net/chat_room.hpp"
#include "ui/components.hpp"

#include "engine/input/button_input.hpp"
#include "engine/ui/text.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace friends_test;
using friends::Act;
using friends::ActKind;
using orv::canvas::Virt;
using testing::Contains;
using testing::Not;

// The hit areas of a pane with their rectangles.
std::vector<std::pair<Act, Virt>> acts(FriendsRig& t, std::string_view pane) {
  std::vector<std::pair<Act, Virt>> out;
  for (auto [e, part, act, rect] : t.world().query<const orv::ui::Part, const Act, const Virt>())
    if (part.pane == pane) out.emplace_back(act, rect);
  return out;
}
// The whole Act is compared, so kind, number and name must agree. A hit area that was not drawn
// gives nullopt, which lets a test check for absence as well as place; the first match wins.
std::optional<Virt> act_rect(FriendsRig& t, std::string_view pane, const Act& wanted) {
  for (const auto& [act, rect] : acts(t, pane))
    if (act == wanted) return rect;
  return std::nullopt;
}
// max_len is written only when the field is found. A caller that reuses the variable after an
// earlier call keeps the old limit if the field is gone.
std::optional<Virt> field_rect(FriendsRig& t, std::string_view pane, std::string_view key, std::size_t* max_len = nullptr) {
  for (auto [e, box, rect] : t.world().query<const orv::ui::FieldBox, const Virt>())
    if (box.pane == pane && box.key == key) {
      if (max_len) *max_len = box.max_len;
      return rect;
    }
  return std::nullopt;
}
// The text nodes of a pane: text, rectangle, z.
struct Shown {
  std::string text;
  Virt rect;
  std::int32_t z = 0;
};
// Part and Text must sit on the same entity. Text that hangs under another node and has no Part of
// its own is not returned, so the reading window's body has to be looked up through its parent.
std::vector<Shown> texts(FriendsRig& t, std::string_view pane) {
  std::vector<Shown> out;
  for (auto [e, part, text, rect, z] :
       t.world().query<const orv::ui::Part, const engine::Text, const Virt, const engine::GlobalZIndex>())
    if (part.pane == pane) out.push_back({text.text, rect, z.value});
  return out;
}
// Despite the name, no height is passed in: the match is on the exact text, and the caller reads
// y0 or z from the result. With duplicates the first one found is returned.
std::optional<Shown> text_at_y(FriendsRig& t, std::string_view pane, std::string_view text) {
  for (const Shown& s : texts(t, pane))
    if (s.text == text) return s;
  return std::nullopt;
}

// The release gets a frame of its own, so that the next call is a fresh press and not a key still
// held down. Each call therefore moves the world on by two frames.
void press_f(FriendsRig& t) {
  t.key(engine::KeyCode::KeyF, engine::NamedKey::Character, std::string("f"));
  t.frame();
  t.key(engine::KeyCode::KeyF, engine::NamedKey::Character, std::nullopt, engine::ButtonState::Released);
  t.frame();
}

TEST(FriendsWindow, TheFriendsTabListsSixRowsFromTheScrollWithTheirStates) {
  FriendsRig t;
  // Seven friends for six rows, so one is left over for the scroll. The number is the friend's
  // server counted from 0 and shown from 1: 0 reads "Server 1" and 251 reads "Server 252".
  std::vector<std::pair<std::string, std::uint8_t>> list = {{"F0", 0}, {"F1", 251}, {"F2", 252}, {"F3", 253},
                                                             {"F4", 255}, {"F5", 1},  {"F6", 2}};
  t.server({friend_list(0, 50, list)});
  t.panes().open("friends", 390, 259, 250, 170);
  t.messenger().selected_friend = 1;
  t.frame();
  const auto shown = t.pane_texts("friends");
  EXPECT_THAT(shown, Contains("F5"));
  EXPECT_THAT(shown, Not(Contains("F6")));
  EXPECT_THAT(shown, Contains("Server 1"));
  EXPECT_THAT(shown, Contains("Server 252"));
  EXPECT_THAT(shown, Contains("t1039"));
  EXPECT_THAT(shown, Contains("t1041"));
  // The list starts 59 below the window's top and a row is 13 high, so friend 1 stands at 259 + 59
  // + 13 = 331. Its text sits one unit lower than the hit area.
  EXPECT_EQ(act_rect(t, "friends", {ActKind::Friend, 1, {}}), Virt::from_rect(395, 259 + 59 + 13, 227, 13));
  EXPECT_EQ(text_at_y(t, "friends", "F1")->rect.y0, 259 + 59 + 13 + 1);
  EXPECT_TRUE(act_rect(t, "friends", {ActKind::Tab, 2, {}}));
  EXPECT_TRUE(act_rect(t, "friends", {ActKind::Scroll, -1, {}}));
  EXPECT_EQ(act_rect(t, "friends", {ActKind::ChatWith}), Virt::from_rect(390 + 109, 259 + 150, 50, 14));

  // One step of scroll moves the list by one row: F1 to F6 are shown and F0 drops out.
  t.messenger().list_scroll = 1;
  t.frame();
  EXPECT_THAT(t.pane_texts("friends"), Contains("F6"));
  EXPECT_THAT(t.pane_texts("friends"), Not(Contains("F0")));
}

// Redraws are seen through entity identity: drawing a pane again replaces its nodes, so an equal
// node list means that nothing was rebuilt, even where the picture would look the same.
TEST(FriendsWindow, NothingIsRedrawnUntilThePanesOrTheMessengerChange) {
  FriendsRig t;
  t.panes().open("friends", 390, 259, 250, 170);
  t.frame();
  const auto before = t.pane_nodes("friends");
  ASSERT_FALSE(before.empty());
  t.frame();
  t.frame();
  EXPECT_EQ(t.pane_nodes("friends"), before);
  (void)t.panes();  // taken for writing, as other windows' systems do every frame, and left as it was
  t.frame();
  EXPECT_EQ(t.pane_nodes("friends"), before);
  // A real change of the messenger's value, in contrast to the mere write access above. The old
  // nodes must be gone, not just joined by new ones.
  t.messenger().refusing_chats = true;
  t.frame();
  t.frame();
  for (engine::Entity e : before) EXPECT_FALSE(t.world().alive(e));

  // A room talking in its window: drawn again for its lines, not every frame.
  t.server({room_answer(7, 1, "Ann")});
  // The room's events come through the channel of the dialled connection, so the room answer has
  // to arrive first: it is what makes rooms[0] exist.
  ASSERT_TRUE(t.dialled->rooms[0]->events.send(orv::net::ChatRoomMembers{{{0, "Ann"}, {1, "Hero"}}}));
  ASSERT_TRUE(t.dialled->rooms[0]->events.send(orv::net::ChatRoomLine{0, "hi"}));
  // The members and the line are taken in and drawn before the snapshot below; otherwise their own
  // redraw would count as a needless one.
  t.frame();
  t.frame();
  const auto room = t.pane_nodes("chat_room0");
  ASSERT_FALSE(room.empty());
  for (int i = 0; i < 5; ++i) t.frame();
  EXPECT_EQ(t.pane_nodes("chat_room0"), room);
}

TEST(FriendsWindow, TheLettersTabMarksAndEnvelopes) {
  FriendsRig t;
  t.panes().open("friends", 390, 259, 250, 170);
  t.messenger().tab = 1;
  t.frame();
  // The header's check box: its mark is a picture inside the 9x9 outline; none while no letters.
  const auto marks = [&] {
    int n = 0;
    // A tick is recognised by its size alone, a 5x5 picture, so another picture of that size in
    // this pane would upset the count.
    for (auto [e, part, image, rect] : t.world().query<const orv::ui::Part, const engine::ImageNode, const Virt>())
      if (part.pane == "friends" && rect.width() == 5 && rect.height() == 5) ++n;
    return n;
  };
  EXPECT_EQ(marks(), 0) << "no letters: the header box is not ticked";
  t.server({letter(1, "Ann", "2026-01-05 10:22", "Hi", 0), letter(2, "Bob", "", "Yo", 1)});
  t.messenger().marked_letters = {1, 2};
  t.frame();
  EXPECT_EQ(marks(), 3) << "both rows and the header";
  EXPECT_THAT(t.pane_texts("friends"), Contains("2026-01-05"));
  // The number in the act is the letter's id, not its row: letter 2 is in the second row, at 259 +
  // 59 + 13. The mark takes the first 10 units of the 227 wide row and the letter's own area the
  // other 217.
  EXPECT_EQ(act_rect(t, "friends", {ActKind::Mark, 2, {}}), Virt::from_rect(395, 259 + 59 + 13, 10, 13));
  EXPECT_EQ(act_rect(t, "friends", {ActKind::Letter, 1, {}}), Virt::from_rect(405, 259 + 59, 217, 13));
  // The envelopes: a read letter's 10 high at row_y + 1, an unread one 9 high at row_y + 2.
  std::vector<Virt> envelopes;
  for (auto [e, part, rect] : t.world().query<const orv::ui::Part, const Virt>())
    if (part.pane == "friends" && rect.x0 == 406 && rect.width() == 13 && rect.y0 > 259 + 58) envelopes.push_back(rect);
  // The first row starts at 259 + 59 = 318, so its read envelope is at 319 = 259 + 60. The second
  // starts at 331, so its unread one is at 333 = 259 + 74.
  EXPECT_THAT(envelopes, testing::UnorderedElementsAre(Virt::from_rect(406, 259 + 60, 13, 10), Virt::from_rect(406, 259 + 74, 13, 9)));
}

TEST(FriendsWindow, TheFKeyAndTheLevelGate) {
  FriendsRig t;
  press_f(t);
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friends"), Virt::from_rect(390, 259, 250, 170));
  press_f(t);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("friends"));
  // While the player types in the chat, F is a letter of the text and must not open the window.
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  press_f(t);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("friends"));
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = false;
  t.world().insert_resource(orv::menu::MenuOptions{});
  t.world().resource_mut<orv::menu::MenuOptions>().menu_open = true;
  press_f(t);
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("friends"));
  // Typing and the menu are both cleared by now, so the refusal that follows can come from the
  // level alone.
  t.world().resource_mut<orv::menu::MenuOptions>().menu_open = false;

  t.world().resource_mut<orv::canvas::Stats>().level = 5;
  press_f(t);
  t.frame();
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("friends"));
  EXPECT_EQ(t.notices().back(), "t1067");
  // The level is still 5 here: a friend request opens the window where the key was refused, and
  // the gate must not close it again in the next frame.
  t.server({with_name({0xC1, 0, 0xC2}, "Ann")});
  t.frame();
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("friends")) << "a friend request's window stays";
  EXPECT_FALSE(t.seen().opened_by_request);
}

TEST(LetterWindows, TheWritingWindowsFieldsSlotsAndButtons) {
  FriendsRig t;
  t.panes().open("letter_write", 100, 100, 250, 200);
  t.frame();
  // Starts at 0 so that a missing field cannot pass for one with the right limit.
  std::size_t body_limit = 0;
  EXPECT_EQ(field_rect(t, "letter_write", "body", &body_limit), Virt::from_rect(110, 154, 230, 68));
  EXPECT_EQ(body_limit, 999u);
  // Slots are 30 wide and 34 apart: slot 2 starts at 108 + 2 * 34 = 176.
  EXPECT_EQ(act_rect(t, "letter_write", {ActKind::ShowSlot, 2, {}}), Virt::from_rect(108 + 68, 241, 30, 30));
  EXPECT_EQ(act_rect(t, "letter_write", {ActKind::SendLetter}), Virt::from_rect(117, 279, 50, 14));
  EXPECT_TRUE(act_rect(t, "letter_write", {ActKind::CloseWrite}));
  EXPECT_TRUE(act_rect(t, "letter_write", {ActKind::ClosePane, 0, "letter_write"})) << "the left title button";
  EXPECT_THAT(t.pane_texts("letter_write"), Contains("Show items (up to 5): click a slot, then a bag item"));

  // Slots 0 and 3 are filled with a gap between them. The shown items travel as a suffix of the
  // letter's text, so its length comes off what may be typed: 999 - 8 = 991.
  t.messenger().show_slots[0] = friends::ShowSlot{12, {}};
  t.messenger().show_slots[3] = friends::ShowSlot{40, {}};
  t.messenger().armed_slot = 1;
  t.frame();
  field_rect(t, "letter_write", "body", &body_limit);
  EXPECT_EQ(body_limit, 991u) << "the suffix for 12 and 40 is 8 long";
  EXPECT_THAT(t.pane_texts("letter_write"), Contains("Click an item in your bag to show it"));
  // One node with the OnTop mark is enough to fail, since it would cover the pictures.
  bool on_top = false;
  for (auto [e, part] : t.world().query<const orv::ui::Part>(engine::With<orv::canvas::OnTop>{}))
    on_top |= part.pane == "letter_write";
  EXPECT_FALSE(on_top) << "the shown items' pictures stand over it";
}

TEST(LetterWindows, TheReadingWindowShowsTheLetterTheStaffBoxAndTheItemsStrip) {
  FriendsRig t;
  t.panes().open("letter_read", 270, 100, 370, 234);
  t.frame();
  EXPECT_TRUE(t.pane_nodes("letter_read").empty()) << "no letter being read";
  t.server({letter(1, "Tarn Team", "2026-01-05 10:22", "News", 1), letter_text(1, "Welcome")});
  t.panes().open("letter_read", 270, 100, 370, 234);
  Packet shows{0xC1, 0, 0xF3, 0xE1, 1, 0, 3, 12, 0, 13, 0, 14, 0};
  // The length byte is filled in from the finished packet, here 13, so it stays right when the
  // list above is changed.
  shows[1] = static_cast<std::uint8_t>(shows.size());
  t.server({shows});
  // Two of the three items are flagged, which gives the "2 of 3" in the strip below. The flags are
  // set by hand, after the packet has made the list.
  t.messenger().shown_items.items->at(0).still_with = true;
  t.messenger().shown_items.items->at(1).still_with = true;
  t.frame();
  const auto shown = t.pane_texts("letter_read");
  EXPECT_THAT(shown, Contains("From Tarn Team on 2026-01-05 at 10:22"));
  EXPECT_THAT(shown, Contains("Shown items: 2 of 3 still with Tarn Team"));
  EXPECT_THAT(shown, Contains("?"));
  std::vector<std::string> clipped;
  // The body's text is a child of the clipping node, so the pane is read from the parent's Part.
  for (auto [e, text, parent] : t.world().query<const engine::Text, const engine::ChildOf>())
    if (const auto* part = t.world().get<orv::ui::Part>(parent.parent); part && part->pane == "letter_read")
      clipped.push_back(text.text);
  EXPECT_THAT(clipped, Contains("Welcome")) << "the body, inside its clip";
  // The staff box: (x + w - 120, y + 38) to (x + w - 6, y + h - 27).
  bool staff_box = false;
  for (auto [e, part, rect] : t.world().query<const orv::ui::Part, const Virt>())
    staff_box |= part.pane == "letter_read" && rect == Virt{520, 138, 634, 307};
  EXPECT_TRUE(staff_box);
  // The body is clipped to (x + 8, y + 39) .. (x + 8 + w - 136, y + h - 27 - 52).
  bool clip = false;
  // With the window at (270, 100), 370 by 234, the clip ends at x = 278 + 234 = 512, 8 short of
  // the staff box at 520, so long lines cannot run under it. Both the rectangle and the overflow
  // must be on one node.
  for (auto [e, part, node, rect] : t.world().query<const orv::ui::Part, const engine::Node, const Virt>())
    clip |= part.pane == "letter_read" && rect == Virt{278, 139, 512, 255} && node.overflow == engine::Overflow::clip();
  EXPECT_TRUE(clip);
  EXPECT_EQ(act_rect(t, "letter_read", {ActKind::ClosePane, 0, "letter_read"})->y0, 108) << "a title button";
  EXPECT_EQ(act_rect(t, "letter_read", {ActKind::NextLetter}), Virt::from_rect(420, 313, 40, 14));
}

TEST(RoomWindows, StackingLinesPanelsAndTheLineField) {
  FriendsRig t;
  // Panes are named after the room's place in the messenger's list, not the server's room number:
  // rooms 1, 2 and 3 become chat_room0, chat_room1 and chat_room2.
  for (std::uint16_t room : {1, 2, 3}) t.server({room_answer(room, 1, "F" + std::to_string(room))});
  // Open in the order chat_room2, chat_room0, chat_room1 (top).
  for (const char* name : {"chat_room2", "chat_room0", "chat_room1"}) {
    // Opening a pane again at its own corner raises it without moving it, so the rectangles
    // checked below still hold.
    const auto r = *t.world().resource<orv::ui::Panes>().rect_of(name);
    t.panes().open(name, r.x0, r.y0, 250, 170);
  }
  // Each room gets a band of six z values from 21 up, by its place in the stack. Text at base + 3
  // (27 + 3 = 30) thus stays under the next room, which begins at 33.
  EXPECT_EQ(friends::room_z_base(t.world().resource<orv::ui::Panes>(), "chat_room2"), 21);
  EXPECT_EQ(friends::room_z_base(t.world().resource<orv::ui::Panes>(), "chat_room0"), 27);
  EXPECT_EQ(friends::room_z_base(t.world().resource<orv::ui::Panes>(), "chat_room1"), 33);

  friends::ChatRoom& room = t.messenger().rooms[0];  // chat_room0 at (100, 100)
  room.members = {{0, "F1"}, {1, "Hero"}};
  for (int i = 0; i < 12; ++i) room.lines.push_back({"line " + std::to_string(i), i == 11});
  // The list comes after the members and lines are set, and the checks below read the redrawn
  // window with no further frame call. Of the three friends, F1 is already in the room and Gone is
  // not available, which leaves Pal to invite.
  t.server({friend_list(0, 50, {{"F1", 0}, {"Pal", 3}, {"Gone", 253}})});
  const auto line = field_rect(t, "chat_room0", "line");
  EXPECT_EQ(line, Virt::from_rect(108, 251, 178, 12));
  const auto newest = text_at_y(t, "chat_room0", "line 11");
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->rect.y0, 100 + 134);
  EXPECT_EQ(newest->z, 27 + 3);
  EXPECT_TRUE(text_at_y(t, "chat_room0", "line 3"));
  // Twelve lines, numbered 0 to 11, with room for nine: 3 to 11 are shown and the oldest are cut.
  EXPECT_FALSE(text_at_y(t, "chat_room0", "line 2")) << "nine lines fit";
  EXPECT_FALSE(text_at_y(t, "chat_room0", "Pal")) << "no panels for a room of two";

  t.messenger().rooms[0].invite_panel = true;
  t.messenger().rooms[0].invite_selection = 1;
  t.frame();
  // The invite panel takes 80 units from the line field, 178 - 80 = 98, and the button that opens
  // it moves left by the same 80.
  EXPECT_EQ(field_rect(t, "chat_room0", "line")->width(), 98);
  EXPECT_TRUE(text_at_y(t, "chat_room0", "Pal"));
  EXPECT_TRUE(text_at_y(t, "chat_room0", "Hero")) << "the member panel";
  // The act carries the place in the friend list, not in the panel: Pal is number 1 there but
  // stands in the panel's first row, as F1 is left out.
  EXPECT_EQ(act_rect(t, "chat_room0", {ActKind::RoomFriend, 1, "chat_room0"}), Virt::from_rect(100 + 250 - 84, 123, 79, 13));
  EXPECT_FALSE(act_rect(t, "chat_room0", {ActKind::RoomFriend, 0, "chat_room0"})) << "already a member";
  EXPECT_FALSE(act_rect(t, "chat_room0", {ActKind::RoomFriend, 2, "chat_room0"})) << "not available";
  EXPECT_EQ(act_rect(t, "chat_room0", {ActKind::InvitePanel, 0, "chat_room0"})->x0, 100 + 250 - 59 - 80);
  EXPECT_TRUE(act_rect(t, "chat_room0", {ActKind::Invite, 0, "chat_room0"}));
  EXPECT_EQ(act_rect(t, "chat_room0", {ActKind::RoomFocus, 0, "chat_room0"}), Virt::from_rect(100, 100, 250, 170));
}

// The title on the room's window and its row in the rooms tab: the first three members not named
// as the hero, "..." after them when there are more; with no one else listed, game texts 995 and
// 994 and the room's name.
TEST(RoomWindows, TheTitleNamesTheOthersOrTheRoom) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});
  struct Case {
    std::vector<friends::RoomMember> members;
    std::string title;
  };
  // The hero is known by name, not by place or number, so Hero may come first. Three others fit
  // without dots; with five, the first three are named and "..." follows.
  const Case cases[] = {
      {{}, "t995t994Ann"},
      {{{1, "Hero"}}, "t995t994Ann"},
      {{{0, "Ann"}, {1, "Hero"}}, "t994Ann"},
      {{{0, "Ann"}, {1, "Hero"}, {2, "Bob"}, {3, "Cid"}}, "t994Ann, Bob, Cid"},
      {{{1, "Hero"}, {0, "Ann"}, {2, "Bob"}, {3, "Cid"}, {4, "Dee"}, {5, "Eve"}}, "t994Ann, Bob, Cid..."},
      {{{1, "hero"}}, "t994hero"},  // byte for byte: another player's name
  };
  t.messenger().tab = 2;
  t.panes().open("friends", 390, 259, 250, 170);
  for (const Case& c : cases) {
    // Written through the messenger each time, so that both windows see a change and are drawn
    // again for this case.
    t.messenger().rooms[0].members = c.members;
    t.frame();
    EXPECT_TRUE(text_at_y(t, "chat_room0", c.title)) << c.title << ": on the window";
    EXPECT_TRUE(text_at_y(t, "friends", c.title)) << c.title << ": in the rooms tab";
  }
}

TEST(RoomWindows, LongLinesShowTheirLastPieces) {
  const std::vector<friends::RoomLine> lines = {{"old", false}, {"", true}, {"one two three four five six", true}};
  // 40 units wide: (40 - 10) / 0.8 = 37.5 units per piece, a word or two each.
  const auto pieces = friends::room_chat_lines(lines, 40, 3);
  ASSERT_EQ(pieces.size(), 3u);
  // Pieces come newest first, so index 0 is the bottom line of the chat. The limit of 3 cuts the
  // oldest pieces, and each piece keeps the flag of the line it was cut from.
  EXPECT_EQ(pieces[0].first, "six");
  EXPECT_EQ(pieces[1].first, "four five");
  EXPECT_TRUE(pieces[0].second);
  // At 400 wide a piece holds (400 - 10) / 0.8 = 487.5 units, so no line is split: three lines
  // give three pieces, under the limit of 5.
  EXPECT_EQ(friends::room_chat_lines(lines, 400, 5).size(), 3u) << "an empty line is one empty piece";
  // Not a plain division by the row height of 13, which would give 2 for 30 and 3 for 44: part of
  // the height is not for rows.
  EXPECT_EQ(friends::list_row_count(30), 0u);
  EXPECT_EQ(friends::list_row_count(44), 2u);
}

}  // namespace
