// Presses on the messenger windows' hit areas: the letter actions, the bag pick of a show slot,
// the friends and chat-room actions.
#include "friends/actions.hpp"
#include "friends/packets.hpp"
#include "friends_rig.hpp"
#include "inventory/inventory.hpp"
#include "support/log_capture.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_geometry.hpp"

#include "engine/input/button_input.hpp"

#include <gtest/gtest.h>

namespace {

using namespace friends_test;
using friends::Act;
using friends::ActKind;
using orv::canvas::Virt;

// Puts the friends window up at a fixed place with the given tab, then runs a frame. The tests do
// the same after each direct change to the messenger: a press goes to the hit areas of a drawn
// frame, so the change has to be drawn before it can be pressed.
void open_friends(FriendsRig& t, std::uint8_t tab) {
  t.panes().open("friends", 390, 259, 250, 170);
  t.messenger().tab = tab;
  t.frame();
}

// Copies the field's text into a string of its own, so the value can be compared whatever later
// happens to the fields.
std::string field(FriendsRig& t, std::string_view pane, std::string_view key) {
  return std::string(t.world().resource<orv::ui::Fields>().get(pane, key));
}

// Builds the same item on each call. The tests rely on two calls comparing equal, and on the
// result differing from a default Item, which stands for an item that has changed.
orv::items::Item sword() {
  orv::items::Item i;
  i.group = 0;
  i.index = 3;
  i.level = 2;
  return i;
}

// A first press on a row selects it; a second press on the same row soon after asks for its text.
// The timings bracket the limit: 0.2 s apart counts as a double click, 0.6 s does not.
TEST(LetterActions, ADoubleClickOnARowAsksForItsTextOnce) {
  FriendsRig t;
  t.server({letter(1, "Ann", "", "A", 1), letter(2, "Bob", "", "B", 1)});
  open_friends(t, 1);
  (void)t.sent();
  ASSERT_TRUE(t.press({ActKind::Letter, 1, {}}));
  ASSERT_TRUE(t.press({ActKind::Letter, 1, {}}));  // 0.2 s later
  // sent() hands over the packets gathered since its last call, so each expectation covers just
  // the presses in between. That is why the tests call it once and drop the result after their
  // setup.
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::read_letter_packet(1)});
  EXPECT_EQ(t.seen().selected_letter, 1);
  t.wait(0.4f);
  ASSERT_TRUE(t.press({ActKind::Letter, 1, {}}));  // 0.6 s after the last
  // This press comes soon after the one before but on another row, so the two do not pair up. A
  // double click needs both the short time and the same letter.
  ASSERT_TRUE(t.press({ActKind::Letter, 2, {}}));
  EXPECT_TRUE(t.sent().empty()) << "too slow, then another row";

  // MarkAll works as a toggle on the whole list. With both letters marked it clears the marks;
  // with only letter 2 marked it completes the set to {1, 2} and does not clear it.
  t.messenger().marked_letters = {1, 2};
  t.frame();
  ASSERT_TRUE(t.press({ActKind::MarkAll}));
  EXPECT_TRUE(t.seen().marked_letters.empty());
  ASSERT_TRUE(t.press({ActKind::Mark, 2, {}}));
  ASSERT_TRUE(t.press({ActKind::MarkAll}));
  EXPECT_EQ(t.seen().marked_letters, (std::set<std::uint16_t>{1, 2}));
  t.messenger().marked_letters.clear();
  t.frame();
  // With nothing marked the press only raises a message box. With a mark it queues the question
  // letter_del, and the packets go out from the answer to that question, not from this press.
  ASSERT_TRUE(t.press({ActKind::DeleteMarked}));
  EXPECT_EQ(t.boxes(), std::vector<std::string>{"t1031"});
  t.messenger().marked_letters = {2};
  t.frame();
  ASSERT_TRUE(t.press({ActKind::DeleteMarked}));
  EXPECT_EQ(t.world().resource<orv::ui::Asks>().queue.back().id, "letter_del");
}

// Browsing moves from the letter whose text is shown, here 2, to the nearest id that exists. Ids
// need not be adjacent.
TEST(LetterActions, BrowsingStopsAtEitherEnd) {
  FriendsRig t;
  t.server({letter(2, "Ann", "", "A", 1), letter(5, "Bob", "", "B", 1), letter_text(2, "first")});
  (void)t.sent();
  // Letter 2 has the lowest id, so there is no earlier one: nothing is requested and the browsing
  // does not wrap round to 5.
  ASSERT_TRUE(t.press({ActKind::PrevLetter}));
  EXPECT_TRUE(t.sent().empty());
  // From 2 the next id present is 5; 3 and 4 do not exist and are passed over. The text is
  // requested and the selection moves at once, before the server answers.
  ASSERT_TRUE(t.press({ActKind::NextLetter}));
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::read_letter_packet(5)});
  EXPECT_EQ(t.seen().selected_letter, 5);
}

TEST(LetterActions, WritingAndReplyingStartAFreshLetter) {
  FriendsRig t;
  t.server({friend_list(0, 50, {{"Ann", 0}}), letter(1, "Bob", "", std::string(30, 't'), 1)});
  t.messenger().selected_friend = 0;
  // A shown item left over from an earlier letter. Starting a new letter has to drop it, or the
  // old item would go out with the new text.
  t.messenger().show_slots[1] = friends::ShowSlot{12, sword()};
  open_friends(t, 0);
  ASSERT_TRUE(t.press({ActKind::WriteLetter}));
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("letter_write"), Virt::from_rect(100, 100, 250, 268));
  EXPECT_EQ(field(t, "letter_write", "to"), "Ann");
  // The recipient is already filled in from the selected friend, so typing starts at the title. A
  // reply fills in the title too and therefore starts in the body.
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"letter_write", "title"}));
  EXPECT_FALSE(t.seen().show_slots[1]);

  t.messenger().tab = 1;
  t.messenger().selected_letter = 1;
  t.frame();
  ASSERT_TRUE(t.press({ActKind::ReplySelected}));
  EXPECT_EQ(field(t, "letter_write", "to"), "Bob");
  // The old title has 30 characters, and "Re: " in front would make 34. The result is cut to 32,
  // which leaves 4 for the prefix and 28 of the old title.
  EXPECT_EQ(field(t, "letter_write", "title"), "Re: " + std::string(28, 't')) << "its first 32 characters";
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"letter_write", "body"}));

  // With text in the fields the close press asks letter_quit first; the window is closed by the
  // answer.
  ASSERT_TRUE(t.press({ActKind::CloseWrite}));
  EXPECT_EQ(t.world().resource<orv::ui::Asks>().queue.back().id, "letter_quit") << "something is typed";
}

// Sending checks the recipient first, then the title, and stops at the first that fails with a box
// of its own. Only then are the show slots compared with the bag.
TEST(LetterActions, SendingChecksTheFieldsAndShowsOnlyItemsStillInTheBag) {
  FriendsRig t;
  orv::inventory::Inventory inventory;
  inventory.items[12] = sword();
  inventory.items[20] = sword();
  inventory.items[30] = sword();
  t.world().insert_resource(inventory);
  friends::start_unsent_letter(t.messenger(), t.panes(), t.world().resource_mut<orv::ui::Fields>(), "", "");
  // Each slot remembers a bag position and the item seen there. Slots 0 and 1 match the bag, slot
  // 2 is empty, slot 3 repeats position 12, and slot 4 remembers an item unlike the one now at 30.
  // What remains to send is 12 and 20, each once.
  t.messenger().show_slots = {friends::ShowSlot{12, sword()}, friends::ShowSlot{20, sword()}, std::nullopt,
                              friends::ShowSlot{12, sword()}, friends::ShowSlot{30, orv::items::Item{}}};
  t.frame();
  ASSERT_TRUE(t.press({ActKind::SendLetter}));
  EXPECT_EQ(t.boxes(), std::vector<std::string>{"t1006"});
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"letter_write", "to"}));
  auto& fields = t.world().resource_mut<orv::ui::Fields>();
  fields.set("letter_write", "to", "Ann");
  // A title of spaces counts as missing. The trimming serves this check alone: " Hi" below passes
  // it and is sent with its leading space, which is why the log counts 3 bytes.
  fields.set("letter_write", "title", "   ");
  fields.set("letter_write", "body", "hello");
  t.frame();
  ASSERT_TRUE(t.press({ActKind::SendLetter}));
  EXPECT_EQ(t.boxes().back(), "t1007");
  EXPECT_TRUE(t.sent().empty());
  t.world().resource_mut<orv::ui::Fields>().set("letter_write", "title", " Hi");
  t.frame();
  orv::test::LogCapture log;
  ASSERT_TRUE(t.press({ActKind::SendLetter}));
  // The log line gives the title's length and not its text.
  EXPECT_EQ(log.count("friends: send letter to Ann: (3 bytes), showing bag slots [12, 20]"), 1);
  const std::uint8_t shown[] = {12, 20};
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::build_letter_packet(1, "Ann", " Hi", "hello", shown)})
      << "slot 4's item changed; the title as typed";
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("letter_write")) << "until the server says";
}

// Pressing an empty show slot arms it and opens the bag; the next click on a bag item fills the
// slot and disarms it. Pressing a filled slot empties it, and closing the writing window disarms
// whatever slot was armed.
TEST(LetterActions, AnArmedSlotTakesTheBagItemClickedAndThatClickOnly) {
  FriendsRig t;
  orv::inventory::Inventory inventory;
  inventory.items[20] = sword();
  t.world().insert_resource(inventory);
  t.world().insert_resource(orv::windows::Open{});
  t.panes().open("letter_write", 100, 100, 250, 268);
  t.frame();
  ASSERT_TRUE(t.press({ActKind::ShowSlot, 2, {}}));
  EXPECT_EQ(t.seen().armed_slot, 2u);
  EXPECT_TRUE(t.world().resource<orv::windows::Open>().inventory_open) << "the bag opens";
  EXPECT_EQ(t.notices().back(), "Click an item in your bag to show it");

  // The layout is read only after the press, because that press opened the bag and the place of
  // its cells depends on which windows are open. Position 20 is the first cell of the second row,
  // as the bag's rows of eight start at 12.
  const auto layout = orv::windows::dock_slots(t.world().resource<orv::windows::Open>());
  const auto cell = orv::windows::inventory_item_rect(layout, 20, &inventory.items[20]);
  ASSERT_TRUE(cell);
  t.pointer((cell->x0 + cell->x1) / 2, (cell->y0 + cell->y1) / 2);
  // A click takes two frames, one with the button down and one with it up, so that each change of
  // state is seen. The pointer stays where it is, and the next click below therefore hits the same
  // item again.
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.mouse(engine::ButtonState::Released);
  t.frame();
  ASSERT_TRUE(t.seen().show_slots[2]);
  EXPECT_EQ(t.seen().show_slots[2]->bag_slot, 20);
  EXPECT_EQ(t.seen().show_slots[2]->item, sword());
  EXPECT_FALSE(t.seen().armed_slot);

  ASSERT_TRUE(t.press({ActKind::ShowSlot, 3, {}}));
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.mouse(engine::ButtonState::Released);
  t.frame();
  // The item at 20 is already in slot 2. One bag item may fill only one show slot, so slot 3 stays
  // empty and the player gets a notice.
  EXPECT_FALSE(t.seen().show_slots[3]) << "shown already";
  EXPECT_EQ(t.notices().back(), "That item is shown already.");
  ASSERT_TRUE(t.press({ActKind::ShowSlot, 2, {}}));
  EXPECT_FALSE(t.seen().show_slots[2]) << "a filled slot empties";
  // Arms slot 4 so that closing the window has something to undo. A slot left armed would take a
  // later bag click for a letter that is no longer open.
  ASSERT_TRUE(t.press({ActKind::ShowSlot, 4, {}}));
  t.panes().close("letter_write");
  t.frame();
  EXPECT_FALSE(t.seen().armed_slot) << "the window closed";
}

// The pick asks the bag's column: a 2 x 2 helm at the bag's last column juts out of it, and a
// click on that part, beside the column, picks nothing.
TEST(LetterActions, TheBagPickTakesOnlyClicksOverTheBagsColumn) {
  FriendsRig t;
  orv::inventory::Inventory inventory;
  orv::items::Item helm;
  helm.group = 7;
  inventory.items[19] = helm;  // row 0, column 7
  t.world().insert_resource(inventory);
  orv::windows::Open open;
  open.inventory_open = true;
  // The edge must be set before the rectangles are worked out, as dock_slots derives the column
  // from it.
  open.dock.right_edge = 600.0f;  // the column spans x 410..600
  t.world().insert_resource(open);
  t.panes().open("letter_write", 100, 100, 250, 268);
  t.frame();
  const auto layout = orv::windows::dock_slots(t.world().resource<orv::windows::Open>());
  const auto cell = orv::windows::inventory_item_rect(layout, 19, &inventory.items[19]);
  ASSERT_TRUE(cell);
  // The test means something only if the helm's rectangle really passes the column's right edge at
  // 600; otherwise both clicks would land inside the bag.
  ASSERT_GT(cell->x1, 600.0f);
  // Clicks at a given x, always 5 below the cell's top, so that the two clicks differ only in
  // which side of the column's edge they fall.
  const auto click = [&](float x) {
    t.pointer(x, cell->y0 + 5);
    t.mouse(engine::ButtonState::Pressed);
    t.frame();
    t.mouse(engine::ButtonState::Released);
    t.frame();
  };
  ASSERT_TRUE(t.press({ActKind::ShowSlot, 1, {}}));
  click(cell->x1 - 2);
  EXPECT_FALSE(t.seen().show_slots[1]) << "beside the bag's column";
  // A click that picks nothing leaves the slot armed, so the second click, inside the column,
  // fills it without a new press on the slot.
  ASSERT_TRUE(t.seen().armed_slot);
  click(cell->x0 + 5);
  ASSERT_TRUE(t.seen().show_slots[1]);
  EXPECT_EQ(t.seen().show_slots[1]->bag_slot, 19);
}

TEST(FriendsActions, TabsScrollRefuseAndFriends) {
  FriendsRig t;
  std::vector<std::pair<std::string, std::uint8_t>> many;
  for (int i = 0; i < 10; ++i) many.emplace_back("F" + std::to_string(i), i == 9 ? 253 : 0);
  t.server({friend_list(0, 50, many)});
  open_friends(t, 0);
  // Six presses ask for offset 6, but the list stops at 4, where the last of the ten friends is in
  // view. The offset belongs to the tab being shown and goes back to 0 when the tab changes.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(t.press({ActKind::Scroll, 1, {}}));
  EXPECT_EQ(t.seen().list_scroll, 4u) << "ten friends: 0..4";
  ASSERT_TRUE(t.press({ActKind::Tab, 1, {}}));
  EXPECT_EQ(t.seen().tab, 1);
  EXPECT_EQ(t.seen().list_scroll, 0u);
  // Starting to refuse chats is asked first, while ending it is sent at once with no question. The
  // last byte of the packet is 1 for taking chats again; the answer that starts refusing sends 0.
  ASSERT_TRUE(t.press({ActKind::RefuseToggle}));
  EXPECT_EQ(t.world().resource<orv::ui::Asks>().queue.back().id, "refuse_chat");
  t.messenger().refusing_chats = true;
  t.frame();
  (void)t.sent();
  ASSERT_TRUE(t.press({ActKind::RefuseToggle}));
  EXPECT_EQ(t.sent(), (std::vector<Packet>{Packet{0xC1, 0x04, 0xC4, 0x01}}));
  EXPECT_FALSE(t.seen().refusing_chats);

  ASSERT_TRUE(t.press({ActKind::Tab, 0, {}}));
  ASSERT_TRUE(t.press({ActKind::Friend, 2, {}}));
  // The friend is remembered by name until the question is answered. No packet goes out yet: the
  // next check of sent() finds the room request alone.
  ASSERT_TRUE(t.press({ActKind::DeleteFriend}));
  EXPECT_EQ(t.boxes().back(), "t1024 F2");
  EXPECT_EQ(t.seen().pending_friend_deletion, "F2");
  // The second press adds no packet because a request for F2 is still waiting for its answer.
  // Without that rule each press would ask for another room.
  ASSERT_TRUE(t.press({ActKind::ChatWith}));
  ASSERT_TRUE(t.press({ActKind::ChatWith}));
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::room_request_packet("F2")}) << "once until answered";
  ASSERT_TRUE(t.press({ActKind::AddFriend}));
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friend_add"), Virt::from_rect(0, 329, 150, 100));
  // The spaces round the name are trimmed before sending, and the window closes as soon as the
  // request has gone out.
  t.world().resource_mut<orv::ui::Fields>().set("friend_add", "name", " Zed ");
  ASSERT_TRUE(t.press({ActKind::AddFriendOk}));
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::add_friend_packet("Zed")});
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("friend_add"));
}

// If a room with the friend already exists, chatting brings its window back and asks the server
// for nothing. A new room is requested only when there is none and chats are not being refused.
TEST(FriendsActions, ChatWithAFriendInARoomShowsItsWindowAndRefusingSendsNothing) {
  FriendsRig t;
  t.server({friend_list(0, 50, {{"Ann", 0}, {"Bob", 1}}), room_answer(7, 1, "Ann")});
  t.messenger().rooms[0].members = {{0, "Ann"}, {1, "Hero"}};
  orv::friends::hide_room_window(t.messenger(), t.panes(), "chat_room0");
  open_friends(t, 0);
  (void)t.sent();
  ASSERT_TRUE(t.press({ActKind::Friend, 0, {}}));
  ASSERT_TRUE(t.press({ActKind::Friend, 0, {}}));  // a double click chats
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("chat_room0"));
  EXPECT_TRUE(t.sent().empty());
  t.messenger().refusing_chats = true;
  t.frame();
  // Bob has no room, so this would normally send a room request. It is the refusing flag that
  // holds it back.
  ASSERT_TRUE(t.press({ActKind::Friend, 1, {}}));
  ASSERT_TRUE(t.press({ActKind::ChatWith}));
  EXPECT_TRUE(t.sent().empty());
}

TEST(FriendsActions, RoomWindowsWidenForInvitationsAndHide) {
  FriendsRig t;
  t.server({friend_list(0, 50, {{"Ann", 0}, {"Bob", 1}}), room_answer(7, 1, "Ann")});
  t.panes().open("chat_room0", 400, 100, 250, 170);
  t.frame();
  ASSERT_TRUE(t.press({ActKind::InvitePanel, 0, "chat_room0"}));
  // The panel widens the window from 250 to 330. From x 400 it would reach 730 on a canvas 640
  // wide, so the window moves left to 640 - 330 = 310; its top and height stay.
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("chat_room0"), Virt::from_rect(310, 100, 330, 170));
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"chat_room0", "line"}));
  t.messenger().rooms[0].invite_selection = 1;
  t.frame();
  (void)t.sent();
  // An invitation needs a room with more than one member. The refused press must not use up a
  // serial either, so letter_serial stays 0 and the first real invitation carries 1.
  ASSERT_TRUE(t.press({ActKind::Invite, 0, "chat_room0"}));
  EXPECT_TRUE(t.sent().empty()) << "a single member";
  EXPECT_EQ(t.seen().letter_serial, 0u);
  t.messenger().rooms[0].members = {{0, "Ann"}, {1, "Hero"}};
  t.frame();
  ASSERT_TRUE(t.press({ActKind::Invite, 0, "chat_room0"}));
  EXPECT_EQ(t.sent(), std::vector<Packet>{friends::invite_packet("Bob", 7, 1)});
  ASSERT_EQ(t.seen().sent_invitations.size(), 1u);

  open_friends(t, 2);
  t.frame();
  // Hiding closes the windows but keeps the rooms: each stays in the list with its hidden flag
  // set, and a double click on its row can open it again.
  ASSERT_TRUE(t.press({ActKind::HideAllRooms}));
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("chat_room0"));
  EXPECT_TRUE(t.seen().rooms[0].hidden);
  ASSERT_TRUE(t.press({ActKind::Room, 0, "chat_room0"}));
  ASSERT_TRUE(t.press({ActKind::Room, 0, "chat_room0"}));
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("chat_room0")) << "a double click shows it";
  t.panes().open("friends", 390, 259, 250, 170);  // above the room: the room is topmost but for friends
  // Waits past the double-click time. Otherwise the next press could pair with the one that showed
  // the room, and the presses would no longer count as a fresh double click.
  t.wait(0.6f);
  ASSERT_TRUE(t.press({ActKind::Room, 0, "chat_room0"}));
  ASSERT_TRUE(t.press({ActKind::Room, 0, "chat_room0"}));
  EXPECT_FALSE(t.world().resource<orv::ui::Panes>().is_open("chat_room0")) << "and hides it again";
}

}  // namespace
