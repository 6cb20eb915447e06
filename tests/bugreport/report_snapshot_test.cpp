// The report's picture of the game state: its fifteen sections in their order, the items by slot
// range, who counts as near, targets that left the view, the session's ages, and nothing of the
// account or of a whisper in it.
#include "actors/actor.hpp"
#include "bugreport/log_capture.hpp"
#include "bugreport/report_snapshot.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/transform.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "online/session_record.hpp"
#include "player_core/hero_control.hpp"
#include "engine/window/window.hpp"
#include "shell/test_env.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace orv;

// A fixed clock for every snapshot here, so that dates and ages can be compared exactly. It is far
// above the offsets taken from it, so the unsigned subtractions can't wrap.
constexpr std::uint64_t kNow = 1'800'000'000;

// Returns a reference into the snapshot, so the snapshot has to outlive it and must not be
// reassigned while it is in use. An unknown title fails the test but doesn't stop it: the caller
// gets a static empty list, which is why tests assert the size before they index.
const std::vector<std::string>& lines_of(const bugreport::ReportSnapshot& s, std::string_view title) {
  for (const auto& section : s.sections)
    if (section.title == title) return section.lines;
  static const std::vector<std::string> none;
  ADD_FAILURE() << "no section " << title;
  return none;
}

bool has_line(const std::vector<std::string>& lines, std::string_view line) { return std::ranges::find(lines, line) != lines.end(); }

// The defaults give a plain monster of class number 3, which the report prints as "type 3". A
// player gets class number 0. Tests alter the returned copy for other cases, such as an NPC or a
// dead actor.
actors::Actor actor(std::uint16_t id, std::string name, actors::Tile tile, actors::ActorKind kind = actors::ActorKind::Monster) {
  actors::Actor a;
  a.index = id;
  a.name = std::move(name);
  a.tile = tile;
  a.kind = kind;
  a.class_number = kind == actors::ActorKind::Monster ? 3 : 0;
  a.plain_monster = kind == actors::ActorKind::Monster;
  return a;
}

// The smallest world these tests build a report from: stats, hero control and one player at tile
// 100,100, the point from which nearness is measured. Inventory, buffs, chat and windows are left
// to the tests that need them. ORV_USER gets a known value so that a test can search the report
// for it.
struct Snapshot : ::testing::Test {
  test::ScopedEnv env;
  engine::World world;
  void SetUp() override {
    env.unset("ORV_CONTENT");
    env.set("ORV_USER", "tester");
    online::reset_session_record();
    world.insert_resource(canvas::Stats{.name = "Hero", .class_code = 1, .level = 12});
    world.insert_resource(player::HeroControl{});
    player::Player hero;
    hero.tile = {100, 100};
    world.spawn(hero, engine::Transform{});
  }
  // The session record lives outside the world, so a new world doesn't clear it. It is reset
  // before and after each test to keep logins from being counted in the next one.
  void TearDown() override { online::reset_session_record(); }
  // The snapshot with the pointer over the 640 x 480 window at (x, y).
  bugreport::ReportSnapshot snapshot_with_pointer_at(float x, float y) {
    // Each call spawns another primary window, so call this once per test, after the other
    // resources are in place, because the snapshot is built right here.
    engine::Window window;
    window.resolution.physical_width = 640;
    window.resolution.physical_height = 480;
    window.cursor_position = glm::vec2{x, y};
    world.spawn(window, engine::PrimaryWindow{});
    return bugreport::build_report_snapshot(world, kNow);
  }
};

TEST_F(Snapshot, SectionsHoldTheItemsBuffsNeighboursAndTargets) {
  inventory::Inventory bag;
  // Excellent 0x45 is binary 1000101, but the report shows six bits, so the expected text is
  // 000101 and the top bit is dropped.
  items::Item sword{.index = 1, .group = 0, .durability = 30, .option = 2, .excellent = 0x45, .ancient_set = 1, .ancient_bonus = 5,
                    .luck = true, .skill = true};
  bag.items[0] = sword;
  // One item for each slot range: 0 is worn, 12 is in the bag, 80 in the extensions, 210 in the
  // store, and 255 belongs to none of them.
  bag.items[12] = items::Item{.index = 5, .group = 14, .durability = 1};
  bag.items[80] = items::Item{.index = 6, .group = 14};
  bag.items[210] = items::Item{.index = 7, .group = 14};
  bag.items[255] = items::Item{.index = 8, .group = 14};
  world.insert_resource(bag);
  effects::Buffs buffs;
  // The hero's buffs are expected in stored order, 7 before 3, not sorted. Buff 9 belongs to
  // number 5 and must stay out.
  buffs.by_index[effects::kHeroNumber] = {7, 3};
  buffs.by_index[5] = {9};
  world.insert_resource(buffs);
  // Distance is the larger of the two axis differences: 110,90 is 10 away on both axes and counts,
  // though the straight line is about 14. The spawn order differs from the expected order, which
  // is nearest first and then by lower id.
  world.spawn(actor(21, "Spider", {110, 90}));                          // 10 diagonally: near
  world.spawn(actor(20, "Budge", {100, 111}));                          // 11 in one direction: not
  actors::Actor elder = actor(22, "Elder", {101, 100});
  elder.plain_monster = false;  // an NPC
  world.spawn(elder);  // 1 away
  world.spawn(actor(23, "Mira", {99, 99}, actors::ActorKind::Player));   // 1 away, a higher id
  auto& control = world.resource_mut<player::HeroControl>();
  // No spawned actor has id 99 or 98. The target line says so, while the hero line still prints
  // the raw ids.
  control.attack_target = 99;  // left the view
  control.talk_target = 98;

  const bugreport::ReportSnapshot s = bugreport::build_report_snapshot(world, kNow);
  // Stops the test here if a section is missing, since index 14 below would otherwise be out of
  // range.
  ASSERT_EQ(s.sections.size(), 15u);
  EXPECT_EQ(s.sections[5].title, "Equipment");
  EXPECT_EQ(s.sections[14].title, "Freezes (a click nothing answered, freeze)");
  ASSERT_EQ(s.summary.size(), 3u);
  EXPECT_EQ(s.summary[2], bugreport::report_date(kNow));

  const auto& equipment = lines_of(s, "Equipment");
  ASSERT_EQ(equipment.size(), 1u);
  // Just the start and the end of the line are compared; the item's name between them is left
  // open.
  EXPECT_TRUE(equipment[0].starts_with("right hand: ")) << equipment[0];
  EXPECT_TRUE(equipment[0].ends_with(" (0/1, skill, luck, option 2, excellent 000101, ancient set 1 +5, dur 30)")) << equipment[0];
  ASSERT_EQ(lines_of(s, "Bag").size(), 1u);
  EXPECT_TRUE(lines_of(s, "Bag")[0].starts_with("bag 12: ")) << lines_of(s, "Bag")[0];
  EXPECT_TRUE(lines_of(s, "Bag")[0].ends_with(" (14/5, dur 1)"));
  ASSERT_EQ(lines_of(s, "Bag extensions (Deep Satchel)").size(), 1u);
  ASSERT_EQ(lines_of(s, "Personal store").size(), 1u) << "slot 255 is in no section";
  EXPECT_TRUE(lines_of(s, "Personal store")[0].starts_with("store 210: "));

  EXPECT_EQ(lines_of(s, "Buffs"), (std::vector<std::string>{"buff 7", "buff 3"}));
  EXPECT_EQ(lines_of(s, "Nearby (10 tiles)"),
            (std::vector<std::string>{"npc Elder (id 22, type 3) at 101,100", "player Mira (id 23) at 99,99",
                                      "monster Spider (id 21, type 3) at 110,90"}));
  EXPECT_TRUE(has_line(lines_of(s, "Pointed at"), "Target: id 99 (not in view)"));
  EXPECT_TRUE(has_line(lines_of(s, "Pointed at"), "Talking to: id 98"));
  EXPECT_TRUE(has_line(lines_of(s, "When and where"), "Hero: 0 steps queued, goal None, attacking Some(99), talking to Some(98)"));
}

TEST_F(Snapshot, ThePointerNamesItsPlaceAndTheBagItemUnderIt) {
  inventory::Inventory bag;
  const items::Item potion{.index = 3, .group = 14, .durability = 1};
  bag.items[12] = potion;
  world.insert_resource(bag);
  windows::Open open;
  open.inventory_open = true;
  world.insert_resource(open);
  // The rectangle comes from the windows' own layout code, so the test follows a layout change.
  // Its centre is used unchanged as the cursor position.
  const auto rect = windows::inventory_item_rect(windows::dock_slots(open), 12, &potion);
  ASSERT_TRUE(rect);
  const bugreport::ReportSnapshot s = snapshot_with_pointer_at((rect->x0 + rect->x1) / 2, (rect->y0 + rect->y1) / 2);
  const auto& pointed = lines_of(s, "Pointed at");
  // Two lines exactly, the pointer and the item: with no attack or talk target set, no line for
  // them may appear.
  ASSERT_EQ(pointed.size(), 2u) << ::testing::PrintToString(pointed);
  EXPECT_TRUE(pointed[0].starts_with("Pointer at ")) << pointed[0];
  EXPECT_TRUE(pointed[1].starts_with("Item under the pointer: bag 12: ")) << pointed[1];
  EXPECT_TRUE(pointed[1].ends_with(" (14/3, dur 1), its tooltip shows unless an item is carried")) << pointed[1];
}

TEST_F(Snapshot, ThePointerNamesTheItemInADockedWindowsGrid) {
  world.insert_resource(inventory::Inventory{});
  windows::Open open;
  open.inventory_open = true;
  open.dock.docked = true;
  open.dock.panels[0] = {400.0f, 30.0f, 640.0f, 429.0f};
  auto grid = windows::make_window_grid(2, 0.0f, 0.0f, 8, 8);
  ASSERT_TRUE(grid);
  // The item goes in before the grid is copied into the side window below; set later, it would be
  // missing from the copy. It has no durability, and the expected text has no "dur" part.
  grid->items[9] = items::Item{.index = 4, .group = 14};
  open.side = windows::SideWindow{.name = "vault", .grids = {*grid}};
  world.insert_resource(open);
  const windows::GridPlacement placement = windows::trading_grid_placement(windows::dock_slots(open), *grid);
  ASSERT_TRUE(placement.shown());
  // Cell 9: the second row's second cell.
  const bugreport::ReportSnapshot s =
      snapshot_with_pointer_at(placement.x + 1.5f * placement.cell(), placement.y + 1.5f * placement.cell());
  const auto& pointed = lines_of(s, "Pointed at");
  ASSERT_EQ(pointed.size(), 2u) << ::testing::PrintToString(pointed);
  EXPECT_TRUE(pointed[1].starts_with("Item under the pointer in the docked window (grid 2, cell 9): ")) << pointed[1];
  EXPECT_TRUE(pointed[1].ends_with(" (14/4), its tooltip shows unless an item is carried")) << pointed[1];
}

TEST_F(Snapshot, AHeroWithNothingKeepsEverySectionEmptyButPresent) {
  const bugreport::ReportSnapshot s = bugreport::build_report_snapshot(world, kNow);
  ASSERT_EQ(s.sections.size(), 15u);
  // An absent section can't pass as an empty one, because lines_of reports a failure for a title
  // it doesn't find.
  for (std::string_view title : {"Equipment", "Bag", "Bag extensions (Deep Satchel)", "Personal store", "Buffs", "Nearby (10 tiles)"})
    EXPECT_TRUE(lines_of(s, title).empty()) << title;
  EXPECT_TRUE(has_line(lines_of(s, "Session"), "Logged in: (not now)"));
  EXPECT_TRUE(has_line(lines_of(s, "Options"), "ORV_CONTENT: (none: base content only)"));
}

TEST_F(Snapshot, TheSessionTellsLoginsAndWorldEntriesWithTheirAges) {
  world.add_message<net::NetEvent>();
  // 3725 s is 1 h 2 min 5 s. The report must show this first time, not the repeated login 10 s
  // before the report.
  online::note_login("mylogin", kNow - 3725);
  online::note_login("mylogin", kNow - 10);  // the same connection: not a second login
  world.write(net::NetEvent{net::EnteredWorld{}});
  world.run_system(bugreport::session_record_system);
  const online::SessionRecord record = online::session_record();
  EXPECT_EQ(record.logins, 1u);
  EXPECT_EQ(record.world_entries, 1u);
  // The system isn't handed kNow, so the test checks that an entry time is set, not its value.
  ASSERT_TRUE(record.world_entered_at);

  bugreport::ReportSnapshot s = bugreport::build_report_snapshot(world, kNow);
  const auto& session = lines_of(s, "Session");
  EXPECT_TRUE(has_line(session, "Logged in: " + bugreport::report_date(kNow - 3725) + " (1 h 02 min before the report)"));
  EXPECT_TRUE(has_line(session, "This run: 1 login(s), 1 world entry (character switches and reconnects count)"));

  // A reconnect: the next login counts again, and a second entry takes the plural.
  online::note_connection_up();
  world.write(net::NetEvent{net::EnteredWorld{}});
  // This second run must count just the new message: the total becomes 2, not 3.
  world.run_system(bugreport::session_record_system);
  // The reconnect clears the login time but keeps the count, so the next login makes 2.
  EXPECT_FALSE(online::session_record().logged_in_at);
  online::note_login("mylogin", kNow);
  s = bugreport::build_report_snapshot(world, kNow);
  EXPECT_TRUE(has_line(lines_of(s, "Session"), "This run: 2 login(s), 2 world entries (character switches and reconnects count)"));
}

TEST_F(Snapshot, NoAccountNameOrWhisperLeavesInIt) {
  online::note_login("mylogin", kNow);
  chat::ChatLog log;
  chat::add_chat_message(log, chat::ChatKind::Normal, "Mira", "", "hello mylogin");
  chat::add_chat_message(log, chat::ChatKind::Whisper, "Bob", "Bob", "my secret");
  world.insert_resource(std::move(log));
  const bugreport::ReportSnapshot s = bugreport::build_report_snapshot(world, kNow);
  EXPECT_TRUE(has_line(lines_of(s, "Character"), "Account: <account>"));
  const auto& chat = lines_of(s, "Chat and system lines");
  EXPECT_TRUE(has_line(chat, "[Normal] Mira: hello <account>")) << ::testing::PrintToString(chat);
  EXPECT_TRUE(has_line(chat, "(a line about a whisper, left out)")) << ::testing::PrintToString(chat);
  // Searches every section, not just chat, for the login name, the ORV_USER value and the
  // whisper's text.
  for (const auto& section : s.sections) {
    for (const auto& line : section.lines) {
      EXPECT_EQ(line.find("mylogin"), std::string::npos) << line;
      EXPECT_EQ(line.find("tester"), std::string::npos) << line;
      EXPECT_EQ(line.find("my secret"), std::string::npos) << line;
    }
  }
}

TEST(ReportSnapshotText, AgesFacingsAndActorLines) {
  // The unit changes at 60 s and at 3600 s, and the remainder is cut off: 3725 s gives 1 h 02 min,
  // without the 5 s.
  const struct {
    std::uint64_t age;
    std::string_view shown;
  } ages[] = {{59, "59 s"}, {60, "1 min"}, {3600, "1 h 00 min"}, {3725, "1 h 02 min"}};
  for (const auto& [age, shown] : ages) {
    EXPECT_EQ(bugreport::report_timestamp(kNow, kNow - age),
              bugreport::report_date(kNow - age) + " (" + std::string(shown) + " before the report)");
  }
  // A time after the report counts as 0 s; a plain unsigned subtraction would wrap to a huge age.
  EXPECT_TRUE(bugreport::report_timestamp(kNow, kNow + 5).ends_with("(0 s before the report)"));
  // Facings are steps of 45 degrees, shifted by one and wrapped at 8: 315 is step 7, plus 1 gives
  // 8, so 0. 350 rounds to a full turn and gives 1, like 0 degrees. The division turns degrees
  // into the radians facing_of takes.
  const struct {
    float degrees;
    std::uint8_t facing;
  } facings[] = {{0, 1}, {45, 2}, {315, 0}, {350, 1}, {-45, 0}};
  for (const auto& [degrees, facing] : facings) EXPECT_EQ(bugreport::facing_of(degrees / 57.29578f), facing) << degrees;
  actors::Actor npc = actor(7, "Elder", {3, 4});
  // The class number 3 from the helper remains, yet a player's line shows no type.
  npc.kind = actors::ActorKind::Player;
  npc.dying = true;
  EXPECT_EQ(bugreport::report_actor_line(npc), "player Elder (id 7) at 3,4, dead");
}

}  // namespace
