// The guild's buttons, questions, code box and requests on players, through the real systems of
// the plugin: what each sends, what it opens, and what the security code leaves behind; the war's
// score box.
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/ui/text.hpp"
#include "guild/guild_core.hpp"
#include "guild_rig.hpp"
#include "player_core/gestures.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"
#include "ui/social.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace guild_test {
namespace {

using guild::Btn;

// Follows the code through its whole life: the button opens the box, Submit sends the packet, and
// afterwards the text, its key and the keyboard focus must all be gone.
TEST(GuildCode, ALeavingMemberSendsTheCodesTwentyByteFieldAndKeepsNothingOfIt) {
  GuildRig t;
  t.our_guild(0);
  t.world().resource_mut<ui::Panes>().open_right("guild");
  t.frame();
  // Opening the window puts it on tab 1, so the tab is chosen only after a frame has handled the
  // opening.
  t.guild().tab = 0;
  t.frame();
  ASSERT_TRUE(t.press({Btn::Kind::Out}));
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("guildcode"));
  // Leaving works on the same target_name as expelling a member, with our own name in it.
  EXPECT_EQ(t.world().resource<guild::Guild>().target_name, "Hero");
  t.frame();
  EXPECT_TRUE(t.world().resource<ui::Fields>().has_keyboard("guildcode", "code")) << "the code field takes the keys";
  // Ten characters of three bytes: 30 bytes, of which the first 20 go (the seventh character cut
  // after its second byte): the 33-byte packet.
  std::string code;
  // Six whole characters take 18 bytes, and the two left over hold the start of the seventh.
  for (int i = 0; i < 10; ++i) code += "\xE2\x82\xAC";
  t.world().resource_mut<ui::Fields>().set("guildcode", "code", code);
  // Empties the record of what opening the window sent, so that the count below covers the code's
  // packet alone.
  t.sent();
  t.world().write(ui::Submit{"guildcode", "code"});
  t.frame();
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  // The length is 3 bytes of header, 10 of name and 20 of code: 33.
  Bytes want{0xC1, 33, 0x53};
  const Bytes name = name_field("Hero", 10);
  want.insert(want.end(), name.begin(), name.end());
  want.insert(want.end(), code.begin(), code.begin() + 20);
  EXPECT_EQ(sent[0], want);
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("guildcode"));
  const ui::Fields& fields = t.world().resource<ui::Fields>();
  EXPECT_TRUE(fields.get("guildcode", "code").empty());
  // Reading a missing field also gives an empty text, so the check above would pass for a field
  // that was merely blanked or is gone; this one asks that the key itself is removed.
  EXPECT_FALSE(fields.texts.contains(ui::FieldKey("guildcode", "code"))) << "the code is not kept after sending";
  EXPECT_FALSE(fields.focus.has_value());
}

// A code of 20 bytes or fewer goes as typed; a longer one as its first 20 bytes, whole characters
// or not.
TEST(GuildCode, TheCodeFieldTakesTwentyBytesAtMost) {
  struct Case {
    std::string code;
    Bytes field;
  };
  // Four-byte characters reach the limit both ways: five of them fill 20 bytes exactly and go
  // whole, while after 18 single bytes only two bytes of one still fit.
  const std::string four = "\xF0\x9F\x98\x80";  // one character of four bytes
  const std::string twenty = four + four + four + four + four;
  const Case cases[] = {
      {"1234", {'1', '2', '3', '4'}},
      {std::string(25, '7'), Bytes(20, '7')},
      {twenty, Bytes(twenty.begin(), twenty.end())},
      {std::string(18, 'x') + four, [&] { Bytes b(18, 'x'); b.insert(b.end(), four.begin(), four.begin() + 2); return b; }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.size());
    // The code is not padded, so the length follows it: 3 + 10 + 4 = 17 for "1234" and 33 for a
    // full field.
    Bytes want{0xC1, static_cast<std::uint8_t>(13 + c.field.size()), 0x53};
    const Bytes name = name_field("Ada", 10);
    want.insert(want.end(), name.begin(), name.end());
    want.insert(want.end(), c.field.begin(), c.field.end());
    EXPECT_EQ(guild::security_code_packet("Ada", c.code), want);
  }
}

// The box is opened directly, with target_name set by hand, so the buttons are tried without the
// step that normally fills it.
TEST(GuildCode, AnEmptyCodeSendsTheNameAloneAndCancelSendsNothing) {
  GuildRig t;
  t.guild().target_name = "Brom";
  t.world().resource_mut<ui::Panes>().open("guildcode", 205, 100, 230, 150);
  t.frame();
  t.world().resource_mut<ui::Fields>().set("guildcode", "code", "1234");
  // Cancelling must wipe the typed code as well as send nothing, or it would still be there when
  // the box opens again.
  ASSERT_TRUE(t.press({Btn::Kind::CodeCancel}));
  EXPECT_TRUE(t.sent().empty());
  EXPECT_FALSE(t.world().resource<ui::Fields>().texts.contains(ui::FieldKey("guildcode", "code")));
  t.world().resource_mut<ui::Panes>().open("guildcode", 205, 100, 230, 150);
  t.frame();
  ASSERT_TRUE(t.press({Btn::Kind::CodeOk}));
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  // 3 bytes of header and 10 of name. The empty code adds nothing, not even a terminator, which
  // also shows that "1234" from the cancelled box did not come back.
  EXPECT_EQ(sent[0].size(), 13u);
}

// The buttons only select rows, open windows or queue questions. Apart from the two list requests
// nothing is sent here; the packets follow from the answers, which the next test covers.
TEST(GuildButtons, RowsToggleTheMasterActsOnRanksAndAlliances) {
  GuildRig t;
  t.our_guild(guild::kGuildMaster, "Rune");
  guild::Guild& g = t.guild();
  // The last value is the rank: 128 for the master, 64 for a rank he can give and take, 0 for a
  // plain member. Rows are numbered from 0 in this order, so Bo is row 2.
  g.roster = {{"Hero", true, 0, 128}, {"Ada", true, 1, 64}, {"Bo", false, 0, 0}};
  g.alliance = {{{}, std::nullopt, 3, "Rune"}, {{}, std::nullopt, 5, "ABC"}};
  t.world().resource_mut<ui::Panes>().open_right("guild");
  t.frame();
  EXPECT_EQ(t.world().resource<guild::Guild>().tab, 1u) << "opening shows the member list";
  EXPECT_EQ(t.sent(), (std::vector<net::Packet>{{0xC1, 0x03, 0x52}}));
  // The master's three buttons under the list.
  EXPECT_TRUE(t.press({Btn::Kind::Row, 2}));
  EXPECT_EQ(t.world().resource<guild::Guild>().selected_member, 2u);
  // A second press on the same row clears the selection instead of leaving it.
  EXPECT_TRUE(t.press({Btn::Kind::Row, 2}));
  EXPECT_FALSE(t.world().resource<guild::Guild>().selected_member);
  EXPECT_TRUE(t.press({Btn::Kind::Row, 0}));
  EXPECT_TRUE(t.press({Btn::Kind::Release}));
  EXPECT_TRUE(t.world().resource<ui::Asks>().queue.empty()) << "the master's own row cannot be expelled";
  EXPECT_TRUE(t.press({Btn::Kind::Row, 2}));
  EXPECT_TRUE(t.press({Btn::Kind::Dissolve}));
  EXPECT_TRUE(t.world().resource<ui::Asks>().queue.empty()) << "a plain member has no rank to take";
  EXPECT_TRUE(t.press({Btn::Kind::Position}));
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("guildrank"));
  EXPECT_TRUE(t.press({Btn::Kind::Appoint, 64}));
  ASSERT_EQ(t.world().resource<ui::Asks>().queue.size(), 1u);
  const ui::Ask& a = t.world().resource<ui::Asks>().queue.front();
  EXPECT_EQ(a.id, "guild.appoint");
  // The question carries rank and row in one number, rank * 256 + row: 64 * 256 + 2 = 16386, Bo in
  // row 2.
  EXPECT_EQ(a.value, 64 * 256 + 2);
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("guildrank"));
  // The queue is emptied by hand because no answer is given here; otherwise the next checks would
  // count this question too.
  t.world().resource_mut<ui::Asks>().queue.clear();
  // The alliance tab asks for the list once; our own row cannot be expelled; heading the
  // alliance, we cannot leave it.
  t.sent();
  EXPECT_TRUE(t.press({Btn::Kind::Tab, 2}));
  // The second press on the tab is there to show that it sends no second request.
  EXPECT_TRUE(t.press({Btn::Kind::Tab, 2}));
  EXPECT_EQ(t.sent(), (std::vector<net::Packet>{{0xC1, 0x03, 0xE9}}));
  // Row 0 is Rune, our own guild, so the kick below must ask nothing; row 1 is another guild and
  // does lead to a question.
  EXPECT_TRUE(t.press({Btn::Kind::AllyRow, 0}));
  EXPECT_TRUE(t.press({Btn::Kind::AllyKick}));
  EXPECT_TRUE(t.world().resource<ui::Asks>().queue.empty());
  EXPECT_TRUE(t.press({Btn::Kind::AllyRow, 1}));
  EXPECT_TRUE(t.press({Btn::Kind::AllyKick}));
  ASSERT_EQ(t.world().resource<ui::Asks>().queue.size(), 1u);
  EXPECT_EQ(t.world().resource<ui::Asks>().queue.front().id, "guild.allykick");
  t.world().resource_mut<ui::Asks>().queue.clear();
  // Heading the alliance, we still get an entry in the queue, but it is told apart by its text and
  // not by an id.
  EXPECT_TRUE(t.press({Btn::Kind::AllyLeave}));
  ASSERT_EQ(t.world().resource<ui::Asks>().queue.size(), 1u);
  EXPECT_EQ(t.world().resource<ui::Asks>().queue.front().text, "t1271");
  EXPECT_TRUE(t.sent().empty());
}

// Plays the answers without their windows: each case gives a question's id, its packed value and
// yes or no, and compares all packets sent for it.
TEST(GuildAnswers, EachQuestionSendsItsAnswer) {
  GuildRig t;
  guild::Guild& g = t.guild();
  // The ranks matter to the appointments: Ada has none yet and is sent with 1, while Bo already
  // holds 64 and is sent with 2.
  g.roster = {{"Hero", true, 0, 128}, {"Ada", true, 1, 0}, {"Bo", false, 0, 64}};
  g.alliance = {{{}, std::nullopt, 3, "ABC"}};
  // The war is already on record when its question is answered; yes leaves it standing and no
  // removes it.
  g.war = guild::War{"Foes", 0, 0, false, 0};
  struct Case {
    std::string_view id;
    std::int32_t value;
    std::uint8_t yes;
    std::vector<net::Packet> sent;
  };
  // The values unpack into the packets. 291 is 0x0123, sent as 0x01, 0x23. In guild.rel the top
  // byte 2 and the next byte 1 go out as they are, and the low 16 bits, 69, become 0x00, 0x45. 64
  // * 256 + 1 is rank 0x40 for row 1, Ada. Row 9 is past the roster's end and sends nothing. A
  // changed rank is followed by a new request for the list.
  const Case cases[] = {
      {"guild.join", 291, 1, {{0xC1, 0x06, 0x51, 0x01, 0x01, 0x23}}},
      {"guild.war", 0, 1, {{0xC1, 0x04, 0x61, 0x01}}},
      {"guild.rel", (2 << 24) + (1 << 16) + 69, 1, {{0xC1, 0x08, 0xE6, 0x02, 0x01, 0x01, 0x00, 0x45}}},
      {"guild.appoint", 64 * 256 + 1, 1,
       {{0xC1, 0x0F, 0xE1, 0x01, 0x40, 'A', 'd', 'a', 0, 0, 0, 0, 0, 0, 0}, {0xC1, 0x03, 0x52}}},
      {"guild.appoint", 32 * 256 + 2, 1,
       {{0xC1, 0x0F, 0xE1, 0x02, 0x20, 'B', 'o', 0, 0, 0, 0, 0, 0, 0, 0}, {0xC1, 0x03, 0x52}}},
      {"guild.appoint", 64 * 256 + 9, 1, {}},
      {"guild.dissolve", 2, 1, {{0xC1, 0x0F, 0xE1, 0x03, 0x00, 'B', 'o', 0, 0, 0, 0, 0, 0, 0, 0}, {0xC1, 0x03, 0x52}}},
      {"guild.dissolve", 2, 0, {}},
      {"guild.allykick", 0, 1, {{0xC1, 0x0C, 0xEB, 0x01, 'A', 'B', 'C', 0, 0, 0, 0, 0}}},
  };
  // The cases share one rig and run in order, so whatever one answer changes is still there for
  // the next.
  for (const Case& c : cases) {
    t.answer(c.id, c.value, c.yes);
    EXPECT_EQ(t.sent(), c.sent) << c.id << " " << c.value;
  }
  EXPECT_TRUE(t.world().resource<guild::Guild>().war) << "yes to the war keeps it";
  t.answer("guild.war", 0, 0);
  EXPECT_EQ(t.sent(), (std::vector<net::Packet>{{0xC1, 0x04, 0x61, 0x00}}));
  EXPECT_FALSE(t.world().resource<guild::Guild>().war);
  // Yes to expelling row 1 does not finish the matter: it names Ada as the target and opens the
  // code box, the same one a leaving member uses.
  t.answer("guild.kick", 1, 1);
  EXPECT_EQ(t.world().resource<guild::Guild>().target_name, "Ada");
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("guildcode"));
}

TEST(GuildSocial, RequestsOnPlayersReachTheServer) {
  GuildRig t;
  // Index 258 is 0x0102, two different bytes, so a swapped byte order in the packets would show.
  t.player(258, "Ada", {101, 99});
  struct Case {
    ui::SocialAction action;
    std::vector<net::Packet> sent;
  };
  // Alliance and rivalry share one packet: its fourth byte is 1 or 2 for the kind, its fifth 1 to
  // begin or 2 to end. Trade is not the guild's business, and the empty list checks that it is
  // passed over.
  const Case cases[] = {
      {ui::SocialAction::Guild, {{0xC1, 0x05, 0x50, 0x01, 0x02}}},
      {ui::SocialAction::Alliance, {{0xC1, 0x07, 0xE5, 0x01, 0x01, 0x01, 0x02}}},
      {ui::SocialAction::Rival, {{0xC1, 0x07, 0xE5, 0x02, 0x01, 0x01, 0x02}}},
      {ui::SocialAction::RivalOff, {{0xC1, 0x07, 0xE5, 0x02, 0x02, 0x01, 0x02}}},
      {ui::SocialAction::Trade, {}},
  };
  for (const Case& c : cases) {
    t.world().write(ui::Social{c.action, "Ada", 258});
    t.frame();
    EXPECT_EQ(t.sent(), c.sent) << static_cast<int>(c.action);
  }
  // Ending a hostility bowed toward Ada, one tile right and up: direction 2, the hero turned.
  EXPECT_EQ(player::direction_8_of(t.world().get<engine::Transform>(t.hero)->rotation), 2);
  // The match is asked for by guild name, and the index of 0 plays no part: the request goes out
  // as a line of chat.
  t.world().write(ui::Social{ui::SocialAction::Soccer, "Foes", 0});
  t.frame();
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  // The text starts after 3 bytes of header and 10 of name, and the packet's last byte, which
  // follows the text, is left off.
  const std::string text(sent[0].begin() + 13, sent[0].end() - 1);
  EXPECT_EQ(text, "/trimmokball Foes");
}

TEST(GuildNews, RelationshipsAndWarsShowTheirTextsAndGestures) {
  GuildRig t;
  t.our_guild(guild::kGuildMaster);
  // The fifth and sixth bytes differ between this packet and the next: this one succeeds, shows
  // the blue notice and asks for the member list again, while a 0 in the sixth gives the red
  // refusal.
  t.packet({0xC1, 0x08, 0xE6, 2, 2, 1, 0, 0});
  EXPECT_EQ(t.notices().back(), "t1384 (blue)");
  EXPECT_EQ(t.sent(), (std::vector<net::Packet>{{0xC1, 0x03, 0x52}}));
  t.packet({0xC1, 0x08, 0xE6, 1, 1, 0, 0, 0});
  EXPECT_EQ(t.notices().back(), "t1328 (red)");
  t.packet({0xC1, 0x07, 0xE5, 2, 1, 0x02, 0x00});
  ASSERT_EQ(t.world().resource<ui::Asks>().queue.size(), 1u);
  const ui::Ask& a = t.world().resource<ui::Asks>().queue.front();
  EXPECT_EQ(a.id, "guild.rel");
  // The request's kind, its begin or end byte and the player's index, 0x0200 = 512, are packed as
  // the guild.rel answer unpacks them, so the reply can be built from this value alone.
  EXPECT_EQ(a.value, (2 << 24) + (1 << 16) + 512);
  EXPECT_EQ(a.text, "t1284 Rune \nt1286\nt1283");

  std::vector<chat::Gesture> gestures;
  // Clears the list before reading, so that each check sees only the gestures that came since the
  // last call.
  auto take = [&] {
    gestures.clear();
    for (const chat::Gesture& g : t.world().read<chat::Gesture>()) gestures.push_back(g);
  };
  // The length is 3 bytes of header, 8 of guild name and the 2 appended last: 13.
  Bytes start{0xC1, 13, 0x62};
  const Bytes foes = name_field("Foes", 8);
  start.insert(start.end(), foes.begin(), foes.end());
  start.insert(start.end(), {0, 1});
  t.packet(start);
  take();
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0].action, 228u);
  EXPECT_EQ(gestures[0].code, 148);
  ASSERT_TRUE(t.world().resource<guild::Guild>().war);
  EXPECT_FALSE(t.world().resource<guild::Guild>().hostile_name) << "the war is the war's, not a hostility";
  t.packet({0xC1, 12, 0x63, 6, 'F', 'o', 'e', 's', 0, 0, 0, 0});
  take();
  EXPECT_TRUE(gestures.empty()) << "a war ended with result 6 plays nothing";
  // The war is put back by hand so that the second ending has one to close, whatever the first
  // left behind.
  t.guild().war = guild::War{"Foes", 0, 0, false, 0};
  t.packet({0xC1, 12, 0x63, 9, 'F', 'o', 'e', 's', 0, 0, 0, 0});
  take();
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0].action, 201u);
  EXPECT_EQ(gestures[0].code, 137);
  EXPECT_FALSE(t.world().resource<guild::Guild>().war);
}

// The rival flag follows the war and the guild in both directions: it is worked out again when a
// player changes guild or the war ends, not set once at the start.
TEST(GuildRivals, EnemyPlayersAreMarkedForTheWarAndFreedAfterIt) {
  GuildRig t;
  t.our_guild(0);
  guild::Guild& g = t.guild();
  // The war knows its enemy by name and the players carry only a guild number, so this record is
  // what joins the two.
  g.guilds[9] = guild::GuildRecord{9, "Foes", "", {}, std::nullopt};
  g.members[300] = {9, 0};
  // Guild 7 has no record here, so its number leads to no name and its members cannot match the
  // war's.
  g.members[301] = {7, 0};
  const engine::Entity foe = t.player(300, "Grim");
  const engine::Entity friend_ = t.player(301, "Ada");
  t.frame();
  EXPECT_FALSE(t.world().get<actors::Actor>(foe)->rival) << "no war, no rivals";
  t.guild().war = guild::War{"Foes", 0, 0, false, 0};
  t.frame();
  EXPECT_TRUE(t.world().get<actors::Actor>(foe)->rival);
  EXPECT_FALSE(t.world().get<actors::Actor>(friend_)->rival);
  t.guild().members[300] = {7, 0};  // Grim changed sides
  t.frame();
  EXPECT_FALSE(t.world().get<actors::Actor>(foe)->rival);
  t.guild().members[300] = {9, 0};
  t.frame();
  EXPECT_TRUE(t.world().get<actors::Actor>(foe)->rival);
  t.guild().war.reset();
  t.frame();
  EXPECT_FALSE(t.world().get<actors::Actor>(foe)->rival);
}

// The war's score box: our row above theirs, each score and name in its team's colour, a text's
// box as wide as its bold advances; gone when the war ends.
TEST(GuildScoreBox, TheRowsStandInTheTeamsColours) {
  GuildRig t;
  t.our_guild(0);
  t.guild().guilds[9] = guild::GuildRecord{9, "Foes", "", {}, std::nullopt};
  using Row = std::tuple<std::string, canvas::Virt, engine::Color>;
  // Gathers the texts of the score pane from top to bottom and left to right. The sort is needed
  // because the order of a query says nothing about where the texts stand.
  const auto rows = [&] {
    std::vector<Row> out;
    for (auto [e, part, text, colour, at] :
         t.world().query<const ui::Part, const engine::Text, const engine::TextColor, const canvas::Virt>())
      if (part.pane == "guildscore") out.emplace_back(text.text, at, colour.color);
    std::ranges::sort(out, [](const Row& a, const Row& b) {
      return std::pair(std::get<1>(a).y0, std::get<1>(a).x0) < std::pair(std::get<1>(b).y0, std::get<1>(b).x0);
    });
    return out;
  };
  const engine::Color red = ui::rgb255(255, 60, 0), blue = ui::rgb255(0, 150, 255);
  // The same four texts must stand in the same places each time; only the two colours are swapped
  // between calls. The ASSERT leaves just this lambda, so the test goes on after a wrong count.
  const auto expect = [&](const std::vector<Row>& got, engine::Color ours, engine::Color theirs) {
    ASSERT_EQ(got.size(), 4u);
    const std::string texts[4] = {"7", "Rune", "12", "Foes"};
    const engine::Color colours[4] = {ours, ours, theirs, theirs};
    const float xs[4] = {539, 572, 539, 572}, ys[4] = {392, 392, 414, 414};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(std::get<0>(got[i]), texts[i]);
      EXPECT_EQ(std::get<1>(got[i]).x0, xs[i]);
      EXPECT_EQ(std::get<1>(got[i]).y0, ys[i]);
      EXPECT_EQ(std::get<2>(got[i]), colours[i]) << texts[i];
    }
    // "7": one advance of 556 thousandths at 10 units, 5.56, rounded up and one more.
    EXPECT_EQ(std::get<1>(got[0]).width(), 7.0f);
    // Two digits are 11.12 wide, which rounds up to 12, and one more makes 13.
    EXPECT_EQ(std::get<1>(got[2]).width(), 13.0f);
  };
  // Our score comes before theirs, and the last value is our team: 0 wears red and 1 blue.
  t.guild().war = guild::War{"Foes", 7, 12, false, 0};
  t.frame();
  expect(rows(), red, blue);
  t.guild().war->team = 1;
  t.frame();
  expect(rows(), blue, red);
  t.guild().war.reset();
  t.frame();
  EXPECT_TRUE(rows().empty());
}

TEST(GuildWindow, TheWheelScrollsTwentyFiveMembersBetweenZeroAndSeven) {
  GuildRig t;
  t.our_guild(0);
  for (int i = 0; i < 25; ++i) t.guild().roster.push_back({"m" + std::to_string(i), false, 0, 0});
  t.world().resource_mut<ui::Panes>().open_right("guild");
  t.frame();
  // The left edge is asked of the pane, so the pointer positions hold wherever the window opens.
  const float x = t.world().resource<ui::Panes>().rect_of("guild")->x0;
  // Writes all the notches before a single frame, so the first call also shows that three events
  // in one frame move three rows. A dy of -1 moves down the list.
  auto wheel = [&](float dy, float px, float py, int times) {
    t.pointer(px, py);
    for (int i = 0; i < times; ++i) t.world().write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0, dy, t.window});
    t.frame();
  };
  wheel(-1, x + 50, 200, 3);
  EXPECT_EQ(t.world().resource<guild::Guild>().first_row, 3u);
  // From row 3, five single notches would lead to 8; the last is swallowed at 7, where rows 7 to
  // 24 fill the 18 lines.
  wheel(-1, x + 50, 200, 1);
  wheel(-1, x + 50, 200, 1);
  wheel(-1, x + 50, 200, 1);
  wheel(-1, x + 50, 200, 1);
  wheel(-1, x + 50, 200, 1);
  EXPECT_EQ(t.world().resource<guild::Guild>().first_row, 7u) << "no further than 25 - 18";
  // Turning up from 7 would give 6 if it counted, so an unchanged row proves that the notch was
  // ignored and not merely stopped at the end.
  wheel(1, x + 50, 370, 1);
  EXPECT_EQ(t.world().resource<guild::Guild>().first_row, 7u) << "below y 360 the wheel does not scroll";
  wheel(1, x - 10, 200, 1);
  EXPECT_EQ(t.world().resource<guild::Guild>().first_row, 7u) << "left of the window neither";
  // Back over the list the same notch works, so the two before it failed because of the pointer's
  // place.
  wheel(1, x + 50, 200, 1);
  EXPECT_EQ(t.world().resource<guild::Guild>().first_row, 6u);
}

// The record is written every frame (players in view, the request clock), and so is the pane
// list: the window's buttons stay until something it shows changes, so a press can land on them.
TEST(GuildWindow, ItsButtonsStayUntilWhatItShowsChanges) {
  GuildRig t;
  t.our_guild(128);
  t.guild().roster.push_back({"Hero", true, 0, 128});
  t.world().resource_mut<ui::Panes>().open_right("guild");
  t.frame();
  t.frame();
  // The entities are sorted so that two lists are equal exactly when the same buttons exist,
  // whatever order the query gives.
  const auto buttons = [&] {
    std::vector<engine::Entity> out;
    for (auto [e, b] : t.world().query<const guild::Btn>()) out.push_back(e);
    std::ranges::sort(out);
    return out;
  };
  const auto first = buttons();
  ASSERT_FALSE(first.empty());
  // Each round changes something the window does not show: another player's guild, the time of a
  // request, and a mutable access to the panes that alters nothing.
  for (std::uint16_t i = 0; i < 3; ++i) {
    t.guild().members[static_cast<std::uint16_t>(300 + i)] = guild::Member{9, 0};
    t.guild().asked[9] = {static_cast<float>(i), 1};
    (void)t.world().resource_mut<ui::Panes>();
    t.frame();
  }
  EXPECT_EQ(buttons(), first);
  // A longer roster is something the window shows, so now it must be built again, with new
  // entities for its buttons.
  t.guild().roster.push_back({"Ash", false, 0, 0});
  t.frame();
  EXPECT_NE(buttons(), first) << "a new member is drawn";
}

}  // namespace
}  // namespace guild_test
