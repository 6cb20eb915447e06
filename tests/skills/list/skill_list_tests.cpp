/*
 * Feeds hand-made network events into the skill list sync and checks the Skills state left behind:
 * the server's list, the learned skills shown from it, the current skill, the key slots, and a
 * pending cast or teleport. Small builders make the events. A test that calls sync again with the
 * same Skills carries state from one batch to the next, so the order of its calls matters. The
 * environment switches are tested by calling their override directly, and the last test runs the
 * sync as a world system fed by messages.
 */
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "shell/content.hpp"
#include "skills/list/skill_list.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orv::skills::ListedSkill;
using orv::skills::Skills;
namespace net = orv::net;

orv::skills::SyncInputs inputs(std::vector<std::string> words = {}, std::uint16_t map = 0) {
  orv::skills::SyncInputs in;
  in.map = map;
  // The lambda keeps its own copy of the words, because it is called after this function has
  // returned and the parameter is gone.
  in.content = [words](std::uint8_t tier) { return orv::shell::content_enabled_in(words, tier); };
  return in;
}

// Pairs are slot first, then skill, while net::SkillAdded below takes the skill first:
// SkillAdded{9, 5} puts skill 9 at index 5.
net::NetEvent full_list(std::vector<std::pair<std::uint8_t, std::uint16_t>> entries) {
  net::SkillList list;
  for (const auto& [slot, skill] : entries) list.skills.push_back({slot, skill});
  return list;
}

std::vector<std::uint16_t> skills_of(const std::vector<ListedSkill>& list) {
  std::vector<std::uint16_t> out;
  for (const ListedSkill& e : list) out.push_back(e.skill);
  return out;
}

// C1 25 F3 30 with the ten slots (0 = empty) in body order and an optional main skill.
net::NetEvent key_config(std::array<std::uint16_t, 10> slots, std::optional<std::uint16_t> main) {
  // The second byte is the whole length: 4 header bytes, 20 for the ten slots, 10 counting bytes,
  // one 'M' and 2 for the main skill make 37. A change of layout has to change it too.
  std::vector<std::uint8_t> p{0xC1, 37, 0xF3, 0x30};
  const auto push = [&](std::uint16_t v) {
    // A 0 goes out as 0xFFFF, high byte first, so neither a slot nor the main skill can carry a
    // real 0.
    const std::uint16_t w = v == 0 ? 0xFFFF : v;
    p.push_back(static_cast<std::uint8_t>(w >> 8));
    p.push_back(static_cast<std::uint8_t>(w));
  };
  // Slot 9 leads in the packet, then 0 to 7, then 8. A reader that took them in plain order would
  // fail the slot checks.
  push(slots[9]);
  for (int i = 0; i < 8; ++i) push(slots[i]);
  push(slots[8]);
  // These ten bytes land at packet offsets 24 to 33. Each holds its offset less the four header
  // bytes, so index 20 of the stored body must read 20.
  for (int i = 20; i < 30; ++i) p.push_back(static_cast<std::uint8_t>(i));
  p.push_back('M');
  push(main.value_or(0xFFFF));
  return net::Raw{p};
}

void sync(Skills& s, std::vector<net::NetEvent> events, const orv::skills::SyncInputs& in) {
  orv::skills::sync_skill_list(s, events, in);
}

TEST(SkillListSync, FullListHidesSkill66AndGatesContent) {
  Skills s;
  // With no content words on map 0, skills 44 and 25 are filtered out and 66 is hidden, which
  // leaves 1 and 60. The first one left becomes current, and server_list still holds all five.
  sync(s, {full_list({{0, 1}, {1, 66}, {2, 44}, {3, 25}, {4, 60}})}, inputs());
  EXPECT_EQ(skills_of(s.learned), (std::vector<std::uint16_t>{1, 60}));
  EXPECT_EQ(s.current_skill, 1);
  EXPECT_EQ(s.server_list.size(), 5u);

  Skills castle;
  // Map 30 lets 44 through without a content word; 25 stays out.
  sync(castle, {full_list({{0, 44}, {1, 25}})}, inputs({}, 30));
  EXPECT_EQ(skills_of(castle.learned), (std::vector<std::uint16_t>{44}));

  Skills later;
  sync(later, {full_list({{0, 44}, {1, 25}})}, inputs({"all"}));
  EXPECT_EQ(skills_of(later.learned), (std::vector<std::uint16_t>{44, 25}));
}

TEST(SkillListSync, AddReplacesTheIndexAndKeepsIndexOrderRemoveMovesCurrent) {
  Skills s;
  sync(s, {full_list({{2, 3}, {5, 7}})}, inputs());
  // Index 5 changes from skill 7 to 9, and index 0 arrives last yet lands in front of index 2. The
  // current skill stays 3 although it is no longer first.
  sync(s, {net::SkillAdded{9, 5}, net::SkillAdded{4, 0}}, inputs());
  EXPECT_EQ(s.server_list, (std::vector<ListedSkill>{{0, 4}, {2, 3}, {5, 9}}));
  EXPECT_EQ(s.current_skill, 3);

  // Index 2 holds the current skill 3, so current moves to the first one left, 4.
  sync(s, {net::SkillRemoved{2}}, inputs());
  EXPECT_EQ(s.current_skill, 4);
  sync(s, {net::SkillRemoved{7}}, inputs());  // held nothing
  EXPECT_EQ(s.server_list.size(), 2u);
  sync(s, {net::SkillRemoved{0}, net::SkillRemoved{5}}, inputs());
  EXPECT_TRUE(s.learned.empty());
  EXPECT_EQ(s.current_skill, std::nullopt);
}

TEST(SkillListSync, KeyConfigSlotsMainSkillAndBody) {
  Skills s;
  sync(s, {full_list({{0, 1}, {1, 3}, {2, 66}})}, inputs());
  sync(s, {key_config({3, 0, 0, 0, 0, 0, 0, 0, 66, 1}, 3)}, inputs());
  EXPECT_EQ(s.hot_slots[0], 3);
  EXPECT_EQ(s.hot_slots[1], std::nullopt);
  EXPECT_EQ(s.hot_slots[8], 60);  // 66 is taken in as 60
  EXPECT_EQ(s.hot_slots[9], 1);
  // The sent copy holds 60 at slot 8 as well; with the raw 66 the two would differ.
  EXPECT_EQ(s.sent_slots, s.hot_slots);
  EXPECT_EQ(s.main_skill, 3);
  EXPECT_EQ(s.sent_main_skill, 3);
  EXPECT_EQ(s.current_skill, 3);
  ASSERT_TRUE(s.server_key_body.has_value());
  EXPECT_EQ((*s.server_key_body)[20], 20);
  EXPECT_EQ((*s.server_key_body)[29], 29);

  // A main skill the hero has not learned does not become current.
  Skills t;
  // Empty braces zero all ten slots, which key_config writes as empty ones.
  sync(t, {full_list({{0, 1}, {1, 3}}), key_config({}, 9)}, inputs());
  EXPECT_EQ(t.main_skill, 9);
  EXPECT_EQ(t.current_skill, 1);
}

TEST(SkillListSync, ShortOrForeignPacketsAreNotKeyConfigs) {
  Skills s;
  const auto full = std::get<net::Raw>(key_config({5}, std::nullopt)).bytes;
  // The slots fill offsets 4 to 23, so 23 bytes lose the low byte of the last one. The second
  // packet ends before the fourth byte, which tells a key configuration from others.
  sync(s, {net::Raw{std::vector<std::uint8_t>(full.begin(), full.begin() + 23)},
           net::Raw{std::vector<std::uint8_t>{0xC1, 4, 0xF3}}},
       inputs());
  EXPECT_EQ(s.sent_slots, std::nullopt);
  // 24 bytes are enough for the slots; no main skill without byte 34.
  sync(s, {net::Raw{std::vector<std::uint8_t>(full.begin(), full.begin() + 24)}}, inputs());
  EXPECT_EQ(s.hot_slots[0], 5);
  EXPECT_EQ(s.main_skill, std::nullopt);
}

TEST(SkillListSync, KeyPlacementOnTheFirstFiveKeys) {
  // An empty server configuration places every listed skill.
  Skills s;
  sync(s, {full_list({{0, 1}, {1, 3}}), key_config({}, std::nullopt)}, inputs());
  EXPECT_EQ(s.hot_slots[0], 1);
  EXPECT_EQ(s.hot_slots[1], 3);

  // The placement takes the server's list as it is: skill 66 and a skill whose content is off (25)
  // get keys too, though the list shows neither.
  Skills hidden;
  sync(hidden, {full_list({{0, 66}, {1, 25}, {2, 1}}), key_config({}, std::nullopt)}, inputs());
  EXPECT_EQ(skills_of(hidden.learned), (std::vector<std::uint16_t>{1}));
  EXPECT_EQ(hidden.hot_slots[0], 66);
  EXPECT_EQ(hidden.hot_slots[1], 25);
  EXPECT_EQ(hidden.hot_slots[2], 1);

  // A skill learned later goes on the first free key among 1..5, not when they are full.
  Skills full;
  // This configuration is not empty, so skill 1 of the list gets no key and index 1 is still free
  // for skill 7.
  sync(full, {full_list({{0, 1}}), key_config({10, 0, 12, 13, 14}, std::nullopt)}, inputs());
  sync(full, {net::SkillAdded{7, 1}}, inputs());
  EXPECT_EQ(full.hot_slots[1], 7);
  sync(full, {net::SkillAdded{8, 2}}, inputs());
  // Slots 5 to 9 are still empty here, so a count of 0 shows that they are not used as a fallback.
  EXPECT_EQ(std::count(full.hot_slots.begin(), full.hot_slots.end(), std::optional<std::uint16_t>(8)), 0);

  // Before the configuration arrives nothing is placed; ORV_HOTKEYS replaces the placement.
  Skills early;
  sync(early, {full_list({{0, 1}}), net::SkillAdded{7, 1}}, inputs());
  EXPECT_EQ(early.hot_slots, orv::skills::HotSlots{});
  auto in = inputs();
  // Position counts: 5 goes to slot 0, the unreadable x leaves slot 1 empty and +9 goes to slot 2.
  in.hotkeys = " 5, x,+9";
  Skills env;
  sync(env, {full_list({{0, 1}}), key_config({1, 2, 3}, std::nullopt)}, in);
  EXPECT_EQ(env.hot_slots, (orv::skills::HotSlots{5, std::nullopt, 9}));
  EXPECT_EQ(env.sent_slots, (orv::skills::HotSlots{1, 2, 3}));
}

TEST(SkillListSync, SkillSwitchAndNumberParsing) {
  struct Case { const char* text; std::optional<std::uint16_t> value; };
  // 65535 is the largest value the type holds; 65536 must be refused, not wrapped round to 0.
  for (const Case c : {Case{"17", 17}, Case{"+17", 17}, Case{"65535", 65535}, Case{"65536", std::nullopt},
                       Case{"+", std::nullopt}, Case{"", std::nullopt}, Case{"1x", std::nullopt},
                       Case{"-3", std::nullopt}}) {
    EXPECT_EQ(orv::skills::parse_skill_number(c.text), c.value) << c.text;
  }
  auto in = inputs();
  in.skill = "+17";
  Skills s;
  sync(s, {full_list({{0, 1}, {1, 17}})}, in);
  EXPECT_EQ(s.current_skill, 17);
  in.skill = "18";  // not learned
  Skills t;
  sync(t, {full_list({{0, 1}, {1, 17}})}, in);
  EXPECT_EQ(t.current_skill, 1);
}

// The test switches: ORV_SKILL picks a learned skill; ORV_SKILLS makes the next number of its
// list current on every call, learned or not, without a word; then the cast goes at the hero for
// a buff.
TEST(SkillListSync, TheSkillSwitchesOfTheTestBot) {
  orv::test::LogCapture log;
  orv::test::ScopedEnv env;
  env.unset("ORV_SKILL").set("ORV_SKILLS", "16,9");
  Skills s;
  s.learned = {{0, 9}};
  orv::skills::skill_env_override(s, 40);
  ASSERT_TRUE(s.current_skill == 16 || s.current_skill == 9) << "the counter is the process's";
  // Earlier calls in the process decide where the counter stands, so the test accepts either
  // number and works out the other from it.
  const std::uint16_t first = *s.current_skill, second = first == 16 ? 9 : 16;
  orv::skills::skill_env_override(s, 40);
  EXPECT_EQ(s.current_skill, second);
  orv::skills::skill_env_override(s, 40);
  EXPECT_EQ(s.current_skill, first);
  ASSERT_TRUE(s.request);
  // Three calls over two numbers end on the first again, so the aim follows from it: 16 is the
  // buff, 9 goes at the monster.
  EXPECT_EQ(s.request->kind, first == 16 ? orv::skills::AimKind::Me : orv::skills::AimKind::Monster);
  EXPECT_EQ(log.count("skills: "), 0) << "the switch says nothing of the skill it makes current";

  env.unset("ORV_SKILLS").set("ORV_SKILL", "+9");
  s.current_skill = 16;
  orv::skills::skill_env_override(s, 40);
  EXPECT_EQ(s.current_skill, 9);
  EXPECT_EQ(s.request, (orv::skills::CastAim{orv::skills::AimKind::Monster, 40}));
  env.set("ORV_SKILL", "17");  // not learned
  orv::skills::skill_env_override(s, 40);
  EXPECT_EQ(s.current_skill, 9);
}

TEST(SkillListSync, DeathMapChangeAndTeleportAnswer) {
  Skills s;
  s.request = orv::skills::CastAim{orv::skills::AimKind::Monster, 3};
  // A set first field names another victim; an empty one means the hero died.
  sync(s, {net::Killed{std::uint16_t{40}, 512}}, inputs());  // someone else died
  EXPECT_TRUE(s.request.has_value());
  sync(s, {net::Killed{std::nullopt, 40}}, inputs());
  EXPECT_FALSE(s.request.has_value());
  s.request = orv::skills::CastAim{orv::skills::AimKind::Monster, 3};
  sync(s, {net::Respawned{}}, inputs());
  EXPECT_FALSE(s.request.has_value());

  s.teleport_at = 12.0;
  sync(s, {net::Raw{std::vector<std::uint8_t>{0xC3, 8, 0x1C, 0x0F, 0, 0, 0, 0}}}, inputs());
  EXPECT_TRUE(s.teleport_at.has_value());  // too short
  sync(s, {net::Raw{std::vector<std::uint8_t>{0xC3, 9, 0x1C, 0x0F, 0, 0, 0, 0, 0}}}, inputs());
  EXPECT_FALSE(s.teleport_at.has_value());
}

}  // namespace

namespace {

TEST(SkillListSync, TheSystemReadsTheFramesNetEventsAndTheTableNames) {
  engine::World world;
  world.add_message<net::NetEvent>();
  world.insert_resource(Skills{});
  orv::skills::SkillTable table;
  table.records.resize(8);
  table.records[7].name = "Ice";
  world.insert_resource(std::move(table));
  world.write(net::NetEvent{full_list({{0, 66}, {1, 7}})});
  // Both runs get the same state, so the second can tell which messages the first has already
  // read.
  engine::SystemState state;
  world.run_as(state, orv::skills::skill_list_sync);
  const Skills& s = world.resource<Skills>();
  EXPECT_EQ(skills_of(s.learned), (std::vector<std::uint16_t>{7}));
  EXPECT_EQ(s.current_skill, 7);
  // A message is taken once: a second frame without new ones changes nothing.
  world.resource_mut<Skills>().current_skill = 3;
  // Skill 3 is not in the list, so it serves as a mark that survives only if this run leaves the
  // current skill alone.
  world.run_as(state, orv::skills::skill_list_sync);
  EXPECT_EQ(world.resource<Skills>().current_skill, 3);
}

}  // namespace
