// The key configuration kept on the server: the packet's bytes, when the save timer sends, and a
// change that could not go out (not logged in) waiting for the next login of the same hero.
#include "net/server.hpp"
#include "skills/bar/hot_keys.hpp"
#include "skills/list/skill_list.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace sk = orv::skills;
namespace net = orv::net;
using sk::HotSlots;
using sk::Skills;

const std::optional<std::uint16_t> no_skill;

// A session whose sent packets the test reads, logged in or not.
struct Line {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  net::Server server;

  Line() : server(test_support::recording_server(out, shared)) {}
  ~Line() { shared->left = true; }  // a session of the test's own: nothing to leave
  std::vector<net::Packet> sent() { return test_support::drain(out); }
};

// The server's copy: C1 25 F3 30, slots in body order, option byte and nine kept bytes, 'M', main.
net::Packet server_copy(HotSlots slots, std::optional<std::uint16_t> main, std::uint8_t option = 0xA5) {
  net::Packet p{0xC1, 37, 0xF3, 0x30};
  const auto push = [&](std::optional<std::uint16_t> v) {
    const std::uint16_t w = v.value_or(0xFFFF);
    p.push_back(static_cast<std::uint8_t>(w >> 8));
    p.push_back(static_cast<std::uint8_t>(w));
  };
  push(slots[9]);
  for (int i = 0; i < 8; ++i) push(slots[i]);
  push(slots[8]);
  p.push_back(option);
  for (std::uint8_t b = 1; b <= 9; ++b) p.push_back(static_cast<std::uint8_t>(0x10 + b));
  p.push_back('M');
  push(main);
  return p;
}

Skills taken_in(HotSlots slots, std::optional<std::uint16_t> main, std::vector<std::uint16_t> learned = {16, 12, 7}) {
  Skills s;
  std::uint8_t index = 0;
  for (std::uint16_t skill : learned) s.learned.push_back({index++, skill});
  EXPECT_TRUE(sk::take_key_config(s, server_copy(slots, main)));
  s.current_skill = main;
  s.seen_current_skill = main;
  return s;
}

TEST(HotKeys, PacketBytes) {
  Skills s = taken_in({}, no_skill);
  s.hot_slots = {16, no_skill, 7, no_skill, no_skill, no_skill, no_skill, 300, 12, 0x0102};
  s.main_skill = 12;
  const net::Packet on = sk::key_config_packet(s, 1);
  const net::Packet want{0xC1, 0x25, 0xF3, 0x30,
                         0x01, 0x02,                                      // key 0 = slot 9
                         0x00, 0x10, 0xFF, 0xFF, 0x00, 0x07, 0xFF, 0xFF,  // keys 1..4
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x2C,  // keys 5..8
                         0x00, 0x0C,                                      // key 9 = slot 8
                         0xA5,                                            // 0xA5 & 0xFC, + 1 (on)
                         0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                         'M', 0x00, 0x0C};
  EXPECT_EQ(on, want);
  EXPECT_EQ(on.size(), sk::kKeyConfigSize);
  EXPECT_EQ(sk::key_config_packet(s, 0)[24], 0xA6);  // off: low bits 10

  // Without a server copy the kept bytes are zero; no main skill is FF FF.
  Skills fresh;
  const net::Packet bare = sk::key_config_packet(fresh, 1);
  EXPECT_EQ(bare.size(), 37u);
  EXPECT_EQ(bare[24], 0x01);
  EXPECT_EQ(bare[25], 0x00);
  EXPECT_EQ(bare[34], 'M');
  EXPECT_EQ(bare[35], 0xFF);
  EXPECT_EQ(bare[36], 0xFF);
}

TEST(HotKeys, SentPacketTakesTheServerCopysPlace) {
  Line line;
  Skills s = taken_in({16}, 16);
  s.hot_slots[3] = 12;
  ASSERT_TRUE(sk::send_hot_keys(s, &line.server, 1));
  const auto sent = line.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(s.sent_slots, s.hot_slots);
  ASSERT_TRUE(s.server_key_body);
  EXPECT_TRUE(std::equal(s.server_key_body->begin(), s.server_key_body->end(), sent[0].begin() + 4));
}

TEST(HotKeys, SaveTimer) {
  Line line;
  sk::UnsentHotKeys unsent;
  const auto frame = [&](Skills& s, double now) {
    sk::hot_keys_save_step(s, unsent, &line.server, 1, now);
    return line.sent().size();
  };

  // Before the server's copy nothing is ever sent.
  Skills early;
  early.hot_slots[0] = 16;
  early.current_skill = 16;
  EXPECT_EQ(frame(early, 10.0), 0u);

  // A new current skill alone goes out 3 s after the last selection.
  Skills s = taken_in({16, 12}, 16);
  EXPECT_EQ(frame(s, 0.0), 0u);
  s.current_skill = 12;
  EXPECT_EQ(frame(s, 1.0), 0u);
  EXPECT_EQ(s.main_skill, 12);
  s.current_skill = 7;
  EXPECT_EQ(frame(s, 2.0), 0u);
  EXPECT_EQ(frame(s, 4.9), 0u);
  EXPECT_EQ(frame(s, 5.0), 1u);
  EXPECT_EQ(s.sent_main_skill, 7);
  EXPECT_EQ(frame(s, 9.0), 0u);
  // A current skill that becomes no_skill leaves the main skill.
  s.current_skill = no_skill;
  EXPECT_EQ(frame(s, 10.0), 0u);
  EXPECT_EQ(s.main_skill, 7);

  // A slot move goes out at once, even while a main-skill change waits, and carries it.
  s.current_skill = 16;
  EXPECT_EQ(frame(s, 11.0), 0u);
  std::swap(s.hot_slots[0], s.hot_slots[1]);
  EXPECT_EQ(frame(s, 11.1), 1u);
  EXPECT_EQ(s.sent_main_skill, 16);
  EXPECT_FALSE(s.key_save_due);

  // ORV_HOTKEYS over the server's copy goes out in the next frame.
  Skills env = taken_in({16, 12}, no_skill);
  sk::apply_hotkeys(env, "16, x,,7");
  EXPECT_EQ(env.hot_slots, (HotSlots{16, no_skill, no_skill, 7}));
  EXPECT_EQ(frame(env, 0.0), 1u);
}

TEST(HotKeys, AChangeThatCouldNotGoOutIsSentAtTheNextLogin) {
  Line line;
  sk::UnsentHotKeys unsent;
  unsent.hero = "Aldric";
  Skills s = taken_in({16, 12}, 16);
  const HotSlots server_slots = s.hot_slots;

  // The line drops; the player moves a key and picks another skill.
  line.shared->online = false;
  s.hot_slots = {12, 16, no_skill, 7};
  s.current_skill = 7;
  for (double now = 0.0; now < 5.0; now += 0.5) sk::hot_keys_save_step(s, unsent, &line.server, 1, now);
  EXPECT_TRUE(line.sent().empty());
  EXPECT_EQ(s.sent_slots, server_slots);  // never recorded as sent
  EXPECT_EQ(s.sent_main_skill, 16);
  ASSERT_TRUE(unsent.waiting);

  // Leaving the world resets the skills; the change waits.
  sk::leave_world_hot_keys(s, unsent, &line.server, 1);
  EXPECT_EQ(s.hot_slots, HotSlots{});
  EXPECT_FALSE(s.sent_slots);
  EXPECT_FALSE(s.main_skill);
  ASSERT_TRUE(unsent.waiting);

  // Next login: the server's old copy arrives; the player's change wins and goes out.
  line.shared->online = true;
  s.learned = {{0, 16}, {1, 12}, {2, 7}};
  ASSERT_TRUE(sk::take_key_config(s, server_copy(server_slots, 16)));
  s.current_skill = 16;
  s.seen_current_skill = 16;
  sk::resume_unsent_hot_keys(s, unsent);
  EXPECT_EQ(s.current_skill, 7);
  sk::hot_keys_save_step(s, unsent, &line.server, 1, 100.0);
  const auto sent = line.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], server_copy({12, 16, no_skill, 7}, 7));
  EXPECT_FALSE(unsent.waiting);
  EXPECT_EQ(s.sent_slots, s.hot_slots);
}

TEST(HotKeys, AKeptChangeBelongsToItsHeroAndLapsesWhenUndone) {
  Line line;
  line.shared->online = false;
  sk::UnsentHotKeys unsent;
  unsent.hero = "Aldric";
  Skills s = taken_in({16}, 16);
  s.hot_slots[1] = 12;
  sk::hot_keys_save_step(s, unsent, &line.server, 1, 0.0);
  ASSERT_TRUE(unsent.waiting);

  // Another hero's login leaves its keys alone.
  unsent.hero = "Brenna";
  Skills other = taken_in({7}, no_skill);
  sk::resume_unsent_hot_keys(other, unsent);
  EXPECT_EQ(other.hot_slots, HotSlots{7});
  EXPECT_TRUE(unsent.waiting);

  // Set back to the server's keys before the line returns: nothing is left to send.
  unsent.hero = "Aldric";
  s.hot_slots[1] = no_skill;
  sk::hot_keys_save_step(s, unsent, &line.server, 1, 1.0);
  EXPECT_FALSE(unsent.waiting);

  // Without any session at all the change waits too.
  s.hot_slots[2] = 12;
  EXPECT_FALSE(sk::save_hot_keys(s, unsent, nullptr, 1));
  EXPECT_TRUE(unsent.waiting);
}

TEST(HotKeys, LeavingSendsAWaitingMainSkillAndResetsEverything) {
  Line line;
  sk::UnsentHotKeys unsent;
  Skills s = taken_in({16, 12}, 16);
  s.records.resize(3);
  s.current_skill = 12;
  sk::hot_keys_save_step(s, unsent, &line.server, 1, 0.0);  // due in 3 s
  s.hot_page = 1;
  s.list_open = true;
  s.raven_out = true;
  s.greyed = {12};
  s.cooldowns[12] = 5.0;
  s.hot_press = sk::HotPress{};
  sk::leave_world_hot_keys(s, unsent, &line.server, 1);
  const auto sent = line.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][35], 0x00);
  EXPECT_EQ(sent[0][36], 12);
  EXPECT_EQ(s.hot_page, 0);
  EXPECT_FALSE(s.list_open || s.raven_out || s.hot_press || s.current_skill || s.server_key_body || s.sent_main_skill);
  EXPECT_TRUE(s.learned.empty() && s.greyed.empty() && s.cooldowns.empty());
  EXPECT_EQ(s.records.size(), 3u);  // the table's copy stays
}

}  // namespace
