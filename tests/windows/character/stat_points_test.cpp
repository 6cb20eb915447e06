// The plus buttons and the fruits: a point spent only while there are points, the fruit asked
// for, the server's fruit result applied and told, and the confirmed sale and Stormwolf repair.
#include "engine/ui/interaction.hpp"
#include "ui/asks.hpp"
#include "windows/panels/panel_rig.hpp"
#include "windows/character/stat_points.hpp"
#include "npc/choice.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using Packets = std::vector<orv::net::Packet>;

// A panel world that can press a plus button without the drawn window, and read what the player
// was told.
struct Fruits : windows_test::PanelRig {
  void press_plus(std::uint8_t row) {
    // The button is spawned on its own and gets a frame before it is pressed. It is despawned
    // afterwards, so a pressed button does not linger into the next call.
    const engine::Entity e = world().spawn(engine::Node{}, engine::Button{}, StatButton{row});
    frame();
    set_interaction(e, engine::Interaction::Pressed);
    frame();
    world().despawn(e);
  }
  std::vector<std::string> told() {
    std::vector<std::string> out;
    // Copies the texts and leaves the queue as it is, so the message box can still be drawn from
    // it in a later frame.
    for (const orv::ui::Ask& a : world().resource<orv::ui::Asks>().queue) out.push_back(a.text);
    return out;
  }
};

TEST(StatPoints, APlusButtonSpendsAPointOnlyWithPointsLeft) {
  Fruits t;
  t.stats().free_points = 0;
  t.press_plus(2);
  EXPECT_TRUE(t.packets().empty());
  t.stats().free_points = 1;
  t.press_plus(2);
  // The second byte is the packet's length, 5, and the last one is the button's row.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0xF3, 0x06, 0x02}}));
  EXPECT_EQ(t.stats().free_points, 1) << "the server's answer lowers them";
}

TEST(StatPoints, TheFruitResultChangesTheStatAndTellsThePlayer) {
  // The packet, the text told and the values expected afterwards, starting from energy 30, command
  // 10 and no free points. In the packet, byte 3 is the result (0 adds, 3 takes away, 16 and 99
  // fail), byte 4 the amount and the last byte the stat.
  struct Case {
    std::vector<std::uint8_t> packet;
    std::string told;
    std::uint16_t energy, command, free_points, added, removed;
  };
  const Case cases[] = {
      {{0xC1, 7, 0x2C, 0, 5, 0, 0}, "Energy +5", 35, 10, 0, 5, 0},
      {{0xC1, 7, 0x2C, 0, 5, 0, 7}, "Command +5", 30, 15, 0, 5, 0},
      {{0xC1, 7, 0x2C, 3, 50, 0, 7}, "Command -50", 30, 0, 50, 0, 50},  // more than the stat: all of it freed
      {{0xC1, 7, 0x2C, 16, 1, 0, 0}, "Take off all your items first.", 30, 10, 0, 0, 0},
      {{0xC1, 7, 0x2C, 99, 1, 0, 0}, "The fruit failed.", 30, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Fruits t;
    t.stats().energy = 30;
    t.stats().command = 10;
    t.stats().free_points = 0;
    t.raw(c.packet);
    t.frame();
    const std::string& what = c.told;
    const std::vector<std::string> told = t.told();
    ASSERT_EQ(told.size(), 1u) << what;
    // The stat names come from the game texts, which this binary's table lacks but for strength.
    const std::size_t sign = c.told.find_last_of("+-");
    // Picks the texts made of a stat name and an amount, where the first space stands right before
    // the sign. For "Energy +5" the name comes out empty here, so " +5" is expected; a text
    // without a sign is compared whole.
    if (c.told.find(' ') != std::string::npos && sign != std::string::npos && c.told.find(' ') + 1 == sign)
      EXPECT_EQ(told[0], " " + c.told.substr(sign)) << what;
    else
      EXPECT_EQ(told[0], c.told);
    t.frame();
    EXPECT_GT(t.pane_nodes("msgbox").size(), 0u) << what << ": the message box is drawn";
    EXPECT_EQ(t.stats().energy, c.energy) << what;
    EXPECT_EQ(t.stats().command, c.command) << what;
    EXPECT_EQ(t.stats().free_points, c.free_points) << what;
    const Hero& hero = t.world().resource<Hero>();
    // Entry 0 keeps the points added by fruits and entry 2 the points taken away; a failed fruit
    // changes neither.
    EXPECT_EQ(hero.fruits[0], c.added) << what;
    EXPECT_EQ(hero.fruits[2], c.removed) << what;
  }
  // One byte short of the seven the other packets have, so it is refused and not read past its
  // end.
  EXPECT_FALSE(parse_fruit_result(std::vector<std::uint8_t>{0xC1, 6, 0x2C, 0, 5, 0}));
  EXPECT_EQ(fruit_stat_name(3), "Strength");
}

TEST(StatPoints, FruitsSalesAndTheStormwolfRepairAreSentWhenConfirmed) {
  Fruits t;
  t.world().write(orv::npc::Chosen{std::uint8_t{0}, "fruit", 30});
  // The second button sends nothing, which is why slot 31 is absent from the packets below.
  t.world().write(orv::npc::Chosen{std::uint8_t{1}, "fruit", 31});
  // The value packs two slots as high byte and low byte: 0x1418 is slot 0x14 used on slot 0x18,
  // and they leave in that order.
  t.world().write(orv::ui::Answer{"stormwolf repair", 0x1418, 1});
  t.world().write(orv::ui::Answer{"sell", 22, 1});  // no side window: nothing
  t.frame();
  EXPECT_EQ(t.packets(), (Packets{{0xC3, 0x06, 0x26, 30, 0, 0}, {0xC3, 0x06, 0x26, 0x14, 0x18, 0x00}}));
  EXPECT_EQ(orv::net::take_used_item_slots(t.world().resource<orv::net::Server>()), std::vector<std::uint8_t>{30})
      << "the fruit's slot is kept among the used slots";
  EXPECT_FALSE(t.seen().pending.held);

  t.open().side = SideWindow{"shop"};
  t.open().inventory_open = true;
  // The last field is the answer: 0 cancels and 1 confirms. The shop is open by now, so the cancel
  // alone stops this sale.
  t.world().write(orv::ui::Answer{"sell", 22, 0});
  t.frame();
  EXPECT_TRUE(t.packets().empty()) << "cancelled";
  t.world().write(orv::ui::Answer{"sell", 22, 1});
  t.frame();
  EXPECT_EQ(t.packets(), (Packets{{0xC3, 0x04, 0x33, 22}}));
  // Slot 22 stays marked as waiting once the sale has been sent.
  EXPECT_EQ(t.seen().pending, (PendingMove{true, kOwnInventory, 22}));
}

}  // namespace
