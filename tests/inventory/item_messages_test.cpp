// The server's item messages on the inventory, fed as the session delivers them: each packet's
// raw copy, then the events the protocol parser makes of it.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_plugin.hpp"
#include "inventory/item_messages.hpp"
#include "items/item_wire.hpp"
#include "net/events.hpp"
#include "net/parse.hpp"
#include "screen/screen.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace orv::inventory {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An item in its 5-byte wire form, with optional bytes after it.
Bytes wire(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 1,
           std::uint8_t flags = 0, std::initializer_list<std::uint8_t> extra = {}) {
  // The group takes the first byte's upper four bits and the index's bits above eight its lower
  // four: wire(14, 3) begins E0 03. A group past 15 or an index past 4095 would silently run into
  // the wrong bits.
  Bytes b = {static_cast<std::uint8_t>(group << 4 | index >> 8), static_cast<std::uint8_t>(index & 0xFF), level,
             durability, flags};
  b.insert(b.end(), extra);
  return b;
}

// Dereferences the parser's answer unchecked, so the bytes must decode. Since expected items come
// from the same parser, these tests judge where an item lands and not how its fields are read.
items::Item decoded(const Bytes& b) { return *items::parse_item(b); }

// The zeros in a head are room for the size, which is filled in once the tail is on, because it
// counts the whole packet. A C1 or C3 packet has one size byte: {C1, 0, 2A, 31, 79} gets 5 there.
Bytes packet(std::initializer_list<std::uint8_t> head, const Bytes& tail = {}) {
  Bytes p(head);
  p.insert(p.end(), tail.begin(), tail.end());
  if (p[0] == 0xC1 || p[0] == 0xC3) p[1] = static_cast<std::uint8_t>(p.size());
  // C4 has two size bytes, the high one first. A list with one 5-byte item is 5 + 1 + 1 + 5 = 12
  // bytes, so they become 00 0C.
  if (p[0] == 0xC4) {
    p[1] = static_cast<std::uint8_t>(p.size() >> 8);
    p[2] = static_cast<std::uint8_t>(p.size());
  }
  return p;
}

// C4 F3 10 with (slot, item) records.
Bytes item_list(const std::vector<std::pair<std::uint8_t, Bytes>>& records) {
  // One count byte leads the records, so at most 255 fit. A record carries no length, and a reader
  // has to find the next one from the item's own bytes.
  Bytes body = {static_cast<std::uint8_t>(records.size())};
  for (const auto& [slot, item] : records) {
    body.push_back(slot);
    body.insert(body.end(), item.begin(), item.end());
  }
  return packet({0xC4, 0, 0, 0xF3, 0x10}, body);
}

// Store 0 stands for the inventory in these tests. The item is copied as given, so a case can pass
// one too short to decode.
Bytes move_answer(std::uint8_t store, std::uint8_t slot, const Bytes& item) {
  Bytes body = {store, slot};
  body.insert(body.end(), item.begin(), item.end());
  return packet({0xC3, 0, 0x24}, body);
}

struct ChangeSeen {
  bool changed = false;
};

class ItemMessages : public testing::Test {
 protected:
  void SetUp() override {
    // The variable overrides the server's extension count, so a value from the developer's shell
    // must not reach the tests. TearDown clears it again, even after a test stops early.
    unsetenv("ORV_INV_EXT");
    screen::init_screen_state(app);
    app.add_message<net::NetEvent>();
    app.add_plugins(InventoryPlugin{});
    // Runs in the frame's last schedule, so that it notes changes made by the systems before it;
    // the test reads the noted value once the frame is over.
    app.add_systems(engine::Last, engine::named("note the inventory's change flag", [](engine::World& w) {
                      w.init_resource<ChangeSeen>().changed = w.resource_changed<Inventory>();
                    }));
    app.update();
  }
  void TearDown() override { unsetenv("ORV_INV_EXT"); }

  // One frame with the packets as the session delivers them.
  void deliver(std::initializer_list<Bytes> packets) {
    // The packets are all queued before the single update, so those of one call are handled in the
    // same frame. One that the parser gives no events for still arrives as its raw copy.
    for (const Bytes& p : packets) {
      app.world().write(net::NetEvent{net::Raw{p}});
      if (auto events = net::parse_server_packet(p))
        for (net::NetEvent& e : *events) app.world().write(std::move(e));
    }
    app.update();
  }
  Inventory& inv() { return app.world().resource_mut<Inventory>(); }
  // Reads without mutable access, unlike inv(), so that looking at the items between two frames
  // does not count as a change and upset a flagged() check.
  const std::map<std::uint8_t, items::Item>& items() { return app.world().resource<Inventory>().items; }
  bool flagged() { return app.world().resource<ChangeSeen>().changed; }

  engine::App app;
};

TEST_F(ItemMessages, TheListReplacesTheMapWholesaleAndKeepsThePendingMoves) {
  const Bytes sword = wire(0, 3, 5), potion = wire(14, 3, 0, 20), other = wire(14, 1, 0, 3);
  // A record with an extension block: its count byte's low four bits (2) name the bytes after it.
  const Bytes extended = wire(7, 2, 1, 40, 0x80, {0x32, 0xAA, 0xBB});
  // Values other than the defaults, so that a list which rebuilt the whole inventory would show.
  inv().quick_slots[0] = QuickSlot{3, 14, 0};
  inv().open_extensions = 2;
  // The extended item stands before another record on purpose: if its extra bytes were miscounted,
  // the last record would be read from the wrong place.
  deliver({item_list({{0, sword}, {20, potion}, {21, extended}, {20, other}})});
  EXPECT_EQ(items(), (std::map<std::uint8_t, items::Item>{{0, decoded(sword)}, {20, decoded(other)},
                                                          {21, decoded(extended)}}))
      << "the later record for slot 20 wins";
  EXPECT_TRUE(flagged());
  EXPECT_EQ(inv().quick_slots[0], (QuickSlot{3, 14, 0}));
  EXPECT_EQ(inv().open_extensions, 2);

  // A move asked before the list is still answered after it: the sword leaves slot 0 for 30 and
  // shows once.
  push_pending_move(inv(), 1, 0);
  deliver({item_list({{0, sword}})});
  EXPECT_EQ(inv().pending_moves, (std::deque<PendingMove>{{1, 0}}));
  deliver({move_answer(0, 30, sword)});
  EXPECT_EQ(items(), (std::map<std::uint8_t, items::Item>{{30, decoded(sword)}})) << "not in slot 0 as well";
  EXPECT_TRUE(inv().pending_moves.empty());

  // A list cut short leaves the old map; an empty list empties it.
  Bytes cut = item_list({{0, sword}, {20, potion}});
  // Drops the potion's last byte and sets the size from 18 to 17, so the packet is whole by its
  // header and short only in its last record. The complete sword record before it must not be
  // applied either.
  cut.pop_back();
  cut[2] = static_cast<std::uint8_t>(cut.size());
  deliver({cut});
  EXPECT_EQ(items(), (std::map<std::uint8_t, items::Item>{{30, decoded(sword)}}));
  deliver({item_list({})});
  EXPECT_TRUE(items().empty());
}

TEST_F(ItemMessages, ItemsIntoSlotsDurabilitiesDeletionsAndDrops) {
  const Bytes axe = wire(1, 2, 3, 50), bolts = wire(4, 7, 0, 80), ring = wire(13, 8, 0, 30);
  // The slot is the fourth byte for 22 and 32, but the fifth for F3 14, which has a second code
  // byte.
  deliver({packet({0xC3, 0, 0x22, 30}, axe), packet({0xC1, 0, 0x32, 31}, bolts), packet({0xC1, 0, 0xF3, 0x14, 32}, ring)});
  EXPECT_EQ(items(), (std::map<std::uint8_t, items::Item>{{30, decoded(axe)}, {31, decoded(bolts)}, {32, decoded(ring)}}));
  deliver({packet({0xC3, 0, 0x22, 30}, bolts)});
  EXPECT_EQ(items().at(30), decoded(bolts)) << "an item already there is replaced";

  // The pelk form of C3 22 and one of exactly 4 bytes put nothing anywhere; nor does an item that
  // does not decode, which also leaves the inventory unflagged.
  deliver({packet({0xC3, 0, 0x22, 0xFE, 0, 0, 0x10, 0}), packet({0xC3, 0, 0x22, 40})});
  EXPECT_EQ(items().size(), 3u);
  deliver({packet({0xC3, 0, 0x22, 41, 0x10, 0x02})});
  EXPECT_EQ(items().size(), 3u);
  EXPECT_FALSE(flagged());

  deliver({packet({0xC1, 0, 0x2A, 31, 79})});
  EXPECT_EQ(items().at(31).durability, 79);
  // Looking the slot up with the map's operator[] would create an item here. The flag checked
  // below is set all the same, though the map stays as it was.
  deliver({packet({0xC1, 0, 0x2A, 50, 9})});
  EXPECT_FALSE(items().contains(50)) << "an empty slot stays empty";
  EXPECT_TRUE(flagged());

  deliver({packet({0xC1, 0, 0x28, 32})});
  EXPECT_FALSE(items().contains(32));
  // The byte before the slot is the verdict: 0 refuses the drop, 1 accepts it. A refusal does not
  // even touch the change flag.
  deliver({packet({0xC1, 0, 0x23, 0, 31})});
  EXPECT_TRUE(items().contains(31)) << "a refused drop";
  EXPECT_FALSE(flagged());
  deliver({packet({0xC1, 0, 0x23, 1, 31})});
  EXPECT_FALSE(items().contains(31));
}

TEST_F(ItemMessages, MoveAnswersTakeTheMatchingPendingMove) {
  const Bytes potion = wire(14, 3, 0, 20), sword = wire(0, 3, 5);
  // The items in want are wire bytes, decoded in the loop; left is the queue after the answer,
  // oldest first.
  struct Case {
    const char* what;
    std::vector<PendingMove> pending;
    Bytes answer;
    std::map<std::uint8_t, Bytes> want;
    std::vector<PendingMove> left;
  };
  const std::map<std::uint8_t, Bytes> start = {{12, potion}, {30, sword}};
  // In the first case slot 30 holds the sword, so {1, 30} does not match the potion; slot 12 does.
  // The answer takes {1, 12}, drops the older {1, 30} without touching its sword, and leaves {1,
  // 40}. In the second nothing matches, so {1, 30} is taken and slot 30 is emptied. A first number
  // of 0 marks a source outside the inventory, whose slot number must not erase a bag item.
  const Case cases[] = {
      {"the entry whose source holds the same item; older ones are discarded",
       {{1, 30}, {1, 12}, {1, 40}}, move_answer(0, 20, potion), {{20, potion}, {30, sword}}, {{1, 40}}},
      {"no match: the oldest", {{1, 30}, {1, 12}}, move_answer(0, 50, wire(2, 2)), {{12, potion}, {50, wire(2, 2)}}, {{1, 12}}},
      {"into another store: only the source goes", {{1, 12}}, move_answer(2, 7, potion), {{30, sword}}, {}},
      {"from another store: nothing leaves the map", {{0, 12}}, move_answer(0, 20, potion), {{12, potion}, {20, potion}, {30, sword}}, {}},
      {"an item that does not decode still takes a move", {{1, 30}, {1, 12}}, move_answer(0, 20, {0x10}), {{12, potion}}, {{1, 12}}},
      {"an empty queue: only the destination", {}, move_answer(0, 20, sword), {{12, potion}, {20, sword}, {30, sword}}, {}},
      {"refused: the oldest goes, the map stays", {{1, 30}, {1, 12}}, packet({0xC3, 0, 0x24, 0xFF, 0, 1}), start, {{1, 12}}},
      {"refused with an empty queue", {}, packet({0xC3, 0, 0x24, 0xFF}), start, {}},
  };
  for (const Case& c : cases) {
    // The cases share one app, so map and queue are both set anew; otherwise one case's leftovers
    // would decide the next.
    inv().items.clear();
    for (const auto& [slot, item] : start) inv().items[slot] = decoded(item);
    inv().pending_moves.assign(c.pending.begin(), c.pending.end());
    deliver({c.answer});
    std::map<std::uint8_t, items::Item> want;
    for (const auto& [slot, item] : c.want) want[slot] = decoded(item);
    EXPECT_EQ(items(), want) << c.what;
    EXPECT_EQ(std::vector<PendingMove>(inv().pending_moves.begin(), inv().pending_moves.end()), c.left) << c.what;
    EXPECT_TRUE(flagged()) << c.what;
  }
}

TEST_F(ItemMessages, TheExtensionCountFollowsTheServerOrTheSwitch) {
  // Built by hand because the size is what varies: the count sits at offset 88, so 89 bytes is the
  // shortest packet that has one.
  auto pick_answer = [](std::uint8_t head, std::size_t size, std::uint8_t count) {
    Bytes p(size, 0);
    p[0] = head;
    p[1] = static_cast<std::uint8_t>(size);
    p[2] = 0xF3;
    p[3] = 0x03;
    if (size > 88) p[88] = count;
    return p;
  };
  struct Case {
    const char* env;  // nullptr: unset
    Bytes packet;
    std::uint8_t want;
  };
  // Counts are capped at 4, whether the server sends 9 or the variable says 7. The variable wins
  // even over a packet too short to hold a count. A plus sign and leading zeros are accepted, and
  // 255 still is; 300, a minus, a space, a lone plus or an overlong number is ignored and the
  // server's 1 stands.
  const Case cases[] = {
      {nullptr, pick_answer(0xC1, 89, 2), 2},    {nullptr, pick_answer(0xC3, 90, 9), 4},
      {nullptr, pick_answer(0xC1, 88, 3), 0},    {nullptr, pick_answer(0xC2, 89, 3), 0},
      {"7", pick_answer(0xC1, 89, 1), 4},        {"+2", pick_answer(0xC1, 89, 1), 2},
      {"3", pick_answer(0xC1, 10, 0), 3},        {"300", pick_answer(0xC1, 89, 1), 1},
      {"-1", pick_answer(0xC1, 89, 1), 1},       {" 2", pick_answer(0xC1, 89, 1), 1},
      {"+", pick_answer(0xC1, 89, 1), 1},        {"0007", pick_answer(0xC1, 89, 1), 4},
      {"+000255", pick_answer(0xC1, 89, 1), 4},  {"99999999999999999999", pick_answer(0xC1, 89, 1), 1},
  };
  for (const Case& c : cases) {
    // Back to 0, so a case that expects 0 shows that nothing was taken from the packet.
    inv().open_extensions = 0;
    if (c.env) setenv("ORV_INV_EXT", c.env, 1);
    else unsetenv("ORV_INV_EXT");
    deliver({c.packet});
    EXPECT_EQ(inv().open_extensions, c.want) << (c.env ? c.env : "unset") << ", " << c.packet.size() << " bytes";
  }
  unsetenv("ORV_INV_EXT");
  inv().open_extensions = 2;
  // This frame uses up the change made by the test's own write, so the flag checked below can come
  // only from the packet.
  app.update();
  deliver({pick_answer(0xC1, 89, 2)});
  EXPECT_TRUE(flagged()) << "an unchanged count still counts as acted on";
}

TEST_F(ItemMessages, LeavingTheWorldStartsTheKeysTheBlocksTheMovesAndTheDrinksAfresh) {
  // The world has to be entered first, since the reset hangs on leaving it; a requested screen
  // takes effect in the next update.
  screen::set_next_screen(app.world(), screen::Screen::World);
  app.update();
  deliver({item_list({{20, wire(14, 3, 0, 5)}})});
  inv().quick_slots[2] = QuickSlot{8, 14, 0};
  inv().open_extensions = 3;
  push_pending_move(inv(), 1, 20);
  app.world().resource_mut<Drinks>().heal_pending = 100;
  app.world().resource_mut<Drinks>().wait = 2.0f;
  screen::set_next_screen(app.world(), screen::Screen::Select);
  app.update();
  EXPECT_EQ(inv().quick_slots, (std::array<std::optional<QuickSlot>, 4>{}));
  EXPECT_EQ(inv().open_extensions, 0);
  EXPECT_TRUE(inv().pending_moves.empty()) << "a refusal in the next session must not take this move";
  EXPECT_EQ(app.world().resource<Drinks>(), Drinks{});
  EXPECT_EQ(items().size(), 1u) << "the items stay until the next list";
}

}  // namespace
}  // namespace orv::inventory
