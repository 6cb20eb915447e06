// The item clicks on the running windows plugin: clicks at the inventory's and the side window's
// geometry (original layout: the inventory's column at x 450, its bag from (465, 200); a side
// window's column at x 260) and the packets, pending moves and carried item they give.
#include "audio_core/sfx.hpp"
#include "engine/core/transform.hpp"
#include "npc/choice.hpp"
#include "npc/talk.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/orbit_cam.hpp"
#include "support/top_camera.hpp"
#include "ui/asks.hpp"
#include "windows/items/item_clicks.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using orv::items::Item;
using orv::net::Packet;

Item click_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 10) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = durability;
  return it;
}

const Item kSword = click_item(0, 0);  // 1 x 2, one-handed
const Item kPotion = click_item(14, 3, 0, 2);

// The canvas point of a bag cell's centre, and of an equipment slot's frame centre.
constexpr float bag_x(int column) { return 465.0f + 20.0f * column + 10.0f; }
// Bag slots count from 12 in rows of eight, so column c of row r is slot 12 + 8r + c: column 2 of
// row 2 is slot 30, column 4 of row 3 is slot 40.
constexpr float bag_y(int row) { return 200.0f + 20.0f * row + 10.0f; }

// A world with the bag open and a hero able to wear and drink, plus the mouse gestures. Packets
// are collected from the server side; the server never answers, so moves stay pending and items
// stay in place until a test changes them itself.
struct ClickRig : windows_test::WindowsRig {
  explicit ClickRig(bool in_world = true) : WindowsRig(in_world) {
    open().inventory_open = true;
    orv::canvas::Stats& s = world().resource_mut<orv::canvas::Stats>();
    s.name = "Hero";
    s.class_code = 2;  // base class 1: a one-handed weapon goes in either hand
    s.level = 10;
    s.strength = s.agility = s.vitality = s.energy = s.command = 60;
    s.life = 50;
    // Life is below its maximum, so a healing potion has something to heal.
    s.max_life = 100;
    orv::inventory::Drinks drinks;
    drinks.heal_age = drinks.mana_age = 10.0f;  // the last drinks long ago
    world().insert_resource(drinks);
    frame();
  }
  orv::inventory::Inventory& inv() { return world().resource_mut<orv::inventory::Inventory>(); }
  void click(float x, float y, engine::MouseButton button = engine::MouseButton::Left) {
    // The pointer is placed before the press, and press and release get a frame each, so the
    // systems see them as two separate events.
    pointer(x, y);
    world().write(engine::MouseButtonInput{button, engine::ButtonState::Pressed, window});
    frame();
    world().write(engine::MouseButtonInput{button, engine::ButtonState::Released, window});
    frame();
  }
  void right_click(float x, float y) { click(x, y, engine::MouseButton::Right); }
  void shift_click(float x, float y) {
    key(engine::KeyCode::ShiftLeft, engine::NamedKey::Shift);
    click(x, y);
    // Shift stays down through both frames of the click. Its release gets a frame of its own, so
    // the next click is a plain one.
    key(engine::KeyCode::ShiftLeft, engine::NamedKey::Shift, std::nullopt, engine::ButtonState::Released);
    frame();
  }
  // These are the inventory's pending moves, a queue; the window's own pending record is a
  // different type of the same name and is read through seen().pending.
  std::vector<orv::inventory::PendingMove> pending() {
    const auto& q = world().resource<orv::inventory::Inventory>().pending_moves;
    return {q.begin(), q.end()};
  }
  // A side window beside the inventory (its column at x 260) with one grid at (15, 50).
  WindowGrid& side(std::string name, std::uint8_t kind, std::uint8_t first_slot = 0) {
    SideWindow w;
    w.name = std::move(name);
    // With the column at 260, cell 0 of the grid covers x 275 to 295 and y 50 to 70.
    w.grids.push_back(*make_window_grid(kind, 15.0f, 50.0f, 8, 15, first_slot));
    open().side = std::move(w);
    frame();
    // The reference points into the open side window, so another call of side() or a reset of the
    // window ends its life.
    return open().side->grids.front();
  }
};

TEST(ItemClicks, ASwordCarriedFromTheBagOntoTheRightHand) {
  ClickRig t;
  t.inv().items[12] = kSword;
  // The sword covers rows 0 and 1. A click on its lower half must still record slot 12, where the
  // item is kept, and not slot 20 under the pointer.
  t.click(bag_x(0), bag_y(1));
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 12})) << "picked up by its lower cell";
  EXPECT_TRUE(t.packets().empty()) << "picking up sends nothing";
  EXPECT_TRUE(t.world().resource<PointerOverUi>().value);

  t.click(450.0f + 158.0f, 120.0f);  // the right hand's frame
  // After the packet's length and code come pairs of window and slot: from window 0, slot 12, to
  // window 0, slot 1.
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 12, 0, 1}}));
  // The second field is the slot the item left. The first is not the target: it is 1 here and also
  // for the move to slot 0 in the right-click test.
  EXPECT_EQ(t.pending(), (std::vector<orv::inventory::PendingMove>{{1, 12}}));
  EXPECT_FALSE(t.seen().held.held);
  EXPECT_TRUE(t.world().resource<orv::inventory::Inventory>().items.contains(12)) << "moved only when the server says";
}

TEST(ItemClicks, PutDownRefusedOrInPlaceSendsNothing) {
  ClickRig t;
  t.inv().items[12] = kSword;
  t.world().resource_mut<orv::canvas::Stats>().class_code = 1;  // base class 0: one weapon hand
  // The click on the right hand is the one that worked above, so the class is what refuses it.
  t.click(bag_x(0), bag_y(0));
  t.click(450.0f + 158.0f, 120.0f);
  EXPECT_TRUE(t.packets().empty());
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 12})) << "refused: still carried";

  // A carried item hangs by its middle. This click is at y 220; half the sword's height, 20, above
  // it is y 200, so its top cell is row 0, where it came from.
  t.click(bag_x(0), bag_y(0) + 10.0f);  // its own place
  EXPECT_TRUE(t.packets().empty());
  EXPECT_FALSE(t.seen().held.held) << "put back";
  EXPECT_TRUE(t.pending().empty());

  t.click(bag_x(0), bag_y(0));
  t.click(bag_x(3), bag_y(2) + 10.0f);  // held by its middle: top cell (3, 2)
  // The click at y 260 puts the top cell at y 240, row 2, so the target is slot 12 + 2 * 8 + 3 =
  // 31.
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 12, 0, 12 + 16 + 3}}));
}

TEST(ItemClicks, StacksAndJewels) {
  ClickRig t;
  t.inv().items[14] = kPotion;
  t.inv().items[15] = kPotion;
  // Slot 15 is taken, but by the same potion, so the move is sent as a stack and not refused.
  t.click(bag_x(2), bag_y(0));
  t.click(bag_x(3), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 14, 0, 15}}));
  ASSERT_EQ(t.messages<orv::audio::Sfx>().size(), 1u);

  t.inv().items[30] = click_item(14, 13);  // a jewel at column 2, row 2
  t.inv().items[40] = click_item(0, 0, 3);  // a sword at column 4, row 3
  t.inv().items[44] = click_item(13, 37, 0, 100);
  t.click(bag_x(2), bag_y(2));
  t.click(bag_x(4), bag_y(3));
  // A jewel put on an item is a use, not a move: the packet names the jewel's slot and then the
  // slot of the item it works on.
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x06, 0x26, 30, 40, 0}}));
  EXPECT_FALSE(t.seen().held.held);

  // The jewel is still in slot 30, since no server has taken it away, and can be tried on the next
  // item.
  t.click(bag_x(2), bag_y(2));
  t.click(bag_x(0), bag_y(4));  // the wolf at slot 44
  EXPECT_TRUE(t.packets().empty());
  const auto& asks = t.world().resource<orv::ui::Asks>().queue;
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].id, "stormwolf repair");
  // Both slots travel in one number, jewel first: 30 * 256 + 44 = 7724. The answer must bring the
  // same number back, as it is split into the two packet bytes again.
  EXPECT_EQ(asks[0].value, 30 * 256 + 44);
  t.world().write(orv::ui::Answer{"stormwolf repair", 30 * 256 + 44, 1});
  // The answer is written by hand here, so the question has to be cleared by hand as well.
  t.world().resource_mut<orv::ui::Asks>().queue.clear();
  t.frame();
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x06, 0x26, 30, 44, 0}}));
}

TEST(ItemClicks, RightClickDrinksWearsAndTakesOff) {
  ClickRig t;
  t.inv().items[14] = kPotion;
  t.inv().items[12] = kSword;
  t.right_click(bag_x(2), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x06, 0x26, 14, 0, 0}}));
  // The use is also announced inside the program with slot, group and index, apart from the
  // packet.
  const auto used = t.messages<UseItem>();
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(std::tuple(used[0].slot, used[0].group, used[0].index), std::tuple(14, 14, 3));

  t.right_click(bag_x(2), bag_y(0));
  EXPECT_TRUE(t.packets().empty()) << "the last drink has not shown yet";
  EXPECT_TRUE(t.messages<UseItem>().empty());

  // Both hands are empty, so the sword goes to slot 0. This is a move packet, and the held-back
  // drink does not stop it.
  t.right_click(bag_x(0), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 12, 0, 0}}));
  EXPECT_EQ(t.messages<UseItem>().size(), 1u) << "a worn item is used too";
  EXPECT_EQ(t.pending(), (std::vector<orv::inventory::PendingMove>{{1, 12}}));

  // Plays the server's part: the sword is now worn, and a potion takes the first bag cell.
  t.inv().items.erase(12);
  t.inv().items[0] = kSword;
  t.inv().items[12] = kPotion;
  t.right_click(450.0f + 38.0f, 120.0f);  // the left hand
  // Slot 12 is taken by the potion, so the search goes on to slot 13, where the cell below, slot
  // 21, is free as well.
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 0, 0, 13}})) << "the first cell a 1 x 2 item fits";

  t.side("vault", kVaultGrid);
  t.right_click(450.0f + 38.0f, 120.0f);
  EXPECT_TRUE(t.packets().empty()) << "nothing is taken off while a side window is open";
}

// The clicks stand down only while the full map is open, whichever screen is up.
TEST(ItemClicks, OnlyTheFullMapHoldsTheClicks) {
  ClickRig t(false);
  t.inv().items[14] = kPotion;
  t.panes().open("map", 0, 0, 0, 0);
  t.right_click(bag_x(2), bag_y(0));
  // The potion stays unused, and the same click after the map closes drinks it, so the open map
  // was the only thing in the way.
  EXPECT_TRUE(t.packets().empty()) << "the full map is open";
  t.panes().close("map");
  t.right_click(bag_x(2), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x06, 0x26, 14, 0, 0}}));
}

TEST(ItemClicks, RightClickSellsStoresAndTakesBack) {
  ClickRig t;
  t.inv().items[14] = kPotion;
  t.side("shop", kNpcGoodsGrid);
  t.right_click(bag_x(2), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x04, 0x33, 14}}));
  // The sold slot is remembered, and that is what holds back the second click below.
  EXPECT_EQ(t.seen().pending, (PendingMove{true, 0, 14}));
  t.right_click(bag_x(2), bag_y(0));
  EXPECT_TRUE(t.packets().empty()) << "one sale at a time";

  // Replaces the shop with a vault, so the same right click on the same potion now stores it.
  WindowGrid& vault = t.side("vault", kVaultGrid);
  vault.items[0] = kSword;
  t.frame();
  t.right_click(bag_x(2), bag_y(0));
  // The sword fills cells 0 and 8, so the first cell that fits is 1. The vault is window 2 in the
  // packet.
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 0, 14, 2, 1}})) << "next to the sword";

  t.right_click(260.0f + 15.0f + 10.0f, 50.0f + 10.0f);  // the vault's sword
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 2, 0, 0, 12}}));
  EXPECT_EQ(t.seen().pending, (PendingMove{true, kVaultGrid, 0}));
  // A move out of the vault queues {0, 0}, where a move out of the bag queues {1, slot}. The last
  // entry is read because the store above is still in the queue.
  EXPECT_EQ(t.pending().back(), (orv::inventory::PendingMove{0, 0}));
}

TEST(ItemClicks, ShopBuysOneOrEightAndGridItemsGoStraightOn) {
  ClickRig t;
  WindowGrid& shop = t.side("shop", kNpcGoodsGrid);
  // The grid is eight cells wide, so cell 9 is column 1 of row 1, with its centre 30 right of and
  // 30 below the grid's corner.
  shop.items[9] = kPotion;  // column 1, row 1
  t.frame();
  t.click(260.0f + 15.0f + 30.0f, 50.0f + 30.0f);
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x04, 0x32, 9}}));
  t.shift_click(260.0f + 15.0f + 30.0f, 50.0f + 30.0f);
  // Eight separate packets for one item each, as the packet has no field for an amount.
  EXPECT_EQ(t.packets(), std::vector<Packet>(8, Packet{0xC3, 0x04, 0x32, 9}));
  EXPECT_FALSE(t.seen().held.held);

  // The grid begins at slot 120 of the vault. The carried item keeps the grid's own cell 0, and
  // 120 is added when the packet is made.
  WindowGrid& expanded = t.side("vault", kExpandedVaultGrid, 120);
  expanded.items[0] = kSword;
  t.frame();
  t.click(260.0f + 25.0f, 60.0f);
  EXPECT_EQ(t.seen().held, (HeldItem{true, kExpandedVaultGrid, 0}));
  t.click(450.0f + 38.0f, 120.0f);  // the left hand: a vault item may be worn straight
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x07, 0x24, 2, 120, 0, 0}})) << "251 goes on the wire as 2";
  // The record keeps the grid's own kind and cell, not the 2 and 120 of the packet.
  EXPECT_EQ(t.seen().pending, (PendingMove{true, kExpandedVaultGrid, 0}));
}

TEST(ItemClicks, ShiftDropRepairAndTheGate) {
  ClickRig t;
  t.inv().items[14] = kPotion;
  t.inv().items[15] = click_item(14, 13);  // valuable
  t.shift_click(bag_x(2), bag_y(0));
  EXPECT_TRUE(t.packets().empty()) << "no hero yet: no tile to drop at, not the map's corner";
  const engine::Entity hero = t.world().spawn(orv::player::Player{});  // at its first tile, 138,124
  t.shift_click(bag_x(2), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x06, 0x23, 138, 124, 14}})) << "at the hero's tile";
  // The map's tiles run from 0 to 255 and the packet has one byte for each coordinate, so 256 and
  // -1 would otherwise wrap to a tile that exists.
  for (const std::pair<std::int32_t, std::int32_t>& off : {std::pair{256, 124}, std::pair{138, -1}}) {
    t.world().get_mut<orv::player::Player>(hero)->tile = off;
    t.shift_click(bag_x(2), bag_y(0));
    EXPECT_TRUE(t.packets().empty()) << "no drop off the map: " << off.first << "," << off.second;
  }
  t.world().get_mut<orv::player::Player>(hero)->tile = {138, 124};
  t.shift_click(bag_x(3), bag_y(0));
  EXPECT_TRUE(t.packets().empty());
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.back().text, "Too valuable to drop");

  t.open().repair_mode = true;
  t.inv().items[0] = kSword;
  t.click(450.0f + 38.0f, 120.0f);
  // The last byte is 1 when the hero repairs alone; the smith's repair further down sends 0.
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC1, 0x05, 0x34, 0, 1}}));
  EXPECT_FALSE(t.seen().held.held) << "repair mode picks nothing up";
  t.open().repair_mode = false;

  // A plain message counts as an open question, so both buttons are held until the queue is empty.
  t.world().resource_mut<orv::ui::Asks>().tell("busy");
  t.right_click(bag_x(2), bag_y(0));
  t.click(bag_x(2), bag_y(0));
  EXPECT_TRUE(t.packets().empty());
  EXPECT_FALSE(t.seen().held.held) << "nothing while a question is up";
  t.world().resource_mut<orv::ui::Asks>().queue.clear();

  // While the trainer mends the pet, the machine's box keeps its items; without a box nothing waits.
  t.side("zaldrin", 5);
  t.open().recovery_pending = true;
  t.click(bag_x(2), bag_y(0));
  EXPECT_FALSE(t.seen().held.held) << "the box is kept";
  // The flag for the pending recovery stays set; taking the window away is enough to let clicks
  // through again.
  t.open().side.reset();
  t.click(bag_x(2), bag_y(0));
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 14}));
}

// A bag item carried off the windows goes to the ground at the tile under the pointer, only above
// the bottom bar and only where the pointer meets the map; a harmony item stays carried with its
// notice, a valuable one is let go with its notice, and neither is sent.
TEST(ItemClicks, ACarriedItemPutOnTheGroundDropsAtThePointersTile) {
  ClickRig t;
  test_support::spawn_top_camera(t.world(), 640, 480);
  engine::Entity camera = engine::Entity::null();
  for (auto [e, c] : t.world().query<const engine::Camera3d>()) camera = e;
  t.world().insert(camera, orv::player::OrbitCam{});
  // The world's ground is x and -z with y up: 1000 above (1250, 2350) the canvas's centre looks
  // down on tile 12,23.
  const auto look_down_on = [&](float x, float y) {
    // The eye is straight above its target, so y cannot serve as the up direction and -z is used.
    // The map's y becomes -z, which is why it is negated twice.
    const engine::Transform eye = engine::Transform::from_xyz(x, 1000, -y).looking_at({x, 0, -y}, {0, 0, -1});
    *t.world().get_mut<engine::GlobalTransform>(camera) = engine::GlobalTransform{eye.matrix()};
  };
  look_down_on(1250.0f, 2350.0f);
  Item harmony = kSword;
  harmony.harmony_kind = 1;
  t.inv().items[14] = kPotion;
  t.inv().items[28] = harmony;             // column 0, rows 2 and 3
  t.inv().items[46] = click_item(14, 13);  // valuable, column 2, row 4
  // Picks the item up at a cell's centre, checks that it is carried, and then clicks the given
  // point. The cell must be the upper one for an item two cells high.
  const auto carried_to = [&](int column, int row, float x, float y) {
    t.click(bag_x(column), bag_y(row));
    EXPECT_TRUE(t.seen().held.held);
    t.click(x, y);
  };
  const auto last_notice = [&] {
    const auto& ring = t.world().resource<orv::chat::ChatLog>().notice_ring;
    return ring.empty() ? std::string() : ring.back().text;
  };

  carried_to(2, 0, 320.0f, 440.0f);
  EXPECT_TRUE(t.packets().empty()) << "nothing goes down over the bottom bar";
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 14}));
  // The potion is still carried after the refusal, so this single click is enough to drop it.
  t.click(320.0f, 240.0f);
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC3, 0x06, 0x23, 12, 23, 14}}));
  EXPECT_FALSE(t.seen().held.held);

  // At x -500 the floor would be tile -5, off the map, so there is no tile to send.
  look_down_on(-500.0f, 2350.0f);
  carried_to(2, 0, 320.0f, 240.0f);
  EXPECT_TRUE(t.packets().empty()) << "the pointer meets no tile of the map";
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 14}));
  t.click(bag_x(2), bag_y(0));  // put back
  look_down_on(1250.0f, 2350.0f);

  t.world().resource_mut<orv::player::HeroControl>().dead = true;
  carried_to(2, 0, 320.0f, 240.0f);
  EXPECT_TRUE(t.packets().empty()) << "the dead drop nothing";
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 14}));
  // Put back by hand after each refusal, since carried_to has to start with an empty pointer.
  t.click(bag_x(2), bag_y(0));
  t.world().resource_mut<orv::player::HeroControl>().dead = false;

  carried_to(0, 2, 320.0f, 240.0f);
  EXPECT_TRUE(t.packets().empty());
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 28})) << "a harmony item stays carried";
  EXPECT_EQ(last_notice(), "Harmony items stay");
  // The sword's top cell is row 2, so its middle is at y 260, 10 below the centre of that cell.
  t.click(bag_x(0), bag_y(2) + 10.0f);  // put back: the sword held by its middle
  EXPECT_TRUE(t.packets().empty());

  carried_to(2, 4, 320.0f, 240.0f);
  EXPECT_TRUE(t.packets().empty());
  EXPECT_FALSE(t.seen().held.held) << "a valuable item is let go, back in its cell";
  EXPECT_EQ(last_notice(), "Too valuable to drop");
  // Even the dropped potion is still listed: the request alone removes nothing from the inventory.
  EXPECT_EQ(t.world().resource<orv::inventory::Inventory>().items.size(), 3u);
}

TEST(ItemClicks, TheEndOfARepairingShopsTalkEndsRepairMode) {
  ClickRig t;
  t.inv().items[12] = kSword;
  t.side("shop", kNpcGoodsGrid);
  // Set before the key is pressed, so that the open shop is one whose keeper repairs.
  t.open().side->npc_repairs = true;
  t.open().talk = Open::Talk{"Smith", 130, 120, "shop"};
  t.open().server_window_kind = 0;
  t.press(engine::KeyCode::KeyL);
  ASSERT_TRUE(t.seen().repair_mode);
  t.click(bag_x(0), bag_y(0));
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC1, 0x05, 0x34, 12, 0}})) << "repaired by the smith";

  // Walking off ends the talk this way (the NPC talk's walk-away); the bag the shop opened goes too.
  orv::npc::end_npc_talk(t.open(), &t.world().resource<orv::net::Server>());
  // Ending the talk leaves the follow-up to the next frame: the window and the bag close and
  // repair mode goes off.
  t.frame();
  EXPECT_FALSE(t.seen().side);
  EXPECT_FALSE(t.seen().inventory_open);
  EXPECT_EQ(t.packets(), (std::vector<Packet>{{0xC1, 0x03, 0x31}})) << "the talk ends with the shop's close packet";
  EXPECT_FALSE(t.seen().repair_mode);

  t.press(engine::KeyCode::KeyV);  // the bag again
  ASSERT_TRUE(t.seen().inventory_open);
  t.click(bag_x(0), bag_y(0));
  EXPECT_TRUE(t.packets().empty()) << "no repair request";
  // The same click that asked for a repair before now picks the sword up, so no trace of repair
  // mode is left.
  EXPECT_EQ(t.seen().held, (HeldItem{true, 0, 12})) << "the sword is picked up";
}

TEST(ItemClicks, TheFruitOpensItsMenu) {
  ClickRig t;
  t.world().resource_mut<orv::canvas::Stats>().level = 50;
  t.inv().items[14] = click_item(13, 15, 3);
  t.right_click(bag_x(2), bag_y(0));
  EXPECT_TRUE(t.packets().empty());
  const auto& choice = t.world().resource<orv::npc::Choice>();
  ASSERT_TRUE(choice.menu);
  EXPECT_EQ(choice.menu->what, "fruit");
  // The menu carries the slot of the fruit; the choice brings it back, and it becomes the slot in
  // the use packet.
  EXPECT_EQ(choice.menu->extra, 14u);
  EXPECT_EQ(choice.menu->title, "Fruit of Strength");
  EXPECT_EQ(choice.menu->button_count(), 1u);
  EXPECT_TRUE(t.world().resource<orv::ui::Asks>().queue.empty()) << "a menu, not a question box";

  t.click(bag_x(2), bag_y(0));
  // The menu blocks clicks just as a question box does, though the queue of questions is empty.
  EXPECT_FALSE(t.seen().held.held) << "item clicks wait while the menu is open";
}

}  // namespace
