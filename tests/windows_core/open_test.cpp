// The open-windows record: the current slot pair, the side window's dock spots and tab choices,
// hiding and showing the Expanded Vault.
#include "windows_core/ask.hpp"
#include "windows_core/item_kinds.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

namespace orv::windows {
namespace {

// Every grid gets the same size and place, because these tests depend on grid kinds and their
// order alone.
SideWindow open_side(std::string name, std::initializer_list<std::uint8_t> kinds) {
  SideWindow s;
  s.name = std::move(name);
  for (std::uint8_t k : kinds) s.grids.push_back(*make_window_grid(k, 0, 0, 8, 15));
  return s;
}

// An empty stored pair is worked out anew from the side window at each call. A stored pair
// overrides that, and a closed slot counts as stored.
TEST(SlotPair, DefaultUntilASlotIsChosen) {
  Open o;
  EXPECT_EQ(current_slot_pair(o), (SlotPair{Spot::equip(), Spot::bag()}));
  o.side = open_side("vault", {kVaultGrid});
  EXPECT_EQ(current_slot_pair(o), (SlotPair{Spot::dock(kVaultGrid), Spot::bag()}));
  o.side = open_side("shop", {});
  EXPECT_EQ(current_slot_pair(o), (SlotPair{Spot::equip(), Spot::bag()})) << "no grid, no dock spot";
  o.dock.slots = {Spot::none(), Spot::bag()};
  EXPECT_EQ(current_slot_pair(o), (SlotPair{Spot::none(), Spot::bag()})) << "a closed slot stays closed";
  EXPECT_EQ(packed_pair(o.dock.slots), 0x00040001u);
  EXPECT_EQ(pair_text({Spot::pack(2), Spot::dock(251)}), "(Pack 2, Dock 251)");
}

// The vault answers with fixed spots, its own grid and then the expanded one, so a listed grid 5
// adds nothing.
TEST(WindowCodeList, VaultMarketAndOthers) {
  Open o;
  EXPECT_TRUE(window_code_list(o).empty());
  o.side = open_side("vault", {kVaultGrid, 5});
  EXPECT_EQ(window_code_list(o), (std::vector<Spot>{Spot::dock(2)}));
  o.side->parked = *make_window_grid(kExpandedVaultGrid, -175, 36, 8, 15, 120);
  // A parked grid still has its spot, so it can be chosen for a slot while it is hidden.
  EXPECT_EQ(window_code_list(o), (std::vector<Spot>{Spot::dock(2), Spot::dock(251)})) << "parked";
  o.side = open_side("vault", {kExpandedVaultGrid, kVaultGrid});
  EXPECT_EQ(window_code_list(o), (std::vector<Spot>{Spot::dock(2), Spot::dock(251)})) << "listed: once, at the end";
  o.side = open_side("market", {1, 2});
  // The market has one spot of its own, 250, whatever grids it lists.
  EXPECT_EQ(window_code_list(o), (std::vector<Spot>{Spot::dock(250)}));
  o.side = open_side("shop", {0, 1, 0});
  // Other windows give one spot per grid, in list order, with repeats kept.
  EXPECT_EQ(window_code_list(o), (std::vector<Spot>{Spot::dock(0), Spot::dock(1), Spot::dock(0)}));
}

TEST(SpotChoices, WithAndWithoutASideWindow) {
  Open o;
  EXPECT_EQ(spot_choices(o, true),
            (std::vector<Spot>{Spot::equip(), Spot::stats(), Spot::bag(), Spot::pack(1), Spot::pack(2)}));
  o.side = open_side("market", {});
  // The market has no grids here, yet its spot still leads the choices.
  EXPECT_EQ(spot_choices(o, false), (std::vector<Spot>{Spot::dock(250), Spot::equip(), Spot::bag()}));
}

TEST(ExpandedVault, ParkedAndShownNeverWithTheExpandedInventory) {
  Open o;
  o.side = open_side("vault", {kVaultGrid, kExpandedVaultGrid});
  o.side->grids[1].items[3] = windows_test::item_of(0, 1);
  // The hold names a grid kind and a slot. Parking that grid takes its source off the list, so the
  // hold must be dropped with it.
  o.held = {true, kExpandedVaultGrid, 3};
  toggle_expanded_vault(o, false);
  ASSERT_TRUE(o.side->parked);
  EXPECT_EQ(o.side->grids.size(), 1u);
  EXPECT_EQ(o.side->parked->items.size(), 1u);
  EXPECT_FALSE(o.held.held) << "its item was in hand";
  // Hiding twice must not overwrite the parked grid with nothing, as its items would be lost.
  toggle_expanded_vault(o, false);
  EXPECT_TRUE(o.side->parked) << "nothing listed to park: the parked grid stays";

  o.expanded_open = true;
  // Showing moves the parked grid back to the end of the list, and closes the Expanded Inventory
  // since the two are not open together.
  toggle_expanded_vault(o, true);
  EXPECT_FALSE(o.expanded_open);
  EXPECT_FALSE(o.side->parked);
  ASSERT_EQ(o.side->grids.size(), 2u);
  EXPECT_EQ(o.side->grids.back().kind, kExpandedVaultGrid);

  Open shop;
  shop.side = open_side("shop", {kExpandedVaultGrid});
  // The window's name decides, not the grid: a shop with the same kind of grid parks nothing.
  toggle_expanded_vault(shop, false);
  EXPECT_FALSE(shop.side->parked) << "only the vault";
}

// The question is added at the back, so the box at the front stays the one shown. The id and value
// travel with it, to tell later what the answer belongs to.
TEST(OpenAsk, QueuesAQuestionBehindTheShownBox) {
  ui::Asks asks;
  asks.tell("first");
  open_ask(asks, "sell", 42, "Sell it?");
  ASSERT_EQ(asks.queue.size(), 2u);
  EXPECT_EQ(asks.queue[0].text, "first");
  const ui::Ask& q = asks.queue[1];
  EXPECT_EQ(q.id, "sell");
  EXPECT_EQ(q.value, 42);
  EXPECT_TRUE(q.two_buttons);
}

}  // namespace
}  // namespace orv::windows
