// parse_server_packet over every row of its tables: offsets, minimum lengths, the hero index, and
// the all-or-nothing rule for lists.
#include "net/gear.hpp"
#include "net/parse.hpp"
#include "net_test_support.hpp"

#include <gtest/gtest.h>

namespace orv::net {
namespace {

using testing::hex;
using Events = std::vector<NetEvent>;
using Want = std::optional<Events>;

// A packet of `length` bytes: the given leading bytes, then zeros; the size field is filled in.
Packet make(std::initializer_list<std::uint8_t> start, std::size_t length) {
  // The zeros that callers put in the size places are overwritten below: one byte for C1 and C3,
  // two big-endian bytes for the others, so 53 becomes 00 35.
  Packet p(start);
  p.resize(std::max(length, p.size()), 0);
  if (p[0] == 0xC1 || p[0] == 0xC3) {
    p[1] = static_cast<std::uint8_t>(p.size());
  } else {
    p[1] = static_cast<std::uint8_t>(p.size() >> 8);
    p[2] = static_cast<std::uint8_t>(p.size());
  }
  return p;
}
// Works on a copy, so a row can vary a packet without changing the one it came from. The bytes
// must fit, as the packet is not made longer.
Packet put(Packet p, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), p.begin() + static_cast<std::ptrdiff_t>(at));
  return p;
}
Packet put_text(Packet p, std::size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), p.begin() + static_cast<std::ptrdiff_t>(at));
  return p;
}

// These two answers differ, and the table tells them apart: c1 02 is too short to hold a code and
// gives nullopt, while the unlisted code in c1 04 30 00 gives an empty list.
Want none() { return std::nullopt; }
Want empty() { return Events{}; }
template <class... E>
Want events(E... e) {
  Events list;
  (list.push_back(NetEvent(std::move(e))), ...);
  return list;
}

// Prints event names without their values, so rows that differ in a single field show the same
// text for got and want.
std::string describe(const Want& w) {
  if (!w) return "nothing";
  std::string s = "[";
  for (const NetEvent& e : *w) s += std::string(net_event_name(e)) + " ";
  return s + "]";
}

// A 27-byte gear block: class byte 0x0D (class 3, stage bits 1), piece 0 = 2A 05 18, everything else empty.
const std::initializer_list<std::uint8_t> kGearBlock = {
    0x0D, 0x00, 0x2A, 0x05, 0x18, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0,
    0xFF, 0xFF, 0,    0xFF, 0xFF, 0,    0xFF, 0xFF, 0,    0xFF, 0xFF, 0xFF, 0xFF};

// What kGearBlock must read as: 2A 05 splits into group 2 and index 0xA05, and 18 gives glow 3 and
// flag 1. The other pieces keep their default, which is the empty one.
Gear block_gear() {
  Gear g;
  g[0] = GearPiece{0x0A05, 2, 3, 0, 1};
  return g;
}

struct Row {
  const char* name;
  Packet packet;
  Want want;
};

std::vector<Row> rows() {
  std::vector<Row> r;
  // --- dispatch
  r.push_back({"too short for its code", hex("c1 02"), none()});
  // A C2 packet has a two-byte size, so its code is at byte 3 and three bytes can't hold it.
  r.push_back({"C2 without its code", hex("c2 00 03"), none()});
  r.push_back({"unknown head", hex("c5 04 00 00"), empty()});
  r.push_back({"unlisted C1 code", hex("c1 04 30 00"), empty()});

  // --- C1
  Packet chat = put_text(put_text(make({0xC1, 0, 0x00}, 18), 3, "Ann"), 13, "hi!");
  // The name fills bytes 3..12, zero padded, and the text starts at 13.
  r.push_back({"chat", chat, events(ChatLine{"Ann", "hi!"})});
  Packet whisper = chat;
  whisper[2] = 0x02;
  r.push_back({"whisper reads like chat", whisper, events(ChatLine{"Ann", "hi!"})});
  r.push_back({"chat of 12 bytes", make({0xC1, 0, 0x00}, 12), none()});
  // Thirteen bytes end just where the text would start, which gives an empty notice and not a
  // failure.
  r.push_back({"notice of 13 bytes", make({0xC1, 0, 0x0D}, 13), events(Notice{""})});
  r.push_back({"notice with bad UTF-8", put(make({0xC1, 0, 0x0D}, 16), 13, {'a', 0xFF, 'b'}),
               events(Notice{"a\xEF\xBF\xBD" "b"})});

  // The index at bytes 4 and 5 is little-endian: 05 80 is 0x8005, and without its top bit 5.
  // Damage is the sum of two 32-bit values, FFFFFFFF + 2, which wraps to 1.
  Packet hit = put(make({0xC1, 0, 0x11, 0x35}, 16), 4, {0x05, 0x80, 0x09, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0});
  r.push_back({"hit of 15 bytes", make({0xC1, 0, 0x11}, 15), empty()});
  r.push_back({"hit: damage wraps, top bit of the index cleared", hit,
               events(Hit{std::uint16_t{5}, 1u, 5, 9})});
  // The hero's index is 512, written 00 02 here because this packet is little-endian. Events show
  // the hero as nullopt.
  r.push_back({"hit on the hero", put(hit, 4, {0x00, 0x02}), events(Hit{std::nullopt, 1u, 5, 9})});

  // The count says 3, but there are only two and a half entries. 80 08 loses its top bit and
  // becomes 8.
  r.push_back({"out of view, one past the end left out", hex("c1 09 14 03 00 07 80 08 00"),
               events(OutOfView{{7, 8}})});
  // The second field is the map; it stays empty because only a teleport names one.
  r.push_back({"placed", hex("c1 07 15 00 21 0a 0b"), events(Moved{std::uint16_t{0x21}, std::nullopt, 10, 11})});
  r.push_back({"placed hero", hex("c1 07 15 02 00 0a 0b"), events(Moved{std::nullopt, std::nullopt, 10, 11})});
  r.push_back({"killed", hex("c1 09 17 02 00 00 00 00 33"), events(Killed{std::nullopt, 0x33})});
  r.push_back({"killed of 8 bytes", hex("c1 08 17 02 00 00 00 00"), none()});

  // Actions 78 and 79 count as swings, 7A doesn't.
  r.push_back({"swing with another action", hex("c1 09 18 00 01 00 7a 00 05"), empty()});
  // The target takes bytes 7 and 8, so an 8-byte packet has none; neither does a target of 0.
  r.push_back({"swing of 8 bytes", hex("c1 08 18 00 01 00 79 00"), events(Swing{1, std::nullopt})});
  r.push_back({"swing at 0", hex("c1 09 18 00 01 00 78 00 00"), events(Swing{1, std::nullopt})});
  // nullopt already means "no target" in this field, so the hero appears by its plain index, 512.
  r.push_back({"swing at the hero", hex("c1 09 18 00 01 00 78 02 00"), events(Swing{1, std::uint16_t{512}})});

  r.push_back({"toggle", hex("c1 05 23 01 09"), events(Toggle{true, 9})});
  // Item 0C 01 is little-endian, 0x10C. Ten bytes stop before the two grade bytes, which then
  // count as 0.
  r.push_back({"gear change of 10 bytes", hex("c1 0a 25 00 03 80 02 07 0c 01"),
               events(GearChanged{3, 0x10C, 7, 0, 0, false, 2})});
  // The highest set bit picks the grade: 06 has bit 2, giving 3; 02 has bit 1, giving 2; 01 gives
  // 1.
  r.push_back({"gear change with grade bits", hex("c1 0c 25 00 03 00 02 07 0c 01 0b 06"),
               events(GearChanged{3, 0x10C, 7, 11, 3, true, 2})});
  r.push_back({"gear change, grade from bit 1", hex("c1 0c 25 00 03 00 02 07 0c 01 0b 02"),
               events(GearChanged{3, 0x10C, 7, 11, 2, true, 2})});
  // FF at byte 7 marks the removal, and the yes-or-no field then has no value.
  r.push_back({"gear removed", hex("c1 0c 25 00 03 00 02 ff 0c 01 0b 01"),
               events(GearChanged{3, 0x10C, 0xFF, 11, 1, std::nullopt, 2})});

  // The 01s at bytes 8..11 belong to no expected event, so a read at a wrong offset would show up
  // in the numbers.
  Packet vitals = put(make({0xC1, 0, 0x26, 0xFF}, 24), 4, {100, 0, 0, 0, 1, 1, 1, 1, 50, 0, 0, 0, 7, 0, 0, 0, 20, 0, 21, 0});
  // The size byte still says 24 here; the 16 bytes actually present decide that speeds and gauge
  // are left out.
  r.push_back({"vitals of 16 bytes", Packet(vitals.begin(), vitals.begin() + 16),
               events(Vitals{100, 50})});
  r.push_back({"vitals of 24 bytes", vitals,
               events(Vitals{100, 50}, Speeds{20, 21}, Gauge{std::nullopt, 7})});
  // This kind brings only the first of the gauge's two values, and the second is given as
  // FFFFFFFF.
  Packet vmax = put(make({0xC1, 0, 0x26, 0xFE}, 20), 4, {100, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 9, 0, 0, 0});
  r.push_back({"max vitals with the gauge", vmax, events(VitalsMax{100, 50}, Gauge{9u, 0xFFFFFFFFu})});
  r.push_back({"vitals of another kind", hex("c1 04 26 01"), empty()});

  r.push_back({"buff off", hex("c1 04 28 06"), events(BuffOff{6})});
  r.push_back({"buff on", hex("c1 05 2a 06 02"), events(BuffOn{6, 2})});
  // E8 03 00 00 is little-endian, 1000. Money has no item bytes, so the first field is empty.
  r.push_back({"money on the ground", hex("c1 0c 2f 00 04 80 0a 0b e8 03 00 00"),
               events(GroundDrop{std::nullopt, 1000u, 4, 10, 11})});
  r.push_back({"blob", hex("c1 06 32 07 aa bb"), events(Blob{{0xAA, 0xBB}, 7})});
  r.push_back({"blob of 4 bytes", hex("c1 04 32 07"), empty()});
  r.push_back({"walk", hex("c1 09 d4 00 12 01 02 03 04"), events(Walked{0x12, {1, 2, 3, 4}})});
  // The hero's own walk is ignored before the length is checked: these 5 bytes give an empty list,
  // while 8 bytes for another index give nullopt in the row below.
  r.push_back({"walk of the hero", hex("c1 05 d4 02 00"), empty()});
  r.push_back({"walk of 8 bytes", hex("c1 08 d4 00 12 01 02 03"), none()});

  // --- C1 F3
  Packet respawn = put(make({0xC1, 0, 0xF3, 0x04, 10, 11, 3}, 36), 8, {100, 0, 0, 0, 50, 0, 0, 0});
  // The ones at both ends of the experience field show that all 64 bits are read. Money follows at
  // byte 32, little-endian: 10 27 is 10000.
  respawn = put(respawn, 24, {1, 0, 0, 0, 0, 0, 0, 1, 0x10, 0x27, 0, 0});
  r.push_back({"respawn of 12 bytes", Packet(respawn.begin(), respawn.begin() + 12), none()});
  r.push_back({"respawn of 16 bytes", make({0xC1, 0, 0xF3, 0x04, 10, 11, 3, 0, 100, 0, 0, 0, 50}, 16),
               events(Respawned{3, 10, 11}, Vitals{100, 50})});
  r.push_back({"respawn of 36 bytes", respawn,
               events(Respawned{3, 10, 11}, Vitals{100, 50}, Experience{0x0100000000000001ull}, Money{10000})});
  r.push_back({"level up", make({0xC1, 0, 0xF3, 0x05, 50, 0, 5, 0, 200, 0, 0, 0, 100}, 16),
               events(LevelUp{50, 5}, VitalsMax{200, 100})});
  r.push_back({"level up of 15 bytes", make({0xC1, 0, 0xF3, 0x05}, 15), none()});
  r.push_back({"stat added", hex("c1 08 f3 06 02 00 05 00"), events(StatAdded{5, 2})});
  // Too short gives an empty list here, not nullopt as for the level-up above; each packet has its
  // own answer to missing bytes.
  r.push_back({"stat added of 7 bytes", hex("c1 07 f3 06 02 00 05"), empty()});
  // Byte 4 selects the meaning: FE adds one skill, FF removes one, and another value, such as 03
  // below, is the count of a list.
  r.push_back({"skill added", hex("c1 09 f3 11 fe 00 04 2c 01"), events(SkillAdded{300, 4})});
  r.push_back({"skill removed", hex("c1 09 f3 11 ff 00 04 00 00"), events(SkillRemoved{4})});
  r.push_back({"skill list, cut entry left out", hex("c1 0f f3 11 03 00 01 05 00 00 02 06 00 00 03"),
               events(SkillList{{{1, 5}, {2, 6}}})});
  r.push_back({"F3 blob", hex("c1 07 f3 14 09 aa bb"), events(Blob{{0xAA, 0xBB}, 9})});
  r.push_back({"unlisted F3", hex("c1 05 f3 99 00"), empty()});

  // --- C2
  Packet player = make({0xC2, 0, 0, 0x12, 0x07, 0x80, 10, 11, 12, 13, 0x50}, 53);
  // The gear block takes bytes 26..52, so 53 bytes are the least that works and the next row's 52
  // fail.
  player = put(put_text(put(player, 12, {1, 2, 3, 4}), 16, "Bob"), 26, kGearBlock);
  // 01 02 03 04 is read little-endian. Class byte 0D is class 3, code 4, with stage 3.
  PlayerLook bob{"Bob", std::nullopt, 4, 0x04030201, block_gear(), 3};
  r.push_back({"player in view", player, events(InView{bob, 7, 10, 11, 12, 13, 5})});
  r.push_back({"player in view of 52 bytes", Packet(player.begin(), player.end() - 1), none()});
  r.push_back({"the hero in view", put(player, 4, {0x00, 0x02}), empty()});

  // Records are 10 bytes apart, but only the first 9 of each are needed: 5 + 10 + 9 = 24. Their
  // index is big-endian, unlike the player's above. 02 DA is 730, which becomes 150.
  Packet monsters = put(make({0xC2, 0, 0, 0x13, 2}, 24), 5, {0x80, 0x05, 0x02, 0xDA, 1, 2, 3, 4, 0x70, 0,
                                                             0x00, 0x06, 0x02, 0xDB, 5, 6, 7, 8, 0x20});
  r.push_back({"two monsters in 24 bytes, 730 and 731 renumbered", monsters,
               events(InView{MonsterLook{150}, 5, 1, 2, 3, 4, 7}, InView{MonsterLook{151}, 6, 5, 6, 7, 8, 2})});
  // The first record would fit, yet one missing byte in the second refuses the whole list.
  Packet short_monsters = make({0xC2, 0, 0, 0x13, 2}, 23);
  r.push_back({"two monsters in 23 bytes", short_monsters, none()});
  r.push_back({"no monsters", hex("c2 00 05 13 00"), empty()});

  // The owner's name follows the 9 monster bytes, at 14..23. Its event comes before the InView for
  // the same index, 9.
  Packet summon = put_text(put(make({0xC2, 0, 0, 0x1F, 1}, 24), 5, {0x00, 0x09, 0x01, 0x2C, 1, 2, 3, 4, 0x30}), 14, "Cid");
  r.push_back({"summon: owner first", summon,
               events(SummonOwner{"Cid", 9}, InView{MonsterLook{300}, 9, 1, 2, 3, 4, 3})});

  // Ground items: record = index(2) x y + item (5 bytes, or 6 with flag bit 0).
  r.push_back({"ground items", hex("c2 00 18 20 02 00 01 05 06 0a 0b 0c 0d 00 00 02 07 08 0a 0b 0c 0d 01 ee"),
               events(GroundDrop{std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 0x00}, std::nullopt, 1, 5, 6},
                      GroundDrop{std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 0x01, 0xEE}, std::nullopt, 2, 7, 8})});
  // The fifth item byte, 01, announces a sixth that isn't there, so the first item is lost too.
  r.push_back({"ground items, second cut", hex("c2 00 13 20 02 00 01 05 06 0a 0b 0c 0d 00 00 02 07 08 0a 0b 0c 0d 01"),
               none()});
  // Unlike item lists, this one tolerates a cut: the count is 3 and the two whole entries are
  // kept.
  r.push_back({"ground gone", hex("c2 00 0a 21 03 00 01 00 02 00"), events(GroundGone{{1, 2}})});
  r.push_back({"item list", hex("c2 00 0c 31 00 01 04 0a 0b 0c 0d 00"),
               events(ItemList{{{4, {0x0A, 0x0B, 0x0C, 0x0D, 0x00}}}})});
  // Bit 80 in the fifth item byte announces the extension. Its bytes stay part of the item, and
  // they have to be counted to find where a following record starts.
  r.push_back({"item list with an extension block", hex("c2 00 0e 31 00 01 04 0a 0b 0c 0d 80 01 ee"),
               events(ItemList{{{4, {0x0A, 0x0B, 0x0C, 0x0D, 0x80, 0x01, 0xEE}}}})});
  r.push_back({"item list whose extension is cut", hex("c2 00 0d 31 00 01 04 0a 0b 0c 0d 80 01"), none()});
  r.push_back({"item list of another kind", hex("c2 00 06 31 01 00"), empty()});
  // An empty item list is still published, where an empty monster list gives no event.
  r.push_back({"empty item list", hex("c2 00 06 31 00 00"), events(ItemList{})});

  // The record starts at byte 5 with a big-endian index, 00 0A. 01 2C is 300, the look worn; the
  // name is at 11..20 and the gear at 24..50, which makes 51 bytes.
  Packet ring = make({0xC2, 0, 0, 0x45, 1, 0x00, 0x0A, 20, 21, 0x01, 0x2C}, 51);
  ring = put(put_text(ring, 11, "Dee"), 21, {22, 23, 0x60});
  ring = put(ring, 24, kGearBlock);
  PlayerLook dee{"Dee", std::uint16_t{300}, 4, 0, block_gear(), 3};
  r.push_back({"transformed player", ring, events(InView{dee, 10, 20, 21, 22, 23, 6})});
  // The index is big-endian, so the hero's 512 is written 02 00, the reverse of the order in the
  // plain player packet.
  r.push_back({"transformed hero", put(ring, 5, {0x02, 0x00}), empty()});

  // --- C3 (already deciphered)
  r.push_back({"experience", hex("c3 08 16 00 10 27 00 00"), events(ExpGained{10000})});
  // The first index keeps its top bit, 0x8001, while the last one loses it: 80 06 becomes 6.
  r.push_back({"skill on a target", hex("c3 09 19 80 01 00 05 80 06"), events(SkillUsed{0x8001, 5, 6})});
  r.push_back({"skill on a target of 8 bytes", hex("c3 08 19 80 01 00 05 80"), empty()});
  r.push_back({"teleport", hex("c3 09 1c 0f 01 00 03 10 20"), events(Moved{std::nullopt, std::uint16_t{3}, 16, 32})});
  r.push_back({"teleport of another kind", hex("c3 09 1c 0e 01 00 03 10 20"), empty()});
  r.push_back({"skill at a spot", hex("c3 0a 1e 00 09 00 05 10 20 03"), events(AreaSkill{9, 5, 16, 32, 3})});
  // With kind FE the length decides: 8 bytes hold a 4-byte amount, 00 00 01 00 = 256, and the 9
  // bytes in the next row hold a 5-byte item.
  r.push_back({"money got, big-endian", hex("c3 08 22 fe 00 00 01 00"), events(Money{256})});
  r.push_back({"item got with kind FE", hex("c3 09 22 fe 00 00 01 00 00"),
               events(ItemAdded{{0x00, 0x00, 0x01, 0x00, 0x00}, 0xFE})});
  r.push_back({"item got of 4 bytes", hex("c3 04 22 01"), empty()});
  // FF means the move failed; the bytes after it are ignored, so the slot is 0 and there is no
  // item.
  r.push_back({"item move failed", hex("c3 06 24 ff 01 02"), events(ItemMoved{0xFF, 0, std::nullopt})});
  r.push_back({"item moved", hex("c3 07 24 00 0c aa bb"),
               events(ItemMoved{0, 12, std::vector<std::uint8_t>{0xAA, 0xBB}})});
  r.push_back({"npc talk", hex("c3 04 30 02"), events(NpcTalk{2})});
  r.push_back({"sold", hex("c3 08 33 01 64 00 00 00"), events(Sold{100, true})});

  // --- C4 (already deciphered)
  r.push_back({"inventory", hex("c4 00 0d f3 10 01 0c 0a 0b 0c 0d 00 ff"),
               events(InventoryList{{{12, {0x0A, 0x0B, 0x0C, 0x0D, 0x00}}}})});
  // A cut record refuses the whole inventory, the complete first one included, so a partial list
  // can't pass for a full one.
  r.push_back({"inventory, second record cut", hex("c4 00 0f f3 10 02 0c 0a 0b 0c 0d 00 0d 0a 0b"), none()});
  r.push_back({"inventory of another sub code", hex("c4 00 06 f3 11 00"), empty()});
  r.push_back({"C4 of another code", hex("c4 00 06 f4 10 00"), empty()});
  return r;
}

TEST(ParseServerPacket, Table) {
  // EXPECT lets the loop go on after a mismatch, so one run reports every row that differs.
  for (const Row& row : rows()) {
    auto got = parse_server_packet(row.packet);
    EXPECT_EQ(got, row.want) << row.name << ": got " << describe(got) << ", want " << describe(row.want);
  }
}

// Every prefix of every row's packet parses without reading past its end (the sanitizers watch).
TEST(ParseServerPacket, EveryTruncationIsSafe) {
  for (const Row& row : rows()) {
    // Runs from the empty packet up to the full length, both included.
    for (std::size_t n = 0; n <= row.packet.size(); ++n) {
      // Each prefix gets its own vector, so a read past its end leaves that storage instead of
      // finding the rest of the row's bytes.
      Packet cut(row.packet.begin(), row.packet.begin() + static_cast<std::ptrdiff_t>(n));
      (void)parse_server_packet(cut);
    }
  }
}

}  // namespace
}  // namespace orv::net
