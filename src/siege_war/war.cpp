/*
 * Turns one received packet into one typed WarEvent, and an event into a line of text.
 * parse_war_packet reads the head byte to learn where the code sits, then hands the short-headed
 * packets to b2 or b7, which choose the event by the subcode in byte 3, while the two list packets
 * are unpacked in place. Each branch checks the length before it reads a field, so an unknown or
 * short packet gives nothing. No state is kept between calls.
 */
#include "siege_war/war.hpp"

#include "net/wire.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace orv::siege_war {
namespace {

using net::be16;

// The head decides the layout: after C1 or C3 the code is byte 2 and the subcode byte 3; after C2
// or C4 the code is byte 3.
bool c1(std::uint8_t head) { return head == 0xC1 || head == 0xC3; }
bool c2(std::uint8_t head) { return head == 0xC2 || head == 0xC4; }

std::optional<WarEvent> b2(std::span<const std::uint8_t> b) {
  const std::size_t n = b.size();
  // Byte 3 can be read without a check because parse_war_packet has refused anything under 4
  // bytes. The lengths below are minimums: longer packets pass and their extra bytes are ignored.
  switch (b[3]) {
    // be16 at 5 covers bytes 5 and 6, hence the minimum of 7.
    case 0x11: if (n >= 7) return ev::Lever{b[4], be16(b, 5)}; break;
    case 0x12: if (n >= 8) return ev::Operate{b[4], b[5] != 0, be16(b, 6)}; break;
    case 0x13: if (n >= 7) return ev::Gate{b[4] != 0, be16(b, 5)}; break;
    case 0x14: if (n >= 9) return ev::Switch{be16(b, 4), be16(b, 6), b[8]}; break;
    // The one little-endian field in this function; the indices around it are big-endian.
    case 0x15: if (n >= 9) return ev::Seal{b[4], net::le32(b, 5)}; break;
    case 0x16: if (n >= 5) return ev::Crown{b[4]}; break;
    case 0x17: if (n >= 5) return ev::Battle{b[4] != 0}; break;
    case 0x18: if (n >= 13) return ev::Process{b[4], text_from_padded(b.subspan(5, 8))}; break;
    case 0x19: if (n >= 5) return ev::Side{b[4]}; break;
    case 0x1D: if (n >= 8) return ev::Command{b[4], b[5], b[6], b[7]}; break;
    case 0x1E: if (n >= 6) return ev::Left{b[4], b[5]}; break;
    case 0x20:
      // Two names side by side, bytes 8 to 15 for the guild and 16 to 26 for the player, so 27
      // bytes are needed.
      if (n >= 27)
        return ev::SwitchInfo{be16(b, 4), b[6] != 0, b[7], text_from_padded(b.subspan(8, 8)), text_from_padded(b.subspan(16, 11))};
      break;
    default: break;
  }
  return std::nullopt;
}

std::optional<WarEvent> b7(std::span<const std::uint8_t> b) {
  const std::size_t n = b.size();
  if (b[3] == 0x00 && n >= 8) return ev::Machine{b[4], b[5], be16(b, 6)};
  if (b[3] == 0x01 && n >= 10) return ev::Fire{b[4], be16(b, 5), b[7], b[8], b[9]};
  if (b[3] == 0x02 && n >= 7) return ev::Incoming{b[4], b[5], b[6]};
  return std::nullopt;
}

}  // namespace

std::string text_from_padded(std::span<const std::uint8_t> bytes) { return net::padded_text(bytes); }

std::optional<WarEvent> parse_war_packet(std::span<const std::uint8_t> b) {
  if (b.size() < 4) return std::nullopt;
  if (c1(b[0])) {
    if (b[2] == 0xB2) return b2(b);
    if (b[2] == 0xB7) return b7(b);
    if (b[2] == 0xB9 && b[3] == 0x01 && b.size() >= 7) return ev::Build{be16(b, 4), b[6]};
    return std::nullopt;
  }
  if (!c2(b[0])) return std::nullopt;
  if (b[3] == 0xB6 && b.size() >= 8) {
    // The announced count is capped by the whole pairs present: 13 bytes that announce 10 give (13
    // - 8) / 2 = 2 entries, and the odd byte is dropped. A count of 0 still yields an event, with
    // an empty list.
    const std::size_t count = std::min<std::size_t>(net::le32(b, 4), (b.size() - 8) / 2);
    ev::Members m;
    for (std::size_t i = 0; i < count; ++i) m.list.push_back({b[8 + 2 * i], b[9 + 2 * i]});
    return m;
  }
  if (b[3] == 0xBB && b.size() >= 5) {
    // Capped like the list above, but with a one-byte count and three bytes an entry: 12 bytes
    // hold at most (12 - 5) / 3 = 2.
    const std::size_t count = std::min<std::size_t>(b[4], (b.size() - 5) / 3);
    ev::Npcs m;
    for (std::size_t i = 0; i < count; ++i) m.list.push_back({b[5 + 3 * i], b[6 + 3 * i], b[7 + 3 * i]});
    return m;
  }
  return std::nullopt;
}

std::string war_event_text(const WarEvent& event) {
  // One overload for each alternative and no catch-all, so a new event in WarEvent does not
  // compile until it gets its text here. The uint8_t fields come out as numbers, not characters.
  struct V {
    std::string operator()(const ev::Lever& e) const { return fmt::format("Lever({}, {})", e.granted, e.lever); }
    std::string operator()(const ev::Operate& e) const { return fmt::format("Operate({}, {}, {})", e.granted, e.open, e.gate); }
    std::string operator()(const ev::Gate& e) const { return fmt::format("Gate({}, {})", e.open, e.gate); }
    std::string operator()(const ev::Switch& e) const { return fmt::format("Switch({}, {}, {})", e.switch_index, e.user, e.state); }
    std::string operator()(const ev::Seal& e) const { return fmt::format("Seal({}, {})", e.kind, e.ms); }
    std::string operator()(const ev::Crown& e) const { return fmt::format("Crown({})", e.state); }
    std::string operator()(const ev::Battle& e) const { return fmt::format("Battle({})", e.running); }
    std::string operator()(const ev::Process& e) const { return fmt::format("Process({}, \"{}\")", e.result, e.name); }
    std::string operator()(const ev::Side& e) const { return fmt::format("Side({})", e.side); }
    std::string operator()(const ev::Command& e) const {
      return fmt::format("Command({}, {}, {}, {})", e.group, e.x, e.y, e.order);
    }
    std::string operator()(const ev::Left& e) const { return fmt::format("Left({}, {})", e.hours, e.minutes); }
    std::string operator()(const ev::SwitchInfo& e) const {
      return fmt::format("SwitchInfo({}, {}, {}, \"{}\", \"{}\")", e.switch_index, e.held, e.extra, e.guild, e.player);
    }
    std::string operator()(const ev::Members& e) const { return fmt::format("Members({})", e.list.size()); }
    std::string operator()(const ev::Npcs& e) const { return fmt::format("Npcs({})", e.list.size()); }
    std::string operator()(const ev::Machine& e) const { return fmt::format("Machine({}, {}, {})", e.granted, e.kind, e.catapult); }
    std::string operator()(const ev::Fire& e) const {
      return fmt::format("Fire({}, {}, {}, {}, {})", e.hit, e.catapult, e.stone, e.x, e.y);
    }
    std::string operator()(const ev::Incoming& e) const { return fmt::format("Incoming({}, {}, {})", e.stone, e.x, e.y); }
    std::string operator()(const ev::Build& e) const { return fmt::format("Build({}, {})", e.stone, e.step); }
  };
  return std::visit(V{}, event);
}

std::uint8_t siege_side_of(std::span<const std::uint8_t> buffs) {
  // The search goes by buff number, not by list position: the list 16, 14 gives side 1, because 14
  // is tried first.
  for (std::uint8_t b = 14; b <= 17; ++b)
    if (std::find(buffs.begin(), buffs.end(), b) != buffs.end()) return static_cast<std::uint8_t>(b - 13);
  return 0;
}

}  // namespace orv::siege_war
