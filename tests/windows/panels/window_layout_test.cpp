// The two window layouts: the right edge, the docked geometry, the slot pair as the character
// window and the side window come and go, the tabs, and the docked grid's wheel.
#include "windows/panels/window_layout.hpp"

#include "engine/input/events.hpp"
#include "engine/ui/interaction.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/components.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;

// Feeds hand-made LayoutInputs, an Open and a LayoutMemory to lay_out_windows and checks what it
// writes into Open's dock: the right edge, whether the windows are docked, and which spot each of
// the two slots shows. The same Open and memory go through several passes in a row, because the
// slots depend on what was shown before as well as on what is open now. The defaults here, a small
// screen 640 wide, dock as soon as the inventory opens. The tab test runs whole frames in a rig
// instead, and the wheel test scrolls a grid that a layout pass has docked.
LayoutInputs layout_screen(float width = 640, bool small = true) {
  LayoutInputs in;
  in.window_width = width;
  in.small_screen = small;
  return in;
}

TEST(WindowLayout, RightEdgeAndCellSizeOfEveryScreen) {
  Open o;
  LayoutMemory last;
  EXPECT_EQ(lay_out_windows(o, last, layout_screen(1280)), 1280.0f) << "a wide screen at canvas scale 1";
  LayoutInputs inset = layout_screen(1280);
  inset.right_inset = 40;
  lay_out_windows(o, last, inset);
  EXPECT_EQ(o.dock.right_edge, 1240.0f) << "the panels keep out of the right safe-area inset";
  // The inset of 40 stays set on purpose: 1280 pixels at scale 2 are 640 canvas units, and any
  // share of the inset would make the edge smaller.
  inset.small_touch = true;
  inset.fit.scale = 2;
  lay_out_windows(o, last, inset);
  EXPECT_EQ(o.dock.right_edge, 640.0f) << "a small touch screen ignores the inset";
  EXPECT_EQ(o.dock.corner_margin, 15.0f);

  // The outer edges reach the clamp: 0 and 200 would give cells below 16, and 5000 would give 306,
  // far above 43.
  for (float edge : {0.0f, 200.0f, 640.0f, 5000.0f}) {
    const DockGeometry g = dock_geometry(edge, 0);
    EXPECT_GE(g.cell, 16.0f) << edge;
    EXPECT_LE(g.cell, 43.0f) << edge;
    EXPECT_EQ(g.slot1.x1, edge);
    EXPECT_EQ(g.slot1.x0 - g.slot0.x1, 4.0f);
  }
  EXPECT_EQ(dock_geometry(640, 0).cell, 34.0f) << "floor((640 - 92) / 16)";
}

TEST(WindowLayout, DockedOnlyWithTheInventoryAndADockingSideWindow) {
  Open o;
  LayoutMemory last;
  lay_out_windows(o, last, layout_screen());
  EXPECT_FALSE(o.dock.docked) << "the inventory is closed";
  o.inventory_open = true;
  lay_out_windows(o, last, layout_screen(640, false));
  EXPECT_FALSE(o.dock.docked) << "not a small screen";
  lay_out_windows(o, last, layout_screen());
  EXPECT_TRUE(o.dock.docked);
  EXPECT_EQ(o.dock.slots, (SlotPair{Spot::equip(), Spot::bag()}));
  o.side = SideWindow{.name = "party"};
  lay_out_windows(o, last, layout_screen());
  EXPECT_FALSE(o.dock.docked) << "a side window without a trading kind";
  // Only the name differs from the party window, so the name decides whether a side window docks.
  o.side = SideWindow{.name = "trade"};
  lay_out_windows(o, last, layout_screen());
  EXPECT_TRUE(o.dock.docked);
}

TEST(WindowLayout, TheCharacterWindowTakesAndGivesBackASlot) {
  struct Case {
    SlotPair before, with_stats, after;
  };
  // The stats take the equipment's slot or an empty one, never the bag's. On closing, the slot
  // goes to the equipment even if it was empty before, as in the second case.
  for (const Case& c : {Case{{Spot::equip(), Spot::bag()}, {Spot::stats(), Spot::bag()}, {Spot::equip(), Spot::bag()}},
                        Case{{Spot::none(), Spot::bag()}, {Spot::stats(), Spot::bag()}, {Spot::equip(), Spot::bag()}},
                        Case{{Spot::bag(), Spot::equip()}, {Spot::bag(), Spot::stats()}, {Spot::bag(), Spot::equip()}},
                        // The other slot shows the equipment already: the stats' slot closes.
                        Case{{Spot::equip(), Spot::none()}, {Spot::equip(), Spot::stats()}, {Spot::equip(), Spot::none()}}}) {
    Open o;
    o.inventory_open = true;
    LayoutMemory last;
    lay_out_windows(o, last, layout_screen());
    // The first pass docks the windows and fills in the default pair, so the case's own pair must
    // be written after it. Another pass follows with the character window still closed, which
    // leaves its opening as the only change before the next one.
    o.dock.slots = c.before;
    lay_out_windows(o, last, layout_screen());
    o.character_open = true;
    lay_out_windows(o, last, layout_screen());
    EXPECT_EQ(o.dock.slots, c.with_stats) << pair_text(c.before);
    o.character_open = false;
    lay_out_windows(o, last, layout_screen());
    EXPECT_EQ(o.dock.slots, c.after) << pair_text(c.before);
  }
  // The same round trip from the default pair, with no slot written by hand.
  Open o;
  o.inventory_open = true;
  LayoutMemory last;
  lay_out_windows(o, last, layout_screen());
  o.character_open = true;
  lay_out_windows(o, last, layout_screen());
  o.character_open = false;
  lay_out_windows(o, last, layout_screen());
  EXPECT_EQ(o.dock.slots, (SlotPair{Spot::equip(), Spot::bag()}));
}

TEST(WindowLayout, SlotsKeepOfferedSpotsAndTheExpandedVaultFollowsItsSlot) {
  Open o;
  o.inventory_open = true;
  o.side = SideWindow{.name = "vault"};
  o.side->grids.push_back(*make_window_grid(kVaultGrid, 15, 36, 8, 15));
  // The expanded grid starts parked, outside the side window's grids, since no slot shows it yet.
  o.side->parked = *make_window_grid(kExpandedVaultGrid, -175, 36, 8, 15, 120);
  LayoutMemory last;
  lay_out_windows(o, last, layout_screen());
  EXPECT_EQ(o.dock.slots, (SlotPair{Spot::dock(kVaultGrid), Spot::bag()}));
  o.dock.slots[1] = Spot::dock(kExpandedVaultGrid);
  lay_out_windows(o, last, layout_screen());
  EXPECT_FALSE(o.side->parked) << "a slot shows it: the grid comes back";
  o.dock.slots[1] = Spot::bag();
  lay_out_windows(o, last, layout_screen());
  EXPECT_TRUE(o.side->parked) << "switched away: parked again";
  // A spot that is not on offer is replaced, not left blank. Slot 1 shows the bag, so slot 0 gets
  // the vault again.
  o.dock.slots[0] = Spot::pack(1);
  lay_out_windows(o, last, layout_screen());
  EXPECT_EQ(o.dock.slots[0], Spot::dock(kVaultGrid)) << "no packs open: the first choice the other slot lacks";
}

TEST(SlotTabs, ChoosingTheOtherSlotsSpotSwapsThem) {
  windows_test::WindowsRig t;
  t.open().inventory_open = true;
  t.open().dock.slots = {Spot::equip(), Spot::bag()};
  // Rows other than zero, so that the reset after the swap can be seen.
  t.open().dock.first_rows = {3, 3};
  // A tab of slot 0 that offers the bag, which slot 1 already shows; without the swap both slots
  // would show it.
  const engine::Entity tab = t.world().spawn(engine::Node{}, Tab{0, Spot::bag()}, engine::Interaction::None);
  // One frame passes with the tab at rest, so the press that follows is a change.
  t.frame();
  *t.world().get_mut<engine::Interaction>(tab) = engine::Interaction::Pressed;
  t.frame();
  EXPECT_EQ(t.seen().dock.slots, (SlotPair{Spot::bag(), Spot::equip()}));
  EXPECT_EQ(t.seen().dock.first_rows, (std::array<std::uint8_t, 2>{0, 0}));
}

TEST(DockedGrid, TheWheelScrollsAFifteenRowVaultToItsLastRow) {
  Open o;
  o.inventory_open = true;
  o.side = SideWindow{.name = "vault"};
  o.side->grids.push_back(*make_window_grid(kVaultGrid, 15, 36, 8, 15));
  LayoutMemory last;
  lay_out_windows(o, last, layout_screen());
  ASSERT_EQ(o.dock.slots[0], Spot::dock(kVaultGrid));
  const PanelRect slot = o.dock.panels[0];
  const float x = slot.x0 + 10, y = 100;
  EXPECT_TRUE(scroll_first_row(o, x, y, -3.0f)) << "the wheel towards the user scrolls down";
  EXPECT_EQ(o.dock.first_rows[0], 3);
  // From row 3, twenty more would be row 23; the scroll stops at 15 - 8 = 7 and still reports true
  // because the row moved.
  EXPECT_TRUE(scroll_first_row(o, x, y, -20.0f));
  EXPECT_EQ(o.dock.first_rows[0], 7) << "15 rows, 8 shown";
  // Already at the last row: nothing moves, so the wheel is reported as not used.
  EXPECT_FALSE(scroll_first_row(o, x, y, -1.0f));
  EXPECT_FALSE(scroll_first_row(o, o.dock.panels[1].x0 + 10, y, 2.0f)) << "the bag's slot does not scroll";
  o.held = {true, 0, 12};
  EXPECT_FALSE(scroll_first_row(o, x, y, 2.0f)) << "not while an item is held";
  o.held.held = false;
  // A fraction does not add a row: 1.4 upwards moves one row, from 7 to 6.
  EXPECT_TRUE(scroll_first_row(o, x, y, 1.4f));
  EXPECT_EQ(o.dock.first_rows[0], 6);
}

}  // namespace
