// The bag search, the drink gate and the potion keys with their quick slots and wait shades.
#include "canvas/canvas.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "inventory/bag_search.hpp"
#include "inventory/inventory_plugin.hpp"
#include "inventory/potions.hpp"
#include "net/events.hpp"
#include "net/packet.hpp"
#include "screen/screen.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::inventory {
namespace {

// A stack's count is kept in the durability field, which is what the search adds up.
items::Item stack(std::uint8_t group, std::uint16_t index, std::uint8_t count, std::uint8_t level = 0) {
  items::Item it;
  it.group = group;
  it.index = index;
  it.durability = count;
  it.level = level;
  return it;
}

TEST(FindBagItem, KindOrderThenBagBeforeBlocksThenColumnThenRow) {
  const std::vector<ItemKind> q = {{14, 3}, {14, 2}, {14, 1}, {14, 0}};
  Inventory inv;
  inv.items = {{13, stack(14, 1, 5)}, {20, stack(14, 3, 2)}, {27, stack(14, 3, 4)}, {3, stack(14, 3, 9)}};
  // Bag cells are 12 + 8 * row + column: 20 is row 1, column 0 and 27 is row 1, column 7. Slot 13
  // holds a kind later in the list, so it loses, yet it counts towards the total: 5 + 2 + 4 = 11.
  // Slot 3 lies below 12 and is worn.
  EXPECT_EQ(find_bag_item(inv, q, true, 0), (BagFind{true, 27, 11})) << "column 7 beats column 0; worn slots do not count";

  inv.items = {{12 + 8 * 2 + 4, stack(14, 3, 1)}, {12 + 8 * 5 + 4, stack(14, 3, 1)}};
  EXPECT_EQ(find_bag_item(inv, q, true, 0).slot, 12 + 8 * 5 + 4) << "the same column: the lower row";

  // The bag ends at 75 and blocks of 32 cells follow: 107 is the last cell of the first block, 115
  // lies in the second. With one block open, the total is 1 + 3 = 4.
  inv.items = {{76 + 31, stack(14, 3, 3)}, {12, stack(14, 3, 1)}, {76 + 32 + 7, stack(14, 3, 50)}};
  inv.open_extensions = 1;
  EXPECT_EQ(find_bag_item(inv, q, true, 0), (BagFind{true, 12, 4})) << "the bag first; the closed block not counted";
  inv.items.erase(12);
  EXPECT_EQ(find_bag_item(inv, q, true, 0), (BagFind{true, 76 + 31, 3}));
  // Four blocks of 32 cells from 76 end at 203, so 204 is the first cell past them.
  inv.items[204] = stack(14, 3, 1);
  EXPECT_EQ(find_bag_item(inv, q, true, 0).carried, 3u) << "the store's cells are not searched";

  const std::vector<ItemKind> w = {{14, 6}, {14, 5}, {14, 4}};
  // With the third argument true, mana potions must have exactly the level in the fourth; with
  // false, the level is not compared.
  inv.items = {{30, stack(14, 4, 3, 1)}, {31, stack(14, 1, 2, 4)}};
  EXPECT_EQ(find_bag_item(inv, w, true, 0), (BagFind{false, 0, 0})) << "a level-1 mana potion is no level-0 one";
  EXPECT_EQ(find_bag_item(inv, q, true, 0), (BagFind{true, 31, 2})) << "healing potions match at any level";
  EXPECT_EQ(find_bag_item(inv, w, false, 0), (BagFind{true, 30, 3}));

  const std::vector<ItemKind> r = {{14, 5}, {14, 9}};
  inv.items = {{40, stack(14, 9, 30)}, {41, stack(14, 5, 0)}};
  // Slot 41 wins by kind, as (14, 5) stands first in the list. The ale's durability of 30 is not a
  // count, so the total is 1 + 1.
  EXPECT_EQ(find_bag_item(inv, r, true, 0), (BagFind{true, 41, 2})) << "an ale counts 1, an empty stack 1";
}

canvas::Stats vitals(std::uint32_t life, std::uint32_t max_life, std::uint32_t mana, std::uint32_t max_mana) {
  canvas::Stats s;
  s.life = life, s.max_life = max_life, s.mana = mana, s.max_mana = max_mana;
  return s;
}

TEST(TryDrinkPotion, PacesHealingAndManaPotions) {
  Inventory inv;
  inv.items = {{20, stack(14, 2, 5)}, {21, stack(14, 5, 5)}, {22, stack(12, 15, 1)}};
  const canvas::Stats hurt = vitals(50, 100, 10, 80);
  Drinks d;
  // A potion needs the gap since both the last healing and the last mana drink, and both ages
  // start at 0. An age of exactly 0.5 s is enough, as the next two lines show.
  EXPECT_FALSE(try_drink_potion(d, inv, 20, hurt, 0.5f)) << "the mana age starts at 0";
  tick_drinks(d, 0.5f, hurt);
  EXPECT_TRUE(try_drink_potion(d, inv, 20, hurt, 0.5f));
  // The pending value is the life at the time of the drink. While it is set no further healing
  // potion passes; it clears when the life differs from it or after 4 s.
  EXPECT_EQ(d.heal_pending, 50u);
  EXPECT_FALSE(try_drink_potion(d, inv, 21, hurt, 0.5f)) << "a mana potion right after a healing one";
  tick_drinks(d, 0.6f, hurt);
  EXPECT_TRUE(try_drink_potion(d, inv, 21, hurt, 0.5f));
  EXPECT_FALSE(try_drink_potion(d, inv, 20, hurt, 0.5f)) << "the healing drink has not shown yet";
  // 0.6 + 7 * 0.5 = 4.1 s, just past the limit, with the life unchanged so that only the time can
  // clear it.
  for (int k = 0; k < 7; ++k) tick_drinks(d, 0.5f, hurt);  // 4.1 s since the healing drink
  EXPECT_FALSE(d.heal_pending) << "after 4 s the pending drink is given up";
  EXPECT_TRUE(try_drink_potion(d, inv, 20, hurt, 0.5f));
  tick_drinks(d, 0.1f, vitals(80, 100, 10, 80));
  EXPECT_FALSE(d.heal_pending) << "the life moved: the drink showed";
  // Only 0.1 s has passed since the last healing drink, far less than the 1.5 s asked for.
  EXPECT_FALSE(try_drink_potion(d, inv, 20, hurt, 1.5f)) << "the caller's own gap";

  Drinks rested;
  // Both ages are beyond the gap, so each refusal below must come from the condition it names. A
  // fresh copy is taken after a drink that changes the state.
  rested.heal_age = rested.mana_age = 5.0f;
  for (const canvas::Stats& full : {vitals(100, 100, 10, 80), vitals(120, 100, 10, 80)}) {
    Drinks t = rested;
    EXPECT_FALSE(try_drink_potion(t, inv, 20, full, 0.5f)) << "full life";
  }
  Drinks t = rested;
  EXPECT_FALSE(try_drink_potion(t, inv, 21, vitals(50, 100, 80, 80), 0.5f)) << "full mana";
  // max - 1 < value in unsigned arithmetic: a maximum of 0 (not known yet) is never full.
  t = rested;
  // 0 - 1 wraps to 4294967295, which is not below 0, so the potion passes. At 100 of 100, 99 < 100
  // holds and it is refused.
  EXPECT_TRUE(try_drink_potion(t, inv, 20, vitals(0, 0, 10, 80), 0.5f)) << "a maximum life of 0";
  t = rested;
  EXPECT_TRUE(try_drink_potion(t, inv, 21, vitals(50, 100, 7, 0), 0.5f)) << "a maximum mana of 0";
  t = rested;
  t.wait = 2.0f;
  EXPECT_FALSE(try_drink_potion(t, inv, 20, hurt, 0.5f)) << "the server's wait";
  EXPECT_TRUE(try_drink_potion(t, inv, 21, hurt, 0.5f)) << "holds back no mana potion";
  EXPECT_TRUE(try_drink_potion(t, inv, 22, hurt, 0.5f));
  // True means that the use is not held back, not that a potion was drunk: slot 60 holds nothing.
  EXPECT_TRUE(try_drink_potion(t, inv, 60, hurt, 0.5f));
  EXPECT_FALSE(t.heal_pending) << "other items and empty slots record nothing";
}

// The bag slot the test says the pointer rests on.
std::optional<PointedBagSlot> g_pointed;
// BagPointer takes a plain function, which can capture nothing, hence the global. No value means
// that the pointer is off the bag, an empty PointedBagSlot that it is over a cell without an item.
std::optional<PointedBagSlot> pointed_slot(engine::World&) { return g_pointed; }

class PotionKeys : public testing::Test {
 protected:
  void SetUp() override {
    g_pointed.reset();
    screen::init_screen_state(app);
    app.add_message<net::NetEvent>();
    app.add_plugins(InventoryPlugin{});
    // Each frame lasts 0.1 s, so idle(5) covers the half second between uses and idle(50) the 4 s
    // that a healing drink may stay pending.
    w().insert_resource(engine::TimeUpdateStrategy{0.1});
    w().init_resource<engine::ButtonInput<engine::KeyCode>>();
    w().init_resource<engine::ButtonInput<engine::MouseButton>>();
    w().init_resource<canvas::Typing>();
    w().insert_resource(vitals(50, 100, 10, 80));
    std::shared_ptr<net::SessionShared> shared;
    w().insert_resource(test_support::recording_server(out, shared));
    w().insert_resource(BagPointer{&pointed_slot});
    engine::Window window;
    // At this size the pointer's pixels equal the layout's numbers: the Q slot spans 10..30 by
    // 443..463.
    window.resolution.physical_width = 640;
    window.resolution.physical_height = 480;
    w().spawn(std::move(window), engine::PrimaryWindow{});
    // One shade for each of Q, W, E and R, in that order. They start hidden, so a visible one was
    // shown by the plugin.
    for (std::uint64_t k = 0; k < 4; ++k) {
      engine::Node hidden;
      hidden.display = engine::Display::None;
      shades.push_back(w().spawn(hidden, canvas::Virt{}, PotionCool{k}));
    }
    screen::set_next_screen(w(), screen::Screen::World);
    for (int k = 0; k < 10; ++k) app.update();  // the drink ages pass 0.5 s
    // Empties the receiver, so the first uses() reports nothing from the set-up.
    test_support::drain(out);
  }
  engine::World& w() { return app.world(); }
  Inventory& inv() { return w().resource_mut<Inventory>(); }
  void frame(std::initializer_list<engine::KeyCode> held = {}, std::initializer_list<engine::KeyCode> pressed = {},
             bool right = false) {
    auto& keys = w().resource_mut<engine::ButtonInput<engine::KeyCode>>();
    keys.reset_all();
    // Held keys are added without a press, so they count as down but not as newly pressed; the
    // Ctrl key needs just that.
    for (engine::KeyCode k : held) keys.held.push_back(k);
    for (engine::KeyCode k : pressed) keys.press(k);
    auto& mouse = w().resource_mut<engine::ButtonInput<engine::MouseButton>>();
    mouse.reset_all();
    if (right) mouse.press(engine::MouseButton::Right);
    app.update();
    // Without this a press would live on into the next update and could use a second potion.
    keys.reset_all();
    mouse.reset_all();
  }
  void idle(int frames) {
    for (int k = 0; k < frames; ++k) frame();
  }
  void pointer(float x, float y) {
    for (auto [e, window] : w().query<engine::Window>()) window.cursor_position = glm::vec2(x, y);
  }
  // The slots of the use packets sent since the last call.
  std::vector<std::uint8_t> uses() {
    std::vector<std::uint8_t> slots;
    for (const net::Packet& p : test_support::drain(out)) {
      // A use packet is C3, size, 26, slot, 0, 0. Anything else fails the test, so an unexpected
      // packet cannot pass as no use.
      if (p.size() == 6 && p[0] == 0xC3 && p[2] == 0x26 && p[4] == 0 && p[5] == 0) slots.push_back(p[3]);
      else ADD_FAILURE() << "another packet went out";
    }
    return slots;
  }
  engine::Display display(std::size_t k) { return w().get<engine::Node>(shades[k])->display; }

  engine::App app;
  engine::Receiver<net::Packet> out;
  std::vector<engine::Entity> shades;
};

TEST_F(PotionKeys, KeysUseTheirBestPotionOncePerHalfSecond) {
  inv().items = {{13, stack(14, 1, 5)}, {20, stack(14, 3, 2)}, {27, stack(14, 3, 4)}, {30, stack(14, 5, 9)}};
  frame({}, {engine::KeyCode::KeyQ, engine::KeyCode::KeyW});
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{27}) << "Q before W, the last column first";
  frame({}, {engine::KeyCode::KeyW});
  EXPECT_TRUE(uses().empty()) << "0.5 s between quick uses";
  idle(5);
  frame({}, {engine::KeyCode::KeyW});
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{30});
  idle(5);
  frame({}, {engine::KeyCode::KeyE});
  EXPECT_TRUE(uses().empty()) << "nothing of (14, 8) in the bag";

  w().resource_mut<canvas::Typing>().chat_typing = true;
  // The vitals never change in this fixture, so the pending drink can end only by its time limit.
  // Without the wait, the gate rather than the typing could explain the empty result.
  idle(50);  // the healing drink gives up waiting
  frame({}, {engine::KeyCode::KeyQ});
  EXPECT_TRUE(uses().empty()) << "the keys are text while typing";
  pointer(15, 450);
  frame({}, {}, true);
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{27}) << "a right click on the Q slot still drinks";
}

TEST_F(PotionKeys, RightClicksCountOnTheSlotsRowAndCtrlTiesAKey) {
  inv().items = {{20, stack(14, 3, 2)}, {30, stack(14, 46, 1, 2)}, {31, stack(14, 46, 1, 0)}, {40, stack(12, 15, 1)}};
  pointer(15, 440);
  frame({}, {}, true);
  EXPECT_TRUE(uses().empty()) << "above the slots' row";
  // One pixel past the Q slot's right edge at 30.
  pointer(31, 450);
  frame({}, {}, true);
  EXPECT_TRUE(uses().empty()) << "between two slots";
  w().init_resource<ui::Panes>().entries.push_back(ui::PaneEntry("msgbox", canvas::Virt{0, 430, 100, 470}));
  pointer(15, 450);
  frame({}, {}, true);
  EXPECT_TRUE(uses().empty()) << "a floating pane over the slot takes the click";
  w().resource_mut<ui::Panes>().entries.clear();
  pointer(31, 450);

  // The tie stores index, group and level, in that order. Slot 31 lies in column 3 and would beat
  // slot 30 in column 2 if the level were not compared.
  g_pointed = PointedBagSlot{30};
  frame({engine::KeyCode::ControlLeft}, {engine::KeyCode::KeyR});
  EXPECT_EQ(inv().quick_slots[3], (QuickSlot{46, 14, 2}));
  EXPECT_TRUE(uses().empty()) << "tying the key uses nothing";
  frame({}, {engine::KeyCode::KeyR});
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{30}) << "only potions of the tied level";

  g_pointed = PointedBagSlot{40};
  idle(5);
  frame({engine::KeyCode::ControlRight}, {engine::KeyCode::KeyQ});
  EXPECT_FALSE(inv().quick_slots[0]);
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{20}) << "not a potion for a key: Q as if Ctrl were not held";
  g_pointed = PointedBagSlot{};
  // Lets the earlier healing drink run out, so that the silence below is due to the empty cell.
  idle(50);
  frame({engine::KeyCode::ControlLeft}, {engine::KeyCode::KeyQ});
  EXPECT_TRUE(uses().empty()) << "Ctrl+Q over an empty cell does nothing";
}

// Fault mended: on a touch screen a small floating pane is drawn, and touched, enlarged and moved
// above the bar (its finger area); the keys tested its plain rectangle. The finger area takes the
// pointer, and the quick slot under the plain rectangle is free.
TEST_F(PotionKeys, AFloatingPaneCountsWhereItsFingerAreaIs) {
  inv().items = {{20, stack(14, 3, 2)}, {30, stack(14, 46, 1, 2)}};
  ui::Panes& panes = w().init_resource<ui::Panes>();
  panes.finger_scale = 2.0f;
  panes.entries.push_back(ui::PaneEntry("msgbox", canvas::Virt{0, 430, 100, 470}));  // touched at 4..204 x 349..429
  // The 100 x 40 pane doubles to 200 x 80. The point 15, 450 is in the plain rectangle but below
  // the finger area, and 150, 400 the other way round, so the two clicks tell the rectangles
  // apart.
  ASSERT_EQ(ui::finger_rect(panes.entries[0], 2.0f), (canvas::Virt{4, 349, 204, 429}));
  pointer(15, 450);
  frame({}, {}, true);
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{20}) << "the slot under the pane's plain rectangle";
  idle(50);
  g_pointed = PointedBagSlot{30};
  pointer(150, 400);
  frame({engine::KeyCode::ControlLeft}, {engine::KeyCode::KeyR});
  EXPECT_FALSE(inv().quick_slots[3]) << "Ctrl+R in the pane's finger area ties no key";
  (void)uses();
  g_pointed = PointedBagSlot{};
}

TEST_F(PotionKeys, TheServersWaitHoldsHealingPotionsAndShadesTheirSlots) {
  inv().items = {{20, stack(14, 3, 2)}, {30, stack(14, 5, 9)}};
  // The last two bytes are the wait in milliseconds, low byte first: D0 07 is 0x07D0 = 2000, or 2
  // s.
  w().write(net::NetEvent{net::Raw{{0xC1, 0x06, 0x7A, 0x00, 0xD0, 0x07}}});
  frame();
  EXPECT_FLOAT_EQ(w().resource<Drinks>().wait_total, 2.0f);
  frame();  // the shade follows the wait a frame later at most
  EXPECT_EQ(display(0), engine::Display::Flex);
  EXPECT_EQ(display(1), engine::Display::None) << "the W slot holds a mana potion";
  EXPECT_EQ(display(2), engine::Display::None);
  const canvas::Virt rect = *w().get<canvas::Virt>(shades[0]);
  EXPECT_FLOAT_EQ(rect.x0, 10.0f);
  EXPECT_FLOAT_EQ(rect.x1, 30.0f);
  EXPECT_FLOAT_EQ(rect.y1, 463.0f);
  // The shade's bottom stays at 463 while its top sinks as the wait runs down: with 1 s of 2 left
  // it is at 453. A frame of 0.1 s moves it 20 * 0.1 / 2 = 1, hence the tolerance.
  EXPECT_NEAR(rect.y0, 443.0f + 20.0f * (1.0f - w().resource<Drinks>().wait / 2.0f), 1.01f) << "a frame's tick at most";

  frame({}, {engine::KeyCode::KeyQ});
  EXPECT_TRUE(uses().empty());
  frame({}, {engine::KeyCode::KeyW});
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{30});
  // Another 2 s, which outlasts the wait as well as the gap after the mana potion.
  idle(20);
  EXPECT_EQ(display(0), engine::Display::None);
  frame({}, {engine::KeyCode::KeyQ});
  EXPECT_EQ(uses(), std::vector<std::uint8_t>{20});
}

}  // namespace
}  // namespace orv::inventory
