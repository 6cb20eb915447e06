/*
 * Turns one server packet into the events it stands for. parse_server_packet picks a parser by the
 * head byte after making sure the code byte exists; that parser goes by the code and checks the
 * lengths itself, with helpers for C1 F3 and for item lists. No result means the packet is too
 * short or an item record in it is broken. An empty list means there is nothing to publish, as
 * with unknown codes, though some short packets end there too.
 */
#include "net/parse.hpp"

#include "items/item_wire.hpp"

#include "net/gear.hpp"
#include "net/packet.hpp"

namespace orv::net {
namespace {

using Events = std::vector<NetEvent>;
using Result = std::optional<Events>;

const Result kNothing = std::nullopt;

Result one(NetEvent e) {
  Events events;
  events.push_back(std::move(e));
  return events;
}

std::vector<std::uint8_t> tail(Bytes p, std::size_t from) { return {p.begin() + from, p.end()}; }

// An absent index stands for the hero in the events that use this: Hit, Moved and Killed.
std::optional<std::uint16_t> unless_hero(std::uint16_t index) {
  if (index == kHeroIndex) return std::nullopt;
  return index;
}

// Slot + item record lists (C2 31, C4 F3 10): count at `count_at`, records from `count_at + 1`.
Result item_list(Bytes p, std::size_t count_at, bool inventory) {
  std::size_t count = p[count_at];
  std::vector<ItemEntry> items;
  items.reserve(count);
  std::size_t at = count_at + 1;
  for (std::size_t k = 0; k < count; ++k) {
    // One record that is cut off rejects the whole list, so no partial list goes out. With the
    // count at 5 the first slot is at 6 and its item at 7; a 5-byte item puts the next slot at 12.
    if (at >= p.size()) return kNothing;
    std::uint8_t slot = p[at];
    orv::items::ItemRecordLen len = orv::items::item_record_len(p.subspan(at + 1));
    if (!len.complete) return kNothing;
    std::size_t n = *len.length;
    items.push_back({slot, std::vector<std::uint8_t>(p.begin() + at + 1, p.begin() + at + 1 + n)});
    at += 1 + n;
  }
  if (inventory) return one(InventoryList{std::move(items)});
  return one(ItemList{std::move(items)});
}

Result parse_c1_f3(Bytes p) {
  const std::size_t L = p.size();
  switch (p[3]) {
    case 0x04: {
      if (L < 16) return kNothing;
      Events events;
      events.push_back(Respawned{p[6], p[4], p[5]});
      events.push_back(Vitals{le32(p, 8), le32(p, 12)});
      if (L >= 36) {
        events.push_back(Experience{le64(p, 24)});
        events.push_back(Money{le32(p, 32)});
      }
      return events;
    }
    case 0x05: {
      if (L < 16) return kNothing;
      Events events;
      events.push_back(LevelUp{le16(p, 4), le16(p, 6)});
      events.push_back(VitalsMax{le32(p, 8), le32(p, 12)});
      return events;
    }
    case 0x06:
      if (L < 8) return Events{};
      return one(StatAdded{le16(p, 6), p[4]});
    case 0x11: {
      if (L < 5) return kNothing;
      // Byte 4 is either a count or a marker: 0xFE adds one skill, 0xFF removes one.
      if (p[4] == 0xFE) {
        if (L < 9) return kNothing;
        return one(SkillAdded{le16(p, 7), p[6]});
      }
      if (p[4] == 0xFF) {
        if (L < 9) return kNothing;
        return one(SkillRemoved{p[6]});
      }
      std::size_t count = p[4];
      std::vector<SkillEntry> skills;
      // An entry takes 4 bytes, of which the last is not read, so 8 + 4 * i is the last byte
      // needed. A cut list is shortened, not rejected: count 3 in 14 bytes gives the two entries
      // at 6 and 10.
      for (std::size_t i = 0; i < count && 8 + 4 * i < L; ++i) skills.push_back({p[6 + 4 * i], le16(p, 7 + 4 * i)});
      return one(SkillList{std::move(skills)});
    }
    case 0x14:
      if (L < 5) return kNothing;
      return one(Blob{tail(p, 5), p[4]});
    default:
      return Events{};
  }
}

Result parse_c1(Bytes p) {
  const std::size_t L = p.size();
  switch (p[2]) {
    case 0x00:
    case 0x02:
      if (L < 13) return kNothing;
      return one(ChatLine{string_from_field(p, 3, 10), string_from_field(p, 13, L - 13)});
    case 0x0D:
      if (L < 13) return kNothing;
      return one(Notice{string_from_field(p, 13, L - 13)});
    case 0x11: {
      if (L < 16) return Events{};
      Hit hit;
      hit.target = unless_hero(le_index(p, 4));
      hit.damage = le32(p, 8) + le32(p, 12);
      hit.kind = p[3] & 0x0F;
      hit.extra = p[6];
      return one(std::move(hit));
    }
    case 0x14: {
      if (L < 4) return kNothing;
      std::vector<std::uint16_t> indexes;
      // 5 + 2 * i is the index's second byte; a half-present index ends the loop and the ones
      // before it are kept.
      for (std::size_t i = 0; i < p[3] && 5 + 2 * i < L; ++i) indexes.push_back(be_index(p, 4 + 2 * i));
      return one(OutOfView{std::move(indexes)});
    }
    case 0x15:
      if (L < 7) return kNothing;
      return one(Moved{unless_hero(be_index(p, 3)), std::nullopt, p[5], p[6]});
    case 0x17:
      if (L < 9) return kNothing;
      return one(Killed{unless_hero(be_index(p, 3)), be_index(p, 7)});
    case 0x18: {
      if (L < 7) return kNothing;
      if (p[6] != 0x78 && p[6] != 0x79) return Events{};
      Swing swing{be_index(p, 3), std::nullopt};
      // The target is optional: bytes 7..8 may be missing, and zero there also means none.
      if (L >= 9 && be_index(p, 7) != 0) swing.target = be_index(p, 7);
      return one(std::move(swing));
    }
    case 0x23:
      if (L < 5) return kNothing;
      return one(Toggle{p[3] == 1, p[4]});
    case 0x25: {
      if (L < 10) return kNothing;
      GearChanged g;
      g.index = le_index(p, 4);
      g.slot = p[6];
      g.group = p[7];
      g.item = le16(p, 8);
      g.level = L > 10 ? p[10] : 0;
      if (L >= 12) {
        std::uint8_t b = p[11];
        // The highest of the three low bits decides the grade: 6 gives 3, 2 gives 2. 8 gives grade
        // 0 but still counts as having options.
        g.grade = (b & 4) ? 3 : (b & 2) ? 2 : (b & 1);
        g.has_options = b != 0;
      } else {
        g.has_options = false;
      }
      // For group 0xFF the options are left unset, neither true nor false, whatever byte 11 held.
      if (g.group == 0xFF) g.has_options.reset();
      return one(std::move(g));
    }
    case 0x26: {
      if (L < 4) return kNothing;
      if (p[3] == 0xFF) {
        if (L < 16) return kNothing;
        Events events;
        events.push_back(Vitals{le32(p, 4), le32(p, 12)});
        // The longer form adds the gauge at 16 and the speeds at 20; a 16-byte packet gives the
        // vitals alone.
        if (L >= 24) {
          events.push_back(Speeds{le16(p, 20), le16(p, 22)});
          events.push_back(Gauge{std::nullopt, le32(p, 16)});
        }
        return events;
      }
      if (p[3] == 0xFE) {
        if (L < 16) return kNothing;
        Events events;
        events.push_back(VitalsMax{le32(p, 4), le32(p, 12)});
        if (L >= 20) events.push_back(Gauge{le32(p, 16), 0xFFFFFFFFu});
        return events;
      }
      return Events{};
    }
    case 0x28:
      if (L < 4) return kNothing;
      return one(BuffOff{p[3]});
    case 0x2A:
      if (L < 5) return kNothing;
      return one(BuffOn{p[3], p[4]});
    case 0x2F: {
      if (L < 12) return kNothing;
      GroundDrop drop;
      drop.money = le32(p, 8);
      drop.index = le_index(p, 4);
      drop.x = p[6];
      drop.y = p[7];
      return one(std::move(drop));
    }
    case 0x32:
      if (L < 5) return Events{};
      return one(Blob{tail(p, 4), p[3]});
    case 0xD4: {
      if (L < 5) return kNothing;
      // The hero's own walk is dropped before the full length is checked, so even a short one
      // gives an empty list, not a failure.
      if (be_index(p, 3) == kHeroIndex) return Events{};
      if (L < 9) return kNothing;
      return one(Walked{be_index(p, 3), {p[5], p[6], p[7], p[8]}});
    }
    case 0xF3:
      if (L < 4) return kNothing;
      return parse_c1_f3(p);
    default:
      return Events{};
  }
}

// Fills only what the gear block tells; the callers add index, place and name. parse_gear_look
// gets a bare pointer without a length, so the callers must check that 27 bytes follow gear_at: 26
// + 27 = 53 for C2 12, 24 + 27 = 51 for C2 45.
InView player_in_view(Bytes p, std::size_t gear_at) {
  std::uint8_t c = p[gear_at];
  PlayerLook look;
  look.class_code = class_code_of(c);
  look.stage = stage_of(c);
  look.gear = parse_gear_look(p.data() + gear_at);
  InView view;
  view.kind = std::move(look);
  return view;
}

Result parse_c2(Bytes p) {
  const std::size_t L = p.size();
  switch (p[3]) {
    case 0x12: {
      if (L < 6) return kNothing;
      // Six bytes are enough to recognise the hero, whose own appearance is dropped; the full
      // length matters just for others.
      if (le_index(p, 4) == kHeroIndex) return Events{};
      if (L < 53) return kNothing;
      InView view = player_in_view(p, 26);
      auto& look = std::get<PlayerLook>(view.kind);
      look.state_bits = le32(p, 12);
      look.name = string_from_field(p, 16, 10);
      view.index = le_index(p, 4);
      view.x = p[6];
      view.y = p[7];
      view.target_x = p[8];
      view.target_y = p[9];
      view.direction = p[10] >> 4;
      return one(std::move(view));
    }
    case 0x13: {
      if (L < 5) return kNothing;
      std::size_t count = p[4];
      if (count == 0) return Events{};
      Events events;
      events.reserve(count);
      for (std::size_t k = 0; k < count; ++k) {
        // Records are 10 bytes apart, but the last one's tenth byte may be missing: two records
        // start at 5 and 15 and need 24 bytes.
        std::size_t r = 5 + 10 * k;
        if (r + 9 > L) return kNothing;  // every record must reach its byte 8
        std::uint16_t monster = be16(p, r + 2);
        if (monster == 730) monster = 150;
        if (monster == 731) monster = 151;
        InView view;
        view.kind = MonsterLook{monster};
        view.index = be_index(p, r);
        view.x = p[r + 4];
        view.y = p[r + 5];
        view.target_x = p[r + 6];
        view.target_y = p[r + 7];
        view.direction = p[r + 8] >> 4;
        events.push_back(std::move(view));
      }
      return events;
    }
    case 0x1F: {
      if (L < 5) return kNothing;
      if (p[4] == 0) return Events{};
      if (L < 24) return kNothing;
      Events events;
      // The owner goes out before the summon's InView, under the same index, so a reader of the
      // events in order knows the owner when the summon appears.
      events.push_back(SummonOwner{string_from_field(p, 14, 10), be_index(p, 5)});
      InView view;
      view.kind = MonsterLook{be16(p, 7)};
      view.index = be_index(p, 5);
      view.x = p[9];
      view.y = p[10];
      view.target_x = p[11];
      view.target_y = p[12];
      view.direction = p[13] >> 4;
      events.push_back(std::move(view));
      return events;
    }
    case 0x20: {
      if (L < 5) return kNothing;
      std::size_t count = p[4];
      if (count == 0) return Events{};
      Events events;
      events.reserve(count);
      std::size_t at = 5;
      for (std::size_t k = 0; k < count; ++k) {
        if (at + 4 > L) return kNothing;
        // Ground items have no fixed size: 4 bytes of index and place, then the item, as long as
        // item_record_len says. A 5-byte item moves `at` by 9, and one incomplete record rejects
        // the whole packet.
        orv::items::ItemRecordLen record = orv::items::item_record_len(p.subspan(at + 4));
        if (!record.complete) return kNothing;
        std::size_t length = *record.length;
        GroundDrop drop;
        drop.index = be_index(p, at);
        drop.x = p[at + 2];
        drop.y = p[at + 3];
        drop.item = std::vector<std::uint8_t>(p.begin() + at + 4, p.begin() + at + 4 + length);
        events.push_back(std::move(drop));
        at += 4 + length;
      }
      return events;
    }
    case 0x21: {
      if (L < 5) return kNothing;
      std::vector<std::uint16_t> indexes;
      for (std::size_t i = 0; i < p[4] && 6 + 2 * i < L; ++i) indexes.push_back(be_index(p, 5 + 2 * i));
      return one(GroundGone{std::move(indexes)});
    }
    case 0x31:
      if (L < 5) return kNothing;
      if (p[4] != 0) return Events{};
      if (L < 6) return kNothing;
      return item_list(p, 5, false);
    case 0x45: {
      if (L < 5) return kNothing;
      if (p[4] == 0) return Events{};
      if (L < 7) return kNothing;
      if (be_index(p, 5) == kHeroIndex) return Events{};
      if (L < 51) return kNothing;
      InView view = player_in_view(p, 24);
      auto& look = std::get<PlayerLook>(view.kind);
      look.ring = be16(p, 9);
      look.name = string_from_field(p, 11, 10);
      view.index = be_index(p, 5);
      view.x = p[7];
      view.y = p[8];
      view.target_x = p[21];
      view.target_y = p[22];
      view.direction = p[23] >> 4;
      return one(std::move(view));
    }
    default:
      return Events{};
  }
}

Result parse_c3(Bytes p) {
  const std::size_t L = p.size();
  switch (p[2]) {
    case 0x16:
      if (L < 8) return kNothing;
      return one(ExpGained{le32(p, 4)});
    case 0x19:
      if (L < 9) return Events{};
      return one(SkillUsed{be16(p, 3), be_index(p, 5), be_index(p, 7)});
    case 0x1C:
      if (L < 4) return kNothing;
      if (p[3] != 0x0F) return Events{};
      if (L < 9) return kNothing;
      return one(Moved{std::nullopt, be16(p, 5), p[7], p[8]});
    case 0x1E:
      if (L < 10) return Events{};
      return one(AreaSkill{be16(p, 3), be_index(p, 5), p[7], p[8], p[9]});
    case 0x22:
      if (L < 4) return kNothing;
      if (L == 4) return Events{};
      // Money needs both the marker 0xFE and the exact size; with another length the packet is
      // taken as an item for the slot in byte 3.
      if (L == 8 && p[3] == 0xFE) return one(Money{be32(p, 4)});
      return one(ItemAdded{tail(p, 4), p[3]});
    case 0x24:
      if (L < 4) return kNothing;
      // Without an item this event is a refusal, which item_message_of relies on; a move of just 5
      // bytes has an empty item and still counts as accepted.
      if (p[3] == 0xFF) return one(ItemMoved{p[3], 0, std::nullopt});
      if (L < 5) return kNothing;
      return one(ItemMoved{p[3], p[4], tail(p, 5)});
    case 0x30:
      if (L < 4) return kNothing;
      return one(NpcTalk{p[3]});
    case 0x33:
      if (L < 8) return kNothing;
      return one(Sold{le32(p, 4), p[3] == 1});
    default:
      return Events{};
  }
}

Result parse_c4(Bytes p) {
  const std::size_t L = p.size();
  // The slot map, F3 10, is the one C4 packet that gives events.
  if (p[3] != 0xF3) return Events{};
  if (L < 5) return kNothing;
  if (p[4] != 0x10) return Events{};
  if (L < 6) return kNothing;
  return item_list(p, 5, true);
}

}  // namespace

std::optional<std::vector<NetEvent>> parse_server_packet(Bytes packet) {
  if (packet.empty()) return std::nullopt;
  std::uint8_t head = packet[0];
  // The parsers below read the code byte unchecked and depend on this. An unknown head counts as
  // offset 3, so it needs 4 bytes to reach the empty list at the end.
  if (packet.size() <= code_offset(head)) return std::nullopt;
  switch (head) {
    case 0xC1: return parse_c1(packet);
    case 0xC2: return parse_c2(packet);
    case 0xC3: return parse_c3(packet);
    case 0xC4: return parse_c4(packet);
    default: return std::vector<NetEvent>{};
  }
}

}  // namespace orv::net
