// The siege war's packets applied to War, and the process-wide flags that follow it.
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "siege/log_target.hpp"
#include "siege/war_systems.hpp"
#include "siege_war/siege_war.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "world/terrain/terrain_map.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace orv::siege_war {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;
using siege::kLog;
constexpr engine::Color kRefused = ui::rgb255(255, 30, 0);

// Seconds since the start, or 0 without a Time resource. Boxes, orders and the time left are
// stamped with this value.
float clock_now(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

// Does nothing when the Panes resource is absent, so packets can be applied before the interface
// exists.
void close_pane(engine::World& world, std::string_view pane) {
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->close(pane);
}
void open_right(engine::World& world, std::string_view pane) {
  if (auto* panes = world.get_resource_mut<ui::Panes>()) panes->open_right(pane);
}
void notice(engine::World& world, std::uint32_t text) {
  if (auto* chat = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*chat, game_text(text), kRefused);
}
void sound(engine::World& world, std::string path) { world.write(audio::Sfx{std::move(path)}); }

// Whether the event would only repeat what War holds (kept out of the log).
bool repeats(const War& war, const WarEvent& e) {
  if (const auto* g = std::get_if<ev::Gate>(&e)) {
    const auto it = war.gates.find(g->gate);
    return it != war.gates.end() && it->second == (g->open ? 1 : 0);
  }
  if (const auto* s = std::get_if<ev::SwitchInfo>(&e)) {
    const auto it = war.switch_holders.find(s->switch_index);
    // A report of a free switch is a repeat when no holder is recorded for it.
    if (!s->held) return it == war.switch_holders.end();
    return it != war.switch_holders.end() && it->second == Holder{s->guild, s->player, s->extra};
  }
  // The two lists count as repeats whatever they contain. They are still applied, just not logged.
  return std::holds_alternative<ev::Members>(e) || std::holds_alternative<ev::Npcs>(e);
}

// Handles one event; the chain tests the variant's alternatives, and at most one branch runs. It
// writes War, opens or closes panes, and sends out sounds and chat lines. The process-wide flags
// are left to follow_flags, once the whole batch is applied.
void apply(engine::World& world, const WarEvent& e, float now) {
  War& war = world.resource_mut<War>();
  auto box = [&](std::vector<std::string> lines, float seconds) { show_war_box(world.resource_mut<War>(), std::move(lines), seconds, now); };
  if (const auto* x = std::get_if<ev::Lever>(&e)) {
    // A refused request leaves War and the panes as they were.
    if (x->granted != 1) return;
    // draw_lever_window draws nothing without this value, so it is set along with opening the
    // pane.
    war.lever = x->lever;
    open_right(world, kLeverPane);
  } else if (const auto* x = std::get_if<ev::Operate>(&e)) {
    // An operate answer changes the recorded gate only when granted, whereas a gate report is
    // taken as it comes.
    if (x->granted == 1) war.gates[x->gate] = x->open ? 1 : 0;
  } else if (const auto* x = std::get_if<ev::Gate>(&e)) {
    war.gates[x->gate] = x->open ? 1 : 0;
  } else if (const auto* x = std::get_if<ev::Switch>(&e)) {
    if (x->state == 0) {
      war.switch_holders.erase(x->switch_index);
      box({game_text(1484)}, 3.0f);
    } else if (x->state == 1) {
      box({game_text(1485)}, 3.0f);
    } else {
      // The packet carries only indexes. If no actor with that index is in the world, a line
      // without the user's name or a stock name for the switch is shown instead.
      const auto user = actor_name_by_index(world, x->user);
      const auto sw = actor_name_by_index(world, x->switch_index);
      box({user ? game_text_fmt(1486, {*user}) : game_text(1487), game_text_fmt(1488, {sw ? *sw : game_text(1981)})}, 3.0f);
    }
  } else if (const auto* x = std::get_if<ev::Seal>(&e)) {
    // Whole seconds, held at 59 for the text: 12500 ms gives 12, and 75000 ms gives 59.
    const std::uint32_t seconds = std::min<std::uint32_t>(x->ms / 1000, 59);
    if (x->kind == 0) {
      box({game_text_fmt(1980, {game_text(1489), seconds})}, 30.0f);
      // The box is made for 30 s and its start is then moved back by the time already spent. With
      // ms at 12000 it starts 12 s in the past and has 18 s left. The cap at 30000 keeps the shift
      // within the box's length. show_war_box has just filled message_box, so the access is valid.
      world.resource_mut<War>().message_box->start -= static_cast<float>(std::min<std::uint32_t>(x->ms, 30000)) / 1000.0f;
    } else if (x->kind == 1) {
      box({game_text(1490)}, 3.0f);
    } else if (x->kind == 2) {
      box({game_text_fmt(1980, {game_text(1491), seconds})}, 3.0f);
    } else {
      box({game_text(x->kind == 3 ? 1492 : 1982)}, 3.0f);
    }
  } else if (const auto* x = std::get_if<ev::Crown>(&e)) {
    // Only state 0 opens the crown; each other state closes it.
    war.crown_open = x->state == 0 ? 1 : 0;
    if (x->state == 0) sound(world, "Sound/BattleCastle/oProtectionDis.wav");
    box({game_text(x->state == 0 ? 1493 : x->state == 1 ? 1494 : 1495)}, 3.0f);
  } else if (const auto* x = std::get_if<ev::Battle>(&e)) {
    war.battle = x->running ? 1 : 0;
    // A starting battle changes nothing else. The end clears the time left, side, crown, switch
    // holders and orders, and closes the siege frame; gates and build steps are kept.
    if (x->running) return;
    war.time_left.reset();
    war.crown_open = 0;
    war.side = 0;
    war.switch_holders.clear();
    war.orders.clear();
    close_pane(world, kFramePane);
  } else if (const auto* x = std::get_if<ev::Process>(&e)) {
    if (auto* chat = world.get_resource_mut<chat::ChatLog>())
      chat::add_chat_message(*chat, chat::ChatKind::System, "", "", game_text_fmt(x->result == 0 ? 1496 : 1497, {x->name}));
  } else if (const auto* x = std::get_if<ev::Side>(&e)) {
    war.side = x->side;
  } else if (const auto* x = std::get_if<ev::Command>(&e)) {
    // Each group has at most one order. The old one is removed and the new one goes to the end
    // with a fresh time.
    std::erase_if(war.orders, [&](const Order& o) { return o.group == x->group; });
    war.orders.push_back({x->group, x->x, x->y, x->order, now});
  } else if (const auto* x = std::get_if<ev::Left>(&e)) {
    // Kept in minutes with the moment of arrival, so 1 hour 30 is stored as 90 and a reader can
    // work out how much has passed since.
    war.time_left = TimeLeft{x->hours * 60u + x->minutes, now};
  } else if (const auto* x = std::get_if<ev::SwitchInfo>(&e)) {
    // insert_or_assign replaces the holder when a switch passes straight from one player to
    // another.
    if (x->held) war.switch_holders.insert_or_assign(x->switch_index, Holder{x->guild, x->player, x->extra});
    else war.switch_holders.erase(x->switch_index);
  } else if (const auto* x = std::get_if<ev::Members>(&e)) {
    war.members = x->list;
  } else if (const auto* x = std::get_if<ev::Npcs>(&e)) {
    war.npcs = x->list;
  } else if (const auto* x = std::get_if<ev::Machine>(&e)) {
    if (x->granted == 1) {
      // The target starts at 0, meaning none chosen; the fire button stays dead until one is
      // picked.
      war.catapult = Catapult{x->catapult, x->kind, 0};
      open_right(world, kCatapultPane);
    } else {
      notice(world, 1458);
    }
  } else if (const auto* x = std::get_if<ev::Fire>(&e)) {
    if (x->hit != 0) {
      ORV_LOG(info, kLog, "siege_war: our catapult ({}) fired at [{}, {}]", x->stone, x->x, x->y);
      sound(world, "Sound/BattleCastle/oSWFire.wav");
    } else {
      notice(world, 1459);
    }
  } else if (const auto* x = std::get_if<ev::Incoming>(&e)) {
    ORV_LOG(info, kLog, "siege_war: a stone ({}) is coming down on [{}, {}]", x->stone, x->x, x->y);
  } else if (const auto* x = std::get_if<ev::Build>(&e)) {
    // The top bit is cut off so the key matches the actor index that place_stone_bars looks up:
    // 0x8005 is stored as 5.
    war.builds[x->stone & 0x7FFF] = x->step;
  }
}

// Copies War's state into flags that live outside the world. Runs after each batch of packets and
// also when none came, so a map change alone is enough to update them.
void follow_flags(engine::World& world) {
  const War& war = world.resource<War>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const bool on_field = war.battle != 0 && map && map->record.map == kSiegeMap;
  set_siege_battle(war.battle != 0);
  // The swap hands back the old value, so the log line and the closing of the frame happen once
  // per change and not on each call.
  const bool was = swap_siege_on_field(on_field);
  if (was != on_field) {
    ORV_LOG(info, kLog, "siege_war: the siege frame {} TAB", on_field ? "takes" : "gives back");
    if (!on_field) close_pane(world, kFramePane);
  }
  // An open crown counts only on the siege field; leaving the map turns the flag off while War
  // keeps its own value.
  set_crown_open(war.crown_open != 0 && on_field);
}

}  // namespace

// The bytes are logged in hex even when there is no server or it is offline; only the sending
// depends on the connection.
void send_war_packet(const net::Server* server, std::string_view label, std::span<const std::uint8_t> bytes) {
  std::vector<std::string> hex;
  for (std::uint8_t b : bytes) hex.push_back(fmt::format("{:02X}", b));
  ORV_LOG(info, kLog, "siege_war: {} ([{}])", label, fmt::join(hex, ", "));
  if (server && net::is_online(*server)) net::send_packet(*server, net::Packet(bytes.begin(), bytes.end()));
}

// There is one box at a time: a new one replaces the last, even if its time has not run out. The
// lines are quoted for the log first, since they are moved into the box afterwards.
void show_war_box(War& war, std::vector<std::string> lines, float seconds, float now) {
  std::vector<std::string> quoted;
  for (const std::string& l : lines) quoted.push_back(fmt::format("\"{}\"", l));
  ORV_LOG(info, kLog, "siege_war: box [{}] for {} s", fmt::join(quoted, ", "), seconds);
  war.message_box = WarBox{std::move(lines), now, seconds};
}

// Scans all actors and returns a copy of the first matching name. The top bit of the index is
// ignored, as for the build steps.
std::optional<std::string> actor_name_by_index(engine::World& world, std::uint16_t index) {
  const std::uint16_t wanted = index & 0x7FFF;
  for (auto [e, a] : world.query<const actors::Actor>())
    if (a.index == wanted) return a.name;
  return std::nullopt;
}

// Makes sure War exists, parses the raw packets, then applies them in the order they came. Packets
// that parse_war_packet does not accept are passed over.
void read_war_packets(engine::World& world) {
  world.init_resource<War>();
  // Parsing is finished before anything is applied, because apply changes the world the packets
  // are read from.
  std::vector<WarEvent> events;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event))
      if (auto e = parse_war_packet(raw->bytes)) events.push_back(std::move(*e));
  // One time for the whole batch, so events that arrive together carry the same stamp.
  const float now = clock_now(world);
  for (const WarEvent& e : events) {
    if (!repeats(world.resource<War>(), e)) ORV_LOG(info, kLog, "siege_war: {}", war_event_text(e));
    apply(world, e, now);
  }
  follow_flags(world);
}

// Replacing War alone would leave the outside flags at their old values until follow_flags next
// ran, so they are cleared here as well.
void reset_war(engine::World& world) {
  world.insert_resource(War{});
  set_siege_battle(false);
  swap_siege_on_field(false);
  set_crown_open(false);
}

}  // namespace orv::siege_war
