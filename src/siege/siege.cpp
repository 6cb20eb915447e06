// The castle siege's plugin, its requests, the button presses and confirmation boxes, and the
// windows' link to the NPC talk.
#include "siege/siege.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "guild_core/guild.hpp"
#include "inventory/inventory.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "npc/talk.hpp"
#include "screen/screen.hpp"
#include "siege/log_target.hpp"
#include "siege_war/guild_lookups.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "windows_core/ask.hpp"
#include "windows_core/open.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <charconv>

namespace orv::siege {
namespace {

// Lives outside the world and can be read without one. Relaxed order is enough for a lone value
// that guards no other data; reset_siege sets it back to 0.
std::atomic<std::uint8_t> g_notice_tax_rate{0};

constexpr std::string_view kAskId = "siege";
constexpr std::string_view kWithdrawField = "withdraw";

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 0x01020304 is written as 04 03 02 01. The castle NPC requests and the Tulvarach
// entry use this order.
void put_le32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// High byte first: 0x01020304 is written as 01 02 03 04. Tax rates, the Tulvarach fee and the
// withdrawal use this order, so the two helpers cannot be swapped.
void put_be32(Bytes& b, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

const net::Server* server_of(const engine::World& world) { return world.get_resource<net::Server>(); }

void send(engine::World& world, std::string_view label, Bytes bytes) { send_siege_packet(server_of(world), label, bytes); }

// The second byte is the length of the whole packet: 4 bytes of head, 8 for number and index, 4
// for each extra value. Buy and repair make 12, improve with two extras makes 20.
void send_npc(engine::World& world, std::string_view label, std::uint8_t sub, const Npc& npc, std::initializer_list<std::uint32_t> more) {
  Bytes b{0xC1, static_cast<std::uint8_t>(12 + 4 * more.size()), 0xB2, sub};
  put_le32(b, npc.number);
  put_le32(b, npc.index);
  for (std::uint32_t v : more) put_le32(b, v);
  send(world, label, std::move(b));
}

void send_tulvarach_entry(engine::World& world, std::uint32_t fee) {
  Bytes b{0xC1, 0x08, 0xB9, 0x05};
  put_le32(b, fee);
  send(world, "enter the Tulvarach", std::move(b));
}

void tell(engine::World& world, std::string text) {
  if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->tell(std::move(text));
}
// Opens a confirmation box whose kind comes back in the answer and selects the branch in
// on_accepted: 1 give up, 2 buy, 3 repair, 11 to 13 improve, 20 taxes, 21 withdraw. A new kind
// needs a branch there.
void ask(engine::World& world, std::int32_t kind, std::string text) {
  if (auto* asks = world.get_resource_mut<ui::Asks>()) windows::open_ask(*asks, kAskId, kind, std::move(text));
}
std::string two(std::uint32_t a, std::uint32_t b) { return item_info::game_text(a) + "\n" + item_info::game_text(b); }

// The number of jewels depends on the present level, which picks the entry: at level 1 a gate
// needs 3 and a statue 5. Levels above 2 use the last entry.
std::uint32_t jewels_for(const Npc& npc, std::uint32_t level) {
  constexpr std::array<std::uint32_t, 3> gate{2, 3, 4}, statue{3, 5, 7};
  const auto& t = npc.number == kGate ? gate : statue;
  return t[std::min<std::uint32_t>(level, 2)];
}

std::uint32_t improve_price(std::uint8_t kind) { return kind == 1 ? 3000000 : kind == 2 ? 5000000 : 1000000; }

// A gate has no title of its own for kind 2, matching improve_level, which refuses that kind for
// gates.
std::uint32_t improve_title(const Npc& npc, std::uint8_t kind) {
  if (npc.number == kGate) return kind == 1 ? 1556 : 1555;
  return kind == 1 ? 1614 : kind == 2 ? 1615 : 1613;
}

std::string_view trimmed(std::string_view s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Handles one pressed control. Tab changes, picks and pending values are set on the spot and some
// requests go straight out, while giving up, buying, repairing, improving, taxes and withdrawals
// first open a box and are sent by on_accepted.
void on_press(engine::World& world, const Ctl& c) {
  ORV_LOG(info, kLog, "siege: {}", ctl_text(c));
  const Siege& s = world.resource<Siege>();
  if (const auto* t = std::get_if<ctl::GuardTab>(&c)) {
    world.resource_mut<Siege>().guard_tab = t->tab;
    // Tab 2 asks for a list that depends on the siege's state: registered guilds in states 1 to 3,
    // siege guilds in 5 and 6. In other states, or before the status is known, nothing is asked.
    if (t->tab == 2 && s.status) {
      const std::uint8_t state = s.status->state;
      if (state >= 1 && state <= 3) send(world, "registered guilds", {0xC1, 0x03, 0xB4});
      else if (state == 5 || state == 6) send(world, "siege guilds", {0xC1, 0x03, 0xB5});
    }
  } else if (const auto* t = std::get_if<ctl::SeniorTab>(&c)) {
    world.resource_mut<Siege>().senior_tab = t->tab;
  } else if (std::holds_alternative<ctl::Announce>(c)) {
    const auto* stats = world.get_resource<canvas::Stats>();
    // Without Stats the level is unknown and the sign-up is refused like one below 200.
    if (stats && stats->level >= 200) send(world, "sign up", {0xC1, 0x04, 0xB2, 0x01});
    else tell(world, two(1429, 1430));
  } else if (std::holds_alternative<ctl::RegisterMark>(c)) {
    // The slot is optional because 0 is a valid one; with no marks the press does nothing.
    if (const auto first = count_siege_marks(world).first) send(world, "register a mark", {0xC1, 0x05, 0xB2, 0x04, *first});
  } else if (std::holds_alternative<ctl::GiveUp>(c)) {
    ask(world, 1, item_info::game_text(1498));
  } else if (const auto* g = std::get_if<ctl::Gate>(&c)) {
    world.resource_mut<Siege>().gate_pick = g->index;
  } else if (const auto* g = std::get_if<ctl::Statue>(&c)) {
    world.resource_mut<Siege>().statue_pick = g->index;
  } else if (std::holds_alternative<ctl::Buy>(c)) {
    if (const Npc* npc = selected_npc(s)) {
      // The price appears only in the question. The buy request sent afterwards names the NPC and
      // no amount.
      const std::uint32_t price = npc->number == kGate ? 9500000 : 4500000;
      ask(world, 2, item_info::game_text(1612) + "\n" + item_info::game_text_fmt(1617, {with_thousands(price)}));
    }
  } else if (std::holds_alternative<ctl::Repair>(c)) {
    if (const Npc* npc = selected_npc(s))
      ask(world, 3, item_info::game_text(1554) + "\n" + item_info::game_text_fmt(1617, {with_thousands(repair_cost(*npc))}));
  } else if (const auto* i = std::get_if<ctl::Improve>(&c)) {
    const Npc* npc = selected_npc(s);
    if (!npc) return;
    const auto level = improve_level(*npc, i->kind);
    if (!level) return;
    // Kinds 1 to 3 become 11 to 13, keeping them apart from the other boxes; on_accepted takes the
    // 10 off again.
    ask(world, 10 + i->kind,
        item_info::game_text(improve_title(*npc, i->kind)) + "\n" +
            item_info::game_text_fmt(1553, {jewels_for(*npc, *level), with_thousands(improve_price(i->kind))}));
  } else if (const auto* t = std::get_if<ctl::Tax>(&c)) {
    Siege& m = world.resource_mut<Siege>();
    std::uint8_t& rate = t->which == 1 ? m.pending_rate1 : m.pending_rate2;
    // The sum is an int, so stepping down from 0 gives -1 and is clamped to 0 instead of wrapping
    // to 255. The rate stays pending until the taxes are applied and confirmed.
    rate = static_cast<std::uint8_t>(std::clamp(rate + t->step, 0, 3));
  } else if (std::holds_alternative<ctl::ApplyTax>(c)) {
    ask(world, 20, item_info::game_text(1568));
  } else if (std::holds_alternative<ctl::Withdraw>(c)) {
    const auto* fields = world.get_resource<ui::Fields>();
    // An empty or unreadable field reads as 0, and the press then puts the focus into the field
    // instead of asking.
    const std::uint32_t amount = fields ? read_amount(fields->get(kSeniorPane, kWithdrawField)) : 0;
    if (amount == 0) {
      if (auto* f = world.get_resource_mut<ui::Fields>()) f->focus = ui::FieldKey(std::string(kSeniorPane), std::string(kWithdrawField));
    } else {
      ask(world, 21, item_info::game_text(1571) + "\n" + with_thousands(amount));
    }
  } else if (std::holds_alternative<ctl::Enter>(c)) {
    if (!s.hunt) return;
    const HuntInfo hunt = *s.hunt;
    // Any role other than 1 enters with a fee of 0 and skips the checks. Role 1 needs a public
    // hunt and enough pelk for the price; missing Stats count as no pelk.
    if (hunt.role != 1) return send_tulvarach_entry(world, 0);
    if (!hunt.is_public) return tell(world, two(1627, 1629));
    const auto* stats = world.get_resource<canvas::Stats>();
    if ((stats ? stats->pelk : 0) < hunt.price) return tell(world, two(1627, 1628));
    send_tulvarach_entry(world, hunt.price);
  } else if (std::holds_alternative<ctl::Public>(c)) {
    // Asks for the opposite of the current state. The local flag is not changed here.
    if (s.hunt) send(world, "Tulvarach public", {0xC1, 0x05, 0xB2, 0x1F, static_cast<std::uint8_t>(s.hunt->is_public ? 0 : 1)});
  } else if (const auto* f = std::get_if<ctl::Fee>(&c)) {
    if (!s.hunt) return;
    HuntInfo& hunt = *world.resource_mut<Siege>().hunt;
    // A unit of 0 would leave the buttons without effect, so it counts as 1.
    const std::int64_t step = hunt.unit == 0 ? 1 : hunt.unit;
    // Worked out in 64 bits so that it can go below zero before clamping: a fee of 100 with unit
    // 50 and step -3 gives -50, which becomes 0.
    hunt.fee = static_cast<std::uint32_t>(std::clamp<std::int64_t>(hunt.fee + f->step * step, 0, hunt.max));
  } else if (std::holds_alternative<ctl::SetFee>(c)) {
    if (!s.hunt) return;
    // The same request as the tax change in on_accepted, told apart by the last byte: 1 and 2 are
    // the tax rates, 3 is this fee.
    Bytes b{0xC1, 0x09, 0xB2, 0x09, 0x03};
    put_be32(b, s.hunt->fee);
    send(world, "Tulvarach fee", std::move(b));
  }
}

// Sends what the player confirmed. The selection, pending rates and field text are read again now,
// not carried over from when the box opened, so a selection that has vanished sends nothing.
void on_accepted(engine::World& world, std::int32_t kind) {
  const Siege& s = world.resource<Siege>();
  if (kind == 1) {
    send(world, "give up", {0xC1, 0x05, 0xB2, 0x02, 0x01});
  } else if (kind == 2 || kind == 3) {
    if (const Npc* npc = selected_npc(s)) send_npc(world, kind == 2 ? "buy" : "repair", kind == 2 ? 0x05 : 0x06, *npc, {});
  } else if (kind >= 11 && kind <= 13) {
    const Npc* npc = selected_npc(s);
    const auto k = static_cast<std::uint8_t>(kind - 10);
    if (!npc) return;
    // The level is checked again, and the packet names the level to reach: from 1 it asks for 2.
    if (const auto level = improve_level(*npc, k)) send_npc(world, "improve", 0x07, *npc, {k, *level + 1});
  } else if (kind == 20) {
    const std::array<std::pair<std::uint8_t, std::uint8_t>, 2> rates{
        {{s.pending_rate1, s.taxes ? s.taxes->rate1 : std::uint8_t{255}}, {s.pending_rate2, s.taxes ? s.taxes->rate2 : std::uint8_t{255}}}};
    for (std::uint8_t w = 1; w <= 2; ++w) {
      const auto [pending, current] = rates[w - 1];
      // A rate equal to the known one is not sent. While the taxes are unknown there is nothing to
      // compare with, and both go out.
      if (s.taxes && current == pending) continue;
      Bytes b{0xC1, 0x09, 0xB2, 0x09, w};
      put_be32(b, pending);
      send(world, "tax", std::move(b));
    }
  } else if (kind == 21) {
    std::string text;
    if (auto* fields = world.get_resource_mut<ui::Fields>()) {
      // The text is copied before the field is emptied, since the amount is parsed from it below.
      text = std::string(fields->get(kSeniorPane, kWithdrawField));
      fields->set(kSeniorPane, kWithdrawField, {});
    }
    Bytes b{0xC1, 0x08, 0xB2, 0x10};
    put_be32(b, read_amount(text));
    send(world, "withdraw", std::move(b));
  }
}

// Fills all three flags, in the order guard, senior, trials, and tells whether one is set. Without
// panes they are all false.
bool any_pane_open(const ui::Panes* panes, std::array<bool, 3>* flags) {
  const std::array<std::string_view, 3> names{kGuardPane, kSeniorPane, kTrialsPane};
  bool any = false;
  for (std::size_t i = 0; i < 3; ++i) {
    (*flags)[i] = panes && panes->is_open(names[i]);
    any |= (*flags)[i];
  }
  return any;
}

}  // namespace

std::uint8_t notice_tax_rate() { return g_notice_tax_rate.load(std::memory_order_relaxed); }
void set_notice_tax_rate(std::uint8_t rate) { g_notice_tax_rate.store(rate, std::memory_order_relaxed); }

// Gives the log a readable name for a control. The visitor needs an overload for each alternative
// of Ctl, so adding one without its text does not compile.
std::string ctl_text(const Ctl& c) {
  struct V {
    std::string operator()(const ctl::GuardTab& x) const { return fmt::format("GuardTab({})", x.tab); }
    std::string operator()(const ctl::SeniorTab& x) const { return fmt::format("SeniorTab({})", x.tab); }
    std::string operator()(const ctl::Announce&) const { return "Announce"; }
    std::string operator()(const ctl::RegisterMark&) const { return "RegisterMark"; }
    std::string operator()(const ctl::GiveUp&) const { return "GiveUp"; }
    std::string operator()(const ctl::Gate& x) const { return fmt::format("Gate({})", x.index); }
    std::string operator()(const ctl::Statue& x) const { return fmt::format("Statue({})", x.index); }
    std::string operator()(const ctl::Buy&) const { return "Buy"; }
    std::string operator()(const ctl::Repair&) const { return "Repair"; }
    std::string operator()(const ctl::Improve& x) const { return fmt::format("Improve({})", x.kind); }
    std::string operator()(const ctl::Tax& x) const { return fmt::format("Tax({}, {})", x.which, x.step); }
    std::string operator()(const ctl::ApplyTax&) const { return "ApplyTax"; }
    std::string operator()(const ctl::Withdraw&) const { return "Withdraw"; }
    std::string operator()(const ctl::Enter&) const { return "Enter"; }
    std::string operator()(const ctl::Public&) const { return "Public"; }
    std::string operator()(const ctl::Fee& x) const { return fmt::format("Fee({})", x.step); }
    std::string operator()(const ctl::SetFee&) const { return "SetFee"; }
  };
  return std::visit(V{}, c);
}

// Logs the label and at most the first six bytes, then sends only when a server is there and
// online. The log line is written either way, so it does not prove that the packet left.
void send_siege_packet(const net::Server* server, std::string_view label, std::span<const std::uint8_t> bytes) {
  std::vector<std::string> head;
  for (std::size_t i = 0; i < bytes.size() && i < 6; ++i) head.push_back(fmt::format("{:02X}", bytes[i]));
  ORV_LOG(info, kLog, "siege: {} ([{}])", label, fmt::join(head, ", "));
  if (server && net::is_online(*server)) net::send_packet(*server, net::Packet(bytes.begin(), bytes.end()));
}

// Points into the list of the open tab: gates on tab 0, statues on tab 1. It is null on other tabs
// and when the pick is past the end, as after the lists are cleared. The pointer must not be kept
// across a change of those lists.
const Npc* selected_npc(const Siege& s) {
  if (s.senior_tab == 0) return s.gate_pick < s.gates.size() ? &s.gates[s.gate_pick] : nullptr;
  if (s.senior_tab == 1) return s.statue_pick < s.statues.size() ? &s.statues[s.statue_pick] : nullptr;
  return nullptr;
}

// Gives the present level, 0 to 2, of the chosen improvement; none means it cannot be raised,
// because it is at its top, the kind is unknown, or a gate was asked for kind 2.
std::optional<std::uint32_t> improve_level(const Npc& npc, std::uint8_t kind) {
  if (kind == 1) return npc.def <= 2 ? std::optional<std::uint32_t>(npc.def) : std::nullopt;
  if (kind == 2) {
    if (npc.number == kGate) return std::nullopt;
    return npc.regen <= 2 ? std::optional<std::uint32_t>(npc.regen) : std::nullopt;
  }
  if (kind != 3) return std::nullopt;
  const auto& life = npc.number == kGate ? kGateLife : kStatueLife;
  // Life has no level of its own, so it is derived from the maximum, testing the highest step
  // first. A maximum of exactly life[1] is level 1, anything below it level 0.
  if (npc.max >= life[3]) return std::nullopt;
  if (npc.max >= life[2]) return 2;
  if (npc.max >= life[1]) return 1;
  return 0;
}

std::uint64_t repair_cost(const Npc& npc) {
  // Life above the maximum counts as nothing missing; the unsigned subtraction would otherwise
  // wrap to a huge cost.
  const std::uint64_t missing = npc.hp > npc.max ? 0 : npc.max - npc.hp;
  // A gate missing 600 life with def 1 costs 600 * 5 + 1000000 = 1003000. A statue missing 600
  // with def 1 and regen 2 costs 1800 + 3000000 = 3001800.
  if (npc.number == kGate) return missing * 5 + std::uint64_t{npc.def} * 1000000;
  return missing * 3 + (std::uint64_t{npc.def} + npc.regen) * 1000000;
}

MarkCount count_siege_marks(const engine::World& world) {
  MarkCount out;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  if (!inventory) return out;
  for (const auto& [slot, item] : inventory->items) {
    // Only slots 12 to 204 are searched. The reported slot counts from 12, so it runs from 0 to
    // 192 and fits the packet's byte.
    if (slot < 12 || slot > 204 || item.group != 14 || item.index != 21 || item.level != 3) continue;
    if (!out.first) out.first = static_cast<std::uint8_t>(slot - 12);
    out.count += item.durability;  // marks stack: the durability byte is the stack's count
  }
  return out;
}

// Reads a typed amount, ignoring outer blanks and commas: "1,250" gives 1250. Empty text, stray
// characters such as "12a" and numbers above 4294967295 give 0, which callers cannot tell from a
// typed 0.
std::uint32_t read_amount(std::string_view text) {
  std::string digits;
  for (char ch : trimmed(text))
    if (ch != ',') digits.push_back(ch);
  std::string_view d = digits;
  // from_chars does not accept a leading plus, so it is removed first.
  if (d.starts_with('+')) d.remove_prefix(1);
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), v);
  if (d.empty() || ec != std::errc{} || end != d.data() + d.size()) return 0;
  return v;
}

// Starts the window that belongs to the NPC being talked to. Kind 13 only asks for the status
// here; kind 12 opens the pane at once and requests its contents.
void open_siege_window(engine::World& world) {
  std::vector<std::uint8_t> kinds;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* talk = std::get_if<net::NpcTalk>(&event)) kinds.push_back(talk->kind);
  for (const std::uint8_t kind : kinds) {
    if (kind == 13) {
      ORV_LOG(info, kLog, "siege: the Guardsman's window, asking the status");
      world.resource_mut<Siege>().guard_asked = true;
      send(world, "status", {0xC1, 0x04, 0xB2, 0x00});
    } else if (kind == 12) {
      ORV_LOG(info, kLog, "siege: the Senior's window");
      Siege& s = world.resource_mut<Siege>();
      // The previous visit's data is dropped before the new requests go out, so the window does
      // not show old gates, statues or taxes while it waits.
      s.gates.clear();
      s.statues.clear();
      s.taxes.reset();
      s.senior_tab = 0;
      if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->open_right(kSeniorPane);
      send(world, "gate list", {0xC1, 0x04, 0xB3, 0x01});
      send(world, "statue list", {0xC1, 0x04, 0xB3, 0x02});
      send(world, "tax info", {0xC1, 0x04, 0xB2, 0x08});
    }
  }
}

// The pressed controls are copied out first, because handling them changes resources and the query
// should be over by then.
void siege_clicks(engine::World& world) {
  std::vector<Ctl> pressed;
  for (auto [e, c, state] : world.query<const Ctl, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (state == engine::Interaction::Pressed) pressed.push_back(c);
  if (pressed.empty()) return;
  if (auto* asks = world.get_resource_mut<ui::Asks>()) asks->swallow = true;
  for (const Ctl& c : pressed) on_press(world, c);
}

// Takes only answers to this module's boxes, and of those only button 1; other buttons drop the
// question without a request.
void siege_ask_answers(engine::World& world) {
  std::vector<std::int32_t> accepted;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == kAskId && a.button == 1) accepted.push_back(a.value);
  for (const std::int32_t kind : accepted) on_accepted(world, kind);
}

// Keeps the talk and the three windows ending together, whichever goes first. The flags in before
// are this system's memory of the last run.
void watch_castle_talk(engine::World& world) {
  std::array<bool, 3>& before = world.local<std::array<bool, 3>>();
  std::array<bool, 3> now{};
  const auto* panes = world.get_resource<ui::Panes>();
  const bool any_now = any_pane_open(panes, &now);
  const auto* open = world.get_resource<windows::Open>();
  const bool talking = open && open->talk;
  const bool any_before = std::any_of(before.begin(), before.end(), [](bool b) { return b; });
  if (!talking && any_now) {
    ORV_LOG(info, kLog, "siege: the talk ended, the windows close");
    auto& p = world.resource_mut<ui::Panes>();
    for (std::string_view name : {kGuardPane, kSeniorPane, kTrialsPane}) p.close(name);
    world.resource_mut<Siege>().hunt.reset();
    // The closed windows must not be remembered as open. If a new talk began by the next run, the
    // branch below would otherwise take them as just closed and end it.
    now = {};
  } else if (talking && !any_now && any_before) {
    ORV_LOG(info, kLog, "siege: window closed, the talk ends");
    // Reached only if a window was open last run. A talk that has just begun, with its window
    // still to come, would otherwise be ended at once.
    npc::end_npc_talk(world.resource_mut<windows::Open>(), server_of(world));
    world.resource_mut<Siege>().hunt.reset();
  }
  before = now;
}

// Works out anew whether the throne takes the hero, only when the guild data has changed. Without
// an own entry the answer is no.
void watch_throne(engine::World& world) {
  const auto* guild = world.get_resource<guild::Guild>();
  if (!guild || !world.resource_changed<guild::Guild>()) return;
  bool seated = false;
  // The hero needs a guild, and must be its master or have an alliance named differently from the
  // guild. A member whose alliance has the guild's own name is refused.
  if (const auto entry = siege_war::own_guild_entry(*guild))
    seated = !entry->guild.empty() &&
             (entry->rank == siege_war::kGuildMaster || (!entry->alliance.empty() && entry->alliance != entry->guild));
  if (seated == world.resource<Throne>().seated) return;
  ORV_LOG(info, kLog, "siege: the throne {} the hero", seated ? "seats" : "refuses");
  world.resource_mut<Throne>().seated = seated;
}

// The notice rate is reset separately because it is not part of the Siege resource.
void reset_siege(engine::World& world) {
  world.insert_resource(Siege{});
  set_notice_tax_rate(0);
}

void SiegePlugin::build(engine::App& app) {
  app.init_resource<Siege>();
  app.init_resource<Throne>();
  app.add_message<net::NetEvent>();
  app.add_message<ui::Answer>();
  // The chain fixes the order: answers come in first and drawing is last, so a frame's changes are
  // in place before the windows are drawn. The talk watch must follow the opening of windows to
  // see them in the same frame.
  app.add_systems(engine::Update, {read_siege_answers, open_siege_window, siege_clicks, siege_ask_answers, watch_castle_talk,
                                   watch_throne, draw_siege_windows})
      .chain()
      .run_if(screen::in_screen(screen::Screen::World));
  app.add_systems(engine::OnExit(screen::Screen::World), reset_siege);
}

}  // namespace orv::siege
