/*
 * Shows when three events open next, in a pane that the H key opens and closes. Opening it marks
 * all three slots as asked and sends the requests; replies fill the slots, and a slot still
 * unanswered after three seconds is filled from a built-in timetable. A slot keeps its opening as
 * a point on the engine clock, so the countdown goes on without further replies. The systems work
 * on one Times resource and run in a fixed order: key, replies, timeout, drawing.
 */
#include "event_times/event_times.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "menu/key_block.hpp"
#include "i18n/text_table.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "npc/window_art.hpp"
#include "screen/screen.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cmath>

namespace orv::event_times {
namespace {

constexpr const char* kLog = "orv_client::event_times";
constexpr std::string_view kPane = "event times";
constexpr double kWaitSecs = 3.0;

// Mirrors whether a slot is still waiting, for callers that have no World at hand. It guards no
// other data, so relaxed ordering is enough.
std::atomic<bool> g_pending{false};

// Opening hours in UTC. Only the first `count` entries are valid: a row with four hours leaves two
// zeros behind, which must not be read as midnight.
struct Timetable {
  std::array<int, 6> hours;
  std::size_t count;
  int open_minutes;
};
// Indexed by slot, as are the event numbers below and the names in the pane.
constexpr std::array<Timetable, 3> kTimetable{{{{3, 9, 15, 21}, 4, 1}, {{2, 6, 10, 14, 18, 22}, 6, 1}, {{1, 5, 9, 13, 17, 21}, 6, 5}}};
// The number an event has in requests and replies. They are not consecutive, so the slot has to be
// looked up.
constexpr std::array<std::uint8_t, 3> kEventNumbers{1, 2, 4};

// Counts the thresholds that the level is strictly above: with 130 and 180 first, level 180 gives
// 1 and level 181 gives 2.
std::uint8_t bracket(std::uint16_t level, std::initializer_list<std::uint16_t> thresholds) {
  std::uint8_t b = 0;
  for (std::uint16_t t : thresholds) b = static_cast<std::uint8_t>(b + (level > t ? 1 : 0));
  return b;
}

// Integer division makes this true for the codes 12 to 19.
bool short_base(std::uint32_t class_code) { return class_code / 4 == 3 || class_code / 4 == 4; }

double engine_now(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs_f64 : 0.0;
}

// Turns minutes from now into a moment on the engine clock: 5 minutes at second 100 is stored as
// 400.
void store(Slot& slot, const OpenState& answer, double now) {
  switch (answer.kind) {
    case OpenState::Kind::Now: slot = {Slot::State::Now, 0.0}; break;
    case OpenState::Kind::NoSchedule: slot = {Slot::State::NoSchedule, 0.0}; break;
    case OpenState::Kind::In: slot = {Slot::State::In, now + 60.0 * answer.minutes}; break;
  }
}

// The vault uses H for its Expanded Vault while it has one.
bool vault_takes_h(const windows::Open& open) {
  // The side is tested first, so it is dereferenced only when the vault is there.
  return windows::side_is(open, "vault") && windows::has_expanded_vault(*open.side);
}

std::uint8_t hero_class_code(const engine::World& world, const canvas::Stats& stats) {
  static const windows::Hero kNoHero;
  const auto* hero = world.get_resource<windows::Hero>();
  return windows::hero_class_code(hero ? *hero : kNoHero, stats.name, stats.class_code);
}

}  // namespace

std::string debug_form(const OpenState& state) {
  switch (state.kind) {
    case OpenState::Kind::Now: return "Now";
    case OpenState::Kind::In: return fmt::format("In({})", state.minutes);
    case OpenState::Kind::NoSchedule: return "NoSchedule";
  }
  return {};
}

bool answer_pending() { return g_pending.load(std::memory_order_relaxed); }
void set_answer_pending(bool pending) { g_pending.store(pending, std::memory_order_relaxed); }

// The short base has lower thresholds: at level 170 it is in bracket 2, the others in bracket 1.
// The result runs from 0 to 5.
std::uint8_t court_bracket(std::uint16_t level, std::uint32_t class_code) {
  return short_base(class_code) ? bracket(level, {110, 160, 210, 260, 310}) : bracket(level, {130, 180, 230, 280, 330});
}
// One threshold more than the court, so 0 to 6: level 170 gives 3 for the short base and 2 for the
// others.
std::uint8_t keep_bracket(std::uint16_t level, std::uint32_t class_code) {
  return short_base(class_code) ? bracket(level, {60, 110, 160, 210, 260, 310}) : bracket(level, {80, 130, 180, 230, 280, 330});
}

// Works out the answer from the clock alone: open now, or minutes until the nearest opening.
OpenState timetable_answer(std::size_t slot, std::int64_t unix_now) {
  const Timetable& table = kTimetable[slot];
  // Midnight UTC of the current day. The double remainder stays positive for times before 1970
  // too: -1 gives 86399, and so a day start of -86400.
  const std::int64_t day = unix_now - ((unix_now % 86400) + 86400) % 86400;
  std::optional<std::int64_t> next;
  // Tomorrow is searched as well, for the hours after the last opening: in slot 0 at 22:30 the
  // next one is 03:00, 270 minutes away.
  for (std::int64_t d = 0; d < 2; ++d)
    for (std::size_t i = 0; i < table.count; ++i) {
      const std::int64_t t = day + d * 86400 + table.hours[i] * 3600;
      // The end is exclusive: an opening of one minute at 03:00 still counts at 03:00:59 but not
      // at 03:01:00.
      if (t <= unix_now && unix_now < t + table.open_minutes * 60) return {OpenState::Kind::Now, 0};
      if (t > unix_now && (!next || t < *next)) next = t;
    }
  if (!next) return {OpenState::Kind::NoSchedule, 0};
  // Rounds up, so 61 seconds are 2 minutes and a single second is 1, never 0.
  return {OpenState::Kind::In, static_cast<std::uint32_t>((*next - unix_now + 59) / 60)};
}

Row row_of(std::size_t slot, const Slot& s, double now) {
  // Begins as the waiting text in colour 0, which stands if no branch below applies.
  Row row{kEventNames[slot], std::string(i18n::tr("event_times.asking_the_server")), 0};
  // A countdown that has run out turns into open by itself, without a new reply.
  if (s.state == Slot::State::Now || (s.state == Slot::State::In && s.at <= now)) {
    row.status = std::string(i18n::tr("event_times.open_now"));
    row.colour = 1;
  } else if (s.state == Slot::State::In) {
    // Rounds up like the timetable: 3601 seconds left are 61 minutes, shown as 1 h 1 min.
    const auto m = static_cast<std::uint32_t>(std::ceil((s.at - now) / 60.0));
    row.status = m >= 60 ? i18n::fill_placeholders(i18n::tr("event_times.in_h_min"), {{"h", m / 60}, {"m", m % 60}})
                         : i18n::fill_placeholders(i18n::tr("event_times.in_min"), {{"m", m}});
    row.colour = 2;
  } else if (s.state == Slot::State::NoSchedule) {
    row.status = std::string(i18n::tr("event_times.no_schedule"));
  }
  return row;
}

void event_times_key(engine::World& world) {
  const auto* keys = world.get_resource<engine::ButtonInput<engine::KeyCode>>();
  if (!keys || !keys->just_pressed(engine::KeyCode::KeyH)) return;
  // While something is being typed, H is a letter and not a command.
  if (const auto* typing = world.get_resource<canvas::Typing>(); typing && (typing->chat_typing || typing->ui_input)) return;
  if (menu::single_keys_blocked(world)) return;
  if (const auto* open = world.get_resource<windows::Open>(); open && vault_takes_h(*open)) return;
  ui::Panes* panes = world.get_resource_mut<ui::Panes>();
  if (!panes) return;
  // Closing succeeds only if the pane was open, which makes the key a toggle. The slots are left
  // alone, so a question still out can be answered or time out.
  if (panes->close(kPane)) {
    ORV_LOG(info, kLog, "event_times: H, closed");
    return;
  }
  panes->open(kPane, 200.0f, 150.0f, 240.0f, 140.0f);
  const double now = engine_now(world);
  Times& times = world.init_resource<Times>();
  // While a slot is asked, its time is that of the question, from which the timeout counts;
  // store() later puts the opening time in the same field.
  for (Slot& s : times.slots) s = {Slot::State::Asked, now};
  const auto* stats = world.get_resource<canvas::Stats>();
  // Without stats, level and class are 0, which leads to bracket 0 for both events.
  const std::uint16_t level = stats ? stats->level : 0;
  const std::uint32_t code = stats ? hero_class_code(world, *stats) : 0;
  const std::uint8_t b1 = court_bracket(level, code), b2 = keep_bracket(level, code);
  if (const auto* server = world.get_resource<net::Server>()) {
    // The fourth byte is the event number and the last one the bracket; the third event is asked
    // with a fixed 1.
    net::send_packet(*server, net::Packet{0xC1, 0x05, 0x91, 0x01, b1});
    net::send_packet(*server, net::Packet{0xC1, 0x05, 0x91, 0x02, b2});
    net::send_packet(*server, net::Packet{0xC1, 0x05, 0x91, 0x04, 0x01});
  }
  // Set at once, so that code running later in this frame already sees it.
  set_answer_pending(true);
  ORV_LOG(info, kLog, "event_times: H, asking the opening state (level {}, {}, {})", b1, b2, 1);
}

void event_times_answers(engine::World& world) {
  // Copied out before anything is written to the world. The size test in the loop covers the
  // highest index read below, p[6].
  std::vector<std::vector<std::uint8_t>> answers;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&e); raw && raw->bytes.size() >= 7 && raw->bytes[0] == 0xC1 && raw->bytes[2] == 0x91)
      answers.push_back(raw->bytes);
  const Times* seen = world.get_resource<Times>();
  if (answers.empty() || !seen) return;
  const double now = engine_now(world);
  for (const std::vector<std::uint8_t>& p : answers) {
    // 3 is one past the last slot and means that no event number matched.
    std::size_t slot = 3;
    for (std::size_t i = 0; i < kEventNumbers.size(); ++i)
      if (kEventNumbers[i] == p[3]) slot = i;
    // Only a waiting slot takes a reply, so a duplicate, or one that comes after the timetable has
    // stepped in, is dropped.
    if (slot == 3 || world.resource<Times>().slots[slot].state != Slot::State::Asked) continue;
    // The third event has a wider value, with the high byte in p[4] and the low byte in p[6]: 1
    // and 44 make 300 minutes. The others use p[4] alone.
    const std::uint32_t v = slot == 2 ? std::uint32_t{p[4]} * 256u + p[6] : p[4];
    // The largest value the field can hold stands for no schedule, so it must be tested before
    // being taken as minutes.
    const std::uint32_t most = slot == 2 ? 0xFFFF : 0xFF;
    const OpenState answer = v == most ? OpenState{OpenState::Kind::NoSchedule, 0}
                             : v == 0  ? OpenState{OpenState::Kind::Now, 0}
                                       : OpenState{OpenState::Kind::In, v};
    ORV_LOG(info, kLog, "event_times: {} reply {}", kEventNames[slot], debug_form(answer));
    store(world.resource_mut<Times>().slots[slot], answer, now);
  }
}

void event_times_timeout(engine::World& world) {
  const Times* seen = world.get_resource<Times>();
  if (!seen) return;
  const double now = engine_now(world);
  for (std::size_t i = 0; i < seen->slots.size(); ++i) {
    const Slot& s = world.resource<Times>().slots[i];
    if (s.state != Slot::State::Asked || now - s.at < kWaitSecs) continue;
    // The timetable needs the time of day and so the system clock, while the waiting is measured
    // on the engine clock.
    const auto unix_now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const OpenState answer = timetable_answer(i, unix_now);
    ORV_LOG(info, kLog, "event_times: no reply for {} in {} s, the 1x timetable says {}", kEventNames[i], 3, debug_form(answer));
    store(world.resource_mut<Times>().slots[i], answer, now);
  }
}

void draw_event_times(engine::World& world) {
  // The rows as last painted, empty while the pane is not on screen.
  std::optional<std::array<Row, 3>>& drawn = world.local<std::optional<std::array<Row, 3>>>();
  const auto* panes = world.get_resource<ui::Panes>();
  const Times* times = world.get_resource<Times>();
  if (!panes || !panes->is_open(kPane) || !times) {
    // Begins the pane anew only once after closing, not on every frame it stays closed.
    if (drawn) {
      drawn.reset();
      ui::Painter::begin(world, npc::bold_font(world), kPane);
    }
    return;
  }
  const double now = engine_now(world);
  std::array<Row, 3> rows;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = row_of(i, times->slots[i], now);
  // The rows hold finished text, so a countdown causes a repaint only when its minute changes.
  if (drawn == rows) return;
  drawn = rows;
  ui::Painter p = ui::Painter::begin(world, npc::bold_font(world), kPane);
  npc::message_back(p, {200.0f, 150.0f, 240.0f, 140.0f}, i18n::tr("event_times.event_times"));
  // Indexed by the colour of a row: 0 waiting or no schedule, 1 open, 2 counting down.
  const engine::Color colours[] = {engine::Color::linear_rgba(0.710f, 0.710f, 0.710f, 1.0f),
                                   engine::Color::linear_rgba(1.0f, 0.784f, 0.314f, 1.0f), engine::colors::white};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float y = 186.0f + 22.0f * static_cast<float>(i);
    p.text(rows[i].name, {214.0f, y, 110.0f}, engine::colors::white, ui::Justify::Left, 8);
    p.text(rows[i].status, {290.0f, y, 136.0f}, colours[rows[i].colour], ui::Justify::Right, 8);
  }
  const engine::Entity close = npc::picture_button(p, "newui_exit_00.OZT", {302.0f, 252.0f, 36.0f, 29.0f}, std::nullopt, 7);
  p.commands.entity(close).insert(ui::Close{kPane});
}

// Runs on every screen, unlike the other systems, and recomputes the flag from the slots, so it
// falls as soon as the last one is settled.
void keep_pending_flag(engine::World& world) {
  const Times* times = world.get_resource<Times>();
  bool asked = false;
  if (times)
    for (const Slot& s : times->slots) asked |= s.state == Slot::State::Asked;
  set_answer_pending(asked);
}

void EventTimesPlugin::build(engine::App& app) {
  app.init_resource<Times>();
  const engine::Condition in_world = screen::in_screen(screen::Screen::World);
  // The order lets a reply fill its slot before the timeout looks at it, and lets the drawing show
  // this frame's result.
  app.add_systems(engine::Update, {event_times_key, event_times_answers, event_times_timeout, draw_event_times})
      .chain()
      .run_if(in_world);
  app.add_systems(engine::Last, keep_pending_flag);
  app.add_systems(engine::OnExit(screen::Screen::World), engine::named("event_times::reset", [](engine::World& w) {
                    // Fresh slots are not waiting, so a reply to a question from before the screen
                    // was left is ignored.
                    w.insert_resource(Times{});
                    set_answer_pending(false);
                  }));
}

}  // namespace orv::event_times
