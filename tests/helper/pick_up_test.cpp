// The helper's pick-up decisions through its tick: the status line it keeps for every drop in
// sight (which rule holds it back, the label of the rule that wants it), the rests between asks
// and the give-up after eight, the drop's entity as its key, and the choice of the drop to take:
// precious first, close ones in a fight, the rest only when free; the founder's pet leaves
// ordinary drops to itself.
#include "drops/drops.hpp"
#include "helper_world.hpp"
#include "net/builders.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace helper_test;
using orv::items::Item;

constexpr float kNow = 1.35f;  // the first tick after started()

Item sword() { return Item{.index = 0, .group = 0}; }
Item excellent_sword() { return Item{.index = 0, .group = 0, .excellent = 1}; }
Item jewel() { return Item{.index = 13, .group = 14}; }

engine::Entity drop(HelperWorld& w, std::uint16_t index, player::Tile at, std::optional<Item> item = std::nullopt,
                    bool ours = false) {
  orv::drops::Drop d;
  d.item = item;
  d.index = index;
  d.tile_x = static_cast<std::uint32_t>(at.first);
  d.tile_y = static_cast<std::uint32_t>(at.second);
  d.ours = ours;
  return w.world.spawn(d);
}

// The founder's pet worn in equipment slot 8.
void pet_out(HelperWorld& w) { w.bag().items[8] = Item{.index = 80, .group = 13}; }

// Two monsters hit the hero a second ago.
void pressed(HelperWorld& w) { w.state().attackers = {{300, kNow - 1.0f}, {301, kNow - 1.0f}}; }

std::vector<std::string> lines_with(orv::test::LogCapture& log, std::string_view text) {
  std::lock_guard lock(log.mutex);
  std::vector<std::string> out;
  for (const std::string& l : log.lines)
    if (l.find(text) != std::string::npos) out.push_back(l);
  return out;
}

std::size_t pick_ups(const std::vector<net::Packet>& sent, std::uint16_t index) {
  return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), net::pick_up_packet(index)));
}

// Hero and home at [128, 120]; pick range 8 gives a pick radius of 12, hunting range 6 a hunting
// radius of 9 (a drop counts inside up to 10).
TEST(HelperDrops, EveryDropInSightGetsTheStatusOfTheFirstRuleThatHoldsIt) {
  struct Case {
    const char* what;
    player::Tile at;
    std::optional<Item> item;
    std::function<void(HelperWorld&)> given;
    const char* line;
    bool ours = false;
  };
  const auto nothing = [](HelperWorld&) {};
  const auto weapons_row = [](HelperWorld& w) { w.setup().gear_rows[0].on = 1; };
  const Case cases[] = {
      {"our own drop", {130, 120}, std::nullopt, nothing,
       "helper: drop 5 at [130, 120] (2 from [128, 120]): ours, left lying [pelk]", true},
      {"a diagonal neighbour is 2 tiles off", {129, 121}, std::nullopt, nothing,
       "helper: drop 5 at [129, 121] (2 from [128, 120]): wanted, waiting its turn [pelk]"},
      {"12 tiles off is in pick range", {140, 120}, std::nullopt, [](HelperWorld& w) { w.setup().hunt_range = 8; },
       "helper: drop 5 at [140, 120] (12 from [128, 120]): wanted, waiting its turn [pelk]"},
      {"13 tiles off is not", {141, 120}, std::nullopt, [](HelperWorld& w) { w.setup().hunt_range = 8; },
       "helper: drop 5 at [141, 120] (13 from [128, 120]): out of pick range [pelk]"},
      {"pelk not wanted has no label", {131, 120}, std::nullopt, [](HelperWorld& w) { w.setup().pick_pelk = false; },
       "helper: drop 5 at [131, 120] (3 from [128, 120]): not wanted by the settings"},
      {"10 tiles from home is inside the circle", {138, 120}, std::nullopt, nothing,
       "helper: drop 5 at [138, 120] (10 from [128, 120]): wanted, waiting its turn [pelk]"},
      {"11 tiles from home is outside", {139, 120}, std::nullopt, nothing,
       "helper: drop 5 at [139, 120] (11 from [128, 120]): outside the hunting circle [pelk]"},
      {"the pet takes pelk 4 to 8 tiles off", {133, 120}, std::nullopt, pet_out,
       "helper: drop 5 at [133, 120] (5 from [128, 120]): left to the Rudav, not worth a run [pelk]"},
      {"and an ordinary item", {133, 120}, sword(),
       [&](HelperWorld& w) {
         pet_out(w);
         weapons_row(w);
       },
       "helper: drop 5 at [133, 120] (5 from [128, 120]): left to the Rudav, not worth a run [row Weapons]"},
      {"pelk 9 or more off is beyond the pet", {137, 120}, std::nullopt, pet_out,
       "helper: drop 5 at [137, 120] (9 from [128, 120]): out of the Rudav's reach, not worth a run [pelk]"},
      {"a precious item is run for beside the pet", {137, 120}, excellent_sword(), pet_out,
       "helper: drop 5 at [137, 120] (9 from [128, 120]): wanted, waiting its turn [excellent]"},
      {"an ordinary item under 4 tiles beside the pet", {131, 120}, sword(),
       [&](HelperWorld& w) {
         pet_out(w);
         weapons_row(w);
       },
       "helper: drop 5 at [131, 120] (3 from [128, 120]): wanted, waiting its turn [row Weapons]"},
      {"in a fight, 4 tiles off", {132, 120}, std::nullopt, [](HelperWorld& w) { w.control().attack_target = 300; },
       "helper: drop 5 at [132, 120] (4 from [128, 120]): wanted, the fight goes on [pelk]"},
      {"the drop walked to", {134, 120}, std::nullopt,
       [](HelperWorld& w) { w.control().pick = player::GroundPick{5, {134, 120}}; },
       "helper: drop 5 at [134, 120] (6 from [128, 120]): walking to it [pelk]"},
      {"a jewel", {131, 120}, jewel(), nothing, "helper: drop 5 at [131, 120] (3 from [128, 120]): wanted, waiting its turn [jewel]"},
      {"an ancient item", {131, 120}, Item{.index = 0, .group = 0, .ancient_set = 1}, nothing,
       "helper: drop 5 at [131, 120] (3 from [128, 120]): wanted, waiting its turn [ancient]"},
      {"a named item", {131, 120}, Item{.index = 0, .group = 0, .luck = true},
       [](HelperWorld& w) {
         w.setup().pick_named = true;
         w.setup().names = {"+luck"};
       },
       "helper: drop 5 at [131, 120] (3 from [128, 120]): wanted, waiting its turn [named]"},
      {"pick all", {131, 120}, std::nullopt, [](HelperWorld& w) {
         w.setup().pick_all = true;
         w.setup().pick_pelk = false;
       },
       "helper: drop 5 at [131, 120] (3 from [128, 120]): wanted, waiting its turn [pick all]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orv::test::LogCapture log;
    HelperWorld w;
    w.started();
    drop(w, 5, c.at, c.item, c.ours);
    c.given(w);
    w.frame(kNow);
    EXPECT_EQ(lines_with(log, "helper: drop 5 at "), std::vector<std::string>{c.line});
  }
}

// A drop beside the hero that stays on the ground is asked for again more than 2 s after each of
// the first two asks and more than 8 s after each later one, eight times in all; then it is given
// up until it goes. Keyed by the drop, not its ground index: a new drop under the old index is
// asked for at once.
TEST(HelperDrops, ADropIsAskedForEightTimesAtMostWithItsRests) {
  orv::test::LogCapture log;
  HelperWorld w;
  w.started();
  const engine::Entity first = drop(w, 5, {130, 120});
  std::vector<int> asked_at;  // frames 0.3 s apart
  for (int i = 0; i <= 200; ++i) {
    w.frame(1.4f + 0.3f * static_cast<float>(i), 0.3f);
    if (pick_ups(w.sent(), 5) != 0) asked_at.push_back(i);
  }
  // 2.1 s is the first frame more than 2 s on, 8.1 s the first more than 8 s on.
  EXPECT_EQ(asked_at, (std::vector<int>{0, 7, 14, 41, 68, 95, 122, 149}));
  EXPECT_EQ(log.count("helper: picking up 5 at [130, 120] from [128, 120] (try 8, without walking)"), 1);
  EXPECT_EQ(log.count("): asked, waiting for the server [pelk]"), 7);
  EXPECT_EQ(log.count("): wanted, waiting its turn [pelk]"), 8);
  EXPECT_EQ(log.count("helper: drop 5 at [130, 120] (2 from [128, 120]): asked 8 times, given up [pelk]"), 1);

  w.world.despawn(first);
  drop(w, 5, {130, 120});
  w.frame(62.0f);
  EXPECT_EQ(log.count("helper: drop 5 gone (last: asked 8 times, given up)"), 1);
  EXPECT_EQ(pick_ups(w.sent(), 5), 1u) << "the new drop starts afresh";
  EXPECT_EQ(w.state().pick_tries.size(), 1u) << "the old drop's tries went with it";
}

// Which drop is taken: the nearest precious one first (under pressure only within 3 tiles), else
// the nearest within 4 tiles, else the nearest, only when the hero is free, not pressed and no
// gather wave pulls; with the founder's pet out that last one only for a precious item.
TEST(HelperDrops, ThePreciousFirstTheCloseInAFightTheRestWhenFree) {
  struct Put {
    std::uint16_t index;
    player::Tile at;
    std::optional<Item> item;
  };
  struct Case {
    const char* what;
    std::vector<Put> drops;
    std::function<void(HelperWorld&)> given;
    std::optional<std::uint16_t> asked;   // asked for where the hero stands
    std::optional<std::uint16_t> walked;  // walked to through the pick-up intent
  };
  const auto nothing = [](HelperWorld&) {};
  const auto fighting = [](HelperWorld& w) { w.control().attack_target = 300; };
  const auto weapons_row_and_pet = [](HelperWorld& w) {
    w.setup().gear_rows[0].on = 1;
    pet_out(w);
  };
  const Case cases[] = {
      {"a jewel before nearer pelk, the fight waiting", {{5, {133, 120}, {}}, {7, {134, 120}, jewel()}}, fighting, {}, 7},
      {"the nearest when free", {{5, {134, 120}, {}}, {6, {133, 120}, {}}}, nothing, {}, 6},
      {"under pressure a jewel 5 off waits, pelk 2 off goes", {{5, {130, 120}, {}}, {7, {133, 120}, jewel()}}, pressed, 5, {}},
      {"under pressure a jewel 3 off goes", {{7, {131, 120}, jewel()}}, pressed, 7, {}},
      {"in a fight pelk 4 off waits", {{5, {132, 120}, {}}}, fighting, {}, {}},
      {"in a fight pelk 3 off goes", {{5, {131, 120}, {}}}, fighting, 5, {}},
      {"under pressure pelk 6 off waits", {{5, {134, 120}, {}}}, pressed, {}, {}},
      {"a gather wave pulling holds pelk 6 off", {{5, {134, 120}, {}}},
       [](HelperWorld& w) { w.state().gather_state = {1, kNow}; }, {}, {}},
      {"the pet leaves a sword 5 off", {{5, {133, 120}, sword()}}, weapons_row_and_pet, {}, {}},
      {"and takes one 3 off", {{5, {131, 120}, sword()}}, weapons_row_and_pet, 5, {}},
      {"beside the pet an excellent sword 10 off is run for in a fight", {{5, {138, 120}, excellent_sword()}},
       [&](HelperWorld& w) {
         pet_out(w);
         fighting(w);
       },
       {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orv::test::LogCapture log;
    HelperWorld w;
    w.started();
    for (const Put& p : c.drops) drop(w, p.index, p.at, p.item);
    c.given(w);
    w.frame(kNow);
    const auto sent = w.sent();
    for (std::uint16_t index : {5, 6, 7})
      EXPECT_EQ(pick_ups(sent, index), c.asked == index ? 1u : 0u) << "asked for " << index;
    ASSERT_EQ(w.control().pick.has_value(), c.walked.has_value());
    if (!c.walked) continue;
    EXPECT_EQ(w.control().pick->index, *c.walked);
    EXPECT_FALSE(w.control().attack_target) << "the walk to a drop drops the swing";
    if (c.walked == 7) EXPECT_EQ(log.count("helper: picking up 7 at [134, 120] (try 1, precious: the fight waits)"), 1);
  }
}

}  // namespace
