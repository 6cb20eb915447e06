// The side windows from the server: item lists of the shop and the vault, the Expanded Vault's
// split, the price lists, the move and sale answers, the buy refusal and the vault's answers.
#include "windows/panels/server_contents.hpp"

#include "windows/windows_rig.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orv::windows;
using orv::net::ItemEntry;
using Bytes = std::vector<std::uint8_t>;

// The compact wire form: kind, level, durability, no optional bytes.
Bytes wire_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  // The first byte holds the group in its upper four bits and the index's bits from 8 up in the
  // lower four; the second byte holds the rest of the index. Group 14, index 1 gives 0xE0, 0x01.
  // An index above 0xFFF would run into the group's bits. The last byte is the option flags, 0 so
  // that nothing has to follow.
  return {static_cast<std::uint8_t>(group << 4 | index >> 8), static_cast<std::uint8_t>(index & 0xFF), level, 20, 0};
}
const Bytes kBroken = {0x00, 0x01, 0, 10, 0x01};  // the option flag without its byte

// Runs apply_side_window_event on an Open and a Hero of its own, with no world behind them. Each
// call gets targets with an empty sold list, so the sold slots are gathered here across calls. A
// talk is already under way from the constructor, because an item list that comes without one
// opens no window.
struct Contents {
  Open open;
  Hero hero;
  std::vector<std::uint8_t> sold;
  void apply(orv::net::NetEvent e) {
    SideEventTargets t{open, hero, {}};
    apply_side_window_event(t, e);
    sold.insert(sold.end(), t.sold.begin(), t.sold.end());
  }
  Contents() { open.talk = Open::Talk{"Hild", 120, 130}; }
};

TEST(ItemList, VaultListsSplitAtSlot120) {
  Contents c;
  // The talk's answer has to come before the list: it makes the next list a vault's, while a list
  // without it opens a shop.
  c.apply(orv::net::NpcTalk{2});
  // The slots lie on both sides of the split. 0 and 119 stay in the vault's grid; 120 and 239 go
  // to the parked grid and are counted from its first slot, so they become cells 0 and 119.
  c.apply(orv::net::ItemList{{{0, wire_item(0, 1)}, {119, wire_item(0, 2)}, {120, wire_item(0, 3)}, {239, wire_item(0, 4)}}});
  ASSERT_TRUE(c.open.side);
  const SideWindow& s = *c.open.side;
  EXPECT_EQ(s.name, "vault");
  EXPECT_EQ(s.npc_name, "Hild");
  ASSERT_EQ(s.grids.size(), 1u);
  EXPECT_EQ(s.grids[0].kind, kVaultGrid);
  EXPECT_EQ(s.grids[0].items.size(), 2u);
  EXPECT_TRUE(s.grids[0].items.contains(119));
  ASSERT_TRUE(s.parked) << "the Expanded Vault starts hidden";
  EXPECT_EQ(s.parked->kind, kExpandedVaultGrid);
  EXPECT_EQ(s.parked->first_slot, 120);
  EXPECT_EQ(s.parked->items.begin()->first, 0);
  EXPECT_EQ(s.parked->items.rbegin()->first, 119);
  EXPECT_FALSE(s.npc_repairs) << "a vault never repairs";
  EXPECT_TRUE(c.open.inventory_open);

  Contents plain;
  plain.apply(orv::net::NpcTalk{2});
  plain.apply(orv::net::ItemList{{{3, wire_item(0, 1)}}});
  EXPECT_FALSE(plain.open.side->parked) << "not extended, nothing above 119";
  Contents extended;
  // Either sign is enough for an Expanded Vault: an item in slot 120 or above, or this flag on the
  // hero, here with only slot 3 filled.
  extended.hero.vault_extended = true;
  extended.apply(orv::net::NpcTalk{2});
  extended.apply(orv::net::ItemList{{{3, wire_item(0, 1)}}});
  ASSERT_TRUE(extended.open.side->parked);
  EXPECT_TRUE(extended.open.side->parked->items.empty());
}

TEST(ItemList, ShopListsDropBadItemsAndRepeatedSlotsAndNeedATalk) {
  Contents c;
  c.open.npc_class = 246;
  // The held item and the dock slots are set away from their defaults, so that the list's reset of
  // both shows below.
  c.open.held = {true, 0, 12};
  c.open.dock.slots = {Spot::none(), Spot::bag()};
  // The broken item in slot 1 is dropped without stopping the entries after it, and slot 2 comes
  // twice, which leaves slots 0, 2 and 5.
  c.apply(orv::net::ItemList{
      {{0, wire_item(0, 1)}, {1, kBroken}, {2, wire_item(0, 2)}, {2, wire_item(0, 3)}, {5, wire_item(14, 1)}}});
  ASSERT_TRUE(c.open.side);
  EXPECT_EQ(c.open.side->name, "shop");
  EXPECT_TRUE(c.open.side->npc_repairs);
  const WindowGrid& goods = c.open.side->grids.at(0);
  EXPECT_EQ(goods.kind, kNpcGoodsGrid);
  EXPECT_EQ(goods.items.size(), 3u) << "5 entries, 2 hidden";
  EXPECT_EQ(goods.items.at(2).index, 3) << "the later entry of a slot stays";
  EXPECT_FALSE(c.open.held.held);
  EXPECT_EQ(c.open.dock.slots, (SlotPair{})) << "back to Auto/Auto";

  Contents late;
  late.open.talk.reset();
  late.apply(orv::net::ItemList{{{0, wire_item(0, 1)}}});
  EXPECT_FALSE(late.open.side) << "the talk ended before the list came";
}

TEST(PriceList, LowestPricePerKindAndSlotPrices) {
  Contents c;
  c.apply(orv::net::ItemList{{{4, wire_item(0, 1)}}});
  // Builds the raw price message: a four-byte header with code 0x7B, the count, then nine bytes an
  // entry, low bytes first. Index 300 goes out as 0x2C, 0x01 and price 900 as 0x84, 0x03, 0, 0.
  // Passing a count overrides the true number of entries, to make a message that claims more than
  // it holds. The header's length bytes stay 0.
  auto prices = [](std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint16_t, std::uint8_t, std::uint32_t>> entries,
                   std::optional<std::uint16_t> count = std::nullopt) {
    Bytes p = {0xC2, 0, 0, 0x7B};
    const std::uint16_t n = count.value_or(static_cast<std::uint16_t>(entries.size()));
    p.push_back(static_cast<std::uint8_t>(n));
    p.push_back(static_cast<std::uint8_t>(n >> 8));
    for (auto [slot, group, index, level, price] : entries) {
      p.insert(p.end(), {slot, group, static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8), level});
      for (int k = 0; k < 4; ++k) p.push_back(static_cast<std::uint8_t>(price >> (8 * k)));
    }
    return orv::net::NetEvent{orv::net::Raw{p}};
  };
  c.apply(prices({{4, 0, 1, 0, 900}, {0xFF, 7, 300, 2, 50}}));
  // A higher price for the same kind and slot separates the two stores: the price by kind keeps
  // the lower 900, the price by slot takes the newer 1000.
  c.apply(prices({{4, 0, 1, 0, 1000}}));
  const SideWindow& s = *c.open.side;
  EXPECT_EQ(s.npc_prices.at(PriceKey{1, 0, 0}), 900u) << "the lowest price seen stays";
  // PriceKey takes the index before the group, the other way round from the message: the entry
  // with group 7, index 300, level 2 is found as {300, 7, 2}.
  EXPECT_EQ(s.npc_prices.at(PriceKey{300, 7, 2}), 50u);
  EXPECT_EQ(s.grids[0].prices.at(4), 1000u) << "the slot's price is replaced";
  EXPECT_EQ(s.grids[0].prices.size(), 1u) << "slot 255: no slot";

  // This has to be a copy, since s refers to the window itself and would change along with it.
  const SideWindow before = s;
  // Two entries are claimed and one is there. That one is complete and its price of 1 would beat
  // 900, so the check also shows that no entry is applied before the count is found wrong.
  c.apply(prices({{4, 0, 1, 0, 1}}, 2));
  EXPECT_EQ(*c.open.side, before) << "a count past the message's end changes nothing";
  Contents vault;
  vault.apply(orv::net::NpcTalk{2});
  vault.apply(orv::net::ItemList{{{4, wire_item(0, 1)}}});
  vault.apply(prices({{4, 0, 1, 0, 5}}));
  EXPECT_TRUE(vault.open.side->npc_prices.empty()) << "only in a shop";
}

TEST(MoveAnswers, IntoTheExpandedVaultAndOutOfTheVault) {
  Contents c;
  c.apply(orv::net::NpcTalk{2});
  // Slot 125 brings the parked grid into being, with the item at cell 125 - 120 = 5; slot 7 stays
  // in the vault's own grid.
  c.apply(orv::net::ItemList{{{7, wire_item(0, 1)}, {125, wire_item(0, 2)}}});
  // A move into vault slot 130 lands in the parked Expanded Vault at cell 10.
  c.apply(orv::net::ItemMoved{2, 130, wire_item(0, 9)});
  EXPECT_EQ(c.open.side->parked->items.at(10).index, 9);

  // Out of the vault into the bag: the vault cell empties.
  c.open.pending = {true, kVaultGrid, 7};
  // The answer names only where the item went. The cell to empty is known from the pending mark
  // alone, so the mark must be set before the answer comes.
  c.apply(orv::net::ItemMoved{0, 20, wire_item(0, 1)});
  EXPECT_FALSE(c.open.side->grids[0].items.contains(7));
  EXPECT_FALSE(c.open.pending.held);

  // Refused: only the pending mark goes.
  c.open.pending = {true, kExpandedVaultGrid, 5};
  // A target of 0xFF is the refusal. The item at cell 5 must stay, since it never left.
  c.apply(orv::net::ItemMoved{0xFF, 0, std::nullopt});
  EXPECT_FALSE(c.open.pending.held);
  EXPECT_TRUE(c.open.side->parked->items.contains(5));
}

TEST(MoveAnswers, TheStoreSectionShowsInTheStoresGridAndGoodsNeverReceive) {
  Contents c;
  c.open.side = SideWindow{.name = "store"};
  // The grid's first slot is 204, so the inventory's slot 210 shows at cell 210 - 204 = 6.
  WindowGrid store = *make_window_grid(4, 0, 0, 8, 4, 204);
  c.open.side->grids.push_back(store);
  c.open.side->grids.push_back(*make_window_grid(kNpcGoodsGrid, 0, 0, 8, 4));
  c.apply(orv::net::ItemMoved{0, 210, wire_item(0, 5)});
  EXPECT_EQ(c.open.side->grids[0].items.at(6).index, 5);
  c.apply(orv::net::ItemMoved{kNpcGoodsGrid, 1, wire_item(0, 5)});
  EXPECT_TRUE(c.open.side->grids[1].items.empty());
}

TEST(SaleAnswers, TheSoldInventoryItemGoes) {
  Contents c;
  // The sale answer carries no slot; the one reported as sold, 30, is taken from the pending mark.
  c.open.pending = {true, 0, 30};
  c.apply(orv::net::Sold{5000, true});
  EXPECT_EQ(c.sold, (std::vector<std::uint8_t>{30}));
  EXPECT_FALSE(c.open.pending.held);
  c.open.pending = {true, 0, 31};
  c.apply(orv::net::Sold{5000, false});
  c.apply(orv::net::Sold{5000, true});
  EXPECT_EQ(c.sold.size(), 1u) << "a refusal clears the pending mark, so the next answer has none";
}

TEST(VaultAnswers, ProtectionAndPelk) {
  Vault v;
  std::uint32_t hero = 7;
  struct Case {
    std::uint8_t protection;
    bool locked;
  };
  // Locking and unlocking values alternate, so from the second case on a value that was ignored
  // would leave the previous state standing and fail.
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{10, true}, Case{0, false}, Case{11, true}, Case{12, false}}) {
    apply_vault_answer(v, Bytes{0xC1, 4, 0x83, c.protection}, &hero);
    EXPECT_EQ(v.locked, c.locked) << int(c.protection);
  }
  // The return value tells whether anything changed, and the loop's last case has already left the
  // vault unlocked.
  EXPECT_FALSE(apply_vault_answer(v, Bytes{0xC1, 4, 0x83, 12}, &hero)) << "no change";
  apply_vault_answer(v, Bytes{0xC1, 12, 0x81, 0, 1, 0, 0, 0, 2, 0, 0, 0}, &hero);
  EXPECT_EQ(v.pelk, 0u) << "success 0 changes neither amount";
  EXPECT_EQ(hero, 7u);
  // After the success byte come the vault's pelk and then the hero's, four bytes each with the low
  // byte first: 0x10, 0x27 is 0x2710 = 10000.
  apply_vault_answer(v, Bytes{0xC1, 12, 0x81, 1, 0x10, 0x27, 0, 0, 2, 0, 0, 0}, &hero);
  EXPECT_EQ(v.pelk, 10000u);
  EXPECT_EQ(hero, 2u);
  // The last byte of the hero's amount is lacking, so the vault's amount is not taken either,
  // though all its bytes are there.
  apply_vault_answer(v, Bytes{0xC1, 11, 0x81, 1, 0, 0, 0, 0, 0, 0, 0}, &hero);
  EXPECT_EQ(v.pelk, 10000u) << "11 bytes are too short";
}

TEST(SideWindowEvents, TheSystemAppliesThemAndRemovesTheSoldItem) {
  windows_test::WindowsRig t;
  t.world().resource_mut<orv::inventory::Inventory>().items[30] = orv::items::Item{};
  t.open().talk = Open::Talk{"Hild", 1, 1};
  // Both events wait for the same frame and must be applied in the order sent, or the list would
  // open a shop instead of the vault.
  t.net(orv::net::NpcTalk{2});
  t.net(orv::net::ItemList{{{0, wire_item(0, 1)}}});
  t.frame();
  ASSERT_TRUE(t.seen().side);
  EXPECT_EQ(t.seen().side->name, "vault");
  EXPECT_TRUE(t.seen().inventory_open);
  t.open().pending = {true, 0, 30};
  t.net(orv::net::Sold{100, true});
  t.frame();
  // The slot reported as sold has to reach the world's inventory, which the side window's own
  // state does not hold.
  EXPECT_FALSE(t.world().resource<orv::inventory::Inventory>().items.contains(30));

  // The lock answer comes as raw bytes and ends in the Vault resource, apart from the side window.
  t.raw({0xC1, 4, 0x83, 1});
  t.frame();
  EXPECT_TRUE(t.world().resource<Vault>().locked);
}

}  // namespace
