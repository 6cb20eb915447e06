// The messenger windows under the pointer: dragging by the title strip, raising a room window,
// the keyboard handed over after the release; and the pictures and tooltip of the show boxes.
#include "friends/shown_items.hpp"
#include "friends_rig.hpp"
#include "inventory/inventory.hpp"
#include "phone/phone.hpp"
#include "ui/stacking.hpp"
#include "support/worn_set_data.hpp"
#include "windows_core/records.hpp"

#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace friends_test;
using orv::canvas::Virt;

// Press, move and release get a frame of their own, so each is seen by the systems in turn. With
// equal points it is a plain press and release in place.
void drag(FriendsRig& t, float x0, float y0, float x1, float y1) {
  t.pointer(x0, y0);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  t.pointer(x1, y1);
  t.frame();
  t.mouse(engine::ButtonState::Released);
  t.frame();
}

TEST(FriendsPointer, PanesMoveByTheirTitleStripsInsideTheCanvasAboveTheBar) {
  FriendsRig t;
  t.panes().open("friends", 100, 100, 250, 170);
  t.frame();
  // 520 units to the right would put the left edge at 620; the pane stops at 640 - 250 = 390. The
  // downward drag stops the same way at 429 - 170 = 259.
  drag(t, 110, 105, 630, 105);
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friends")->x0, 390) << "the right edge at 640";
  drag(t, 400, 110, 400, 470);
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friends")->y0, 259) << "the bottom at 429";
  // The pressed point lies 39 units in from the right edge, inside the 40 that the title buttons
  // keep for themselves, so no drag starts.
  drag(t, 390 + 250 - 39, 265, 100, 265);
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friends")->x0, 390) << "the title buttons' 40 units";
  t.asks().tell("a box");
  t.frame();
  drag(t, 400, 265, 100, 265);
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("friends")->x0, 390) << "a question box is up";
}

TEST(FriendsPointer, APressRaisesARoomWindowUnlessTheFriendsTitleIsOverIt) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann"), room_answer(8, 1, "Bob")});  // chat_room0 at 100,100, chat_room1 at 120,120
  // x 105 is inside chat_room0 only, as chat_room1 starts at 120, so the press must bring the
  // lower of the two to the top, which is the end of entries.
  t.pointer(105, 200);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().entries.back().name, "chat_room0");
  EXPECT_NE(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"chat_room0", "line"}))
      << "the keyboard waits for the release";
  (void)orv::phone::take_keyboard_requests();
  t.mouse(engine::ButtonState::Released);
  t.frame();
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"chat_room0", "line"}));
  EXPECT_EQ(orv::phone::take_keyboard_requests().up, std::optional<std::string_view>("a window's field takes typing"))
      << "the field took the keyboard without a tap on it: the phone's typing board comes up";

  // The friends pane now covers the top of chat_room0, so the point (130, 105) lies in both
  // windows and the upper one has to win.
  t.panes().open("friends", 100, 95, 250, 170);
  t.frame();
  drag(t, 130, 105, 130, 105);
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().entries.back().name, "friends") << "the room below is not raised";
}

// A docked side window (the vault beside the bag, drawn without a pane) over a room: a press on it
// stays with it; beside it the room takes the press as before.
TEST(FriendsPointer, APressOnADockedWindowOverARoomLeavesTheRoomAlone) {
  FriendsRig t;
  t.server({room_answer(7, 1, "Ann")});  // chat_room0 at 100,100, 250 x 170
  // It covers the room from x 260 to its right edge at 350, so (300, 200) lies in both and (150,
  // 200) in the room alone.
  t.world().spawn(orv::ui::WindowOf{orv::ui::kDockedWindows}, Virt{260, 0, 640, 429});
  t.frame();
  t.panes().open("friends", 0, 0, 90, 90);  // opened later, as a pane, away from both
  t.frame();
  const auto press = [&](float x, float y) {
    t.pointer(x, y);
    t.mouse(engine::ButtonState::Pressed);
    t.frame();
    t.mouse(engine::ButtonState::Released);
    t.frame();
  };
  press(300, 200);
  EXPECT_NE(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"chat_room0", "line"})) << "the vault's press";
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().entries.back().name, "friends") << "the room is not raised";
  drag(t, 300, 105, 300, 250);  // on the room's title strip, under the vault
  EXPECT_EQ(t.world().resource<orv::ui::Panes>().rect_of("chat_room0")->y0, 100) << "no drag either";
  press(150, 200);
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().focus, (orv::ui::FieldKey{"chat_room0", "line"})) << "beside the vault";
}

orv::items::Item ring() {
  orv::items::Item i;
  i.group = 12;
  i.index = 8;
  return i;
}

TEST(ShownItems, PicturesFollowTheBoxesAndOtherOwnersRowsStay) {
  FriendsRig t;
  orv::windows::Pictures pictures;
  // A row of another owner stands in the list first; it must still be there, in its place, after
  // the messenger has added its own.
  pictures.entries.push_back({ring(), "playergear", 1, 2, 3, 4});
  t.world().insert_resource(pictures);
  orv::inventory::Inventory inventory;
  inventory.items[12] = ring();
  t.world().insert_resource(inventory);
  t.panes().open("letter_write", 100, 100, 250, 268);
  // The second show box names bag slot 12 and keeps its own copy of the item, so picture and slot
  // can part below: without the bag item the picture goes and the slot stays.
  t.messenger().show_slots[1] = friends::ShowSlot{12, ring()};
  t.frame();
  const auto& rows = t.world().resource<orv::windows::Pictures>().entries;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].pane, "playergear");
  EXPECT_EQ(rows[1], (orv::windows::Picture{ring(), "letter_show", 142, 309, 172, 339}));

  t.world().resource_mut<orv::inventory::Inventory>().items.erase(12);
  t.frame();
  ASSERT_EQ(t.world().resource<orv::windows::Pictures>().entries.size(), 1u) << "the bag item went";
  EXPECT_TRUE(t.seen().show_slots[1]) << "the slot keeps it";
}

TEST(ShownItems, TheTooltipSaysWhetherTheSenderStillHasTheItemAndIsRebuiltOnlyOnAnotherBox) {
  FriendsRig t;
  t.server({letter(1, "Ann", "", "A", 1), letter_text(1, "look")});
  t.messenger().shown_items = {1, std::vector<friends::ShownItem>{{ring(), 12, true}, {std::nullopt, 13, false}}};
  // The inventory given here is empty: the boxes come from the items the letter shows, not from
  // the hero's bag.
  const auto boxes = friends::shown_item_boxes(t.seen(), t.world().resource<orv::ui::Panes>(), orv::inventory::Inventory{});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].rect, (friends::CanvasBox{142, 222, 172, 252})) << "letter_read at (100, 100), 182 high";
  // Collects the tooltip's rows: texts whose parent has a global z index and isn't a toolkit Part,
  // which leaves out the texts of the panes.
  const auto tip_texts = [&] {
    std::vector<std::string> out;
    for (auto [e, text, parent] : t.world().query<const engine::Text, const engine::ChildOf>())
      if (t.world().get<engine::GlobalZIndex>(parent.parent) && !t.world().get<orv::ui::Part>(parent.parent))
        out.push_back(text.text);
    return out;
  };
  t.pointer(172, 230);  // the right edge of the second box counts
  t.frame();
  t.frame();
  EXPECT_EQ(tip_texts(), std::vector<std::string>{"No longer with Ann"});
  t.pointer(110, 230);
  t.frame();
  t.frame();
  const auto first = tip_texts();
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "Still with Ann");
  EXPECT_EQ(first[1], "") << "a half-height gap";
  // The text entities are remembered before the pointer moves within the first box; a rebuilt
  // tooltip would have replaced its entities, and the old ones would no longer be alive.
  std::vector<engine::Entity> lines;
  for (auto [e, text, parent] : t.world().query<const engine::Text, const engine::ChildOf>()) lines.push_back(e);
  t.pointer(115, 235);
  t.frame();
  for (engine::Entity e : lines) EXPECT_TRUE(t.world().alive(e)) << "the same box: nothing rebuilt";
  t.pointer(140, 235);  // the gap between the boxes
  t.frame();
  // Starts false, so the test also fails when no such node is found.
  bool hidden = false;
  for (auto [e, node, z] : t.world().query<const engine::Node, const engine::GlobalZIndex>())
    if (z.value == 57 && !t.world().get<orv::ui::Part>(e)) hidden = node.display == engine::Display::None;
  EXPECT_TRUE(hidden);
}

// A set item a letter shows is not the hero's: its set rows stay grey, however many of the set's
// pieces the hero wears (the tables are read once per process, so the rig runs in one of its own).
TEST(ShownItems, ASetItemsRowsStayUnlitWhateverTheHeroWears) {
  // This style runs the test program anew for the child, so the tables are read there for the
  // first time.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto unlit = [] {
    FriendsRig t;
    orv::inventory::Inventory inventory;
    test_support::wear_four_pieces(inventory);
    t.world().insert_resource(inventory);
    t.server({letter(1, "Ann", "", "A", 1), letter_text(1, "look")});
    t.messenger().shown_items = {1, std::vector<friends::ShownItem>{{test_support::set_piece(11), 12, true}}};
    const auto boxes = friends::shown_item_boxes(t.seen(), t.world().resource<orv::ui::Panes>(), inventory);
    // No box means nothing to point at: the run counts as failed before boxes[0] is touched.
    if (boxes.empty()) return false;
    t.pointer((boxes[0].rect.x0 + boxes[0].rect.x1) / 2, (boxes[0].rect.y0 + boxes[0].rect.y1) / 2);
    t.frame();
    t.frame();
    return test_support::set_row_drawn_grey(t.world());
  };
  // A failed expectation in the child process would not reach this one, so the outcome travels as
  // the exit code: 0 for grey rows, 1 otherwise.
  EXPECT_EXIT(std::exit(test_support::with_set_tables(unlit) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
