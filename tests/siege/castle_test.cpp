// The castle siege on the running plugin: the server's answers into Siege, the windows opening
// with the talk, the presses and confirmation boxes and the requests they send.
#include "siege/siege_replies.hpp"
#include "siege_rig.hpp"
#include "support/log_capture.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image_node.hpp"
#include "ui/art.hpp"

#include <gtest/gtest.h>

namespace {

using namespace siege_test;
using orv::siege::Npc;
using orv::siege::Ctl;
namespace ctl = orv::siege::ctl;

// Builds the whole status answer in the one-byte-length C1 form. The remaining seconds fill the
// last four bytes, 42 to 45, big-endian, so the default 46 is the smallest size that holds them. A
// caller may shorten the packet, but not below 38, because "Aldric" is copied unconditionally to
// bytes 32 to 37; and not above 255, because byte 1 must hold the size.
std::vector<std::uint8_t> status_packet(std::uint8_t result, std::uint8_t state, std::uint32_t left, std::size_t size = 46) {
  std::vector<std::uint8_t> b(size, 0);
  b[0] = 0xC1;
  b[1] = static_cast<std::uint8_t>(size);
  b[2] = 0xB2;
  b[3] = 0x00;
  b[4] = result;
  b[5] = state;
  b[6] = 0x07;  // start year 2026, big-endian
  b[7] = 0xEA;
  const std::string owner = "Lions", master = "Aldric";
  std::copy(owner.begin(), owner.end(), b.begin() + 24);
  std::copy(master.begin(), master.end(), b.begin() + 32);
  // A shortened packet has no room for the countdown, so it is left out instead of being written
  // past the end of the vector.
  if (size >= 46)
    for (int i = 0; i < 4; ++i) b[42 + i] = static_cast<std::uint8_t>(left >> (24 - 8 * i));
  return b;
}

// A C2 list: code, result, count, then the records.
std::vector<std::uint8_t> list_packet(std::uint8_t code, std::uint8_t result, std::uint32_t count, const std::vector<std::uint8_t>& records) {
  // Bytes 1 and 2 stay zero until the records are in, since the length is known only then. That
  // length is big-endian while the count after it is little-endian, and the records start at byte
  // 9. The count is the caller's and is not derived from the records, so a test can announce more
  // than it sends.
  std::vector<std::uint8_t> b{0xC2, 0x00, 0x00, code, result};
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
  b.insert(b.end(), records.begin(), records.end());
  b[1] = static_cast<std::uint8_t>(b.size() >> 8);
  b[2] = static_cast<std::uint8_t>(b.size());
  return b;
}

// One gate or statue as the server lists it: six little-endian 32-bit values, two zero bytes and
// the alive flag, 27 bytes in all. Maximum life comes before current life, in the same order as
// the Npc initialisers in these tests, so the two are easily swapped.
std::vector<std::uint8_t> npc_record(std::uint32_t number, std::uint32_t index, std::uint32_t def, std::uint32_t regen,
                                     std::uint32_t max, std::uint32_t hp, bool alive) {
  std::vector<std::uint8_t> r;
  for (std::uint32_t v : {number, index, def, regen, max, hp})
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  r.push_back(0);
  r.push_back(0);
  r.push_back(alive ? 1 : 0);
  return r;
}

TEST(SiegeAmounts, CommasGoBetweenGroupsOfThreeDigits) {
  // The values sit on both sides of a group boundary (999 and 1,000) and end with the largest
  // 64-bit number, whose 20 digits leave a leading group of two.
  const std::pair<std::uint64_t, const char*> cases[] = {{0, "0"},
                                                         {7, "7"},
                                                         {999, "999"},
                                                         {1000, "1,000"},
                                                         {4500000, "4,500,000"},
                                                         {12345678, "12,345,678"},
                                                         {18446744073709551615ull, "18,446,744,073,709,551,615"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(orv::siege::with_thousands(v), text) << v;
}

TEST(SiegeAnswers, LengthsAndListsAreCheckedBeforeTheyAreRead) {
  using orv::siege::decode_siege_reply;
  using namespace orv::siege::reply;
  // The packet's own size byte also says 45, so it is consistent in itself; it fails only because
  // the countdown's last byte is missing.
  EXPECT_FALSE(decode_siege_reply(status_packet(1, 1, 0, 45))) << "one byte short of a status";
  EXPECT_FALSE(decode_siege_reply(std::vector<std::uint8_t>{0xC1, 0x04, 0xB2, 0x03})) << "registration needs 19";
  EXPECT_FALSE(decode_siege_reply(std::vector<std::uint8_t>{0xC1, 0x05, 0xB2, 0x0B, 0x01})) << "not this module's sub code";

  // 250 announced, 5 whole records and a part of a sixth.
  std::vector<std::uint8_t> guilds;
  // Each record is 14 bytes: the name from byte 0 and the marks ending in byte 11. Guild i is
  // named by the letter 'A' + i and has i marks, so the last of the five must come out as "E" with
  // 4.
  for (int i = 0; i < 5; ++i) {
    std::vector<std::uint8_t> r(14, 0);
    r[0] = static_cast<std::uint8_t>('A' + i);
    r[11] = static_cast<std::uint8_t>(i);  // marks, big-endian
    guilds.insert(guilds.end(), r.begin(), r.end());
  }
  // Half a record of letters. With the five whole ones that makes 77 bytes, and 77 / 14 gives 5,
  // so the bytes really present must bound the loop, not the announced 250. A sixth entry would
  // show up as a name of seven A's.
  guilds.insert(guilds.end(), 7, 0x41);
  const auto registered = decode_siege_reply(list_packet(0xB4, 1, 250, guilds));
  ASSERT_TRUE(registered && std::holds_alternative<Registered>(*registered));
  const auto& list = std::get<Registered>(*registered).list;
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4].name, "E");
  EXPECT_EQ(list[4].marks, 4u);

  // A C2 list of 0x1B2 bytes: its size byte is B2, but the head says list.
  std::vector<std::uint8_t> big = list_packet(0xB4, 1, 1, std::vector<std::uint8_t>(14, 0x42));
  // The size has to be patched by hand here, because list_packet wrote the length of the 23 bytes
  // it built. The 411 zero bytes added after the record must not become guilds either: the
  // announced count of 1 ends the list.
  big.resize(0x1B2, 0);
  big[1] = 0x01;
  big[2] = 0xB2;
  // In a C1 packet byte 2 is the code, and B2 there would mean a castle answer. The decoder
  // therefore has to look at the first byte before it decides where the code stands.
  const auto read = decode_siege_reply(big);
  ASSERT_TRUE(read && std::holds_alternative<Registered>(*read));
  EXPECT_EQ(std::get<Registered>(*read).list.size(), 1u);

  // A name of invalid UTF-8 keeps its valid part.
  std::vector<std::uint8_t> bad(14, 0);
  bad[0] = 'O';
  bad[1] = 0xFF;
  bad[2] = 'k';
  const auto named = decode_siege_reply(list_packet(0xB4, 1, 1, bad));
  // The lone FF byte becomes the replacement character U+FFFD, written EF BF BD in UTF-8, and the
  // letters around it stay. The literal can go on directly with "k" because that is no hexadecimal
  // digit; a letter from a to f would be taken into the escape.
  EXPECT_EQ(std::get<Registered>(*named).list[0].name, "O\xEF\xBF\xBDk");
}

TEST(SiegeAnswers, TheGuardsmansWindowOpensOnlyForAStatusAfterHisTalk) {
  // Walks one rig through the order talk, refusal, acceptance. packets() hands over what was sent
  // since its previous call, so each comparison sees only the requests of its own step.
  SiegeRig t;
  t.raw(status_packet(1, 1, 100));
  t.frame();
  EXPECT_TRUE(t.seen().status) << "a status without the talk only updates the data";
  EXPECT_FALSE(t.panes().is_open(orv::siege::kGuardPane));
  EXPECT_TRUE(t.packets().empty());

  t.talk(13);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x04, 0xB2, 0x00}})) << "the status request";
  // The refusal does not use up the question asked by the talk: the accepted status further down
  // opens the window without a second talk.
  t.raw(status_packet(3, 1, 100));
  t.frame();
  EXPECT_FALSE(t.panes().is_open(orv::siege::kGuardPane)) << "result 3 is refused";
  ASSERT_FALSE(t.world().resource<orv::chat::ChatLog>().notice_ring.empty());
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.back().text, "busy");

  t.raw(status_packet(2, 1, 100));
  t.frame();
  EXPECT_TRUE(t.panes().is_open(orv::siege::kGuardPane));
  EXPECT_FALSE(t.seen().guard_asked);
  EXPECT_EQ(t.seen().status->owner, "Lions");
  EXPECT_EQ(t.seen().status->start.year, 2026);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x04, 0xB2, 0x03}})) << "then the registration state";
  const auto texts = t.pane_texts(orv::siege::kGuardPane);
  // Hours, minutes and seconds are written without leading zeros: 100 s is 0 h, 1 min and 40 s.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "0:1:40"), texts.end()) << "the countdown of 100 s";
}

// The Guardsman's buttons on his open window, for the master of a guild that does not hold the
// castle: Announce signs up from level 200 (below it a box explains); RegisterMark hands in the
// first mark item of the bag in period 3 (and is greyed without one); the guild tab asks the
// registered guilds in periods 1..3 and the siege's sides in 5..6; GiveUp asks first and sends
// only when the box is accepted.
TEST(SiegeRequests, TheGuardsmansButtonsSignUpHandInMarksGiveUpAndAskTheLists) {
  SiegeRig t;
  auto& guild = t.world().resource_mut<orv::guild::Guild>();
  guild.hero_in_guild = true;
  guild.hero_guild_id = 7;
  guild.hero_status = 0x80;
  // The second and third fields are the guild's own name and its alliance's. Neither is "Lions",
  // the owner named by status_packet, so signing up is not blocked by ownership.
  guild.guilds[7] = orv::guild::GuildRecord{7, "Eagles", "Eagles", {}, std::nullopt};
  t.talk(13);
  t.raw(status_packet(2, 1, 100));
  t.frame();
  ASSERT_TRUE(t.panes().is_open(orv::siege::kGuardPane));
  // Drops the requests sent while the window opened, so the checks below start from an empty list.
  t.packets();
  // Presses the tab with this number and tells whether a control took the press. The alternative
  // is tested before std::get, which would throw on any other kind of control.
  const auto tab = [&](std::uint8_t n) {
    return t.press<Ctl>([n](const Ctl& c) { return std::holds_alternative<ctl::GuardTab>(c) && std::get<ctl::GuardTab>(c).tab == n; });
  };
  // The argument serves only to deduce V, so a call names the control by an empty value, as in
  // pressed(ctl::Announce{}). The value's own fields are not compared.
  const auto pressed = [&]<class V>(V) { return t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<V>(c); }); };

  ASSERT_TRUE(tab(1));
  t.world().resource_mut<orv::canvas::Stats>().level = 199;
  ASSERT_TRUE(pressed(ctl::Announce{}));
  EXPECT_TRUE(t.packets().empty()) << "below level 200";
  ASSERT_EQ(t.asks().queue.size(), 1u);
  EXPECT_EQ(t.asks().queue.front().text, orv::item_info::game_text(1429) + "\n" + orv::item_info::game_text(1430));
  // Takes the explanation off the queue; the later check for exactly one box after GiveUp counts
  // on that.
  t.answer(1);
  t.world().resource_mut<orv::canvas::Stats>().level = 200;
  ASSERT_TRUE(pressed(ctl::Announce{}));
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x04, 0xB2, 0x01}})) << "sign up";

  // Period 3, registered: the mark button needs a mark item (group 14, index 21, level 3).
  t.siege().status->state = 3;
  t.siege().registration = orv::siege::Registration{0, true, false};
  t.frame();
  // A greyed control takes no press, so the helper returns false and nothing is sent.
  EXPECT_FALSE(pressed(ctl::RegisterMark{})) << "greyed without a mark";
  auto& bag = t.world().resource_mut<orv::inventory::Inventory>().items;
  orv::items::Item mark;
  mark.group = 14;
  mark.index = 21;
  mark.level = 2;
  bag[15] = mark;  // a mark of another level
  mark.level = 3;
  // For marks the durability is the number in the stack, which is why the window must say 3 + 2 =
  // 5 and leave out the level 2 item in slot 15.
  mark.durability = 3;  // a stack of three
  bag[30] = mark;
  mark.durability = 2;
  bag[40] = mark;
  t.frame();
  const auto texts = t.pane_texts(orv::siege::kGuardPane);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "5 marks in the bag"), texts.end()) << "the marks of both stacks, not the stacks";
  ASSERT_TRUE(pressed(ctl::RegisterMark{}));
  // The request counts bag positions from slot 12 of the item array, so slot 30 goes out as 18.
  // Slot 15 comes earlier but holds the wrong level; choosing it would send 3.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0xB2, 0x04, 30 - 12}})) << "the first one, by its bag position";

  // The guild tab by period.
  const std::pair<std::uint8_t, Packets> lists[] = {
      {1, {{0xC1, 0x03, 0xB4}}}, {2, {{0xC1, 0x03, 0xB4}}}, {3, {{0xC1, 0x03, 0xB4}}}, {4, {}},
      {5, {{0xC1, 0x03, 0xB5}}}, {6, {{0xC1, 0x03, 0xB5}}}, {7, {}},
  };
  // Period 4 lies between the two lists and period 7 after them, so the tab still opens there but
  // no request goes out.
  for (const auto& [period, asked] : lists) {
    t.siege().status->state = period;
    // Going back to tab 0 makes every pass a real change to tab 2. Without it the later periods
    // would press a tab that is already open.
    t.siege().guard_tab = 0;
    t.frame();
    ASSERT_TRUE(tab(2)) << "period " << int(period);
    EXPECT_EQ(t.seen().guard_tab, 2);
    EXPECT_EQ(t.packets(), asked) << "period " << int(period);
  }

  // Giving up: the box first, the request only when it is accepted.
  t.siege().status->state = 2;
  t.frame();
  ASSERT_TRUE(pressed(ctl::GiveUp{}));
  ASSERT_EQ(t.asks().queue.size(), 1u);
  EXPECT_EQ(t.asks().queue.front().text, orv::item_info::game_text(1498));
  EXPECT_TRUE(t.packets().empty());
  // An answer of 0 declines the box and 1 accepts it. The second press shows that a declined box
  // does not block asking again.
  t.answer(0);
  EXPECT_TRUE(t.packets().empty()) << "cancelled";
  ASSERT_TRUE(pressed(ctl::GiveUp{}));
  t.answer(1);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0xB2, 0x02, 0x01}})) << "give up";
}

// The guild lists are logged with every guild's fields, not only their number.
TEST(SiegeAnswers, TheGuildListsAreLoggedWithTheirGuilds) {
  // Declared before the rig, so it captures from the start and, being destroyed in reverse order,
  // outlives everything the rig may still log.
  orv::test::LogCapture log;
  SiegeRig t;
  std::vector<std::uint8_t> registered(14, 0);
  registered[0] = 'L';
  registered[11] = 7;   // marks, big-endian
  registered[12] = 1;   // giving up
  t.raw(list_packet(0xB4, 1, 1, registered));
  // A side record is also 14 bytes but laid out differently: side, involved flag, name from byte
  // 2, then the score from byte 10 in little-endian, where the registered list has big-endian
  // marks.
  std::vector<std::uint8_t> side(14, 0);
  side[0] = 2;
  side[1] = 1;
  side[2] = 'O';
  side[3] = 'x';
  side[10] = 5;  // score, little-endian
  t.raw(list_packet(0xB5, 1, 1, side));
  t.frame();
  EXPECT_EQ(log.count("siege: Registered([RegisteredGuild { name: \"L\", marks: 7, giving_up: true }])"), 1);
  EXPECT_EQ(log.count("siege: Sides(1, [SideGuild { side: 2, involved: true, name: \"Ox\", score: 5 }])"), 1);
}

TEST(SiegeAnswers, ListsTaxesAndNoticesLandInTheirOwnFields) {
  SiegeRig t;
  // A gate is put in place beforehand so that a wrongly routed or wrongly cleared list would be
  // noticed. Lists of NPC 283 belong to the statues and lists of 277 to the gates.
  t.siege().gates = {Npc{277, 1}};
  t.raw(list_packet(0xB3, 1, 1, npc_record(283, 9, 1, 2, 1000, 300, true)));
  t.frame();
  ASSERT_EQ(t.seen().statues.size(), 1u);
  EXPECT_EQ(t.seen().statues[0].hp, 300u);
  EXPECT_EQ(t.seen().gates.size(), 1u) << "a statue list leaves the gates";
  // The record carries index 2 while the held gate has index 1, so reading it in spite of result 0
  // would change the value checked below.
  t.raw(list_packet(0xB3, 0, 1, npc_record(277, 2, 0, 0, 10, 10, true)));
  t.frame();
  EXPECT_EQ(t.seen().gates[0].index, 1u) << "a failed list changes nothing";

  t.raw({0xC1, 0x0A, 0xB2, 0x09, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03});
  t.frame();
  EXPECT_FALSE(t.seen().taxes) << "a rate change without tax info changes nothing";

  t.raw({0xC1, 0x06, 0xB2, 0x1A, 0x01, 0x05});
  t.frame();
  // The ignored packet carries rate 5, so a rate taken from the wrong type would be visible.
  // notice_tax_rate() takes no world: its value has to be reset on leaving, apart from the copy
  // held in notice_rate.
  EXPECT_EQ(orv::siege::notice_tax_rate(), 0) << "type 1 is only logged";
  t.raw({0xC1, 0x06, 0xB2, 0x1A, 0x02, 0x03});
  t.frame();
  EXPECT_EQ(orv::siege::notice_tax_rate(), 3);
  EXPECT_EQ(t.seen().notice_rate, 3);

  t.go(orv::screen::Screen::Select);
  EXPECT_EQ(orv::siege::notice_tax_rate(), 0) << "leaving the world resets the rate";
  EXPECT_TRUE(t.seen().statues.empty());
}

TEST(SiegeRequests, TheSeniorsTalkAsksItsListsAndHisBoxesPriceTheWork) {
  SiegeRig t;
  t.talk(12);
  EXPECT_TRUE(t.panes().is_open(orv::siege::kSeniorPane));
  // The talk asks for both NPC lists (code B3) and for the tax info (B2 08) at once, before any
  // tab is chosen.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x04, 0xB3, 0x01}, {0xC1, 0x04, 0xB3, 0x02}, {0xC1, 0x04, 0xB2, 0x08}}));

  // A statue at hp 300 of 1,000, defence 1, regeneration 2: 700 x 3 + 3,000,000.
  t.siege().statues = {Npc{283, 9, 1, 2, 1000, 300, true}};
  // The Senior's tabs are 0 for the gates, 1 for the statues and 2 for the taxes.
  t.siege().senior_tab = 1;
  t.frame();
  ASSERT_TRUE(t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::Repair>(c); }));
  ASSERT_EQ(t.asks().queue.size(), 1u);
  // The life part of the price comes from the 700 missing points: 700 x 3 = 2,100, on top of
  // 3,000,000.
  EXPECT_NE(t.asks().queue.front().text.find("price 3,002,100"), std::string::npos) << t.asks().queue.front().text;
  t.answer(1);
  // Number and index are little-endian here: 1B 01 is 0x011B, which is 283, and the index is 9.
  Packets repair{{0xC1, 0x0C, 0xB2, 0x06, 0x1B, 0x01, 0, 0, 0x09, 0, 0, 0}};
  EXPECT_EQ(t.packets(), repair);

  // A gate of maximum life 2,500,000 improves from level 1: 3 jewels and 1,000,000.
  t.siege().gates = {Npc{277, 4, 3, 0, 2500000, 2500000, true}};
  t.siege().senior_tab = 0;
  t.frame();
  ASSERT_TRUE(t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::Improve>(c) && std::get<ctl::Improve>(c).kind == 3; }));
  ASSERT_EQ(t.asks().queue.size(), 1u);
  EXPECT_EQ(t.asks().queue.front().text, "gate life\n3 jewels, 1,000,000 pelk");
  t.answer(1);
  // After gate 277 (15 01) and index 4 come the kind and the level to reach, each as a
  // little-endian 32-bit value. The jewels and pelk shown in the box are not part of the request.
  Packets improve{{0xC1, 0x14, 0xB2, 0x07, 0x15, 0x01, 0, 0, 0x04, 0, 0, 0, 0x03, 0, 0, 0, 0x02, 0, 0, 0}};
  EXPECT_EQ(t.packets(), improve) << "kind 3, new level 2";

  // Kinds are 1 for defence, 2 for regeneration and 3 for life. This gate is at the end of every
  // path, so improve_level has no next level to return, whatever its current life of 1.
  const Npc gate{277, 4, 3, 0, 5200000, 1, true};
  EXPECT_FALSE(orv::siege::improve_level(gate, 2)) << "a gate has no regeneration";
  EXPECT_FALSE(orv::siege::improve_level(gate, 3)) << "fully improved";
  EXPECT_FALSE(orv::siege::improve_level(gate, 1)) << "defence 3 is the top";
}

TEST(SiegeRequests, TaxRatesClampAndOnlyChangedRatesAreSent) {
  SiegeRig t;
  t.talk(12);
  t.packets();
  // The rates are 3 and 0, followed by the treasury as eight big-endian bytes: 0x2710 is 10,000.
  // The two rates start at opposite ends, so that one step outward tests each limit.
  t.raw({0xC1, 0x0F, 0xB2, 0x08, 0x01, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0x27, 0x10});
  t.frame();
  ASSERT_TRUE(t.seen().taxes);
  EXPECT_EQ(t.seen().taxes->treasury, 10000u);
  t.siege().senior_tab = 2;
  t.frame();
  auto tax = [&](std::uint8_t which, std::int8_t step) {
    return t.press<Ctl>([=](const Ctl& c) {
      // get_if yields null for every other kind of control, so the lambda can test any node
      // without throwing.
      const auto* x = std::get_if<ctl::Tax>(&c);
      return x && x->which == which && x->step == step;
    });
  };
  ASSERT_TRUE(tax(1, 1));
  EXPECT_EQ(t.seen().pending_rate1, 3) << "3 stays 3";
  ASSERT_TRUE(tax(2, -1));
  // Stepping down from zero must stop there; with an unsigned rate a plain subtraction would wrap
  // to a huge value.
  EXPECT_EQ(t.seen().pending_rate2, 0) << "0 stays 0";
  // Puts the confirmation with id 20 straight on the queue in place of pressing the button, so
  // only the handling of the accepted box is tested.
  t.asks().question("siege", 20, "");
  t.answer(1);
  EXPECT_TRUE(t.packets().empty()) << "both rates as they are";
  ASSERT_TRUE(tax(2, 1));
  t.asks().question("siege", 20, "");
  t.answer(1);
  // Rate 1 is pending at 3, the same as its current value, and gets no packet. Byte 4 names the
  // rate, and the value follows in four bytes.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x09, 0xB2, 0x09, 0x02, 0, 0, 0, 0x01}})) << "rate 2 only, big-endian";
}

TEST(SiegeRequests, TheWithdrawnAmountIsReadLeniently) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"1,500,000", 1500000}, {"+20", 20}, {"12a", 0}, {"  7 ", 7}, {"", 0}, {"99999999999", 0}, {"-5", 0}};
  // Commas, outer spaces and a plus sign are accepted. Anything else that is not a whole number
  // gives 0, and so does a number beyond 32 bits: 99999999999 is neither cut off nor clamped to
  // the maximum.
  for (const auto& [text, v] : cases) EXPECT_EQ(orv::siege::read_amount(text), v) << text;

  SiegeRig t;
  t.talk(12);
  t.packets();
  t.world().resource_mut<orv::ui::Fields>().set(orv::siege::kSeniorPane, "withdraw", "1,500");
  t.asks().question("siege", 21, "");
  t.answer(1);
  // The amount is big-endian: 0x05DC is 1,500, read from the text with its comma.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x08, 0xB2, 0x10, 0, 0, 0x05, 0xDC}}));
  EXPECT_EQ(t.world().resource<orv::ui::Fields>().get(orv::siege::kSeniorPane, "withdraw"), "") << "the field is taken";
}

TEST(SiegeRequests, TheTulvarachFeeStepsWithinItsBounds) {
  SiegeRig t;
  t.talk(0);
  // Role 3, open to the public, price 100, maximum 250 and unit 0. The fee being edited starts at
  // the price, hence 101 after one step.
  t.raw({0xC1, 0x12, 0xB9, 0x03, 0x03, 0x01, 100, 0, 0, 0, 250, 0, 0, 0, 0, 0, 0, 0});
  t.frame();
  ASSERT_TRUE(t.seen().hunt);
  EXPECT_TRUE(t.panes().is_open(orv::siege::kTrialsPane));
  auto fee = [&](std::int8_t s) {
    return t.press<Ctl>([=](const Ctl& c) { return std::holds_alternative<ctl::Fee>(c) && std::get<ctl::Fee>(c).step == s; });
  };
  ASSERT_TRUE(fee(1));
  EXPECT_EQ(t.seen().hunt->fee, 101u) << "unit 0 steps by 1";
  t.siege().hunt->fee = 250;
  t.frame();
  ASSERT_TRUE(fee(1));
  EXPECT_EQ(t.seen().hunt->fee, 250u) << "never past the maximum";
  t.siege().hunt->fee = 0;
  // The lower bound is the same kind of trap as for the tax rates: going below zero must not wrap
  // round to the maximum or beyond.
  t.frame();
  ASSERT_TRUE(fee(-1));
  EXPECT_EQ(t.seen().hunt->fee, 0u);
}

// The entry settings answer: role, public, price, max and unit (little-endian).
std::vector<std::uint8_t> hunt_packet(std::uint8_t role, bool is_public, std::uint32_t price, std::uint32_t max, std::uint32_t unit) {
  // The header, role and flag take 6 bytes and the three values 12, which makes the 18 (0x12)
  // written in the size byte.
  std::vector<std::uint8_t> b{0xC1, 0x12, 0xB9, 0x03, role, static_cast<std::uint8_t>(is_public ? 1 : 0)};
  for (std::uint32_t v : {price, max, unit})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return b;
}

TEST(SiegeRequests, AnOutsiderPaysTheFeeToEnterTheTulvarachAndOthersEnterFree) {
  SiegeRig t;
  t.talk(0);
  auto enter = [&] { return t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::Enter>(c); }); };
  // Returns the first waiting box's text, or an empty string, and then clears the queue. The text
  // is copied before the clearing, and each call sees only the boxes that came up since the last
  // one.
  auto box = [&] {
    const std::string text = t.asks().queue.empty() ? "" : t.asks().queue.front().text;
    t.asks().queue.clear();
    return text;
  };

  t.raw(hunt_packet(1, true, 100, 250, 0));
  t.frame();
  t.world().resource_mut<orv::canvas::Stats>().pelk = 99;
  ASSERT_TRUE(enter());
  EXPECT_EQ(box(), "no entry\nshort of pelk");
  EXPECT_TRUE(t.packets().empty()) << "no request the hero cannot pay";
  // Exactly the price is enough; the check refuses only a purse below it.
  t.world().resource_mut<orv::canvas::Stats>().pelk = 100;
  ASSERT_TRUE(enter());
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x08, 0xB9, 0x05, 100, 0, 0, 0}})) << "the price, little-endian";

  t.raw({0xC1, 0x05, 0xB9, 0x05, 0x00});  // refused: the server found the purse short
  t.world().resource_mut<orv::canvas::Stats>().pelk = 20;
  t.frame();
  // A refusal by the server gives one line, while the check made before sending puts "no entry"
  // above it; the two paths can be told apart by their text.
  EXPECT_EQ(box(), "short of pelk");

  t.raw(hunt_packet(1, false, 100, 250, 0));
  t.frame();
  EXPECT_FALSE(enter()) << "closed to outsiders: the button is inert";

  // Everything that would stop an outsider is still in place, 20 pelk against a price of 100 and
  // no public entry, so role 2 alone must make the button live and the sent price 0.
  t.raw(hunt_packet(2, false, 100, 250, 0));
  t.frame();
  ASSERT_TRUE(enter());
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x08, 0xB9, 0x05, 0, 0, 0, 0}})) << "free entry";

  t.raw(hunt_packet(0, true, 100, 250, 0));
  t.frame();
  EXPECT_EQ(box(), "no entry") << "role 0 has no window";
  EXPECT_EQ(t.seen().hunt->role, 2) << "and leaves the settings held";
}

TEST(SiegeRequests, TheCastleSideSetsTheTulvarachFeeAndItsConfirmationLandsWithoutTaxInfo) {
  SiegeRig t;
  t.talk(0);
  t.raw(hunt_packet(3, false, 100, 250, 10));
  t.frame();
  ASSERT_FALSE(t.seen().taxes) << "the Tulvarach window never asks the taxes";
  auto set_fee = [&] { return t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::SetFee>(c); }); };
  // The button is live only while the edited fee differs from the price, and the two have just
  // been set equal by the answer.
  EXPECT_FALSE(set_fee()) << "the fee in effect needs no sending";

  ASSERT_TRUE(t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::Public>(c); }));
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0xB2, 0x1F, 0x01}}));
  // Byte 4 is the result and byte 5 the flag. The second answer has result 2 with flag 0, so a
  // reader that ignored the result would close the entry.
  t.raw({0xC1, 0x06, 0xB2, 0x1F, 0x01, 0x01});
  t.frame();
  EXPECT_TRUE(t.seen().hunt->is_public);
  t.raw({0xC1, 0x06, 0xB2, 0x1F, 0x02, 0x00});
  t.frame();
  ASSERT_EQ(t.asks().queue.size(), 1u);
  EXPECT_EQ(t.asks().queue.front().text, "not now");
  EXPECT_TRUE(t.seen().hunt->is_public) << "a refused switch keeps the flag";
  t.asks().queue.clear();

  ASSERT_TRUE(t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::Fee>(c) && std::get<ctl::Fee>(c).step == 1; }));
  EXPECT_EQ(t.seen().hunt->fee, 110u) << "one unit up";
  ASSERT_TRUE(set_fee());
  // The fee uses the same B2 09 request as the tax rates, with 3 in the place that names the rate.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x09, 0xB2, 0x09, 0x03, 0, 0, 0, 110}})) << "the fee, big-endian";

  // The result byte is 0 here, so the price in effect stays 100; only the next answer, with result
  // 1, moves it to 110.
  t.raw({0xC1, 0x0A, 0xB2, 0x09, 0x00, 0x03, 0, 0, 0, 110});  // refused
  t.frame();
  EXPECT_EQ(t.seen().hunt->price, 100u);
  t.raw({0xC1, 0x0A, 0xB2, 0x09, 0x01, 0x03, 0, 0, 0, 110});
  t.frame();
  EXPECT_EQ(t.seen().hunt->price, 110u) << "the confirmed fee is the price now";
  // Price and edited fee are equal again, and that is what makes the set button inert in the last
  // check.
  EXPECT_EQ(t.seen().hunt->fee, 110u);
  EXPECT_FALSE(t.seen().taxes);
  EXPECT_FALSE(set_fee()) << "nothing left to send";
}

// The windows as drawn: their texts, the presses their enabled nodes answer, and how many of a
// pane's pictures show a file (none when no node ever asked for it).
bool says(SiegeRig& t, std::string_view pane, std::string_view text) {
  // Compares whole texts, not parts of them. A search for "0" or "-" therefore matches only a node
  // that shows exactly that.
  const auto texts = t.pane_texts(pane);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}
// Looks for a matching control that also has an Interaction, without pressing it. Controls drawn
// without that component are not visited, which is how a greyed button counts as not answering.
template <class F>
bool answers(SiegeRig& t, F pick) {
  for (auto [e, c, i] : t.world().query<const Ctl, const engine::Interaction>())
    if (pick(c)) return true;
  return false;
}
// Called with only the control type, as in answers<ctl::Buy>(t). The overload above is not viable
// then, because its second argument is missing.
template <class V>
bool answers(SiegeRig& t) {
  return answers(t, [](const Ctl& c) { return std::holds_alternative<V>(c); });
}
bool improves(SiegeRig& t, std::uint8_t kind) {
  return answers(t, [kind](const Ctl& c) { return std::holds_alternative<ctl::Improve>(c) && std::get<ctl::Improve>(c).kind == kind; });
}
// Counts the nodes of a pane that show this file now. A file never asked for, or asked for but
// without a picture, gives 0 before any node is compared, so the picture is not read through an
// empty entry.
std::size_t shows(SiegeRig& t, std::string_view pane, const std::string& file) {
  const auto& loaded = t.world().resource<orv::ui::InterfaceArt>().loaded;
  const auto art = loaded.find(file);
  if (art == loaded.end() || !art->second) return 0;
  std::size_t n = 0;
  for (auto [e, part, image] : t.world().query<const orv::ui::Part, const engine::ImageNode>())
    n += part.pane == pane && image.image == art->second->image;
  return n;
}

// The Guardsman's countdown is redrawn as each second of the clock begins, with nothing else
// changed, and stops at zero.
TEST(SiegeWindows, TheGuardsmansCountdownTicksEachSecondAndStopsAtZero) {
  SiegeRig t;
  // Fixes each frame at a quarter of a second, which makes the countdown independent of how fast
  // the test runs.
  t.world().insert_resource(engine::TimeUpdateStrategy{0.25});
  t.talk(13);
  t.raw(status_packet(1, 1, 2));
  t.frame();
  ASSERT_TRUE(t.panes().is_open(orv::siege::kGuardPane));
  std::vector<std::string> shown;
  // Twenty frames are 5 s for a countdown of 2 s, so about 3 s remain in which a value below zero
  // or a wrapped one would appear. A text is stored only when it differs from the last one,
  // leaving one entry for each displayed second.
  for (int i = 0; i < 20; ++i) {
    for (const std::string& text : t.pane_texts(orv::siege::kGuardPane))
      if (text.starts_with("0:") && (shown.empty() || shown.back() != text)) shown.push_back(text);
    t.frame();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0:0:2", "0:0:1", "0:0:0"}));
}

// The registration tab greys Announce for a master whose guild, or whose alliance, holds the
// castle; the tabs name the period by its number.
TEST(SiegeWindows, TheOwnersMasterCannotSignUpAndTheTabsNameThePeriod) {
  SiegeRig t;
  auto& guild = t.world().resource_mut<orv::guild::Guild>();
  guild.hero_in_guild = true;
  guild.hero_guild_id = 7;
  guild.hero_status = 0x80;
  t.talk(13);
  t.raw(status_packet(2, 1, 100));  // the castle of "Lions"
  t.frame();
  t.siege().guard_tab = 1;
  const std::pair<const char*, bool> guilds[] = {{"Lions", false}, {"Eagles", true}};
  for (const auto& [alliance, can] : guilds) {
    for (const std::string own : {"Lions", "Eagles"}) {
      t.world().resource_mut<orv::guild::Guild>().guilds[7] = orv::guild::GuildRecord{7, own, alliance, {}, std::nullopt};
      t.siege();  // the windows redraw on a change of the castle's record, not of the guild's
      t.frame();
      // Of the four pairings only "Eagles" of "Eagles" may sign up. "Lions" of "Eagles" is refused
      // for its own name and "Eagles" of "Lions" for its alliance, so both names have to be
      // compared.
      EXPECT_EQ(answers<ctl::Announce>(t), can && own != "Lions") << own << " of " << alliance;
    }
  }
  struct Case {
    std::uint8_t tab, state;
    const char* text;
  };
  // Periods 4 and 0 are ones in which the guild tab asks for no list; it still has to name them.
  for (const Case c : {Case{2, 4, "period 4"}, Case{2, 0, "period 0"}, Case{1, 2, "period 2"}}) {
    t.siege().guard_tab = c.tab;
    t.siege().status->state = c.state;
    t.frame();
    EXPECT_TRUE(says(t, orv::siege::kGuardPane, c.text)) << "tab " << int(c.tab) << " state " << int(c.state);
  }
}

// The Senior's map: a fallen gate is bought back, a whole one has nothing to repair, a defence at
// the top shows "-" and cannot be improved; a pick past the list selects nothing; the taxes tab
// before the tax info reads zeros and cannot withdraw.
TEST(SiegeWindows, TheSeniorsMapShowsWhatEachGateAndStatueAllows) {
  SiegeRig t;
  // Art that answers for any file, set before the window is first drawn; without loaded pictures
  // shows() would return 0 throughout.
  t.world().insert_resource(orv::ui::InterfaceArt{{}, &toolkit_test::any_art});
  t.talk(12);
  t.packets();
  const auto pane = orv::siege::kSeniorPane;
  // The first gate has fallen and is the one picked at the start; the second is at full life with
  // its defence at the top level 3.
  t.siege().gates = {Npc{277, 1, 0, 0, 1900000, 0, false}, Npc{277, 2, 3, 0, 2500000, 2500000, true}};
  t.frame();
  EXPECT_TRUE(says(t, pane, "gate fallen"));
  EXPECT_TRUE(answers<ctl::Buy>(t));
  // A fallen gate has life 0, below its maximum, yet it must be offered for buying and not for
  // repair.
  EXPECT_FALSE(answers<ctl::Repair>(t));
  ASSERT_TRUE(t.press<Ctl>([](const Ctl& c) { return std::holds_alternative<ctl::Buy>(c); }));
  ASSERT_EQ(t.asks().queue.size(), 1u);
  EXPECT_NE(t.asks().queue.front().text.find("price 9,500,000"), std::string::npos) << t.asks().queue.front().text;
  t.answer(1);
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x0C, 0xB2, 0x05, 0x15, 0x01, 0, 0, 0x01, 0, 0, 0}})) << "buy gate 277, index 1";

  t.siege().gate_pick = 1;
  t.frame();
  EXPECT_FALSE(says(t, pane, "gate fallen"));
  EXPECT_FALSE(answers<ctl::Buy>(t));
  EXPECT_TRUE(says(t, pane, "life 2500000 of 2500000"));
  EXPECT_TRUE(says(t, pane, "repair"));
  // The label is still drawn, as the check above shows, but its node takes no press.
  EXPECT_FALSE(answers<ctl::Repair>(t)) << "at full life";
  EXPECT_TRUE(says(t, pane, "defence 520")) << "the top of the gates' defence table";
  EXPECT_TRUE(says(t, pane, "-")) << "the defence row";
  EXPECT_FALSE(improves(t, 1));
  EXPECT_TRUE(says(t, pane, "life +1000000")) << "2,500,000 up to 3,500,000";
  EXPECT_TRUE(improves(t, 3));
  // Only the current life changes, and being 100,000 below the maximum is enough to make the
  // repair button live.
  t.siege().gates[1].hp = 2400000;
  t.frame();
  EXPECT_TRUE(answers<ctl::Repair>(t));

  // Four statues and a pick of 5: four buttons, none selected, no details.
  t.siege().senior_tab = 1;
  t.siege().statues.assign(4, Npc{283, 9, 1, 1, 1500000, 1000, true});
  // Picks count from 0, so four statues allow 0 to 3. The window has to check the pick before it
  // uses it as an index.
  t.siege().statue_pick = 5;
  t.frame();
  std::size_t buttons = 0;
  for (auto [e, c, i] : t.world().query<const Ctl, const engine::Interaction>()) buttons += std::holds_alternative<ctl::Statue>(c);
  EXPECT_EQ(buttons, 4u);
  EXPECT_EQ(shows(t, pane, "suho_button1.OZJ"), 4u);
  EXPECT_EQ(shows(t, pane, "suho_button2.OZJ"), 0u);
  EXPECT_FALSE(says(t, pane, "life 1000 of 1500000"));
  EXPECT_FALSE(answers<ctl::Repair>(t) || answers<ctl::Buy>(t) || improves(t, 1) || improves(t, 2) || improves(t, 3));
  t.siege().statue_pick = 2;
  t.frame();
  // The selected statue's button changes to the second picture, and only that one does.
  EXPECT_EQ(shows(t, pane, "suho_button2.OZJ"), 1u);
  EXPECT_TRUE(says(t, pane, "life 1000 of 1500000"));

  t.siege().senior_tab = 2;
  t.frame();
  EXPECT_TRUE(says(t, pane, "rate 0 to 0"));
  EXPECT_TRUE(says(t, pane, "rate two 0 to 0"));
  EXPECT_TRUE(says(t, pane, "0")) << "the treasury";
  EXPECT_TRUE(says(t, pane, "take out"));
  EXPECT_FALSE(answers<ctl::Withdraw>(t));
  EXPECT_FALSE(answers<ctl::ApplyTax>(t));
  // Rates 1 and 2 with a treasury of 10,000. The tab is already open, so it must redraw on the
  // answer itself and make the withdrawal button live.
  t.raw({0xC1, 0x0F, 0xB2, 0x08, 0x01, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0x27, 0x10});
  t.frame();
  EXPECT_TRUE(says(t, pane, "rate 1 to 1"));
  EXPECT_TRUE(says(t, pane, "10,000"));
  EXPECT_TRUE(answers<ctl::Withdraw>(t));
}

TEST(SiegeTalk, ClosingTheLastWindowEndsTheTalkAndWalkingOffClosesThemAll) {
  SiegeRig t;
  t.talk(12);
  t.packets();
  t.panes().close(orv::siege::kSeniorPane);
  t.frame();
  // Nobody ended the talk here, so the frame that finds the last window closed must tell the
  // server and clear the talk.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << "the talk's close packet";
  EXPECT_FALSE(t.world().resource<orv::windows::Open>().talk);

  t.talk(12);
  t.packets();
  t.world().resource_mut<orv::windows::Open>().talk.reset();  // walked away: the talk ended elsewhere
  t.frame();
  EXPECT_FALSE(t.panes().is_open(orv::siege::kSeniorPane));
  // One more frame, because the windows have only now closed. The rule that sends the close packet
  // could see that on this frame, and must stay quiet since no talk is held any more.
  t.frame();
  EXPECT_TRUE(t.packets().empty()) << "no second close packet";
}

}  // namespace
