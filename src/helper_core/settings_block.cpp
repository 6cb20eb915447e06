/*
 * Translates a Setup to and from the fixed byte layout the server stores, and sends it. Encoding
 * writes fields at fixed offsets into a zeroed block, and the packet function puts the four header
 * bytes in front. Decoding reads the same offsets, brings several values back into range and
 * understands an older form of the pick rules. The two directions share no table, so an offset or
 * bit changed in one has to be changed in the other. Sending is held back until the server's own
 * block has been seen, and its result tells the caller whether the change still has to go out.
 */
#include "helper_core/settings_block.hpp"

#include "engine/log/log.hpp"
#include "net/server.hpp"
#include "orv/text.hpp"
#include "helper_core/rules.hpp"

#include <algorithm>

namespace orv::helper {
namespace {

std::uint8_t bit(bool on, int at) { return static_cast<std::uint8_t>((on ? 1u : 0u) << at); }
bool has(std::uint8_t byte, int at) { return ((byte >> at) & 1u) != 0; }

// Low byte first, as the u16 reader in decode_helper_settings expects.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// The result is a view into the caller's text and lives no longer than it. With a limit of 14 and
// a two-byte character starting at byte 13, the cut steps back and keeps 13 bytes.
std::string_view cut_name(std::string_view name, std::size_t bytes) {
  if (name.size() <= bytes) return name;
  std::size_t end = bytes;
  // Step back over continuation bytes so no character is split.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// The block has its full size from the start, so the offsets below can be written in any order,
// and bytes no line touches stay 0.
std::vector<std::uint8_t> encode_helper_settings(const Setup& s) {
  std::vector<std::uint8_t> b(kBlockSize, 0);
  b[1] = bit(s.pick_jewels, 3) | bit(s.pick_ancient, 4) | bit(s.pick_excellent, 5) | bit(s.pick_pelk, 6) |
         bit(s.pick_named, 7);
  // Two ranges share the byte, hunting in the low half: hunting 6 and obtaining 8 give 0x86.
  b[2] = static_cast<std::uint8_t>((s.hunt_range & 0x0F) | (s.pick_range << 4));
  put16(b, 3, s.home_after_secs);
  put16(b, 5, s.skills[0]);
  put16(b, 7, s.skills[1]);
  put16(b, 9, s.act_delay_secs[1]);
  put16(b, 11, s.skills[2]);
  put16(b, 13, s.act_delay_secs[2]);
  put16(b, 15, s.recast_every_secs);
  put16(b, 17, s.buffs[0]);
  put16(b, 19, s.buffs[1]);
  put16(b, 21, s.buffs[2]);
  b[23] = static_cast<std::uint8_t>((s.heal_potion_at & 0x0F) | (s.heal_self_at << 4));
  b[24] = static_cast<std::uint8_t>((s.heal_party_at & 0x0F) | (s.heal_self_at << 4));
  b[25] = bit(s.use_potion, 0) | bit(s.heal_self, 1) | bit(s.home, 4) | bit(s.combo, 5) | bit(s.spare_flag, 6) |
          bit(s.heal_party, 7);
  // The count sits in the top two bits; the cast drops what does not fit, so it has to stay within
  // 0 to 3.
  b[26] = bit(s.party_buff, 0) | bit(s.raven, 1) | bit(s.recast_before_out != 0, 2) | bit(s.act_delay_on[1], 3) |
          bit(s.act_cond_on[1], 4) | bit(s.act_cond_kind[1] != 0, 5) |
          static_cast<std::uint8_t>(s.act_cond_count[1] << 6);
  // Bits 6 and 7 are opposites, so a block written here has exactly one of them set. The decoder
  // takes neither being set as a sign that the pick flags hold nothing.
  b[27] = bit(s.act_delay_on[2], 0) | bit(s.act_cond_on[2], 1) | bit(s.act_cond_kind[2] != 0, 2) |
          static_cast<std::uint8_t>((s.act_cond_count[2] & 3) << 3) | bit(s.repair, 5) | bit(s.pick_all, 6) |
          bit(!s.pick_all, 7);
  b[28] = std::min<std::uint8_t>(s.raven_order, 3);
  // Bit 3 here pairs with the inverted bit 2 of byte 36, and the decoder wants both to agree
  // before it turns the setting on.
  b[29] = static_cast<std::uint8_t>((s.swing_when_dry ? 1 : 0) * 8);
  put16(b, 30, s.party_buffs[0]);
  put16(b, 32, s.party_buffs[1]);
  put16(b, 34, s.party_buffs[2]);
  // Gather is stored only with an area or spot basic skill; with another one it reads back as off.
  b[36] = bit(s.party_ee != 0, 0) | bit(s.roam, 1) | bit(!s.swing_when_dry, 2) | bit(!s.buff_summon, 3) |
          bit(s.auto_summon, 4) | bit(s.follow, 5) | bit(s.gather && area_skill(s.skills[0]), 6);
  b[37] = static_cast<std::uint8_t>(s.summon_skill);
  b[38] = s.roam_size;
  b[39] = s.stack;
  // Stored one higher so that 0 can mean "not set": level 0 is written as 1 and level 10 as 11.
  b[40] = static_cast<std::uint8_t>(std::min<std::uint8_t>(s.mana_potion_at, 10) + 1);
  // Slots are 15 bytes from byte 65 on. cut_name leaves at most 14, so the zero fill ends each
  // name, and the last slot stops at byte 244, just ahead of the old pick rule's byte. Names past
  // the twelfth are not stored.
  for (std::size_t k = 0; k < kNameSlots && k < s.names.size(); ++k) {
    const std::string_view name = cut_name(s.names[k]);
    std::copy(name.begin(), name.end(), b.begin() + static_cast<std::ptrdiff_t>(65 + 15 * k));
  }
  // Each level gets half a byte, hence the cap at 15: levels 3 and 7 for rows 0 and 1 make byte
  // 246 0x73.
  const auto least = [&](std::size_t r) { return static_cast<std::uint8_t>(std::min<std::uint8_t>(s.gear_rows[r].least, 15)); };
  b[246] = static_cast<std::uint8_t>(least(0) | (least(1) << 4));
  b[247] = static_cast<std::uint8_t>(least(2) | bit(s.gear_rows[0].on != 0, 4) | bit(s.gear_rows[1].on != 0, 5) |
                                     bit(s.gear_rows[2].on != 0, 6) | bit(s.gear_rows[3].on != 0, 7));
  b[248] = bit(s.gear_rows[0].skill != 0, 0) | bit(s.gear_rows[0].luck != 0, 1) | bit(s.gear_rows[0].option != 0, 2) |
           bit(s.gear_rows[1].luck != 0, 3) | bit(s.gear_rows[1].option != 0, 4) | bit(s.gear_rows[2].luck != 0, 5) |
           bit(s.gear_rows[2].option != 0, 6) | bit(s.gear_rows[3].option != 0, 7);
  // The marker that makes the decoder read the pick rows from bytes 246 to 248 instead of the old
  // single rule.
  b[249] = 1;
  return b;
}

std::vector<std::uint8_t> helper_settings_packet(const Setup& setup) {
  // The middle two bytes are the packet length, high byte first: 0x0105 is 261. They do not follow
  // kBlockSize by themselves.
  std::vector<std::uint8_t> p{0xC2, 0x01, 0x05, 0xAE};
  const std::vector<std::uint8_t> block = encode_helper_settings(setup);
  p.insert(p.end(), block.begin(), block.end());
  return p;
}

Setup decode_helper_settings(std::span<const std::uint8_t> packet) {
  // Block byte n is packet byte n + 4; anything past the end reads as 0.
  const auto at = [&](std::size_t n) -> std::uint8_t { return n + 4 < packet.size() ? packet[n + 4] : 0; };
  const auto u16 = [&](std::size_t n) { return static_cast<std::uint16_t>(at(n) | (at(n + 1) << 8)); };
  // Only the three skill slots go through this mapping; the buff lists are read as they stand.
  const auto skill = [&](std::size_t n) {
    const std::uint16_t v = u16(n);
    return v == 66 ? std::uint16_t{60} : v;
  };
  Setup s;
  // Names come from the packet alone, so whatever a fresh Setup lists is dropped first.
  s.names.clear();
  s.pick_jewels = has(at(1), 3);
  s.pick_ancient = has(at(1), 4);
  s.pick_excellent = has(at(1), 5);
  s.pick_pelk = has(at(1), 6);
  s.pick_named = has(at(1), 7);
  s.hunt_range = std::min<std::uint8_t>(at(2) & 0x0F, 6);
  const std::uint8_t pick = at(2) >> 4;
  // An obtaining range of 0 becomes 1, and anything above 8 becomes 8, the limits the window's
  // buttons keep.
  s.pick_range = pick == 0 ? 1 : std::min<std::uint8_t>(pick, 8);
  s.home_after_secs = u16(3);
  s.skills = {skill(5), skill(7), skill(11)};
  s.act_delay_secs = {0, u16(9), u16(13)};
  s.recast_every_secs = u16(15);
  s.buffs = {u16(17), u16(19), u16(21)};
  s.heal_potion_at = at(23) & 0x0F;
  s.heal_self_at = at(23) >> 4;
  s.heal_party_at = at(24) & 0x0F;
  s.use_potion = has(at(25), 0);
  s.heal_self = has(at(25), 1);
  s.home = has(at(25), 4);
  s.combo = has(at(25), 5);
  s.spare_flag = has(at(25), 6);
  s.heal_party = has(at(25), 7);
  s.party_buff = has(at(26), 0);
  s.raven = has(at(26), 1);
  s.recast_before_out = has(at(26), 2) ? 1 : 0;
  s.act_delay_on = {false, has(at(26), 3), has(at(27), 0)};
  s.act_cond_on = {false, has(at(26), 4), has(at(27), 1)};
  s.act_cond_kind = {0, static_cast<std::uint8_t>(has(at(26), 5)), static_cast<std::uint8_t>(has(at(27), 2))};
  s.act_cond_count = {0, static_cast<std::uint8_t>(at(26) >> 6), static_cast<std::uint8_t>((at(27) >> 3) & 3)};
  s.repair = has(at(27), 5);
  s.pick_all = has(at(27), 6);
  s.raven_order = std::min<std::uint8_t>(at(28), 3);
  s.party_buffs = {u16(30), u16(32), u16(34)};
  s.party_ee = has(at(36), 0) ? 1 : 0;
  s.roam = has(at(36), 1);
  // An all-zero block has bit 2 clear, which alone would mean "on"; the second bit keeps it off.
  s.swing_when_dry = !has(at(36), 2) && has(at(29), 3);
  s.buff_summon = !has(at(36), 3);
  s.auto_summon = has(at(36), 4);
  s.follow = has(at(36), 5);
  s.gather = has(at(36), 6);
  s.summon_skill = at(37);
  s.roam_size = at(38) == 0 ? 2 : std::min<std::uint8_t>(at(38), 5);
  // 0 stands for unset and gives 5, 1 is raised to the smallest stack of 2, and larger values stop
  // at 8.
  s.stack = at(39) == 0 ? 5 : at(39) == 1 ? 2 : std::min<std::uint8_t>(at(39), 8);
  // Undoes the shift made when writing: 0 gives the default 3, 5 gives 4, and 11 or more gives 10.
  s.mana_potion_at = at(40) == 0 ? 3 : std::min<std::uint8_t>(static_cast<std::uint8_t>(at(40) - 1), 10);
  for (std::size_t k = 0; k < kNameSlots; ++k) {
    // Counted in packet bytes, header included, so the first name starts at 69.
    const std::size_t start = 65 + 15 * k + 4;
    if (start >= packet.size()) break;
    std::size_t len = 0;
    while (len < 15 && start + len < packet.size() && packet[start + len] != 0) ++len;
    // Empty slots are skipped, so the names close up and may get other slots at the next save.
    if (len == 0) continue;
    s.names.push_back(lossy_utf8(packet.subspan(start, len)));
  }
  // The pick rows: the new format behind its marker, else the old single rule.
  s.gear_rows = {};
  // Byte 249 of the block is packet byte 253, so 254 bytes are the least that can hold the marker.
  if (packet.size() >= 254 && has(at(249), 0)) {
    // The values go in the order on, skill, luck, option, least level.
    s.gear_rows[0] = {static_cast<std::uint8_t>(has(at(247), 4)), static_cast<std::uint8_t>(has(at(248), 0)),
                      static_cast<std::uint8_t>(has(at(248), 1)), static_cast<std::uint8_t>(has(at(248), 2)),
                      static_cast<std::uint8_t>(at(246) & 0x0F)};
    s.gear_rows[1] = {static_cast<std::uint8_t>(has(at(247), 5)), 0, static_cast<std::uint8_t>(has(at(248), 3)),
                      static_cast<std::uint8_t>(has(at(248), 4)), static_cast<std::uint8_t>(at(246) >> 4)};
    s.gear_rows[2] = {static_cast<std::uint8_t>(has(at(247), 6)), 0, static_cast<std::uint8_t>(has(at(248), 5)),
                      static_cast<std::uint8_t>(has(at(248), 6)), static_cast<std::uint8_t>(at(247) & 0x0F)};
    // Row 3 has just its switch and the option tick in the block; the other fields stay 0.
    s.gear_rows[3] = {static_cast<std::uint8_t>(has(at(247), 7)), 0, 0, static_cast<std::uint8_t>(has(at(248), 7)), 0};
  } else {
    if (!has(at(27), 6) && !has(at(27), 7)) {
      s.pick_jewels = s.pick_ancient = s.pick_pelk = s.pick_excellent = s.pick_named = false;
    }
    // A packet that ends before byte 245 reads it as 0: an inactive rule.
    const std::uint8_t rule = at(245);
    const std::uint8_t level = rule & 0x0F;
    // The old rule spreads over three rows. With bits 6 and 4 set and level 5, row 0 is on with
    // skill and least level 5, while rows 1 and 2 get the level but stay off, since a rule asking
    // for skill applies to weapons alone.
    if (has(rule, 6) && level != 0) {
      const auto b4 = static_cast<std::uint8_t>(has(rule, 4)), b5 = static_cast<std::uint8_t>(has(rule, 5));
      s.gear_rows[0] = {1, b4, b5, 0, level};
      s.gear_rows[1] = s.gear_rows[2] = {static_cast<std::uint8_t>(!b4), 0, b5, 0, level};
    }
  }
  // The Heal rule: the first buff slot holding Heal goes, heal yourself comes on.
  for (std::uint16_t& b : s.buffs) {
    if (b == 26) {
      b = 0;
      s.heal_self = true;
      break;
    }
  }
  return s;
}

// On false the Setup is unchanged, and the caller may hold the change and try again.
bool send_helper_settings(const net::Server* server, Setup& setup) {
  if (!setup.server_block) {
    ORV_LOG(info, kLog, "helper: settings kept here, the server's settings not in yet");
    return false;
  }
  if (server == nullptr || !net::send_packet(*server, helper_settings_packet(setup))) {
    ORV_LOG(info, kLog, "helper: settings not sent, the session is offline");
    return false;
  }
  setup.sent = true;
  ORV_LOG(info, kLog, "helper: settings saved (C2 AE, {} bytes)", kSettingsPacketSize);
  return true;
}

// The level is set before sending, so the packet already carries it.
void set_mana_potion_level(Setup& setup, const net::Server* server, std::uint8_t level) {
  setup.mana_potion_at = level;
  // The suffix goes by what happened: the settings may be known (the default buff slots) while
  // the server's block has not come, and then nothing went out.
  const bool sent = setup.from_server && send_helper_settings(server, setup);
  ORV_LOG(info, kLog, "helper: mana potion level {}0%{}", level, sent ? "" : " (here only: the server's settings not in yet)");
}

}  // namespace orv::helper
