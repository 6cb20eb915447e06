// Login request and answers, and the character phase's requests, answers and world entry.
#include "net/login.hpp"
#include "net/parse.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;

using testing::kTestLoginKey;

// The 60 bytes (0x3C) are a 4-byte head, the account at 4..13, the password at 14..33, four zeros,
// "20404" at 38..42, the 16-byte serial at 43..58 and a closing zero.
TEST(Login, RequestLayout) {
  Packet p = login_request("alpha", "pw", kTestLoginKey, "SERIAL0123456789");
  ASSERT_EQ(p.size(), 60u);
  EXPECT_EQ(Packet(p.begin(), p.begin() + 4), hex("c3 3c f1 01"));
  // Every byte of a field is XORed, the zero padding included, the key restarting per field.
  EXPECT_EQ(Packet(p.begin() + 4, p.begin() + 14),
            hex("70 4e 43 79 43 33 11 22 33 11"));  // "alpha" ^ 11 22 33 ...
  // 'p' 70 ^ 11 = 61 and 'w' 77 ^ 22 = 55: the key starts again at its first byte, although the
  // account field ended in the middle of a key round.
  EXPECT_EQ(Packet(p.begin() + 14, p.begin() + 17), hex("61 55 33"));  // "pw" then 00 ^ 33
  // These zeros lie outside both XORed fields; were the key applied here too, they would show key
  // bytes.
  EXPECT_EQ(Packet(p.begin() + 34, p.begin() + 38), hex("00 00 00 00"));
  EXPECT_EQ(std::string(p.begin() + 38, p.begin() + 43), "20404");
  EXPECT_EQ(std::string(p.begin() + 43, p.begin() + 59), "SERIAL0123456789");
  EXPECT_EQ(p[59], 0);
}

TEST(Login, LongFieldsAreCut) {
  std::string password(25, 'p');
  Packet p = login_request("abcdefghijklm", password, kTestLoginKey, "S");
  ASSERT_EQ(p.size(), 60u);
  // Byte 13 is 4 + 9, and 9 % 3 = 0 picks key byte 11, so 'j' 6A becomes 7B. The letters k, l and
  // m are lost.
  EXPECT_EQ(p[13], 'j' ^ kTestLoginKey[9 % 3]);    // the account's 10th byte ends its field
  EXPECT_EQ(p[33], 'p' ^ kTestLoginKey[19 % 3]);   // 20 password bytes, no terminating zero
  // Overlong input must not push later fields along: the text still starts at byte 38.
  EXPECT_EQ(std::string(p.begin() + 38, p.begin() + 43), "20404");
}

// Byte 4 holds the result. 1 alone means logged in, known codes have their own text, and others,
// such as 9 between two known ones, show their number in decimal. A packet that ends before byte 4
// is a short reply, not a refusal.
TEST(Login, Answers) {
  struct Case { const char* packet; LoginAnswer::Kind kind; const char* text; };
  for (Case c : {
           Case{"c1 05 f1 01 01", LoginAnswer::Kind::logged_in, ""},
           Case{"c1 05 f1 01 00", LoginAnswer::Kind::refused, "Wrong password."},
           Case{"c1 05 f1 01 02", LoginAnswer::Kind::refused, "That account doesn't exist."},
           Case{"c1 05 f1 01 03", LoginAnswer::Kind::refused, "That account is already connected."},
           Case{"c1 05 f1 01 04", LoginAnswer::Kind::refused, "The server is full."},
           Case{"c1 05 f1 01 05", LoginAnswer::Kind::refused, "That account is blocked."},
           Case{"c1 05 f1 01 06", LoginAnswer::Kind::refused, "This client version is not accepted."},
           Case{"c1 05 f1 01 07", LoginAnswer::Kind::refused, "The server couldn't log you in (connection error). Try again."},
           Case{"c1 05 f1 01 08", LoginAnswer::Kind::refused, "Too many failed attempts."},
           Case{"c1 05 f1 01 0a", LoginAnswer::Kind::refused, "The High XP Playground is for Golden Members. Become one in the Tarn Gold shop."},
           Case{"c1 05 f1 01 09", LoginAnswer::Kind::refused, "Login refused (code 9)."},
           Case{"c1 05 f1 01 ff", LoginAnswer::Kind::refused, "Login refused (code 255)."},
           Case{"c1 04 f1 01", LoginAnswer::Kind::short_reply, "short login reply"},
       }) {
    LoginAnswer a = login_answer(hex(c.packet));
    EXPECT_EQ(a.kind, c.kind) << c.packet;
    EXPECT_EQ(a.text, c.text) << c.packet;
  }
}

TEST(Login, NameCandidates) {
  EXPECT_EQ(login_name_candidates("Alpha"), (std::vector<std::string>{"alpha", "Alpha"}));
  // A name already in lower case gives a single candidate, so the list holds no duplicate.
  EXPECT_EQ(login_name_candidates("alpha"), (std::vector<std::string>{"alpha"}));
  EXPECT_EQ(login_name_candidates("ÄRGER"), (std::vector<std::string>{"ärger", "ÄRGER"}));
  // The full lower case, not a C library's one-to-one map: the dotted capital I becomes two
  // characters, whichever locales the machine has.
  EXPECT_EQ(login_name_candidates("İLKER"), (std::vector<std::string>{"i\u0307lker", "İLKER"}));
}

TEST(CharacterPhase, Requests) {
  EXPECT_EQ(character_list_request(), hex("c1 05 f3 00 00"));
  // The name field is 10 bytes, zero padded: 4 + 10 = 14, the 0E in the size byte.
  EXPECT_EQ(pick_request("Hero"), hex("c1 0e f3 03 48 65 72 6f 00 00 00 00 00 00"));
  // Twelve letters are cut after the tenth, 6A, with no terminating zero.
  EXPECT_EQ(pick_request("Abcdefghijkl"), hex("c1 0e f3 03 41 62 63 64 65 66 67 68 69 6a"));
  // The last byte is the class shifted left by two and kept to 8 bits: 0x45 << 2 = 0x114, which
  // leaves 14.
  EXPECT_EQ(create_character_request("Hero", 0x45), hex("c1 0f f3 01 48 65 72 6f 00 00 00 00 00 00 14"));
  // The phrase field varies in length: "1234" is padded to 10 bytes (4 + 10 + 10 = 24), while 25
  // letters are cut to 20 (4 + 10 + 20 = 34). The size byte has to follow.
  Packet short_phrase = delete_character_request("Hero", "1234");
  EXPECT_EQ(short_phrase.size(), 24u);
  EXPECT_EQ(short_phrase[1], 24);
  EXPECT_EQ(short_phrase, hex("c1 18 f3 02 48 65 72 6f 00 00 00 00 00 00 31 32 33 34 00 00 00 00 00 00"));
  Packet long_phrase = delete_character_request("Hero", std::string(25, 'z'));
  EXPECT_EQ(long_phrase.size(), 34u);
  EXPECT_EQ(long_phrase[1], 34);
  EXPECT_EQ(teleport_answer_ack(), hex("c1 04 f3 12"));
}

// Count and length are set independently, so a packet can be too short for its count byte or its
// records. Records are 44 bytes and start at byte 8.
Packet list_with(std::size_t count, std::size_t length) {
  Packet p(length, 0);
  p[0] = 0xC1;
  p[1] = static_cast<std::uint8_t>(length);
  p[2] = 0xF3;
  p[4] = 0x07;  // list flags
  // A 6-byte packet has no byte 6, so the count is left out instead of being written past the end.
  if (length > 6) p[6] = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count && 8 + 44 * (i + 1) <= length; ++i) {
    p[8 + 44 * i + 1] = static_cast<std::uint8_t>('A' + i);
    // FF over bytes 17..41 marks the gear as empty; zeros would read as pieces of group 0, index 0
    // that are present.
    for (std::size_t k = 17; k < 42; ++k) p[8 + 44 * i + k] = 0xFF;
  }
  return p;
}

TEST(CharacterPhase, List) {
  // Six bytes end before the count, which is an error; eight bytes with a count of 0 are a valid
  // empty list.
  EXPECT_EQ(parse_character_list(list_with(0, 6)).error, "short character list");
  auto none = parse_character_list(list_with(0, 8));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->characters.empty());
  EXPECT_EQ(none->list_flags, 7);
  auto two = parse_character_list(list_with(2, 8 + 88));
  ASSERT_TRUE(two);
  ASSERT_EQ(two->characters.size(), 2u);
  EXPECT_EQ(two->characters[1].entry.name, "B");
  CharacterList event = character_list_event(two->characters, two->list_flags);
  EXPECT_EQ(event.characters.size(), 2u);
  EXPECT_EQ(event.list_flags, 7);
}

TEST(CharacterPhase, GatesNotice) {
  // The text starts at byte 13 and ends with a zero. The size byte is filled in last, once the
  // text has set the length.
  auto notice = [](std::string text) {
    Packet p(13, 0);
    p[0] = 0xC1;
    p[2] = 0x0D;
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    p[1] = static_cast<std::uint8_t>(p.size());
    return p;
  };
  EXPECT_EQ(gates_notice_text(notice("[gates] 1;2;5")), "1;2;5");
  // An empty string means a gates notice that lists nothing; nullopt means the notice is not about
  // gates at all.
  EXPECT_EQ(gates_notice_text(notice("[gates] ")), "");
  EXPECT_EQ(gates_notice_text(notice("hello")), std::nullopt);
  EXPECT_EQ(gates_notice_text(hex("c1 0d 0d 00 00 00 00 00 00 00 00 00 00")), std::nullopt);  // 13 bytes
}

TEST(CharacterPhase, CreateAnswers) {
  auto answer = [](std::uint8_t u) {
    Packet p = hex("c1 13 f3 01 01 4e 65 77 00 00 00 00 00 00 00 00 05 00 00");
    // The class byte is kept shifted left by three: 0x68 >> 3 = 0x0D, class 3 with stage bits 1,
    // hence stage 3. 0xA8 >> 3 = 0x15 is class 5, where the same bits still give stage 1.
    p[18] = u;
    return p;
  };
  struct Case { std::uint8_t u; std::uint8_t cls; std::uint32_t code; std::uint8_t stage; };
  for (Case c : {Case{0x60, 3, 4, 1}, Case{0x68, 3, 4, 3}, Case{0xA8, 5, 2, 1}, Case{0x00, 0, 1, 1}, Case{0x10, 0, 1, 2}}) {
    auto known = parse_create_answer(answer(c.u));
    ASSERT_TRUE(known) << int(c.u);
    EXPECT_EQ(known->entry.name, "New");
    EXPECT_EQ(known->entry.level, 5);
    EXPECT_EQ(known->class_number, c.cls) << int(c.u);
    EXPECT_EQ(known->entry.class_code, c.code) << int(c.u);
    EXPECT_EQ(known->entry.stage, c.stage) << int(c.u);
    // The answer carries no gear, so each piece must come out with flag 2, the mark of an empty
    // one.
    for (const GearPiece& piece : known->entry.gear) EXPECT_EQ(piece.flag, 2);
  }
  Packet refused = answer(0);
  // Byte 4 is the result; zero refuses even though the rest of the record is filled in.
  refused[4] = 0;
  EXPECT_FALSE(parse_create_answer(refused));
  // A result of 1 is not enough: without the bytes of the new record there is no character to
  // return.
  EXPECT_FALSE(parse_create_answer(hex("c1 05 f3 01 01")));
  EXPECT_TRUE(delete_succeeded(hex("c1 05 f3 02 01")));
  EXPECT_FALSE(delete_succeeded(hex("c1 04 f3 02")));
}

TEST(CharacterPhase, EnterWorld) {
  KnownCharacter hero;
  hero.entry.name = "Hero";
  hero.entry.level = 10;
  hero.entry.stage = 1;
  // The answer packet has no name, level, class or stage; those come from the character picked
  // earlier. Class number 2 goes with class code 3.
  hero.class_number = 2;

  EXPECT_EQ(enter_world_events(hex("c3 07 f3 03 01 02 03"), hero).error, "short character info");

  Packet full(86, 0);
  full[0] = 0xC3, full[1] = 86, full[2] = 0xF3, full[3] = 0x03;
  full[4] = 130, full[5] = 140, full[6] = 3, full[7] = 0;
  // Experience is big-endian and ends at byte 15, unlike the money at 68, where 0F 27 reads as
  // 0x270F = 9999.
  full[15] = 0x40;                     // experience 64, big-endian
  full[24] = 5;                        // points
  for (int k = 0; k < 5; ++k) full[26 + 2 * k] = static_cast<std::uint8_t>(20 + k);
  // Current and maximum alternate every four bytes: 100 of 110, then 50 of 60. They end up in two
  // events, Vitals and VitalsMax.
  full[36] = 100, full[40] = 110, full[44] = 50, full[48] = 60;
  full[60] = 30, full[64] = 40, full[68] = 0x0F, full[69] = 0x27;
  full[82] = 12, full[84] = 13;
  auto events = enter_world_events(full, hero);
  ASSERT_TRUE(events);
  // The comparison covers order too: EnteredWorld comes first, the untouched packet follows as
  // Raw, and the status text closes the list.
  std::vector<NetEvent> want{
      EnteredWorld{"Hero", 64, 3, 9999, 3, 10, 130, 140, 1},
      VitalsMax{110, 60},
      HeroStats{{20, 21, 22, 23, 24}, 5},
      Vitals{100, 50},
      Speeds{12, 13},
      Gauge{40u, 30},
      Raw{full},
      Status{"playing as Hero"}};
  EXPECT_EQ(*events, want);

  // A short answer gives zeros for the fields past its end.
  Packet eight = hex("c3 08 f3 03 01 02 05 00");
  // Eight bytes is the least accepted, since seven gave an error above. The events keep their
  // places, so Gauge is still at index 5.
  auto few = enter_world_events(eight, hero);
  ASSERT_TRUE(few);
  EXPECT_EQ(std::get<EnteredWorld>((*few)[0]).map, 5);
  EXPECT_EQ(std::get<EnteredWorld>((*few)[0]).experience, 0u);
  EXPECT_EQ(std::get<Gauge>((*few)[5]), (Gauge{0u, 0}));
}

TEST(WorldPhase, Classify) {
  using K = WorldPacketAction::Kind;
  // Byte 4 is the logout type. Only 1 leads back to the character list; 0, 2 or a missing byte end
  // the session.
  EXPECT_EQ(classify_world_packet(hex("c3 05 f1 02 01")).kind, K::back_to_characters);
  auto quit = classify_world_packet(hex("c3 05 f1 02 00"));
  EXPECT_EQ(quit.kind, K::logged_out);
  EXPECT_EQ(quit.logout_type, 0);
  EXPECT_EQ(classify_world_packet(hex("c1 05 f1 02 02")).logout_type, 2);
  EXPECT_EQ(classify_world_packet(hex("c1 04 f1 02")).kind, K::logged_out);
  auto teleport = classify_world_packet(hex("c3 09 1c 0f 01 00 03 10 20"));
  EXPECT_EQ(teleport.kind, K::publish);
  // The teleport is published and also needs an answer, because byte 4 is 1; with 0 there it is
  // only published.
  EXPECT_TRUE(teleport.answer_teleport);
  EXPECT_FALSE(classify_world_packet(hex("c3 09 1c 0f 00 00 03 10 20")).answer_teleport);
  EXPECT_EQ(classify_world_packet(hex("c1 03 31")).kind, K::publish);
}

}  // namespace
}  // namespace orv::net
