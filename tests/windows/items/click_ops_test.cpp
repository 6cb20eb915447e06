// The decisions of the item clicks about one item: use verdicts, fruit names, the slot a right
// click wears an item in, the flight-gear rule of Velisse, ground tiles, storage places and sales.
#include "item_info/game_text.hpp"
#include "items/item_names.hpp"
#include "support/recording_session.hpp"
#include "windows/items/click_ops.hpp"
#include "windows/items/item_value.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using orv::items::Item;

Item op_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 10) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = durability;
  return it;
}

// Every stat is 200, so requirements do not get in the way and the class decides the outcome. A
// test that wants a refusal lowers a stat itself.
orv::canvas::Stats strong_hero_of_class(std::uint32_t class_number) {
  orv::canvas::Stats s;
  s.name = "Hero";
  s.class_code = class_number;
  s.level = 50;
  s.strength = s.agility = s.vitality = s.energy = s.command = 200;
  return s;
}

TEST(UseVerdict, FruitsTicketsAndEverythingElse) {
  struct Case {
    Item item;
    std::uint32_t class_number;
    std::uint16_t level;
    UseVerdict want;
  };
  // The fruit 13/15 shows what each input does: at +4 and level 10, class 2 gets {1, 1905} but
  // class 5 gets {2, 1905}, while at +3 class 2 gets {2, 1905} too. At level 9 the answer is {1,
  // 749}. The potion 14/3 gets the plain {0, 0}.
  for (const Case& c : {Case{op_item(14, 19), 1, 50, {3, 0}}, Case{op_item(13, 15, 2), 1, 9, {1, 749}},
                        Case{op_item(13, 15, 4), 2, 10, {1, 1905}}, Case{op_item(13, 15, 4), 5, 10, {2, 1905}},
                        Case{op_item(13, 15, 3), 2, 10, {2, 1905}}, Case{op_item(13, 18), 1, 50, {3, 0}},
                        Case{op_item(13, 29), 1, 50, {3, 0}}, Case{op_item(14, 3), 1, 1, {0, 0}}})
    EXPECT_EQ(item_use_verdict(c.item, c.class_number, c.level), c.want)
        << int(c.item.group) << "/" << c.item.index << "+" << int(c.item.level) << " class " << c.class_number;
}

TEST(FruitName, StatTextBelowLevelFiveItsOwnNameFrom) {
  // The item's level selects the stat: +3 is Strength, as in fruit_stat_name(3).
  EXPECT_EQ(fruit_name(op_item(13, 15, 3)), "Fruit of Strength") << "game text 166, trimmed";
  // From +5 on, the general item name is used, so both calls must agree.
  EXPECT_EQ(fruit_name(op_item(13, 15, 7)), orv::items::item_name(op_item(13, 15, 7)));
}

// The inventory fills up step by step, and each step takes away the slot the previous answer
// named. An occupied slot is never offered, so a full pair gives no target instead of a swap.
TEST(EquipTarget, SecondHandAndRingButNeverASwap) {
  const Item sword = op_item(0, 0);  // one-handed, every class
  const Item ring = op_item(13, 8);
  orv::inventory::Inventory inv;
  EXPECT_EQ(equip_target_slot(sword, inv, strong_hero_of_class(2), 4, 0), std::uint8_t{0});
  inv.items[0] = sword;
  EXPECT_EQ(equip_target_slot(sword, inv, strong_hero_of_class(2), 4, 0), std::uint8_t{1}) << "base class 1 wields two";
  EXPECT_EQ(equip_target_slot(sword, inv, strong_hero_of_class(1), 0, 0), std::nullopt) << "base class 0 does not";
  inv.items[1] = sword;
  EXPECT_EQ(equip_target_slot(sword, inv, strong_hero_of_class(2), 4, 0), std::nullopt);
  EXPECT_EQ(equip_target_slot(op_item(14, 3), inv, strong_hero_of_class(2), 4, 0), std::nullopt) << "not worn at all";
  inv.items[10] = ring;
  // Rings have two slots, 10 and 11; with the first one taken the second is the target.
  EXPECT_EQ(equip_target_slot(ring, inv, strong_hero_of_class(1), 0, 0), std::uint8_t{11});
  orv::canvas::Stats weak = strong_hero_of_class(1);
  weak.strength = 1;
  // Frees slot 0 again, so the hero's strength of 1 is what remains to refuse the sword.
  inv.items.erase(0);
  EXPECT_EQ(equip_target_slot(sword, inv, weak, 0, 0), std::nullopt) << "requirements not met";
}

// The question is whether taking the item out of the given slot would leave the hero on map 10
// without other working flight gear. Slot 7 holds the wings and slot 8 the mount; an item that
// does not count as flight gear itself gives false.
TEST(FlightGear, TheLastWorkingWingsOrMountStayInVelisse) {
  orv::inventory::Inventory inv;
  inv.items[7] = op_item(12, 0, 0, 0);  // worn-out wings
  inv.items[8] = op_item(13, 3);
  EXPECT_TRUE(only_flight_gear(10, 8, inv)) << "worn-out wings do not count";
  EXPECT_FALSE(only_flight_gear(10, 7, inv)) << "the worn-out wings themselves may go";
  EXPECT_FALSE(only_flight_gear(0, 8, inv)) << "another map";
  inv.items[7].durability = 5;
  EXPECT_FALSE(only_flight_gear(10, 8, inv));
  EXPECT_FALSE(only_flight_gear(10, 7, inv));
  inv.items.erase(8);
  EXPECT_TRUE(only_flight_gear(10, 7, inv));
  inv.items[8] = op_item(13, 0);  // a pet that does not fly
  EXPECT_TRUE(only_flight_gear(10, 7, inv));
  EXPECT_FALSE(only_flight_gear(10, 8, inv));
}

TEST(GroundTile, FloorOfAHundredthWithinTheMap) {
  // A tile is 100 units: 25599 / 100 floors to 255, the last tile, and 25600 would already be tile
  // 256.
  EXPECT_EQ(ground_tile_of(25599.0f, 100.0f), (GroundTile{255, 1}));
  EXPECT_EQ(ground_tile_of(25600.0f, 100.0f), std::nullopt);
  // Floored to -1 and so off the map; cutting off the fraction would have made it tile 0.
  EXPECT_EQ(ground_tile_of(-0.5f, 100.0f), std::nullopt);
  EXPECT_EQ(ground_tile_of(50.0f, 1e30f), std::nullopt) << "saturated, not wrapped";
  engine::Window window;
  window.resolution.physical_width = 640;
  window.resolution.physical_height = 480;
  // The cursor is inside the window and the ground is flat, so the empty camera list is what gives
  // no tile.
  window.cursor_position = glm::vec2(10.0f, 10.0f);
  EXPECT_EQ(ground_drop_tile(window, {}, [](float, float) { return 0.0f; }), std::nullopt) << "no camera";
}

struct SaleRig {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  // Members are initialised in the order they are declared, so the receiver and the session must
  // stand above the server that is built from them.
  orv::net::Server server = test_support::recording_server(sent, session);
  Open open;
  ClickOut out;
  // The result does not say whether the item was sold. It is true when a waiting sale, the pelk
  // cap or a harmony item stops the click, and false when the sale is sent, when shops do not buy
  // the item and when a question is asked.
  bool sell(const Item& item, std::uint32_t pelk = 0, std::uint8_t slot = 20) {
    return sell_item(slot, item, pelk, open, out, &server);
  }
  std::vector<orv::net::Packet> packets() { return test_support::drain(sent); }
};

TEST(SellItem, TheOrderOfItsRefusals) {
  {
    SaleRig t;
    t.open.pending = PendingMove{true, 0, 30};
    EXPECT_TRUE(t.sell(op_item(14, 3)));
    EXPECT_TRUE(t.packets().empty());
    EXPECT_TRUE(t.out.empty()) << "silent while a sale waits";
  }
  {
    SaleRig t;
    const Item potion = op_item(14, 3);
    const auto value = static_cast<std::uint32_t>(std::max<std::int64_t>(item_value(potion, ValueMode::Sell), 0));
    // The pelk is chosen so that the sale would end at 2000000001, one over the cap. The next sale
    // uses the same rig with one pelk less, which also shows that a refusal leaves nothing
    // pending.
    EXPECT_TRUE(t.sell(potion, 2000000001u - value));
    ASSERT_EQ(t.out.notices.size(), 1u);
    EXPECT_EQ(t.out.notices[0].text, "Too much pelk");
    EXPECT_TRUE(t.packets().empty());
    EXPECT_FALSE(t.sell(potion, 2000000000u - value)) << "exactly the cap goes on";
    EXPECT_EQ(t.packets(), (std::vector<orv::net::Packet>{{0xC3, 0x04, 0x33, 20}}));
    EXPECT_EQ(t.open.pending, (PendingMove{true, 0, 20}));
  }
  {
    SaleRig t;
    Item harmony = op_item(0, 0);
    harmony.harmony_kind = 1;
    EXPECT_TRUE(t.sell(harmony));
    ASSERT_EQ(t.out.notices.size(), 1u);
    EXPECT_EQ(t.out.notices[0].text, "No harmony sales");
  }
}

TEST(SellItem, KindsNoShopBuysAndValuableOnesThatAsk) {
  struct Case {
    Item item;
    bool sold;
  };
  // The kind alone does not decide: 14/20 sells at +6 but not at +3, 14/21 at +2 but not at +1,
  // and 13/20 at +0 sells only with durability 0.
  for (const Case& c : {Case{op_item(14, 20, 6), true}, Case{op_item(14, 20, 3), false}, Case{op_item(14, 21, 1), false},
                        Case{op_item(14, 21, 2), true}, Case{op_item(13, 20, 0, 5), false}, Case{op_item(13, 20, 0, 0), true}, Case{op_item(13, 20, 3), false},
                        Case{op_item(12, 131), false}, Case{op_item(14, 17), true}}) {
    // A fresh rig for each case, since a sale that was sent stays pending and would silence the
    // next one.
    SaleRig t;
    EXPECT_FALSE(t.sell(c.item));
    EXPECT_EQ(!t.packets().empty(), c.sold) << int(c.item.group) << "/" << c.item.index << "+" << int(c.item.level);
    if (!c.sold) {
      ASSERT_EQ(t.out.notices.size(), 1u);
      EXPECT_EQ(t.out.notices[0].text, "Shops do not buy this");
    }
  }
  SaleRig t;
  EXPECT_FALSE(t.sell(op_item(14, 13), 0, 33)) << "a jewel asks first";
  EXPECT_TRUE(t.packets().empty());
  ASSERT_EQ(t.out.asks.size(), 1u);
  EXPECT_EQ(t.out.asks[0].id, "sell");
  // The question carries the slot, so the answer can name the item to sell. Nothing is marked as
  // pending until then.
  EXPECT_EQ(t.out.asks[0].value, 33);
  EXPECT_EQ(t.out.asks[0].text, "Sell it?\nIt is worth a lot.\nReally?");
  EXPECT_FALSE(t.open.pending.held);
}

}  // namespace
