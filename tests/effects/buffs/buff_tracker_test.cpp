/*
 * Feeds raw server packets and decoded events to the buff tracker and checks the effect lists and
 * skill stages it keeps in Buffs. The builders at the top lay out each packet byte by byte, since
 * the packets differ in byte order and in which flag value means on. Tracker runs one frame per
 * feed, and the tests then read the lists by object number and the stages by the number decoded
 * from the packet. The later tests cover malformed packets and which packets reach the log.
 */
#include "effects/buffs/buff_systems.hpp"
#include "effects/skills/cast_release.hpp"

#include "effects/packets_fixture.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

using packet_fixture::EffectWorld;
using packet_fixture::raw;
using List = std::vector<std::uint8_t>;

// The object number goes high byte first: 300 is sent as 01 2C. A flag of 1 switches the effect
// on, 0 off.
net::Raw buff_onoff(std::uint16_t object, bool on, std::uint8_t effect) {
  return raw({0xC1, 0x07, 0x07, static_cast<std::uint8_t>(on), static_cast<std::uint8_t>(object >> 8),
              static_cast<std::uint8_t>(object & 0xFF), effect});
}

// A C2 12 character record for `object` (number stored low byte first) with its effect list.
net::Raw character_record(std::uint16_t object, const List& effects) {
  // 54 fixed bytes, the last of them the count of effects, and the effects right behind. The count
  // comes from the list, so a test that wants a wrong one cuts the bytes afterwards.
  std::vector<std::uint8_t> p(54, 0);
  p[0] = 0xC2, p[3] = 0x12;
  p[4] = static_cast<std::uint8_t>(object & 0xFF), p[5] = static_cast<std::uint8_t>(object >> 8);
  p[53] = static_cast<std::uint8_t>(effects.size());
  p.insert(p.end(), effects.begin(), effects.end());
  return raw(std::move(p));
}

// Unlike the character record, the object number is high byte first here. `records` is given apart
// from the effects, so a packet can claim no records and still carry a list.
net::Raw summon_record(std::uint16_t object, std::uint8_t records, const List& effects) {
  std::vector<std::uint8_t> p(25, 0);
  p[0] = 0xC2, p[3] = 0x1F, p[4] = records;
  p[5] = static_cast<std::uint8_t>(object >> 8), p[6] = static_cast<std::uint8_t>(object & 0xFF);
  p[24] = static_cast<std::uint8_t>(effects.size());
  p.insert(p.end(), effects.begin(), effects.end());
  return raw(std::move(p));
}

// Both numbers go high byte first: skill 77 is sent as 00 4D.
net::Raw skill_cleared(std::uint16_t skill, std::uint16_t object) {
  return raw({0xC1, 0x07, 0x1B, static_cast<std::uint8_t>(skill >> 8), static_cast<std::uint8_t>(skill & 0xFF),
              static_cast<std::uint8_t>(object >> 8), static_cast<std::uint8_t>(object & 0xFF)});
}

// The packet names no object, as it is about the hero. Its flag runs the other way from
// buff_onoff: 0 switches the effect on, 1 off.
net::Raw hero_effect(std::uint8_t flag, std::uint8_t effect) {
  std::vector<std::uint8_t> p(17, 0);
  p[0] = 0xC1, p[2] = 0x2D, p[8] = flag, p[16] = effect;
  return raw(std::move(p));
}

// The two number bytes are passed as they are sent, because their order depends on the skill.
net::Raw skill_stage(std::uint8_t head, std::uint8_t b3, std::uint8_t b4, std::uint8_t skill, std::uint8_t stage) {
  return raw({head, 0x07, 0xBA, b3, b4, skill, stage});
}

struct Tracker : EffectWorld {
  // Ending the messages after the frame keeps one feed's events from being read again by the next.
  void feed(std::vector<net::NetEvent> events) {
    frame(&track_buffs, std::move(events));
    end_messages();
  }
  const Buffs& buffs() { return world.resource<Buffs>(); }
  // None means the object has no entry, while an empty list means an entry without effects; the
  // cases below tell the two apart.
  std::optional<List> list(std::uint32_t n) {
    const auto& m = buffs().by_index;
    const auto it = m.find(n);
    if (it == m.end()) return std::nullopt;
    return it->second;
  }
};

TEST(TrackBuffs, BuffPacketsKeepEachEffectOnceInArrivalOrder) {
  struct Case {
    const char* name;
    std::vector<net::NetEvent> events;
    std::uint32_t object;
    std::optional<List> expected;
  };
  // Where lists meet, the later arrival wins the place: the hero's {6, 9} with a record of {5, 6}
  // loses its old 6 and becomes {9, 5, 6}. Another object's record is taken as sent, so {5, 6, 5}
  // keeps its double. In the top bit case 0x812C loses 0x8000 and is filed under 300.
  const std::vector<Case> cases = {
      {"on twice", {buff_onoff(7, true, 6), buff_onoff(7, true, 6)}, 7, List{6}},
      {"on again moves to the end", {buff_onoff(7, true, 4), buff_onoff(7, true, 6), buff_onoff(7, true, 4)}, 7, List{6, 4}},
      {"off leaves an empty list", {buff_onoff(7, false, 6)}, 7, List{}},
      {"off keeps the others' order", {buff_onoff(7, true, 1), buff_onoff(7, true, 2), buff_onoff(7, true, 3), buff_onoff(7, false, 2)}, 7, List{1, 3}},
      {"the number's top bit is not part of it", {buff_onoff(0x8000 | 300, true, 9)}, 300, List{9}},
      {"hero record adds to the hero's list", {buff_onoff(512, true, 6), buff_onoff(512, true, 9), character_record(512, {5, 6})}, 512, List{9, 5, 6}},
      {"other record replaces the list", {buff_onoff(7, true, 9), character_record(7, {5, 6, 5})}, 7, List{5, 6, 5}},
      {"skill 77 clears effect 6", {buff_onoff(7, true, 6), buff_onoff(7, true, 2), skill_cleared(77, 7)}, 7, List{2}},
      {"skill 78 clears nothing", {buff_onoff(7, true, 6), skill_cleared(78, 7), skill_cleared(0, 7)}, 7, List{6}},
      {"skill 38 clears 55", {buff_onoff(7, true, 55), buff_onoff(7, true, 56), skill_cleared(38, 7)}, 7, List{56}},
      {"summon brings its buffs", {buff_onoff(9, true, 1), summon_record(9, 1, {3, 4})}, 9, List{3, 4}},
      {"summon packet without records", {summon_record(9, 0, {3, 4})}, 9, std::nullopt},
      {"hero effect on then off", {hero_effect(0, 12), hero_effect(0, 13), hero_effect(1, 12)}, 512, List{13}},
      {"left the view", {buff_onoff(7, true, 6), net::OutOfView{{5, 7}}}, 7, std::nullopt},
      {"died", {buff_onoff(7, true, 6), net::Killed{7, 1}}, 7, std::nullopt},
      {"the hero's death keeps its list", {buff_onoff(512, true, 6), net::Killed{std::nullopt, 1}}, 512, List{6}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world, so no list carries over from the one before.
    Tracker t;
    t.feed(c.events);
    EXPECT_EQ(t.list(c.object), c.expected) << c.name;
  }
}

TEST(TrackBuffs, ShortOrForeignPacketsChangeNothing) {
  std::vector<std::uint8_t> record = character_record(7, {5, 6}).bytes;
  record.pop_back();  // says two effects, carries one
  std::vector<std::uint8_t> summon = summon_record(7, 1, {5, 6}).bytes;
  summon.pop_back();
  const std::vector<net::NetEvent> bad = {
      raw({0xC1, 0x06, 0x07, 0x01, 0x00, 0x07}),        // buff packet one byte short
      raw({0xC3, 0x07, 0x07, 0x01, 0x00, 0x07, 0x06}),  // right code, wrong head
      raw({0xC1, 0x05, 0x1B, 0x00, 0x4D}),
      raw({0xC1}),
      raw(record),
      raw(summon),
      raw({0xC1, 0x07, 0x2D, 0x00, 0x00, 0x00, 0x00}),
  };
  Tracker t;
  test::LogCapture log;  // info and above
  // A bad server sends them again and again: nothing changes, nothing is said.
  for (int i = 0; i < 200; ++i) t.feed(bad);
  // Not even an empty list may appear for object 7, though a well-formed "off" packet would leave
  // one.
  EXPECT_TRUE(t.buffs().by_index.empty());
  EXPECT_TRUE(log.lines.empty()) << log.lines.size() << " lines, the first: " << (log.lines.empty() ? "" : log.lines[0]);
  // A stage packet is logged whole before its length is looked at; a short one stores nothing.
  t.feed({raw({0xC1, 0x05, 0xBA, 0x00, 0x07})});
  EXPECT_TRUE(t.buffs().stages.empty());
  EXPECT_EQ(log.count("effects: skill stage [C1, 05, BA, 00, 07]"), 1);
  // And the packets that follow are read as ever.
  t.feed({buff_onoff(7, true, 6), character_record(9, {5}), skill_stage(0xC1, 0x01, 0x02, 58, 3)});
  EXPECT_EQ(t.list(7), List{6});
  EXPECT_EQ(t.list(9), List{5});
  // Bytes 01 02 with skill 58 are read low byte first, giving 0x0201.
  EXPECT_EQ(t.buffs().stage_of(0x0201), 3);
}

TEST(TrackBuffs, SkillStagesReadTheNumberByTheSkill) {
  Tracker t;
  // The first two packets carry the same number bytes, 01 02, and differ in skill, so they must
  // end up under different numbers. Their heads differ too: C1 and C3 are both accepted for
  // stages.
  t.feed({skill_stage(0xC1, 0x01, 0x02, 58, 3), skill_stage(0xC3, 0x01, 0x02, 40, 5),
          skill_stage(0xC1, 0x09, 0x00, 41, 7)});
  EXPECT_EQ(t.buffs().stage_of(0x0201), 3) << "skill 58: low byte first";
  EXPECT_EQ(t.buffs().stage_of(0x0102), 5) << "skill 40: high byte first";
  EXPECT_EQ(t.buffs().stages.size(), 2u) << "other skills store nothing";
  EXPECT_EQ(skill_stage_of(t.world, 0x0102), 5) << "the nova release reads the kept stage";

  // Using skill 58 drops the stage of the object named in the event. Object 77 has none, so its
  // event changes nothing, and skill 40 leaves its stage alone.
  t.feed({net::SkillUsed{58, 0x0201, 0}, net::SkillUsed{58, 77, 0}, net::SkillUsed{40, 0x0102, 0}});
  EXPECT_FALSE(t.buffs().stage_of(0x0201)) << "a new nova starts without a stage";
  EXPECT_EQ(t.buffs().stage_of(0x0102), 5) << "skill 40 stages stay";
  EXPECT_FALSE(skill_stage_of(t.world, 0x0201));
}

// The buff packets are dumped whole only at debug level; a skill stage's one line carries its packet.
TEST(TrackBuffs, OnlyTheSkillStageLineCarriesItsPacket) {
  Tracker t;
  test::LogCapture log;  // info and above
  t.feed({buff_onoff(7, true, 6), skill_cleared(77, 7), hero_effect(0, 3), skill_stage(0xC1, 1, 2, 58, 3),
          skill_stage(0xC3, 1, 2, 40, 4)});
  EXPECT_EQ(t.buffs().stage_of(0x0201), 3);
  // Five packets went in, but only the two stage lines may show packet bytes at this level.
  EXPECT_EQ(log.count("[C"), 2);
  EXPECT_EQ(log.count("effects: skill stage [C1, 07, BA, 01, 02, 3A, 03]"), 1);
  EXPECT_EQ(log.count("effects: skill stage [C3, 07, BA, 01, 02, 28, 04]"), 1);

  // At debug level each C1 buff packet comes whole, a short one too; a C3 one does not.
  engine::log::init({.filter = "info,orv_client::effects=debug", .to_stderr = false});
  // Drops the lines gathered so far, so the counts below cover only the debug level feed.
  log.lines.clear();
  t.feed({buff_onoff(7, true, 6), raw({0xC1, 0x06, 0x07, 0x01, 0x00, 0x07}),
          raw({0xC3, 0x07, 0x07, 0x01, 0x00, 0x07, 0x06})});
  // The log settings outlive this test, so the defaults go back before the checks, which read
  // lines already captured.
  engine::log::init({});
  EXPECT_EQ(log.count("buff packet [C1, 07, 07, 01, 00, 07, 06]"), 1);
  EXPECT_EQ(log.count("buff packet [C1, 06, 07, 01, 00, 07]"), 1);
  EXPECT_EQ(log.count("buff packet [C3"), 0);
  EXPECT_EQ(log.count("effects: buff packet"), 0) << "the line is the packet's alone, without the module's word";
}

}  // namespace
}  // namespace orv::effects
