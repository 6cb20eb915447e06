/*
 * Turns network events into the Events state that the event boxes are painted from. update_events
 * works in a fixed order: clear on a map switch, forget windows whose pane was closed, show a
 * waiting result, then hand each NetEvent to raw_packet or parsed_event. Since results are shown
 * before packets are read, one that arrives now appears in the next frame at the earliest. The
 * handlers share an EventFrame with the world, the time and the current map.
 */
#include "events/event_packets.hpp"

#include "effects/events/event_result_entries.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "event_times/event_times.hpp"
#include "events/event_frame.hpp"
#include "events/event_texts.hpp"
#include "events/log_target.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "npc/talk.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "windows_core/ask.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>

namespace orv::events {
namespace {



std::string debug_map(const std::optional<std::uint16_t>& m) { return m ? fmt::format("Some({})", *m) : "None"; }

std::optional<std::uint16_t> event_map_of(std::uint16_t map) {
  return is_event_map(map) ? std::optional<std::uint16_t>(map) : std::nullopt;
}

void tell(engine::World& world, std::string text) { world.resource_mut<ui::Asks>().tell(std::move(text)); }

// The entry answer's box text, by result and code; empty: no box.
std::string entry_text(std::uint8_t code, std::uint8_t r) {
  // The code picks the event's name and the number used in text 853: 0x9A with result 5 gives text
  // 853 filled with text 56 and 10. For 0x90 that number goes unused.
  const std::uint32_t name = code == 0x90 ? 39 : code == 0x9A ? 56 : 57;
  const std::uint32_t n = code == 0x90 ? 0 : code == 0x9A ? 10 : 100;
  const std::string event = item_info::game_text(name);
  switch (r) {
    case 1: return event_text(code == 0x90 ? 677 : 854);
    case 2: return code == 0x90 ? event_text(678) : event_text(852, {event});
    case 3: return event_text(686);
    case 4: return event_text(687);
    case 5: return code == 0x90 ? event_text(679) : event_text(853, {event, n});
    case 6: return code == 0x90 ? event_text(2043, {event}) : event_text(867, {6});
    case 7:
      if (code == 0x9A) return event_text(2043, {event});
      return code == 0xAF ? event_text(423) : std::string();
    case 8: return code == 0xAF ? event_text(2043, {event}) : std::string();
    default: return {};
  }
}

void entry_answer(EventFrame& f, std::uint8_t code, std::span<const std::uint8_t> p) {
  std::uint8_t r = byte_at(p, 3);
  // 0xAF carries a sub-code at index 3, and its result sits one byte later.
  if (code == 0xAF) {
    if (p[3] != 1) return;
    r = byte_at(p, 4);
  }
  if (auto* panes = f.world.get_resource_mut<ui::Panes>()) panes->close("ev_enter");
  ORV_LOG(info, kLog, "events: enter result {:02X} {}", code, r);
  // Must match the cases of entry_text that return a text; any other result, such as 0, closes the
  // window without a message.
  const bool listed = r >= 1 && (r <= 6 || (r == 7 && code != 0x90) || (r == 8 && code == 0xAF));
  if (listed) tell(f.world, entry_text(code, r));
}

void open_time(EventFrame& f, std::span<const std::uint8_t> p) {
  ORV_LOG(info, kLog, "events: open time, event {} at {}:{}", byte_at(p, 3), byte_at(p, 4), byte_at(p, 6));
  if (event_times::answer_pending()) return;
  switch (p[3]) {
    case 1:
      tell(f.world, p.size() == 4 || p[4] == 0 ? event_text(643) : event_text(644, {p[4]}));
      break;
    case 2:
      tell(f.world, byte_at(p, 4) != 0 ? event_text(851, {p[4], item_info::game_text(56)}) : event_text(850, {item_info::game_text(56)}));
      break;
    case 4: {
      // Bytes 4 and 6 make one number, high part first, with byte 5 apart from it: 0 and 90 give
      // 90, told as 1 (text 1164) and 30 (text 851). Below 60 the first text is left out, and 0
      // opens the question instead.
      const std::uint32_t s = std::uint32_t{byte_at(p, 4)} * 256u + (p.size() >= 7 ? p[6] : 0u);
      const std::string castle = item_info::game_text(57);
      if (s == 0) {
        windows::open_ask(f.world.resource_mut<ui::Asks>(), "zaldrin castle", 0,
                          event_text(850, {castle}) + "\n" + event_text(1156, {castle, byte_at(p, 5), 100}));
      } else {
        std::string text = s >= 60 ? event_text(1164, {s / 60}) : std::string();
        tell(f.world, text + event_text(851, {s % 60, castle}));
      }
      break;
    }
    default: break;
  }
}

void match_result(EventFrame& f, std::span<const std::uint8_t> p) {
  const std::uint16_t m = f.map();
  std::optional<EventResult> result = parse_event_result(p, m);
  Events& ev = f.events();
  // Once the hero is out of the match on a Zaldrin map, just a ZaldrinResult counts. It replaces a
  // shown result in place, so the open box is repainted, or else waits as pending; other results
  // are dropped.
  if (is_zaldrin_map(m) && ev.out_of_match) {
    if (result && std::holds_alternative<ZaldrinResult>(*result)) {
      ORV_LOG(info, kLog, "events: Zaldrin Castle box from the server at the death: result {}", debug_form(*result));
      if (ev.shown_result) ev.shown_result = std::move(result);
      else ev.pending_result = std::move(result);
    } else {
      ORV_LOG(info, kLog, "events: Zaldrin Castle result after the hero's death skipped: its box came at the death");
    }
    return;
  }
  if (!result) return;
  ORV_LOG(info, kLog, "events: result {}", debug_form(*result));
  ev.pending_result = std::move(result);
}

void raw_packet(EventFrame& f, std::span<const std::uint8_t> p) {
  // entry_answer, open_time and the countdown read p[3] directly and rely on this length check.
  if (p.size() < 4) return;
  const std::uint8_t head = p[0];
  // C2 and C4 packets have their code at index 3, C1 and C3 at index 2.
  if (head == 0xC2 || head == 0xC4) {
    if (p[3] == 0x1F) viewport_gates(f, p);
    return;
  }
  if (head != 0xC1 && head != 0xC3) return;
  const std::uint8_t code = p[2];
  if (code == 0x46 || code == 0x93 || code == 0x9A || code == 0x9B)
    ORV_LOG(info, kLog, "events: packet [{:02X}]", fmt::join(p, ", "));
  switch (code) {
    case 0x0B: invasion_sky(f, p); break;
    case 0x46: tile_rectangles(f, p); break;
    case 0x90:
    case 0x9A:
    case 0xAF: entry_answer(f, code, p); break;
    case 0x91: open_time(f, p); break;
    case 0x92:
      ORV_LOG(info, kLog, "events: countdown {}", p[3]);
      f.events().countdown = std::pair{p[3], f.now};
      break;
    case 0x93: match_result(f, p); break;
    case 0x9B: castle_state(f, p); break;
    case 0xF3:
      if (p[3] == 0x40 && p.size() >= 5 && p[4] == 1) zozadurez_message(f, p);
      break;
    default: break;
  }
}

void parsed_event(EventFrame& f, const net::NetEvent& e) {
  Events& ev = f.events();
  if (const auto* entered = std::get_if<net::EnteredWorld>(&e)) {
    ev.event_map = event_map_of(entered->map);
    ev.last_map = entered->map;
  } else if (const auto* moved = std::get_if<net::Moved>(&e); moved && !moved->who && moved->map) {
    // A move without who is the hero's own. Repeating the last map changes nothing; as a respawn
    // updates last_map alone, a following move to that same map leaves event_map as it was.
    if (ev.last_map == moved->map) return;
    ev.event_map = event_map_of(*moved->map);
    ORV_LOG(info, kLog, "events: match for map {}: {}", *moved->map, debug_map(ev.event_map));
    ev.last_map = moved->map;
  } else if (const auto* respawned = std::get_if<net::Respawned>(&e)) {
    ev.last_map = respawned->map;
  } else if (const auto* talk = std::get_if<net::NpcTalk>(&e); talk && (talk->kind == 4 || talk->kind == 6)) {
    ORV_LOG(info, kLog, "events: entry window {} ({})", talk->kind, talk->kind == 4 ? "Ombrath Court" : "Skarvane Keep");
    // The entry box stands in for the talk: the talk ends here, once, and is gone on the client too.
    const auto* server = f.world.get_resource<net::Server>();
    if (auto* open = f.world.get_resource_mut<windows::Open>()) npc::end_npc_talk(*open, server);
    else if (server) net::send_talk_end(*server);
    // Goes together with opening the pane: update_events clears entry_window in the next frame if
    // ev_enter is not open.
    ev.entry_window = talk->kind;
    if (auto* panes = f.world.get_resource_mut<ui::Panes>()) panes->open_right("ev_enter");
  } else if (const auto* killed = std::get_if<net::Killed>(&e); killed && !killed->victim) {
    hero_died(f);
  }
}

}  // namespace

std::uint16_t current_map_of(const engine::World& world) {
  if (const auto* undrawn = world.get_resource<world::Undrawn>(); undrawn && undrawn->flag != 0) return undrawn->map;
  const auto* map = world.get_resource<world::TerrainMap>();
  return map ? map->record.map : 0;
}

// Reads event_map anew on each call, so a packet sees a map change handled earlier in the same
// pass, while current_map was fixed when the pass began.
std::uint16_t EventFrame::map() const {
  const Events& ev = world.resource<Events>();
  return ev.event_map ? *ev.event_map : current_map;
}

Events& EventFrame::events() const { return world.resource_mut<Events>(); }

std::optional<EventResult> parse_event_result(std::span<const std::uint8_t> p, std::uint16_t map) {
  if (is_court_map(map)) {
    if (p.size() < 5) return std::nullopt;
    CourtResult court{p[3], {}};
    // At most 10 rows are read whatever count p[4] claims, and entries that named_entry_at does
    // not give are left out.
    for (std::size_t i = 0; i < std::min<std::size_t>(p[4], 10); ++i)
      if (const auto entry = effects::named_entry_at(p, i))
        court.rows.push_back({entry->name, static_cast<std::uint32_t>(entry->value1), static_cast<std::uint32_t>(entry->value2),
                              static_cast<std::uint32_t>(entry->value3)});
    return court;
  }
  // The last field starts at byte 25 and takes 4 bytes, hence 29. Byte 4 tells the two forms
  // apart.
  if (p.size() < 29) return std::nullopt;
  const bool won = p[3] != 0;
  if (p[4] == 0xFF && (is_keep_map(map) || is_zaldrin_map(map)))
    return CastleResult{is_zaldrin_map(map), won, static_cast<std::int32_t>(le32_at(p, 17)), le32_at(p, 21), le32_at(p, 25)};
  if (p[4] == 0xFE && is_zaldrin_map(map)) return ZaldrinResult{won, le32_at(p, 21), le32_at(p, 17), le32_at(p, 25)};
  return std::nullopt;
}

void update_events(engine::World& world) {
  Events& seen = world.init_resource<Events>();
  (void)seen;
  bool switched = false;
  for (const auto& m : world.read<world::MapSwitched>()) {
    (void)m;
    switched = true;
  }
  if (switched) {
    ORV_LOG(info, kLog, "events: map switched, event state cleared");
    Events& ev = world.resource_mut<Events>();
    // Everything but the two map fields starts over; losing event_map here would make
    // EventFrame::map fall back to the current map.
    Events fresh;
    fresh.event_map = ev.event_map;
    fresh.last_map = ev.last_map;
    ev = std::move(fresh);
    if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close("ev_enter");
  }
  const auto* panes = world.get_resource<ui::Panes>();
  const auto open = [&](std::string_view pane) { return panes && panes->is_open(pane); };
  // The pane decides: once it is closed, the state behind it goes too. This runs before a pending
  // result is shown and before new packets are read, so a window opened further down is not
  // dropped in the same pass.
  if (world.resource<Events>().entry_window && !open("ev_enter")) world.resource_mut<Events>().entry_window.reset();
  if (world.resource<Events>().shown_result && !open("ev_result")) world.resource_mut<Events>().shown_result.reset();
  const auto* asks = world.get_resource<ui::Asks>();
  // A result waits until the message queue is empty, so it does not come up while a message is
  // still open.
  if ((!asks || asks->queue.empty()) && world.resource<Events>().pending_result) {
    Events& ev = world.resource_mut<Events>();
    ev.shown_result = std::move(ev.pending_result);
    // Moving out of an optional leaves it engaged, so without the reset the moved-from result
    // would be shown again in the next frame.
    ev.pending_result.reset();
    const bool court = std::holds_alternative<CourtResult>(*ev.shown_result);
    if (auto* p = world.get_resource_mut<ui::Panes>()) p->open("ev_result", 205.0f, court ? 60.0f : 100.0f, 230.0f, court ? 348.0f : 207.0f);
  }
  // Copied first, since the handlers change the world while the events are walked.
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) events.push_back(e);
  if (events.empty()) return;
  const auto* time = world.get_resource<engine::Time>();
  EventFrame f{world, time ? time->elapsed_secs : 0.0f, current_map_of(world)};
  for (const net::NetEvent& e : events) {
    if (const auto* raw = std::get_if<net::Raw>(&e)) raw_packet(f, raw->bytes);
    else parsed_event(f, e);
  }
}

}  // namespace orv::events
