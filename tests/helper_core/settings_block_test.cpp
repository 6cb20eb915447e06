// The 257-byte settings block both ways, and when it may go out.
#include "helper_core/settings_block.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HSetup = orv::helper::Setup;

std::vector<std::uint8_t> packet_of(const std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> p{0xC2, 0x01, 0x05, 0xAE};
  p.insert(p.end(), block.begin(), block.end());
  return p;
}

HSetup without_bookkeeping(HSetup s) {
  s.price = 0;
  s.from_server = s.server_block = s.sent = false;
  return s;
}

TEST(SettingsBlock, AFreshSetupEncodesToItsKnownBytes) {
  const std::vector<std::uint8_t> b = orv::helper::encode_helper_settings(HSetup{});
  ASSERT_EQ(b.size(), 257u);
  std::vector<std::uint8_t> want(257, 0);
  want[1] = 0x78, want[2] = 0x86, want[3] = 10, want[9] = 10, want[13] = 5, want[15] = 30, want[23] = 0x64,
  want[24] = 0x66, want[25] = 0x13, want[26] = 0x04, want[27] = 0x80, want[29] = 0x08, want[38] = 2, want[39] = 5,
  want[40] = 4, want[249] = 1;
  EXPECT_EQ(b, want);
  EXPECT_EQ(orv::helper::decode_helper_settings(packet_of(b)), without_bookkeeping(HSetup{}));
}

TEST(SettingsBlock, ABusySetupComesBackAsItWent) {
  HSetup s;
  s.names = {"Short Sword", "jewel"};
  s.gear_rows = {{{1, 1, 1, 1, 7}, {1, 0, 1, 1, 3}, {1, 0, 0, 1, 15}, {1, 0, 0, 1, 0}}};
  s.skills = {17, 12, 41};
  s.act_delay_on = {false, true, false};
  s.act_cond_on = {false, false, true};
  s.act_cond_kind = {0, 0, 1};
  s.act_cond_count = {0, 0, 3};
  s.party_buffs = {27, 28, 0};
  s.roam = true, s.home = false, s.roam_size = 4, s.raven = true, s.raven_order = 3, s.repair = true;
  s.swing_when_dry = false, s.buff_summon = false, s.summon_skill = 30, s.mana_potion_at = 7, s.party_ee = 1;
  EXPECT_EQ(orv::helper::decode_helper_settings(packet_of(orv::helper::encode_helper_settings(s))), s);
}

// Fault mended: a long name is cut at a character boundary within 14 bytes, so the server's echo
// still matches the item instead of ending in a replacement character.
TEST(SettingsBlock, NamesAreCutWithinFourteenBytesAtACharacterBoundary) {
  HSetup s;
  s.names = {"abcdefghijklmnopqrst", "abcdefghijklm\xC3\xA9", "abcdefghijkl\xE2\x82\xAC"};
  for (int i = 0; i < 10; ++i) s.names.push_back("n" + std::to_string(i));
  const std::vector<std::uint8_t> b = orv::helper::encode_helper_settings(s);
  EXPECT_EQ(b[65 + 14], 0);  // every slot keeps its zero byte
  const HSetup back = orv::helper::decode_helper_settings(packet_of(b));
  ASSERT_EQ(back.names.size(), 12u);  // the thirteenth is not sent
  EXPECT_EQ(back.names[0], "abcdefghijklmn");
  EXPECT_EQ(back.names[1], "abcdefghijklm");   // the two-byte character would end at byte 15
  EXPECT_EQ(back.names[2], "abcdefghijkl");    // the three-byte one too
  EXPECT_EQ(back.names[11], "n8");
}

TEST(SettingsBlock, ReceivedValuesAreLimitedAsTheServerMaySendThem) {
  std::vector<std::uint8_t> b = orv::helper::encode_helper_settings(HSetup{});
  struct Case {
    std::uint8_t byte40, level;
  };
  for (const Case c : {Case{0, 3}, Case{11, 10}, Case{12, 10}, Case{4, 3}}) {
    b[40] = c.byte40;
    EXPECT_EQ(orv::helper::decode_helper_settings(packet_of(b)).mana_potion_at, c.level) << int(c.byte40);
  }
  b[5] = 66;   // basic skill 66 reads as 60
  b[19] = 26;  // a buff slot holding Heal empties and switches heal yourself on
  b[21] = 26;  // a second one stays
  b[25] &= ~0x02;
  const HSetup s = orv::helper::decode_helper_settings(packet_of(b));
  EXPECT_EQ(s.skills[0], 60);
  EXPECT_EQ(s.buffs, (std::array<std::uint16_t, 3>{0, 0, 26}));
  EXPECT_TRUE(s.heal_self);
}

TEST(SettingsBlock, AnOldBlockTakesItsRowsFromTheSingleRule) {
  std::vector<std::uint8_t> b = orv::helper::encode_helper_settings(HSetup{});
  b[249] = 0;
  b[27] &= 0x3F;                 // neither pick-all bit: the five pick classes go
  b[245] = 0x40 | 0x10 | 0x05;   // active, with skill, level 5
  HSetup s = orv::helper::decode_helper_settings(packet_of(b));
  EXPECT_FALSE(s.pick_jewels || s.pick_ancient || s.pick_pelk || s.pick_excellent || s.pick_named);
  EXPECT_EQ(s.gear_rows[0], (orv::helper::GearRow{1, 1, 0, 0, 5}));
  EXPECT_EQ(s.gear_rows[1], (orv::helper::GearRow{0, 0, 0, 0, 5}));
  EXPECT_EQ(s.gear_rows[3], orv::helper::GearRow{});
  // A 249-byte packet without the marker ends before byte 245: no rule, and nothing read past it.
  std::vector<std::uint8_t> shortp = packet_of(b);
  shortp.resize(249);
  s = orv::helper::decode_helper_settings(shortp);
  EXPECT_EQ(s.gear_rows[0], orv::helper::GearRow{});
}

TEST(SettingsBlock, GatherTravelsOnlyWithAnAreaBasicSkill) {
  HSetup s;
  s.gather = true, s.home = false, s.skills[0] = 19;  // a one-target skill
  EXPECT_FALSE(orv::helper::decode_helper_settings(packet_of(orv::helper::encode_helper_settings(s))).gather);
}

// Fault mended: nothing goes out before the server's own block arrived, so the stored settings
// are never overwritten by defaults; "saved" and `sent` only when the packet went out.
TEST(SettingsBlock, SendingWaitsForTheServersBlockAndReportsOnlyWhatWentOut) {
  engine::Receiver<orv::net::Packet> out;
  std::shared_ptr<orv::net::SessionShared> shared;
  const orv::net::Server server = test_support::recording_server(out, shared);
  HSetup s;
  EXPECT_FALSE(orv::helper::send_helper_settings(&server, s));
  EXPECT_FALSE(s.sent);
  EXPECT_TRUE(test_support::drain(out).empty());
  s.server_block = true;
  shared->online = false;
  EXPECT_FALSE(orv::helper::send_helper_settings(&server, s));
  EXPECT_FALSE(s.sent);
  shared->online = true;
  EXPECT_TRUE(orv::helper::send_helper_settings(&server, s));
  EXPECT_TRUE(s.sent);
  const auto sent = test_support::drain(out);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], orv::helper::helper_settings_packet(s));
  EXPECT_EQ(sent[0].size(), 261u);
}

}  // namespace
