// What the server says reaches the player: chat lines by their prefixes (with map pins kept out),
// game masters by the character-in-view mark, whispers (or only a log line while blocked), speech
// by index, the three kinds of notices, and NPC speech in balloons; short packets change nothing.
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "chat/balloons.hpp"
#include "chat/server_chat.hpp"
#include "chat_rig.hpp"
#include "chat_texts.hpp"
#include "menu/game_options.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orv;
using chat::ChatKind;
using chat_test::chat_packet;
using chat_test::notice_packet;

// Queues raw packets or NpcSay messages, runs read_server_chat over them and checks where each one
// ends up: log lines, box lines, the notice ring, the centre notices, a balloon or the set of game
// master names. One frame() call handles everything queued before it, so a test can send several
// packets and then check their order. Speakers must be spawned as actors when a balloon is
// expected. The parser tests at the end call the text parsers directly and need no world.
struct ServerChat : testing::Test {
  chat_test::ChatRig rig;
  static void SetUpTestSuite() { chat_test::provide_chat_texts(); }
  void SetUp() override {
    rig.w.add_message<audio::Sfx>();
    rig.w.insert_resource(menu::GameOptions{});
    // With no channel hidden, the expected lines do not depend on which channels are hidden by
    // default.
    rig.log().hidden_channels.clear();
  }
  // Spawns the actor only. Lookup by index goes through the Actors resource, which a test has to
  // fill itself; chat packets carry a name instead, so the default index does not matter to them.
  engine::Entity actor(const std::string& name, actors::ActorKind kind = actors::ActorKind::Player, std::uint16_t index = 7) {
    actors::Actor a;
    a.name = name;
    a.kind = kind;
    a.index = index;
    return rig.w.spawn(a);
  }
  void frame() { rig.run(chat::read_server_chat); }
  // Copies come in query order, which is not an order of speech, so tests check that there is
  // exactly one before they index it.
  std::vector<chat::Balloon> balloons() {
    std::vector<chat::Balloon> out;
    for (auto [e, b] : rig.w.query<const chat::Balloon>()) out.push_back(b);
    return out;
  }
};

// Builds a packet for one character: the name in bytes 16 to 25, the effect count in byte 53 and
// the effects from byte 54 on. Bytes 1 and 2 stay zero. count_delta makes the count disagree with
// the list: one effect with a delta of 5 gives 55 bytes whose count says 6.
std::vector<std::uint8_t> in_view(const std::string& name, std::vector<std::uint8_t> effects, int count_delta = 0) {
  std::vector<std::uint8_t> p(54, 0);
  p[0] = 0xC2;
  p[3] = 0x12;
  for (std::size_t i = 0; i < name.size() && i < 10; ++i) p[16 + i] = static_cast<std::uint8_t>(name[i]);
  p[53] = static_cast<std::uint8_t>(static_cast<int>(effects.size()) + count_delta);
  p.insert(p.end(), effects.begin(), effects.end());
  return p;
}

TEST_F(ServerChat, PrefixesPickTheKindAndOnlyPublicLinesGetBalloons) {
  const engine::Entity speaker = actor("Ysolde");
  rig.server_says(chat_packet(0x00, "Ysolde", "~go left"));
  // Two signs mean alliance and one means guild, so the longer prefix has to be tried first;
  // otherwise this would become the guild line "@allies".
  rig.server_says(chat_packet(0x00, "Ysolde", "@@allies"));
  // A prefix with nothing after it still makes a line, with empty text.
  rig.server_says(chat_packet(0x00, "Ysolde", "@"));
  // The sign is stripped and the line stays Normal, but its balloon row gets the long life checked
  // below.
  rig.server_says(chat_packet(0x00, "Ysolde", "#shout"));
  rig.server_says(chat_packet(0x00, "Ysolde", "plain words"));
  frame();
  std::vector<std::pair<ChatKind, std::string>> box;
  for (const auto& l : rig.log().box_lines) box.emplace_back(l.kind, l.text);
  const std::vector<std::pair<ChatKind, std::string>> want = {{ChatKind::Party, "go left"},
                                                              {ChatKind::Alliance, "allies"},
                                                              {ChatKind::Guild, ""},
                                                              {ChatKind::Normal, "shout"},
                                                              {ChatKind::Normal, "plain words"}};
  EXPECT_EQ(box, want);
  // One balloon: the long line's (life factor 1000: 40 s) was replaced by the plain line's, whose
  // row lives (160 + 2 * 11) / 25 s.
  const auto shown = balloons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].speaker, speaker);
  ASSERT_EQ(shown[0].rows.size(), 2u);
  EXPECT_EQ(shown[0].rows[0].text, "shout");
  // The clock stands at zero, so until equals the row's life: 1000 / 25 = 40 s here and 182 / 25 =
  // 7.28 s for the 11 characters of "plain words". The older row was carried into the new balloon
  // with its own end time.
  EXPECT_FLOAT_EQ(shown[0].rows[0].until, 40.0f);
  EXPECT_FLOAT_EQ(shown[0].rows[1].until, 182.0f / 25.0f);
}

TEST_F(ServerChat, MapPinsStayOutOfTheChat) {
  rig.server_says(chat_packet(0x00, "Ysolde", "~[pin:3:4:5]"));
  // A plus sign before a number is accepted, so this is still a tag and is kept out.
  rig.server_says(chat_packet(0x00, "Ysolde", "~[ping:+3:4:5]"));
  rig.server_says(chat_packet(0x00, "Ysolde", "~[pin:3:4:300]"));
  frame();
  ASSERT_EQ(rig.log().box_lines.size(), 1u);  // a number over 255 makes it an ordinary party line
  EXPECT_EQ(rig.log().box_lines[0].text, "[pin:3:4:300]");
  EXPECT_EQ(rig.log().box_lines[0].kind, ChatKind::Party);
}

TEST_F(ServerChat, GameMastersByTheirMark) {
  actor("Warden");
  // Effect 28 is the mark; effect 3 alone does not make a game master, as the second half shows.
  rig.server_says(in_view("Warden", {3, 28}));
  rig.server_says(chat_packet(0x00, "Warden", "listen all"));
  // The mark changes public lines only: a game master's party line keeps its Party kind and makes
  // no balloon.
  rig.server_says(chat_packet(0x00, "Warden", "~party talk"));
  frame();
  ASSERT_EQ(rig.log().lines.size(), 2u);
  EXPECT_EQ(rig.log().lines[0].channel, chat::kAnnouncementsChannel);
  EXPECT_EQ(rig.log().box_lines[0].kind, ChatKind::Gm);
  EXPECT_EQ(rig.log().box_lines[1].kind, ChatKind::Party);
  ASSERT_EQ(balloons().size(), 1u);
  EXPECT_TRUE(balloons()[0].gm);

  // Each in-view packet decides anew, so one without effect 28 takes the mark away.
  rig.server_says(in_view("Warden", {3}));
  rig.server_says(chat_packet(0x00, "Warden", "just me"));
  frame();
  EXPECT_EQ(rig.log().box_lines.back().kind, ChatKind::Normal);
}

TEST_F(ServerChat, CharacterInViewPacketsOfTheWrongSize) {
  // Set directly, so the checks tell a packet that was ignored from one that was read and found no
  // mark.
  rig.w.resource_mut<chat::Gms>().names.insert("Warden");
  std::vector<std::uint8_t> short_packet = in_view("Warden", {});
  // Without byte 53 there is no effect count, so the packet is dropped and the earlier mark
  // survives.
  short_packet.pop_back();  // 53 bytes
  rig.server_says(short_packet);
  frame();
  EXPECT_TRUE(rig.w.resource<chat::Gms>().names.contains("Warden"));
  // Here the packet is long enough to be read, but its count is not believed: the 28 that is
  // present is ignored too, and the mark goes.
  rig.server_says(in_view("Warden", {28}, 5));  // the count points past the end: no effects
  frame();
  EXPECT_FALSE(rig.w.resource<chat::Gms>().names.contains("Warden"));
}

TEST_F(ServerChat, WhispersAndWhisperBlocking) {
  orv::test::LogCapture capture;
  rig.server_says(chat_packet(0x02, "Ysolde", "secret plans"));
  frame();
  ASSERT_EQ(rig.log().lines.size(), 1u);
  EXPECT_EQ(rig.log().lines[0].peer, "Ysolde");
  EXPECT_EQ(rig.log().lines[0].channel, chat::kWhisperChannel);
  EXPECT_EQ(rig.messages<audio::Sfx>().size(), 1u);
  // The log, which goes into bug reports, names the sender but never the words.
  EXPECT_EQ(capture.count("chat: whisper from Ysolde (12 bytes)"), 1);
  EXPECT_EQ(capture.count("secret plans"), 0);

  // From here a whisper adds no line to the chat, so the size stays 1 and only the diagnostic log
  // records the sender.
  rig.chat().whispers_blocked = true;
  rig.server_says(chat_packet(0x02, "Ysolde", "more"));
  frame();
  EXPECT_EQ(rig.log().lines.size(), 1u);
  EXPECT_EQ(capture.count("chat: whisper dropped (Ysolde)"), 1);
}

TEST_F(ServerChat, SpeechByIndexShowsABalloonOnly) {
  const engine::Entity npc = actor("Guard", actors::ActorKind::Monster, 300);
  actors::Actors registry;
  // Speech packets carry an index and no name, so without this entry the speaker could not be
  // found.
  registry.by_index[300] = npc;
  rig.w.insert_resource(registry);
  // The index is big-endian: 0x812C without its top bit is 0x012C, which is 300. The text starts
  // at byte 5.
  rig.server_says({0xC1, 0x0A, 0x01, 0x81, 0x2C, 'h', 'a', 'l', 't', 0});  // the top bit of the index is ignored
  frame();
  ASSERT_EQ(balloons().size(), 1u);
  EXPECT_EQ(balloons()[0].speaker, npc);
  EXPECT_EQ(balloons()[0].rows[0].text, "halt");
  EXPECT_TRUE(rig.log().lines.empty());
}

TEST_F(ServerChat, NoticesByType) {
  rig.server_says(notice_packet(0, "The castle opens soon"));
  // Type 1 is sorted by its text. A party message goes to the ring without its tag, a "#" line
  // goes to neither the ring nor the log, a self-defence notice goes to the ring only, and other
  // text goes to both the ring and the system channel.
  rig.server_says(notice_packet(1, "[Party] Ysolde picked up a Jewel"));
  rig.server_says(notice_packet(1, "#who is there"));
  rig.server_says(notice_packet(1, "Self defense is initiated by Ysolde's attack to Brannoc!"));
  rig.server_says(notice_packet(1, "Keep your weapons sheathed"));
  // Type 2 appears only in the centre, in square brackets and without the highlight that type 0
  // gets.
  rig.server_says(notice_packet(2, "event"));
  // A type outside 0 to 2 leaves no trace in any of the three places checked below.
  rig.server_says(notice_packet(9, "never shown"));
  frame();
  chat::ChatLog& log = rig.log();
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].channel, chat::kAnnouncementsChannel);
  EXPECT_EQ(log.lines[1].channel, chat::kSystemChannel);
  EXPECT_EQ(log.lines[1].text, "Keep your weapons sheathed");
  std::vector<std::string> ring;
  for (const auto& n : log.notice_ring) ring.push_back(n.text);
  EXPECT_EQ(ring, (std::vector<std::string>{"Ysolde picked up a Jewel",
                                             "Self defense is initiated by Ysolde's attack to Brannoc!",
                                             "Keep your weapons sheathed"}));
  const chat::Notices& centre = rig.w.resource<chat::Notices>();
  ASSERT_EQ(centre.lines.size(), 2u);
  EXPECT_TRUE(centre.lines[0].highlight);
  EXPECT_EQ(centre.lines[1].text, "[event]");
  EXPECT_FALSE(centre.lines[1].highlight);
}

TEST_F(ServerChat, ShortPacketsAreIgnored) {
  // Three header bytes and the ten-byte name use up all 13, and the text would begin at offset 13.
  rig.server_says({0xC1, 0x0D, 0x00, 'N', 'a', 'm', 'e', 0, 0, 0, 0, 0, 0});  // 13 bytes: no text byte
  rig.server_says({0xC1, 0x0C, 0x0D, 0x00, 0, 0, 0, 0, 0, 0, 0, 0});           // a 12-byte notice
  rig.server_says({0xC1, 0x05, 0x01, 0x00, 0x07});                           // 5-byte speech
  // Two bytes do not reach the code at offset 2, so the length has to be checked before the code
  // is read.
  rig.server_says({0xC1, 0x02});
  frame();
  EXPECT_TRUE(rig.log().lines.empty());
  EXPECT_TRUE(rig.log().notice_ring.empty());
  EXPECT_TRUE(balloons().empty());
}

TEST_F(ServerChat, InvalidTextIsReplacedNotRejected) {
  rig.server_says(chat_packet(0x00, "Ys\xFFlde", "bad \xC3 byte"));
  frame();
  ASSERT_EQ(rig.log().box_lines.size(), 1u);
  // Each bad byte becomes the three-byte UTF-8 form of U+FFFD, so the text grows. In the message,
  // 0xC3 starts a sequence that the following space cannot continue; only 0xC3 is replaced and the
  // space is kept.
  EXPECT_EQ(rig.log().box_lines[0].name, "Ys\xEF\xBF\xBDlde");
  EXPECT_EQ(rig.log().box_lines[0].text, "bad \xEF\xBF\xBD byte");
}

TEST_F(ServerChat, NpcSpeechShowsTheLastLineOfTheFrame) {
  const engine::Entity npc = actor("Elder", actors::ActorKind::Monster, 200);
  actors::Actor dead;
  dead.name = "Ghost";
  // A dying actor gets no balloon, so "boo" must not add a second one.
  dead.dying = true;
  const engine::Entity ghost = rig.w.spawn(dead);
  rig.w.write(chat::NpcSay{"first words", npc});
  rig.w.write(chat::NpcSay{"second words", npc});
  rig.w.write(chat::NpcSay{"boo", ghost});
  frame();
  const auto shown = balloons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rows.back().text, "second words");
  EXPECT_TRUE(rig.log().lines.empty());
}

TEST(ServerChatParsers, PinTags) {
  using chat::PinKind;
  struct Case {
    std::string text;
    std::optional<chat::PinTag> want;
  };
  // The first number may reach 65535 and the other two 255. A plus sign is accepted and a minus is
  // not. The tag must be the whole text, so even one trailing space makes it ordinary chat.
  const std::vector<Case> cases = {
      {"[pin:off]", chat::PinTag{PinKind::Off}},
      {"[ping:65535:255:+0]", chat::PinTag{PinKind::Ping, 65535, 255, 0}},
      {"[pin:1:2:3]", chat::PinTag{PinKind::Pin, 1, 2, 3}},
      {"[pin:65536:2:3]", std::nullopt},
      {"[pin:1:2:3:4]", std::nullopt},
      {"[pin:1:2]", std::nullopt},
      {"[pin:-1:2:3]", std::nullopt},
      {"x[pin:1:2:3]", std::nullopt},
      {"[pin:1:2:3] ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(chat::parse_pin_tag(c.text), c.want) << c.text;
}

TEST(ServerChatParsers, AttackNoticesAndPartyPickups) {
  // The leading number tells which sentence matched: 0 for a fight starting, 1 for one fading. The
  // closing words and punctuation are required, as the two failing cases show.
  EXPECT_EQ(chat::parse_attack_notice("Self defense is initiated by A's attack to B!"),
            (chat::AttackNotice{0, "A", "B"}));
  EXPECT_EQ(chat::parse_attack_notice("Self defense of Ysolde against Brannoc diminishes."),
            (chat::AttackNotice{1, "Ysolde", "Brannoc"}));
  EXPECT_FALSE(chat::parse_attack_notice("Self defense is initiated by A's attack to B"));
  EXPECT_FALSE(chat::parse_attack_notice("Self defense of A against B"));

  // A pickup gets a full stop added, while a member's own words after a colon are kept as written.
  EXPECT_EQ(chat::parse_party_pickup("[Party] Ysolde picked up Jewel of Phyrrin"),
            (chat::PartyPickup{"Ysolde", "Ysolde picked up Jewel of Phyrrin."}));
  EXPECT_EQ(chat::parse_party_pickup("[Party] Brannoc: meet at the gate"), (chat::PartyPickup{"Brannoc", "Brannoc: meet at the gate"}));
  // A colon does not always mark a speaker: here the name stays empty and the whole text is kept.
  EXPECT_EQ(chat::parse_party_pickup("[Party] Rules: share pelk"), (chat::PartyPickup{"", "Rules: share pelk"}));
  EXPECT_EQ(chat::parse_party_pickup("[Party] alone"), (chat::PartyPickup{"", "alone"}));
  // The tag with nothing after it is no party message, and neither is text under another tag.
  EXPECT_FALSE(chat::parse_party_pickup("[Party]"));
  EXPECT_FALSE(chat::parse_party_pickup("[Guild] Ysolde picked up x"));
  // The prefix is removed repeatedly, not just once.
  EXPECT_EQ(chat::strip_leading("[Party] [Party] x", "[Party] "), "x");
}

}  // namespace
