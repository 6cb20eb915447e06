// The castle siege answers: decoding, the notices the player must hear, and what each changes.
#include "siege/siege_replies.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"
#include "siege/log_target.hpp"
#include "ui/asks.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace orv::siege {
namespace {

using net::be16;
using net::be32;
using net::be64;
using net::le32;

// Upper bound for the records taken from one list answer, whatever count the packet claims.
constexpr std::size_t kMaxRecords = 200;
// Red marks refusals and failures; blue is kept for result 1 of a registration or a give-up.
constexpr engine::Color kRed = ui::rgb255(255, 30, 0);
constexpr engine::Color kBlue = ui::rgb255(100, 150, 255);

// True for the packet kinds with a one-byte length, where the head code is at offset 2 and the
// sub-code at offset 3. Everything else is treated as a list packet.
bool c1(std::uint8_t h) { return h == 0xC1 || h == 0xC3; }

std::string name_field(std::span<const std::uint8_t> b, std::size_t at, std::size_t width) {
  return net::string_from_field(b, at, width);
}

// Takes six bytes: a big-endian year, then one byte each for month, day, hour and minute. The
// caller must have checked that they are there.
Date date_at(std::span<const std::uint8_t> b, std::size_t at) {
  return Date{be16(b, at), b[at + 2], b[at + 3], b[at + 4], b[at + 5]};
}

// Cuts the list body into records of `size` bytes and decodes each with `read`. The header takes
// nine bytes, with the little-endian count at offsets 5 to 8, so the packet must hold at least
// nine or the subtraction below would wrap around.
template <class T, class F>
std::vector<T> records(std::span<const std::uint8_t> b, std::size_t size, F read) {
  // The smallest of the claimed count, the cap and the whole records present wins. A 65-byte
  // packet claiming five 27-byte records gives (65 - 9) / 27 = 2, and the two bytes left over are
  // ignored.
  const std::size_t count = std::min<std::size_t>({le32(b, 5), kMaxRecords, (b.size() - 9) / size});
  std::vector<T> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(read(b.subspan(9 + i * size, size)));
  return out;
}

// A 27-byte record: six little-endian numbers in the order of the Npc fields, then the alive flag
// at offset 26. Offsets 24 and 25 are not read.
Npc read_npc_record(std::span<const std::uint8_t> r) {
  return Npc{le32(r, 0), le32(r, 4), le32(r, 8), le32(r, 12), le32(r, 16), le32(r, 20), r[26] != 0};
}
// The marks are big-endian here, unlike the numbers of the gate, statue and side records.
RegisteredGuild read_registered_guild(std::span<const std::uint8_t> r) {
  return RegisteredGuild{name_field(r, 0, 8), be32(r, 8), r[12] != 0};
}
// The 8-byte name covers offsets 2 to 9 and the score 10 to 13, which fills the 14-byte record
// exactly.
SideGuild read_side_guild(std::span<const std::uint8_t> r) { return SideGuild{r[0], r[1] != 0, name_field(r, 2, 8), le32(r, 10)}; }

// Decodes the short packets. The caller guarantees four bytes, enough for the head and sub-code;
// each case then checks the length its own fields need before reading. A packet that is too short,
// or has an unknown sub-code, gives none.
std::optional<SiegeReply> decode_c1(std::span<const std::uint8_t> b) {
  const std::size_t n = b.size();
  const std::uint8_t sub = b[3];
  // This head code carries the Tulvarach answers: the entry settings and the result of trying to
  // enter.
  if (b[2] == 0xB9) {
    if (sub == 0x03 && n >= 18) return reply::Hunt{b[4], b[5] != 0, le32(b, 6), le32(b, 10), le32(b, 14)};
    if (sub == 0x05 && n >= 5) return reply::HuntEnter{b[4]};
    return std::nullopt;
  }
  if (b[2] != 0xB2) return std::nullopt;
  switch (sub) {
    case 0x00:
      if (n < 46) break;
      // The three six-byte dates start at 6, 12 and 18, the two names at 24 and 32, and the
      // seconds left at 42, so the last byte read is 45 and 46 bytes are required.
      return reply::Status{b[4], siege::Status{b[5], date_at(b, 6), date_at(b, 12), date_at(b, 18), name_field(b, 24, 8),
                                               name_field(b, 32, 10), be32(b, 42)}};
    case 0x01: if (n >= 5) return reply::Register{b[4]}; break;
    case 0x02: if (n >= 5) return reply::GiveUp{b[4]}; break;
    // The marks sit at offset 13, after eight bytes that are skipped; the mark answer below has
    // them at the same place.
    case 0x03: if (n >= 19) return reply::Registration{b[4], be32(b, 13), b[17] != 0}; break;
    case 0x04: if (n >= 17) return reply::Mark{b[4], be32(b, 13)}; break;
    case 0x05: if (n >= 13) return reply::Buy{b[4], net::le32(b, 5), net::le32(b, 9)}; break;
    case 0x06: if (n >= 21) return reply::Repair{b[4], le32(b, 5), {le32(b, 9), le32(b, 13), le32(b, 17)}}; break;
    case 0x07: if (n >= 21) return reply::Upgrade{b[4], le32(b, 5), {le32(b, 9), le32(b, 13), le32(b, 17)}}; break;
    case 0x08: if (n >= 15) return reply::Taxes{b[4], b[5], b[6], be64(b, 7)}; break;
    case 0x09: if (n >= 10) return reply::TaxChange{b[4], b[5], be32(b, 6)}; break;
    case 0x10: if (n >= 13) return reply::Withdraw{b[4], be64(b, 5)}; break;
    case 0x1F: if (n >= 6) return reply::HuntPublic{b[4], b[5] != 0}; break;
    default: break;
  }
  return std::nullopt;
}

// In list packets the head code is at offset 3, one later than in the short ones, and the byte
// after it is the result where one is kept.
std::optional<SiegeReply> decode_list(std::span<const std::uint8_t> b) {
  // Nine bytes cover the whole header, which `records` relies on; a list with no records is still
  // valid.
  if (b.size() < 9) return std::nullopt;
  switch (b[3]) {
    case 0xB3: return reply::Npcs{b[4], records<Npc>(b, 27, read_npc_record)};
    case 0xB4: return reply::Registered{records<RegisteredGuild>(b, 14, read_registered_guild)};
    case 0xB5: return reply::Sides{b[4], records<SideGuild>(b, 14, read_side_guild)};
    default: return std::nullopt;
  }
}

// Log text only, without zero padding: hour 20 and minute 5 print as "20:5".
std::string date_text(const Date& d) { return fmt::format("{}-{}-{} {}:{}", d.year, d.month, d.day, d.hour, d.minute); }
std::string npc_text(const Npc& n) {
  return fmt::format("Npc {{ number: {}, index: {}, def: {}, regen: {}, max: {}, hp: {}, alive: {} }}", n.number, n.index, n.def,
                     n.regen, n.max, n.hp, n.alive);
}

// The notice's game text for a reply, or none.
using P = std::pair<std::uint32_t, engine::Color>;
// Picks the text number and colour by reply type and result. Most types are silent on result 1,
// while registering and giving up also announce success, in blue.
struct NoticeOf {
    std::optional<P> operator()(const reply::Status& x) const {
      // The same two results that `apply` stores; any other is only a notice and leaves the stored
      // status alone.
      if (x.result == 1 || x.result == 2) return std::nullopt;
      return P{x.result == 3 ? 1501u : x.result == 4 ? 1502u : 1500u, kRed};
    }
    std::optional<P> operator()(const reply::Register& x) const {
      // Results 1 to 8 map to texts 1504 to 1511, so result 4 shows 1507; any result outside that
      // range falls back to 1503.
      return P{x.result >= 1 && x.result <= 8 ? 1503u + x.result : 1503u, x.result == 1 ? kBlue : kRed};
    }
    std::optional<P> operator()(const reply::GiveUp& x) const {
      return P{x.result >= 1 && x.result <= 3 ? 1512u + x.result : 1512u, x.result == 1 ? kBlue : kRed};
    }
    std::optional<P> operator()(const reply::Mark& x) const {
      if (x.result == 1) return std::nullopt;
      return P{x.result == 2 ? 1517u : x.result == 3 ? 1518u : 1516u, kRed};
    }
    std::optional<P> operator()(const reply::Buy& x) const {
      if (x.result == 1) return std::nullopt;
      return P{x.result == 3 ? 1520u : x.result == 4 ? 1616u : 1519u, kRed};
    }
    std::optional<P> operator()(const reply::Repair& x) const {
      if (x.result == 1) return std::nullopt;
      return P{x.result == 3 ? 1520u : 1519u, kRed};
    }
    std::optional<P> operator()(const reply::Upgrade& x) const {
      if (x.result == 1) return std::nullopt;
      // Results 3 to 7 map to texts 1520 to 1524; 0, 2 and anything above 7 share 1519.
      return P{x.result >= 3 && x.result <= 7 ? 1517u + x.result : 1519u, kRed};
    }
    std::optional<P> operator()(const reply::Taxes& x) const { return x.result == 1 ? std::nullopt : std::optional<P>(P{1525, kRed}); }
    std::optional<P> operator()(const reply::TaxChange& x) const { return x.result == 1 ? std::nullopt : std::optional<P>(P{1526, kRed}); }
    std::optional<P> operator()(const reply::Withdraw& x) const { return x.result == 1 ? std::nullopt : std::optional<P>(P{1527, kRed}); }
    // Catches the types without an overload of their own, such as the lists. The Tulvarach answers
    // also end here, because `apply` shows theirs in a box instead.
    std::optional<P> operator()(const auto&) const { return std::nullopt; }
};
std::optional<P> notice_of(const SiegeReply& r) { return std::visit(NoticeOf{}, r); }

// The message is dropped when the world has no Asks resource.
void tell_box(engine::World& world, std::string text) {
  if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->tell(std::move(text));
}

// Without stats the hero counts as having 0 pelk.
std::uint32_t hero_pelk(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->pelk : 0;
}

void open_right(engine::World& world, std::string_view pane) {
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->open_right(pane);
}

// Carries a reply into the Siege resource, opens windows and sends follow-up requests. Siege must
// already exist, which `read_siege_answers` ensures before calling.
void apply(engine::World& world, const SiegeReply& r) {
  const net::Server* server = world.get_resource<net::Server>();
  auto ask_registration = [&] { send_siege_packet(server, "registration state", std::array<std::uint8_t, 4>{0xC1, 0x04, 0xB2, 0x03}); };
  if (const auto* x = std::get_if<reply::Status>(&r)) {
    if (x->result != 1 && x->result != 2) return;
    Siege& s = world.resource_mut<Siege>();
    s.status = x->status;
    // `left` is counted from the moment of sending, so the arrival time is kept beside it; without
    // a clock it is 0.
    const auto* time = world.get_resource<engine::Time>();
    s.status_at = time ? time->elapsed_secs : 0.0f;
    // The flag works once: only the first accepted status after it was set opens the Guardsman's
    // window, on tab 0. Later ones just refresh the data.
    if (s.guard_asked) {
      s.guard_asked = false;
      s.guard_tab = 0;
      open_right(world, kGuardPane);
      ask_registration();
    }
  } else if (const auto* x = std::get_if<reply::Register>(&r)) {
    // The answer says only whether registering worked; the marks and the state come with the
    // registration reply requested here.
    if (x->result == 1) ask_registration();
  } else if (const auto* x = std::get_if<reply::GiveUp>(&r)) {
    if (x->result != 1) return;
    // The old registration is cleared at once, so it doesn't linger until the new answer arrives.
    // The guild list is asked for again too, as this guild's entry may have changed.
    world.resource_mut<Siege>().registration.reset();
    ask_registration();
    send_siege_packet(server, "registered guilds", std::array<std::uint8_t, 3>{0xC1, 0x03, 0xB4});
  } else if (const auto* x = std::get_if<reply::Registration>(&r)) {
    // Stored for every result: anything but 1 means known and not registered, which differs from
    // the empty optional, where nothing is known yet.
    world.resource_mut<Siege>().registration = Registration{x->marks, x->result == 1, x->giving_up};
  } else if (const auto* x = std::get_if<reply::Mark>(&r)) {
    if (x->result == 1 && world.resource<Siege>().registration) world.resource_mut<Siege>().registration->marks = x->marks;
  } else if (std::holds_alternative<reply::Buy>(r) || std::holds_alternative<reply::Repair>(r) ||
             std::holds_alternative<reply::Upgrade>(r)) {
    std::uint8_t result = 0;
    std::uint32_t number = 0;
    std::visit(
        [&](const auto& v) {
          // The visitor is compiled for every reply type, so this keeps the body to those with a
          // `number`. The test above has already limited `r` to those three.
          if constexpr (requires { v.number; }) {
            result = v.result;
            number = v.number;
          }
        },
        r);
    if (result != 1) return;
    // The stored list isn't patched from the reply; the server is asked for it anew, with 2 for
    // statues and 1 for gates, and the answer replaces the whole list.
    send_siege_packet(server, "list again",
                      std::array<std::uint8_t, 4>{0xC1, 0x04, 0xB3, static_cast<std::uint8_t>(number == kStatue ? 2 : 1)});
  } else if (const auto* x = std::get_if<reply::Taxes>(&r)) {
    if (x->result != 1) return;
    Siege& s = world.resource_mut<Siege>();
    s.taxes = Taxes{x->rate1, x->rate2, x->treasury};
    // The rates being edited restart from the server's values, so any unsent change is discarded.
    s.pending_rate1 = x->rate1;
    s.pending_rate2 = x->rate2;
  } else if (const auto* x = std::get_if<reply::TaxChange>(&r)) {
    if (x->result != 1) return;
    // The rates need the tax info; the Tulvarach fee needs only the entry settings (its window
    // never asks for the taxes).
    const Siege& seen = world.resource<Siege>();
    const bool rate = (x->kind == 1 || x->kind == 2) && seen.taxes;
    const bool fee = x->kind == 3 && seen.hunt;
    // Past this point the optional belonging to `kind` is known to hold a value, which the
    // assignments below depend on.
    if (!rate && !fee) return;
    Siege& s = world.resource_mut<Siege>();
    if (x->kind == 1) s.taxes->rate1 = static_cast<std::uint8_t>(x->value);
    else if (x->kind == 2) s.taxes->rate2 = static_cast<std::uint8_t>(x->value);
    else s.hunt->price = s.hunt->fee = x->value;
  } else if (const auto* x = std::get_if<reply::Withdraw>(&r)) {
    if (x->result == 1 && world.resource<Siege>().taxes) world.resource_mut<Siege>().taxes->treasury = x->treasury;
  } else if (const auto* x = std::get_if<reply::HuntPublic>(&r)) {
    if (x->result == 1) {
      if (world.resource<Siege>().hunt) world.resource_mut<Siege>().hunt->is_public = x->is_public;
    } else {
      tell_box(world, item_info::game_text(x->result == 2 ? 1575 : 1627));
    }
  } else if (const auto* x = std::get_if<reply::Npcs>(&r)) {
    // The first record decides which list is replaced, so an empty answer can't be assigned and
    // both lists stay as they were.
    if (x->result != 1 || x->list.empty()) return;
    if (x->list.front().number == kGate) world.resource_mut<Siege>().gates = x->list;
    else if (x->list.front().number == kStatue) world.resource_mut<Siege>().statues = x->list;
  } else if (const auto* x = std::get_if<reply::Registered>(&r)) {
    world.resource_mut<Siege>().registered = x->list;
  } else if (const auto* x = std::get_if<reply::Sides>(&r)) {
    world.resource_mut<Siege>().sides = siege::Sides{x->result, x->list};
  } else if (const auto* x = std::get_if<reply::Hunt>(&r)) {
    // Role 0 has no access: the player gets a message, and neither the settings nor the window
    // change.
    if (x->role == 0) {
      tell_box(world, item_info::game_text(1627));
      return;
    }
    // The price is used twice: as the current price and as the starting value of the fee being
    // edited.
    world.resource_mut<Siege>().hunt = HuntInfo{x->price, x->max, x->unit, x->price, x->role, x->open};
    open_right(world, kTrialsPane);
  } else if (const auto* x = std::get_if<reply::HuntEnter>(&r)) {
    // Only result 0 is reported to the player.
    if (x->result != 0) return;
    const auto& hunt = world.resource<Siege>().hunt;
    // Names lack of money as the reason only when the price is known and higher than the hero's
    // pelk: with a price of 5000, holding 3000 gives text 1628, while exactly 5000 gives 1627.
    tell_box(world, item_info::game_text(hunt && hero_pelk(world) < hunt->price ? 1628 : 1627));
  }
}

}  // namespace

// Recognises the tax notice by its sub-code, which `decode_siege_reply` doesn't handle, and
// returns its type and rate.
std::optional<TaxNotice> decode_tax_notice(std::span<const std::uint8_t> b) {
  if (b.size() < 6 || !c1(b[0]) || b[2] != 0xB2 || b[3] != 0x1A) return std::nullopt;
  return TaxNotice{b[4], b[5]};
}

// Four bytes are needed before either decoder may look at the head and sub-code.
std::optional<SiegeReply> decode_siege_reply(std::span<const std::uint8_t> b) {
  if (b.size() < 4) return std::nullopt;
  return c1(b[0]) ? decode_c1(b) : decode_list(b);
}

// Text for the log line, one form per reply type; the visitor has no catch-all, so a new type in
// the variant fails to compile until it is given one.
std::string reply_text(const SiegeReply& r) {
  struct V {
    std::string operator()(const reply::Status& x) const {
      const siege::Status& s = x.status;
      return fmt::format("Status({}, Status {{ state: {}, start: {}, end: {}, siege: {}, owner: \"{}\", master: \"{}\", left: {} }})",
                         x.result, s.state, date_text(s.start), date_text(s.end), date_text(s.siege), s.owner, s.master, s.left);
    }
    std::string operator()(const reply::Register& x) const { return fmt::format("Register({})", x.result); }
    std::string operator()(const reply::GiveUp& x) const { return fmt::format("GiveUp({})", x.result); }
    std::string operator()(const reply::Registration& x) const {
      return fmt::format("Registration {{ result: {}, marks: {}, giving_up: {} }}", x.result, x.marks, x.giving_up);
    }
    std::string operator()(const reply::Mark& x) const { return fmt::format("Mark({}, {})", x.result, x.marks); }
    std::string operator()(const reply::Buy& x) const { return fmt::format("Buy({}, {}, {})", x.result, x.number, x.index); }
    std::string operator()(const reply::Repair& x) const {
      return fmt::format("Repair({}, {}, {})", x.result, x.number, fmt::join(x.more, ", "));
    }
    std::string operator()(const reply::Upgrade& x) const {
      return fmt::format("Upgrade({}, {}, {})", x.result, x.number, fmt::join(x.more, ", "));
    }
    std::string operator()(const reply::Taxes& x) const {
      return fmt::format("Taxes({}, {}, {}, {})", x.result, x.rate1, x.rate2, x.treasury);
    }
    std::string operator()(const reply::TaxChange& x) const { return fmt::format("TaxChange({}, {}, {})", x.result, x.kind, x.value); }
    std::string operator()(const reply::Withdraw& x) const { return fmt::format("Withdraw({}, {})", x.result, x.treasury); }
    std::string operator()(const reply::HuntPublic& x) const { return fmt::format("HuntPublic({}, {})", x.result, x.is_public); }
    std::string operator()(const reply::Npcs& x) const {
      std::vector<std::string> list;
      for (const Npc& n : x.list) list.push_back(npc_text(n));
      return fmt::format("Npcs({}, [{}])", x.result, fmt::join(list, ", "));
    }
    std::string operator()(const reply::Registered& x) const {
      std::vector<std::string> list;
      for (const RegisteredGuild& g : x.list)
        list.push_back(fmt::format("RegisteredGuild {{ name: {}, marks: {}, giving_up: {} }}", engine::debug_quoted(g.name), g.marks,
                                   g.giving_up));
      return fmt::format("Registered([{}])", fmt::join(list, ", "));
    }
    std::string operator()(const reply::Sides& x) const {
      std::vector<std::string> list;
      for (const SideGuild& g : x.list)
        list.push_back(fmt::format("SideGuild {{ side: {}, involved: {}, name: {}, score: {} }}", g.side, g.involved,
                                   engine::debug_quoted(g.name), g.score));
      return fmt::format("Sides({}, [{}])", x.result, fmt::join(list, ", "));
    }
    std::string operator()(const reply::Hunt& x) const {
      return fmt::format("Hunt {{ role: {}, open: {}, price: {}, max: {}, unit: {} }}", x.role, x.open, x.price, x.max, x.unit);
    }
    std::string operator()(const reply::HuntEnter& x) const { return fmt::format("HuntEnter({})", x.result); }
  };
  return std::visit(V{}, r);
}

void read_siege_answers(engine::World& world) {
  // Creates Siege with its defaults if it is absent, since the code below fetches it without
  // checking.
  world.init_resource<Siege>();
  // The raw packets are copied out first, so the event reading is over before `apply` starts
  // changing the world.
  std::vector<std::vector<std::uint8_t>> packets;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event)) packets.push_back(raw->bytes);
  for (const std::vector<std::uint8_t>& bytes : packets) {
    // Tried before the general decoder, which would drop this packet as unknown.
    if (const auto notice = decode_tax_notice(bytes)) {
      ORV_LOG(info, kLog, "siege: tax rate type {} {}%", notice->type, notice->rate);
      // Other types are only logged. The rate goes to two places, the Siege resource and the value
      // returned by `notice_tax_rate`, and both must change together.
      if (notice->type == 2) {
        world.resource_mut<Siege>().notice_rate = notice->rate;
        set_notice_tax_rate(notice->rate);
      }
      continue;
    }
    const auto r = decode_siege_reply(bytes);
    if (!r) continue;
    ORV_LOG(info, kLog, "siege: {}", reply_text(*r));
    // The notice depends on the reply alone, so it is posted before the state changes; without a
    // chat log it is still logged.
    if (const auto notice = notice_of(*r)) {
      std::string text = item_info::game_text(notice->first);
      ORV_LOG(info, kLog, "siege: system line \"{}\"", text);
      if (auto* chat = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*chat, std::move(text), notice->second);
    }
    apply(world, *r);
  }
}

}  // namespace orv::siege
