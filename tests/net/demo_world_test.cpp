// The demo world of the test server (tools/test-server/demo), read by the client's own parser:
// its self-test plays twenty minutes of world time with its caps checked every tick, and every
// packet it sent must be well framed and give the client the events it stands for. The two sides
// are written apart (the server from the protocol description), so a fault on either shows here.
#include "engine/os/process.hpp"
#include "net/parse.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace orv::net {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> from_hex(const std::string& text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

// Packets the world phase reads raw (the session's pick answer, the echo of the hero's steps, the
// key configuration, the base stats, the shop's prices, the vault's pelk, another's hit on a
// monster, the trade's, the stores', the market's, the messenger's and the helper's packets, a buff's
// state and its clock, the quest packets) and the two answers of nothing (a pick-up and a purchase
// refused), which give no parsed event by design.
bool read_raw(const std::vector<std::uint8_t>& p) {
  const std::uint8_t head = p[0];
  const std::uint8_t code = head == 0xC1 || head == 0xC3 ? p[2] : p[3];
  if (code == 0xF3) {
    const std::uint8_t sub = head == 0xC1 || head == 0xC3 ? p[3] : p[4];
    return sub == 0x03 || sub == 0x30 || sub == 0x32;
  }
  if (head == 0xC1 && code == 0xD4) return p.size() >= 5 && p[3] == 0x02 && p[4] == 0x00;
  // The messenger's friend list, letters and chat-room answers, which the friends module reads raw.
  if ((head == 0xC2 && code == 0xC0) || (head == 0xC3 && (code == 0xC6 || code == 0xCA || code == 0xCB)) ||
      (head == 0xC4 && code == 0xC7) || (head == 0xC1 && code >= 0xC1 && code <= 0xC8))
    return true;
  // The trade's and the store's packets (36..3F) and the market's (C2 7C), which their modules read raw.
  // The helper's settings block (C2 AE) and state (C1 BF), which the helper reads raw.
  if ((head == 0xC2 && code == 0xAE) || (head == 0xC1 && code == 0xBF)) return true;
  if ((code >= 0x36 && code <= 0x3F) || (head == 0xC2 && code == 0x7C)) return true;
  // The stores' currency word (C1 7E: pelk only), which the store reads raw.
  if (head == 0xC1 && code == 0x7E) return true;
  // The combination machine's tax line (B2 1A 01), its results (86) and its box list (C2 31, kind 3),
  // which the machine reads raw.
  if (head == 0xC1 && (code == 0x86 || (code == 0xB2 && p.size() >= 5 && p[3] == 0x1A && p[4] == 0x01))) return true;
  if (head == 0xC2 && code == 0x31 && p.size() >= 5 && p[4] == 0x03) return true;
  // The party's list, its members' life and its leaving (C1 40..44), which the party reads raw.
  if (head == 0xC1 && code >= 0x40 && code <= 0x44) return true;
  // A buff's state and its clock, which the buff trackers read raw.
  if (head == 0xC1 && (code == 0x07 || code == 0x2D)) return true;
  // The quest packets (the states sent at the world entry among them), which the quest module reads raw.
  if (head == 0xC1 && code >= 0xA0 && code <= 0xA4) return true;
  return (head == 0xC2 && code == 0x7B) || (head == 0xC1 && code == 0x1E) || (head == 0xC1 && code == 0x81) || (head == 0xC3 && code == 0x22 && p.size() == 4) ||
         (head == 0xC1 && code == 0x32 && p.size() == 4);
}

TEST(DemoWorld, TwentyMinutesOfItsPacketsReadAsTheirEventsWithinTheRulesCaps) {
  const fs::path file = fs::path(::testing::TempDir()) / ("demo-world-packets-" + std::to_string(::getpid()) + ".txt");
  engine::os::CaptureOptions options;
  options.timeout = std::chrono::seconds(120);
  auto run = engine::os::run_captured(
      {testing::python(), testing::source_dir() + "/tools/test-server/demo/selftest.py", "--packets", file.string()}, options);
  ASSERT_TRUE(run.ok()) << run.error;
  ASSERT_TRUE(run.value->status.success()) << run.value->out << run.value->err;

  std::ifstream in(file);
  std::size_t packets = 0;
  std::set<std::uint16_t> monsters;
  std::set<std::string> players;
  bool hits = false, deaths = false, drops = false, levels = false, items = false, chat = false, casts = false;
  // Wren's ale on the hero (effect 11 on object 512): on with its clock, and off once it ran out.
  bool ale_on = false, ale_clock = false, ale_off_after_on = false;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::uint8_t> p = from_hex(line);
    ASSERT_GE(p.size(), 3u) << line;
    const std::size_t size = p[0] == 0xC1 || p[0] == 0xC3 ? p[1] : std::size_t{p[1]} << 8 | p[2];
    ASSERT_EQ(size, p.size()) << "a size field that does not match: " << line;
    ++packets;
    if (p == std::vector<std::uint8_t>{0xC1, 0x07, 0x07, 0x01, 0x02, 0x00, 0x0B}) ale_on = true;
    if (p == std::vector<std::uint8_t>{0xC1, 0x07, 0x07, 0x00, 0x02, 0x00, 0x0B}) ale_off_after_on |= ale_on;
    if (p.size() == 17 && p[0] == 0xC1 && p[2] == 0x2D && p[8] == 0 && p[16] == 0x0B) ale_clock |= p[12] > 0;
    const auto events = parse_server_packet(p);
    ASSERT_TRUE(events.has_value()) << "a packet too short for its row: " << line;
    if (read_raw(p)) continue;
    ASSERT_FALSE(events->empty()) << "a packet the client does not read: " << line;
    for (const NetEvent& e : *events) {
      if (const auto* view = std::get_if<InView>(&e)) {
        if (const auto* m = std::get_if<MonsterLook>(&view->kind)) monsters.insert(m->monster);
        if (const auto* pl = std::get_if<PlayerLook>(&view->kind)) players.insert(pl->name);
      }
      hits |= std::holds_alternative<Hit>(e);
      deaths |= std::holds_alternative<Killed>(e);
      drops |= std::holds_alternative<GroundDrop>(e);
      levels |= std::holds_alternative<LevelUp>(e);
      items |= std::holds_alternative<ItemAdded>(e) || std::holds_alternative<ItemMoved>(e);
      chat |= std::holds_alternative<ChatLine>(e);
      casts |= std::holds_alternative<SkillUsed>(e) || std::holds_alternative<AreaSkill>(e);
    }
  }
  fs::remove(file);
  EXPECT_GT(packets, 1000u);
  // The demo data's bodies: the monsters of classes 0, 1 and 2, the merchant (230), the vault
  // keeper (250), Ardel (229), the keep's herald (247), Dannoch (248), the Market Clerk (708), the
  // combination machine (226), Xelvorn (275), the guild master (371); the bot player.
  EXPECT_EQ(monsters, (std::set<std::uint16_t>{0, 1, 2, 226, 229, 230, 247, 248, 250, 275, 371, 708}));
  EXPECT_EQ(players, (std::set<std::string>{"Wren"}));
  EXPECT_TRUE(hits && deaths && drops && levels && items && chat && casts);
  EXPECT_TRUE(ale_on && ale_clock && ale_off_after_on);
}

}  // namespace
}  // namespace orv::net
