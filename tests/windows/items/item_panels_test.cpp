// The item windows built from the open windows: the inventory's slots, bag and buttons by the
// hero's class and level, the Expanded Inventory's blocks, the vault and shop panes with the side
// window's grids, the character window in both layouts, and when the parts are rebuilt.
#include "touch_core/touch.hpp"
#include "windows/items/item_panels.hpp"
#include "windows/panels/panel_rig.hpp"
#include "windows_core/dock_layout.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;

// Each helper opens windows through the shared Open resource and then runs one frame, so the parts
// already exist when a test counts them. Settings the first build must see, such as class or
// level, have to be made before the helper is called.
struct Panels : windows_test::PanelRig {
  using PanelRig::PanelRig;
  void show_inventory() {
    open().inventory_open = true;
    frame();
  }
  // The inventory is opened along with the side window, so counts after this call include the
  // inventory's parts too: its exit button and the 64 cells of the bag.
  void side(const std::string& name, std::vector<WindowGrid> grids = {}, bool repairs = false) {
    SideWindow s;
    s.name = name;
    s.grids = std::move(grids);
    s.npc_repairs = repairs;
    open().side = std::move(s);
    open().inventory_open = true;
    frame();
  }
  template <class C>
  std::size_t count() { return tagged<C>().size(); }
  // Sorted because the order a query visits entities in is no part of what is tested. Expected
  // lists must therefore follow the numeric order of WinButtonKind, not the order on screen.
  std::vector<WinButtonKind> win_buttons() {
    std::vector<WinButtonKind> out;
    for (auto [e, b] : world().query<const WinButton>()) out.push_back(b.kind);
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The result is dereferenced unchecked, so pass only kinds for which make_window_grid returns a
// grid.
WindowGrid grid(std::uint8_t kind, float x, float y, int columns, int rows) { return *make_window_grid(kind, x, y, columns, rows); }

TEST(InventoryWindow, SlotsBagPelkAndButtons) {
  Panels t;
  t.show_inventory();
  // The inventory stands in the first column from the right edge, at x 450.
  ASSERT_EQ(t.pictures("newui_item_box.OZT").size(), 64u);
  // Index 9 is the second cell of the second row in a bag eight cells wide: 465 + 20 and 200 + 20.
  // Pictures are 21 units wide on a 20 unit step, so neighbours share a one unit edge.
  EXPECT_EQ(t.pictures("newui_item_box.OZT")[9], (orv::canvas::Virt{485, 220, 506, 241}));
  EXPECT_EQ(t.pictures("newui_item_cap.OZT"), (std::vector<orv::canvas::Virt>{{525, 44, 571, 90}}));
  EXPECT_EQ(t.pictures("newui_item_ring.OZT").size(), 2u);
  EXPECT_EQ(t.count<PelkText>(), 1u);
  EXPECT_EQ(t.count<SetHeader>(), 1u);
  EXPECT_EQ(t.text_of(t.tagged<SetHeader>()[0]), "[Set]");
  EXPECT_EQ(t.count<ExitButton>(), 1u);
  EXPECT_EQ(t.count<RepairButton>(), 1u) << "level 60 with no side window";
  EXPECT_EQ(t.win_buttons(), (std::vector{WinButtonKind::Store, WinButtonKind::ExpandInv}));
  EXPECT_EQ(t.pictures("newui_Bt_openshop.OZT").size(), 1u);
}

TEST(InventoryWindow, TheHeroDecidesTheHelmAndTheButtons) {
  struct Case {
    std::uint32_t class_number;
    std::uint16_t level;
    const char* side;
    std::size_t helms, repairs;
    std::vector<WinButtonKind> buttons;
  };
  // Class 4 has no helm slot. Levels 49 and 50 sit on either side of the repair button's limit,
  // and any side window here removes that button even at level 60. The Store button is missing at
  // level 5 and beside a shop, but stays beside the hero's own store.
  const Case cases[] = {
      {4, 60, "", 0, 1, {WinButtonKind::Store, WinButtonKind::ExpandInv}},
      {1, 49, "", 1, 0, {WinButtonKind::Store, WinButtonKind::ExpandInv}},
      {1, 50, "", 1, 1, {WinButtonKind::Store, WinButtonKind::ExpandInv}},
      {1, 5, "", 1, 0, {WinButtonKind::ExpandInv}},
      {1, 5, "store", 1, 0, {WinButtonKind::ExpandInv}},
      {1, 60, "shop", 1, 0, {WinButtonKind::ExpandInv}},
      {1, 60, "store", 1, 0, {WinButtonKind::Store, WinButtonKind::ExpandInv}},
  };
  for (const Case& c : cases) {
    Panels t;
    t.stats().class_code = c.class_number;
    t.stats().level = c.level;
    // The side helper always sets a SideWindow, even for an empty name, so cases without one must
    // open the inventory alone.
    if (*c.side) t.side(c.side);
    else t.show_inventory();
    const std::string what = std::to_string(c.class_number) + "/" + std::to_string(c.level) + "/" + c.side;
    EXPECT_EQ(t.pictures("newui_item_cap.OZT").size(), c.helms) << what;
    EXPECT_EQ(t.pictures("newui_item_upper.OZT").size(), 1u) << what;
    EXPECT_EQ(t.count<RepairButton>(), c.repairs) << what;
    EXPECT_EQ(t.win_buttons(), c.buttons) << what;
  }
  // The rig's own hero is high enough in level for the Store button, so only its picture changes
  // while the store is open.
  Panels store;
  store.side("store");
  EXPECT_EQ(store.pictures("newui_Bt_closeshop.OZT").size(), 1u);
  EXPECT_TRUE(store.pictures("newui_Bt_openshop.OZT").empty());
}

TEST(ExpandedInventory, OpenedBlocksShowCellsTheOthersTheirNumbers) {
  Panels t;
  t.open().expanded_open = true;
  t.show_inventory();
  EXPECT_EQ(t.pictures("newui_item_add_marking_non.OZJ").size(), 4u);
  for (const char* n : {"1", "2", "3", "4"}) EXPECT_EQ(t.pictures(std::string("newui_item_add_marking_no0") + n + ".OZT").size(), 1u);
  EXPECT_EQ(t.pictures("newui_item_box.OZT").size(), 64u) << "the bag only";

  // The number of opened blocks alone rebuilds the parts.
  t.inventory().open_extensions = 4;
  // Four opened blocks add 128 cells, 32 for each, and their backgrounds go away. The second exit
  // button is the Expanded Inventory's own.
  t.frame();
  EXPECT_TRUE(t.pictures("newui_item_add_marking_non.OZJ").empty());
  EXPECT_EQ(t.pictures("newui_item_box.OZT").size(), 64u + 128u);
  EXPECT_EQ(t.count<ExitButton>(), 2u);
}

TEST(ItemPanels, NothingChangedBuildsNothing) {
  Panels t;
  t.show_inventory();
  // The entities themselves are compared, not their number: a needless rebuild would give the same
  // count with new entities.
  const std::vector<engine::Entity> before = t.tagged<WinPart>();
  t.world().resource_mut<Open>();  // marked changed, the same value
  t.frame();
  t.frame();
  EXPECT_EQ(t.tagged<WinPart>(), before);
  t.open().inventory_open = false;
  t.frame();
  EXPECT_EQ(t.parts(), 0u) << "closing removes every part";
}

TEST(VaultPane, LinesButtonsAndTheVaultGrid) {
  Panels t;
  t.side("vault", {grid(kVaultGrid, 15, 36, 8, 15)});
  EXPECT_EQ(t.count<VaultLine>(), 3u);
  EXPECT_EQ(t.win_buttons(), (std::vector{WinButtonKind::Deposit, WinButtonKind::Withdraw, WinButtonKind::Lock,
                                          WinButtonKind::ExpandInv}));
  // The vault's column stands left of the inventory: 120 cells there, the 64 of the bag.
  std::size_t vault_cells = 0;
  // Vault cells start at 260 + 15 = 275 and the last column at 415, while the bag starts at 465,
  // so x 450 separates the two grids.
  for (const orv::canvas::Virt& r : t.pictures("newui_item_box.OZT")) vault_cells += r.x0 < 450 ? 1 : 0;
  EXPECT_EQ(vault_cells, 120u);
  EXPECT_EQ(t.pictures("newui_Bt_lock02.OZT").size(), 1u);

  // A parked Expanded Vault adds the expansion button; the lock's picture follows the lock.
  t.open().side->parked = grid(kExpandedVaultGrid, -175, 36, 8, 15);
  // Both changes are made before one frame, so a single rebuild has to pick up the parked grid and
  // the lock together.
  t.world().resource_mut<Vault>().locked = true;
  t.frame();
  EXPECT_EQ(t.count<WinButton>(), 5u);
  EXPECT_EQ(t.pictures("newui_Bt_lock.OZT").size(), 1u);
  EXPECT_TRUE(t.pictures("newui_Bt_lock02.OZT").empty());
}

TEST(ShopPane, RepairPartsOnlyWhenTheNpcRepairs) {
  Panels t;
  t.side("shop", {grid(kNpcGoodsGrid, 15, 50, 8, 15)});
  EXPECT_EQ(t.count<RepairButton>(), 0u);
  EXPECT_EQ(t.count<RepairSum>(), 0u);
  EXPECT_EQ(t.count<ExitButton>(), 2u) << "the shop's and the inventory's";
  EXPECT_EQ(t.pictures("newui_item_box.OZT").size(), 120u + 64u);
  std::vector<std::string> texts;
  for (auto [e, text] : t.world().query<const engine::Text>(engine::With<WinPart>{})) texts.push_back(text.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Tax 0%"), texts.end());

  Panels repairs;
  // Only the repairs flag differs from the shop above, so both buttons and the sum line come from
  // it.
  repairs.side("shop", {grid(kNpcGoodsGrid, 15, 50, 8, 15)}, true);
  EXPECT_EQ(repairs.count<RepairButton>(), 2u);
  EXPECT_EQ(repairs.count<RepairSum>(), 1u);
}

TEST(SidePanes, OtherWindowsGetTheirGridsOnly) {
  Panels t;
  // The x of -175 is the usual 15 less one column of 190 units, which puts the grid one column
  // further left than the side window's own.
  t.side("market", {grid(kMarketGrid, -175, 72, 8, 10)});
  EXPECT_TRUE(dock_slots(t.seen()).trading_extra.present);
  EXPECT_EQ(t.count<ExitButton>(), 1u) << "no Expanded Vault pane beside the market";
  EXPECT_EQ(t.pictures("newui_item_box.OZT").size(), 80u + 64u);
  EXPECT_EQ(t.pictures("newui_item_table01(L).OZT").size(), 2u) << "the grid's frame and the bag's";
  EXPECT_EQ(t.pictures("newui_msgbox_back.OZJ").size(), 1u) << "the inventory's back only";
}

TEST(CharacterWindow, SectionsRowsAndButtons) {
  Panels t;
  t.stats().class_code = 5;
  t.open().character_open = true;
  t.frame();
  std::vector<CharLine> lines;
  for (auto [e, line] : t.world().query<const CharLine>()) lines.push_back(line);
  // Class 5 has five lines of kind 8, matching its five plus buttons below; the rig's default
  // class has four buttons.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](CharLine l) { return l.kind == 8; }), 5);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](CharLine l) { return l.kind < 8; }), 8);
  // Rows by the section offsets: section 3 of class 5 has its second row 2 units further right.
  for (auto [e, line, rect] : t.world().query<const CharLine, const orv::canvas::Virt>())
    if (line.kind == 9 && line.section == 3) EXPECT_EQ(rect.x0, 450.0f + (line.row == 0 ? 18.0f : 20.0f));
  const std::vector<engine::Entity> plus = t.tagged<StatButton>();
  ASSERT_EQ(plus.size(), 5u);
  for (engine::Entity e : plus)
    if (t.world().get<StatButton>(e)->row == 4) EXPECT_EQ(t.rect_of(e), (orv::canvas::Virt{610, 352, 626, 367})) << "at y 350";
  EXPECT_EQ(t.win_buttons(), (std::vector{WinButtonKind::Quest, WinButtonKind::Pet}));
  ASSERT_EQ(t.pictures("newui_chainfo_btn_master.OZT").size(), 1u) << "drawn, but no button";

  // Under a finger the plus pictures grow about the same centre.
  orv::touch::set_touch_active(true);
  Panels finger;
  finger.open().character_open = true;
  finger.frame();
  // The touch flag lives outside the rig and would carry over into later tests. The parts built
  // above keep their size after it is cleared.
  orv::touch::set_touch_active(false);
  // The plus grows from 16 x 15 to 28 x 26 units. Its centre stays at x 618, the same as 610..626,
  // and at y 129.5.
  EXPECT_EQ(finger.rect_of(finger.tagged<StatButton>()[0]), (orv::canvas::Virt{604, 116.5f, 632, 142.5f}));
}

TEST(DockedLayout, OnlyTheTwoPanelsAndTheStatsSlotAreBuilt) {
  Panels t;
  Open& o = t.open();
  o.inventory_open = true;
  o.dock.docked = true;
  // Two panels of 288 units side by side; eight bag columns of 34 take 272, so the bag fits in
  // one.
  o.dock.panels = {PanelRect{64, 0, 352, 429}, PanelRect{352, 0, 640, 429}};
  o.dock.cell = 34;
  // The slots decide what a docked panel holds: the stats are built although this test never sets
  // character_open.
  o.dock.slots = {Spot::stats(), Spot::bag()};
  // Running the build system alone leaves the hand-set dock as it is. The flush applies the queued
  // spawns and removals before anything is counted.
  t.world().run_system(build_item_panels);
  t.world().flush();
  EXPECT_EQ(t.pictures("newui_item_box.OZT").size(), 64u) << "the docked bag";
  EXPECT_EQ(t.count<PelkText>(), 1u);
  EXPECT_EQ(t.count<StatButton>(), 4u);
  // The stats panel keeps inside its slot even where it is narrower than the panel's 262 units plus margins.
  for (auto [e, line, rect] : t.world().query<const CharLine, const orv::canvas::Virt>()) {
    if (line.kind < 3) continue;
    EXPECT_GE(rect.x0, 64.0f);
    EXPECT_LE(rect.x1, 352.0f);
  }
  EXPECT_EQ(t.count<Tab>(), 6u) << "three tabs in each panel";

  // Only the slots change here, with the same rectangles and open windows, so this also shows that
  // a new slot choice is enough to rebuild the parts and drop the old stat lines.
  t.open().dock.slots = {Spot::equip(), Spot::bag()};
  t.world().run_system(build_item_panels);
  t.world().flush();
  EXPECT_EQ(t.count<CharLine>(), 0u);
  EXPECT_EQ(t.pictures("newui_item_upper.OZT").size(), 1u);
}

}  // namespace
