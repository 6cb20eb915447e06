// The session's events become the hero's numbers and the notices of play; pelk rises are paired
// with the requested ground items that vanish near the hero to tell picked-up pelk apart.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "hud/hud_types.hpp"
#include "hud/server_notices.hpp"
#include "net/events.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/pick_up_list.hpp"
#include "support/log_capture.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace orv;

// Feeds session events to the notice systems and reads back the hero's numbers, the chat log's
// notices and the loot messages. A test queues events for one frame; the update handles them in
// order, changes the stats and adds notices. Pick-up requests travel apart from the events,
// through a process-wide list that the systems take over during an update. A rise in pelk counts
// as loot only when it can be matched with a requested item that went near the hero, or at once in
// a sharing party. Time moves 0.5 s per update, so a 2 s wait is four frames.
struct NoticesRig {
  engine::App app;
  NoticesRig() {
    // The request list belongs to the process and outlives each test, so requests left by an
    // earlier one are thrown away first.
    player::take_pick_up_requests();
    hud::add_server_notices_systems(app);
    w().init_resource<chat::ChatLog>();
    w().insert_resource(engine::TimeUpdateStrategy{0.5});
  }
  engine::World& w() { return app.world(); }
  const canvas::Stats& stats() { return w().resource<canvas::Stats>(); }
  void send(net::NetEvent e) { w().write(std::move(e)); }
  // Sends the whole batch before a single update, so the events share one frame and keep the order
  // given.
  void frame(std::vector<net::NetEvent> events = {}) {
    for (auto& e : events) send(std::move(e));
    app.update();
  }
  // Reads the ring without emptying it: the result holds the notices since the rig was made,
  // oldest first.
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const auto& n : w().resource<chat::ChatLog>().notice_ring) out.push_back(n.text);
    return out;
  }
  std::vector<std::uint32_t> looted() {
    std::vector<std::uint32_t> out;
    for (const hud::Looted& l : w().read<hud::Looted>()) out.push_back(l.amount);
    return out;
  }
  void hero_at(std::int32_t x, std::int32_t y) {
    player::Player hero;
    hero.tile = {x, y};
    w().spawn(std::move(hero));
  }
  // A ground item the hero asked for, lying at (x, y).
  void requested_item(std::uint16_t index, std::uint8_t x, std::uint8_t y) {
    // The request is noted before the drop is handled, and the call runs a whole frame, which also
    // moves the clock on by 0.5 s.
    player::note_pick_up_request(index);
    frame({net::GroundDrop{std::nullopt, std::nullopt, index, x, y}});
  }
};

TEST(ServerNotices, EnteringTheWorldFillsTheNumbersAndWelcomesTheHero) {
  NoticesRig t;
  EXPECT_EQ(t.stats(), canvas::Stats{}) << "all zero before the world";
  t.frame({net::EnteredWorld{"Aldric", 123456789012ull, 3, 5000, 0, 50, 130, 120, 1},
           net::VitalsMax{900, 400}, net::HeroStats{{{30, 40, 50, 60, 70}}, 12}, net::Vitals{800, 300},
           net::Speeds{120, 95}, net::Gauge{200, 150}});
  const canvas::Stats& s = t.stats();
  EXPECT_EQ(s.name, "Aldric");
  // The total is beyond 32 bits, so a narrower field anywhere on the way would change it.
  EXPECT_EQ(s.experience, 123456789012ull);
  EXPECT_EQ(s.class_code, 3u);
  EXPECT_EQ(s.pelk, 5000u);
  EXPECT_EQ(s.level, 50);
  // The current and the greatest values come in separate events and must not overwrite each other.
  EXPECT_EQ(std::tie(s.life, s.max_life, s.mana, s.max_mana), std::make_tuple(800u, 900u, 300u, 400u));
  EXPECT_EQ(std::tie(s.attack_speed, s.magic_speed), std::make_tuple(std::uint16_t{120}, std::uint16_t{95}));
  // The gauge event gives the maximum first and the current value second.
  EXPECT_EQ(std::tie(s.ag, s.max_ag), std::make_tuple(150u, 200u));
  EXPECT_EQ(std::tie(s.strength, s.agility, s.vitality, s.energy, s.command, s.free_points),
            std::make_tuple(30, 40, 50, 60, 70, 12));
  EXPECT_EQ(t.notices(), (std::vector<std::string>{"Welcome to ORV, Aldric!",
                                                   "V: items, C: stats, /add str 10 to add stat points.",
                                                   "1-0: pick a skill, right-click to use it."}));
  EXPECT_TRUE(t.looted().empty()) << "the enter-world pelk is no pick-up";
}

TEST(ServerNotices, LaterEventsKeepTheNumbers) {
  NoticesRig t;
  t.frame({net::EnteredWorld{"Aldric", 1000, 1, 0, 0, 10, 0, 0, 1}, net::HeroStats{{{65530, 20, 20, 20, 20}}, 7},
           net::Gauge{std::nullopt, 0xFFFFFFFFu}});
  // Strength 65530 + 10 would be 65540, more than 16 bits hold; without the limit it would wrap
  // round to 4.
  t.frame({net::StatAdded{10, 0},   // strength held at 65535
           net::StatAdded{3, 5},    // no such stat: only the points fall
           net::ExpGained{250}, net::LevelUp{11, 12}, net::Gauge{std::nullopt, 40}});
  const canvas::Stats& s = t.stats();
  EXPECT_EQ(s.strength, 65535);
  EXPECT_EQ(s.agility, 20);
  EXPECT_EQ(s.level, 11);
  EXPECT_EQ(s.free_points, 12) << "the level-up sets the points after the two additions lowered them";
  EXPECT_EQ(s.experience, 1250u);
  EXPECT_EQ(s.ag, 40u) << "0xFFFFFFFF left the gauge alone, 40 set it";
  EXPECT_EQ(t.notices().back(), "You gained 250 experience.");

  // The first number is the amount and the second the stat: agility goes from 20 to 40, and 20
  // points come off the 12 that were left.
  t.frame({net::StatAdded{20, 1}, net::Experience{99}});
  EXPECT_EQ(t.stats().free_points, 0) << "points held at 0";
  EXPECT_EQ(t.stats().agility, 40);
  EXPECT_EQ(t.stats().experience, 99u) << "the respawn sets the total";
}

TEST(ServerNotices, ShieldAndBaseStatsFromRawPackets) {
  // Writes a 32-bit value, lowest byte first, at a chosen offset of a packet: 500 becomes F4 01 00
  // 00.
  auto packet = [](std::vector<std::uint8_t> head, std::size_t size, std::size_t at, std::uint32_t v) {
    // Grown to hold the whole value before it is cut to size. With size 19 and offset 16 the
    // buffer is 20 bytes for the write and then loses its last one.
    head.resize(std::max(size, at + 4), 0);
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    head.resize(size);  // a short packet loses the value's tail
    return net::NetEvent{net::Raw{head}};
  };
  NoticesRig t;
  t.frame({packet({0xC1, 60, 0xF3, 0x03}, 60, 52, 500)});
  EXPECT_EQ(t.stats().sd, 500u);
  t.frame({packet({0xC3, 20, 0x26, 0xFE}, 20, 8, 900), packet({0xC1, 19, 0xF3, 0x04}, 19, 16, 1)});
  EXPECT_EQ(t.stats().max_sd, 900u);
  EXPECT_EQ(t.stats().sd, 500u) << "a packet below its minimum size is ignored";
  t.frame({packet({0xC1, 24, 0x26, 0xFF}, 24, 8, 300)});
  EXPECT_EQ(t.stats().sd, 300u);

  // A hit on the hero (id 512 with the top bit set on the wire) takes its shield damage off.
  t.frame({packet({0xC1, 16, 0x11, 0x00, 0x00, 0x82}, 16, 12, 120)});
  EXPECT_EQ(t.stats().sd, 180u);
  // The id is at bytes 4 and 5, low byte first: 01 02 is 0x0201, or 513, which is not the hero.
  t.frame({packet({0xC1, 16, 0x11, 0x00, 0x01, 0x02}, 16, 12, 120)});
  EXPECT_EQ(t.stats().sd, 180u) << "a hit on object 513";
  // Takes 5000 from 180; an unsigned subtraction without a limit would wrap to a huge shield.
  t.frame({packet({0xC1, 16, 0x11, 0x00, 0x00, 0x02}, 16, 12, 5000)});
  EXPECT_EQ(t.stats().sd, 0u) << "held at 0";

  std::vector<std::uint8_t> base{0xC1, 24, 0xF3, 0x32};
  base.resize(24, 0);
  // The five stats are 4 bytes apart from offset 4, and these values fit in the lowest byte.
  base[4] = 10, base[8] = 20, base[12] = 30, base[16] = 40;
  base[20] = 0xFF, base[21] = 0xFF, base[22] = 0x01;  // 0x1FFFF, held at 65535
  t.frame({net::Raw{base}});
  EXPECT_EQ(std::tie(t.stats().strength, t.stats().agility, t.stats().vitality, t.stats().energy, t.stats().command),
            std::make_tuple(10, 20, 30, 40, 65535));
}

TEST(ServerNotices, NoticesOfDisconnectionDeathAndLoot) {
  NoticesRig t;
  orv::test::LogCapture log;
  t.frame({net::Status{"offline: offline: the server closed the line"}, net::Status{"offline"},
           net::Status{"connected"}, net::Killed{std::uint16_t{700}, 512}, net::Killed{std::nullopt, 700},
           net::ItemAdded{{0x01}, 0}});
  // Repeated "offline: " prefixes are stripped down to the reason, while a bare "offline" is kept
  // as the reason itself. Being connected and the death of object 700 add no notice.
  EXPECT_EQ(t.notices(), (std::vector<std::string>{"Disconnected from the server: the server closed the line",
                                                   "Disconnected from the server: offline", "You died.",
                                                   "an item looted"}));
  const auto& ring = t.w().resource<chat::ChatLog>().notice_ring;
  EXPECT_EQ(ring[0].colour, engine::Color::linear_rgba(1.0f, 30.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(ring[3].colour, engine::Color::linear_rgba(100.0f / 255.0f, 150.0f / 255.0f, 1.0f, 1.0f));
  EXPECT_EQ(log.count("hud: notice"), 0) << "the notices go to the chat log, not the program's log";
}

TEST(ServerNotices, EnteringAMapNamesItButMap74) {
  NoticesRig t;
  world::TerrainMap map;
  map.record.map = 74;
  map.record.display_name = "Quiet Vale";
  t.w().insert_resource(std::move(map));
  t.w().write(world::MapSwitched{});
  t.frame();
  EXPECT_TRUE(t.notices().empty());
  // Only the number changes; the name is the same, so it is the number that decides whether a
  // notice is given.
  t.w().resource_mut<world::TerrainMap>().record.map = 3;
  t.w().write(world::MapSwitched{});
  t.w().write(world::MapSwitched{});
  t.frame();
  EXPECT_EQ(t.notices(), std::vector<std::string>{"You have entered Quiet Vale."}) << "one notice for the frame";
}

TEST(ServerNotices, APelkRiseCountsAsLootOnlyWithARequestedItemGoneNearTheHero) {
  {  // The item goes first, the rise follows within 2 s: one report.
    NoticesRig t;
    t.hero_at(100, 100);
    t.frame({net::EnteredWorld{"Aldric", 0, 1, 1000, 0, 10, 100, 100, 1}});
    // The item is 9 tiles off in x and 5 in y. In a straight line that is about 10.3, yet it
    // counts, so each axis is measured on its own and neither may reach 10.
    t.requested_item(7, 109, 95);  // 9 tiles away
    t.frame({net::GroundGone{{7}}});
    // The event carries the new total, so the loot is the difference: 1250 - 1000 = 250.
    t.frame({net::Money{1250}});
    EXPECT_EQ(t.looted(), std::vector<std::uint32_t>{250});
    EXPECT_EQ(t.notices().back(), "250 Pelk looted");
    EXPECT_EQ(t.stats().pelk, 1250u);
  }
  {  // 10 tiles away: nothing, and the rise waits for 2 s, then falls away silently.
    NoticesRig t;
    t.hero_at(100, 100);
    t.requested_item(7, 100, 110);
    t.frame({net::GroundGone{{7}}, net::Money{300}});
    // Five frames are 2.5 s. With the frame of the next item and that of its going, 3.5 s have
    // passed since the rise.
    for (int i = 0; i < 5; ++i) t.frame();
    t.requested_item(8, 100, 101);
    t.frame({net::GroundGone{{8}}});
    EXPECT_TRUE(t.looted().empty());
    EXPECT_TRUE(t.notices().empty());
    // The total follows the event whether or not the rise is taken for loot.
    EXPECT_EQ(t.stats().pelk, 300u);
  }
  {  // Two rises waiting, one item gone: the older rise is reported, the other waits.
    NoticesRig t;
    t.hero_at(50, 50);
    t.requested_item(3, 50, 50);
    // The totals 100 and 130 are rises of 100 and 30. One item vouches for one rise, so the 30 is
    // not reported.
    t.frame({net::Money{100}, net::Money{130}, net::GroundGone{{3}}});
    EXPECT_EQ(t.looted(), std::vector<std::uint32_t>{100});
  }
  {  // An item nobody asked for, and one asked for with no hero: nothing is matched.
    NoticesRig t;
    t.frame({net::GroundDrop{std::nullopt, std::nullopt, 4, 1, 1}, net::Money{10}, net::GroundGone{{4}}});
    // This item was asked for, but with no hero spawned there is no place to measure the distance
    // from.
    t.requested_item(5, 1, 1);
    t.frame({net::Money{20}, net::GroundGone{{5}}});
    EXPECT_TRUE(t.looted().empty());
  }
}

TEST(ServerNotices, InASharingPartyARiseIsLootAtOnceUnlessAMoneyWindowWasOpen) {
  NoticesRig t;
  t.w().insert_resource(party::Party{{{"Aldric"}, {"Brenna"}}});
  t.w().insert_resource(party::Rules{.pelk_shared = true});
  t.w().init_resource<windows::Open>();
  for (int i = 0; i < 5; ++i) t.frame();  // past the first 2 s of the clock
  // No ground item is involved here: sharing alone makes the rise loot in the same frame.
  t.frame({net::Money{40}});
  EXPECT_EQ(t.looted(), std::vector<std::uint32_t>{40});

  t.w().resource_mut<windows::Open>().talk = windows::Open::Talk{"Merchant", 1, 1};
  // A frame has to run while the window is open, because the systems learn of it only during an
  // update; closing it at once would leave no trace.
  t.frame();
  t.w().resource_mut<windows::Open>().talk.reset();
  // A rise of 90 - 40 = 50, too soon after the window closed to be told apart from a trade.
  t.frame({net::Money{90}});
  EXPECT_TRUE(t.looted().empty()) << "the NPC's window was open 0.5 s ago";
}

TEST(ServerNotices, KeepsTheNewest32RequestedPickUps) {
  NoticesRig t;
  t.hero_at(0, 0);
  for (std::uint16_t i = 0; i < 40; ++i) {
    player::note_pick_up_request(i);
    t.send(net::GroundDrop{std::nullopt, std::nullopt, i, 0, 0});
  }
  t.frame();
  EXPECT_TRUE(player::take_pick_up_requests().empty()) << "the process-wide list is taken over";
  // The oldest eight were dropped: their vanishing counts for nothing; the 9th (index 8) counts.
  t.frame({net::GroundGone{{0, 1, 2, 3, 4, 5, 6, 7}}, net::Money{5}});
  EXPECT_TRUE(t.looted().empty());
  // The rise of 5 has waited one frame, 0.5 s, so it is still there to be matched when index 8
  // goes.
  t.frame({net::GroundGone{{8}}});
  EXPECT_EQ(t.looted(), std::vector<std::uint32_t>{5});
}

}  // namespace
