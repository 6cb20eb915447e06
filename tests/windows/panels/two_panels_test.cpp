// The docked layout's two panels: their tabs and labels, the equipment and bag contents by the
// hero, the packs not opened, and a scrolled vault grid's rows and money parts.
#include "windows/items/item_panels.hpp"
#include "windows/panels/panel_rig.hpp"
#include "windows/panels/two_panels.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;

// Checks what the docked layout's two panels show: tab labels, equipment and bag parts by class
// and level, the badges of closed packs, and the vault's row text and money lines. Docked::show
// writes the docked state into Open, clears the parts of an earlier build and runs
// build_item_panels once, so the hero's stats, the open packs and the side window must be set
// before it is called. The results are then read by picture, component or text. The label test
// calls tab_label directly and needs no world.
struct Docked : windows_test::PanelRig {
  // Both slots as given, 288 units wide each, cell 34, and the parts built once.
  void show(Spot a, Spot b) {
    Open& o = open();
    o.inventory_open = true;
    o.dock.docked = true;
    o.dock.panels = {PanelRect{64, 0, 352, 429}, PanelRect{352, 0, 640, 429}};
    o.dock.cell = 34;
    o.dock.slots = {a, b};
    // Parts from an earlier show would be counted again by a test that calls it twice. tagged
    // returns a list of its own, so despawning does not disturb a running query.
    for (engine::Entity e : tagged<WinPart>()) world().despawn(e);
    world().run_system(build_item_panels);
    world().flush();
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto [e, text] : world().query<const engine::Text>(engine::With<WinPart>{})) out.push_back(text.text);
    return out;
  }
  bool shows(const std::string& text) {
    const std::vector<std::string> all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
};

TEST(TwoPanels, TabLabels) {
  // A pack spot covers two packs, 2n - 1 and 2n, so spot 2 is labelled "3-4".
  EXPECT_EQ(tab_label(Spot::pack(1), kNoTradingKind, 50), "1-2");
  EXPECT_EQ(tab_label(Spot::pack(2), kNoTradingKind, 50), "3-4");
  EXPECT_EQ(tab_label(Spot::dock(kExpandedVaultGrid), kNoTradingKind, 50), "Vault 2");
  EXPECT_EQ(tab_label(Spot::dock(kNpcGoodsGrid), kNoTradingKind, 50), "Shop");
  EXPECT_EQ(tab_label(Spot::dock(6), 2, 89), "Mix");
  // Dock 6 has no fixed name: with the same trading kind 2 its label changes between level 89 and
  // level 90.
  EXPECT_EQ(tab_label(Spot::dock(6), 2, 90), "Zaldrin Machine");
  EXPECT_EQ(tab_label(Spot::dock(kMarketGrid), 3, 89), "Market");
  EXPECT_EQ(tab_label(Spot::dock(0), 0, 79), "Store");
}

TEST(TwoPanels, TheSameSpotInBothPanelsIsSelectedInBoth) {
  Docked t;
  t.show(Spot::bag(), Spot::bag());
  std::size_t white = 0, selected = 0;
  // Counts the tabs that stand for the bag, one in each panel; whether they are drawn as selected
  // is told by the white labels below.
  for (auto [e, tab, rect] : t.world().query<const Tab, const orv::canvas::Virt>())
    if (same_spot(tab.spot, Spot::bag())) ++selected;
  EXPECT_EQ(selected, 2u);
  for (auto [e, text, colour] : t.world().query<const engine::Text, const engine::TextColor>(engine::With<WinPart>{}))
    if (text.text == "Bag" && colour.color == engine::colors::white) ++white;
  EXPECT_EQ(white, 2u);
}

TEST(TwoPanels, TheBagAndTheEquipmentFollowTheHero) {
  struct Case {
    std::uint32_t class_number;
    std::uint16_t level;
    std::size_t helms, stores, repairs;
  };
  // Class 4 has no helm place but both buttons at level 60. For class 1 the level decides: 5 has
  // neither button, 49 has the store without repair, and 50 has both.
  for (const Case& c : {Case{4, 60, 0, 1, 1}, Case{1, 5, 1, 0, 0}, Case{1, 49, 1, 1, 0}, Case{1, 50, 1, 1, 1}}) {
    Docked t;
    t.stats().class_code = c.class_number;
    t.stats().level = c.level;
    t.show(Spot::equip(), Spot::bag());
    EXPECT_EQ(t.pictures("newui_item_cap.OZT").size(), c.helms) << c.class_number << "/" << c.level;
    EXPECT_EQ(t.pictures("newui_Bt_openshop.OZT").size(), c.stores) << c.class_number << "/" << c.level;
    EXPECT_EQ(t.tagged<RepairButton>().size(), c.repairs) << c.class_number << "/" << c.level;
  }
}

TEST(TwoPanels, PacksNotOpenedShowTheirBadges) {
  Docked t;
  // With one pack opened, spot 2 covers packs 3 and 4, both closed, so each has its number badge
  // and a closed mark. Spot 1 is mixed: pack 1 has its title and pack 2 its badge.
  t.inventory().open_extensions = 1;
  t.show(Spot::pack(2), Spot::bag());
  EXPECT_EQ(t.pictures("newui_item_add_marking_no03.OZT").size(), 1u);
  EXPECT_EQ(t.pictures("newui_item_add_marking_no04.OZT").size(), 1u);
  EXPECT_EQ(t.pictures("newui_item_add_marking_non.OZJ").size(), 2u);
  t.show(Spot::pack(1), Spot::bag());
  EXPECT_TRUE(t.shows("Pack 1"));
  EXPECT_EQ(t.pictures("newui_item_add_marking_no02.OZT").size(), 1u);
}

TEST(TwoPanels, AScrolledVaultGridCountsAtLeastEightRows) {
  struct Case {
    int rows;  // 0: no vault grid
    std::uint8_t top;
    const char* text;
  };
  // Eight rows are in view, so the last one shown is top + 8: a top of 3 gives rows 4 to 11. A
  // grid of 5 rows is counted as 8, and with no grid at all the count is 15.
  for (const Case& c : {Case{5, 0, "Rows 1-8 of 8"}, Case{15, 3, "Rows 4-11 of 15"}, Case{0, 0, "Rows 1-8 of 15"}}) {
    Docked t;
    SideWindow vault;
    vault.name = "vault";
    if (c.rows) vault.grids.push_back(*make_window_grid(kVaultGrid, 15, 36, 8, c.rows));
    t.open().side = std::move(vault);
    // One entry for each panel, counted from 0. show leaves these alone, so they can be set ahead
    // of it.
    t.open().dock.first_rows = {c.top, 0};
    t.show(Spot::dock(kVaultGrid), Spot::bag());
    EXPECT_TRUE(t.shows(c.text)) << c.text;
    EXPECT_EQ(t.tagged<VaultLine>().size(), 2u) << "the fee and the vault's pelk";
  }
  Docked t;
  SideWindow vault;
  vault.name = "vault";
  vault.grids.push_back(*make_window_grid(kExpandedVaultGrid, -175, 36, 8, 15));
  t.open().side = std::move(vault);
  t.show(Spot::dock(kExpandedVaultGrid), Spot::bag());
  EXPECT_TRUE(t.tagged<VaultLine>().empty()) << "the Expanded Vault has no money of its own";
  std::size_t slot_closes = 0;
  // Each panel has one X of this kind, so the bag's closes its slot as well.
  for (auto [e, exit] : t.world().query<const ExitButton>()) slot_closes += exit.kind == ExitKind::Slot ? 1 : 0;
  EXPECT_EQ(slot_closes, 2u) << "the Expanded Vault's X closes its slot";
}

}  // namespace
