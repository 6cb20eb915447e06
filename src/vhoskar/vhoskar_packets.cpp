// The D1 packets of the tower event turned into Vhoskar, VhoskarState and NyratheFx.
#include "actors/actor.hpp"
#include "actors/motion/frame_rules.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "net/wire.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "siege_war/vhoskar_state.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vhoskar/log_target.hpp"
#include "vhoskar/vhoskar.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <fmt/format.h>

#include <vector>

namespace orv::vhoskar {
namespace {

// The whole packet's minimum length, by sub code 00..07.
constexpr std::size_t kMinLength[8] = {12, 5, 6, 6, 5, 8, 7, 6};

// The info box follows a state change: the phases with a count to watch show it.
bool info_box_after_change(std::uint8_t state, std::uint8_t detail) {
  if (state == 3) return detail == 3;
  if (state == 2) {
    // Of these, 4, 9 and 14 are the phases where the box shows text 2182 in place of the monster
    // count.
    switch (detail) {
      case 3: case 4: case 8: case 9: case 13: case 14: return true;
      default: return false;
    }
  }
  return false;
}

// Without a loaded map the answer is 0, which does not match the tower.
std::uint16_t current_map(const engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  return map != nullptr ? map->record.map : 0;
}

// Stops the machine's turn: back to its rest, blending from the turn.
void stop_machine(engine::World& world) {
  for (auto [e, actor, model] : world.query<const actors::Actor, assets::Animated>()) {
    if (!actor.is_monster() || actor.class_number != kMachineClass) continue;
    actors::restart_action(model, 0, model.speed, model.looping);
  }
}

// What the packet handlers share during one update. The time and map are read once, so all packets
// of a batch are handled with the same values.
struct Frame {
  engine::World& world;
  Vhoskar& v;
  float now;
  std::uint16_t map;
};

void state_record(Frame& f, std::span<const std::uint8_t> p) {
  // The 12 bytes required for sub code 0 cover the four-byte time at offset 8. Entry is offered
  // only when byte 6 is exactly 1.
  const Info info{p[4], p[5], p[6] == 1, p[7], net::le32(p, 8)};
  const auto* asks = f.world.get_resource<ui::Asks>();
  // The test on enter asks whether it holds a value, so false, the machine still turning, blocks
  // the record just as true does.
  if ((asks != nullptr && !asks->queue.empty()) || f.v.enter) {
    ORV_LOG(info, kLog, "vhoskar: state info {} ignored (a box is up or the machine turns)", debug_form(info));
    return;
  }
  auto& panes = f.world.resource_mut<ui::Panes>();
  const bool open = panes.is_open(kDialogPane);
  // The remaining time runs down between refreshes: only a change of what the dialog offers is
  // worth a line.
  const bool same = f.v.info && f.v.info->state == info.state && f.v.info->detail == info.detail &&
                    f.v.info->users == info.users && f.v.info->enter == info.enter;
  if (!(open && same))
    ORV_LOG(info, kLog, "vhoskar: state info state {} detail {} enter {} users {} remain {} s", info.state, info.detail,
            info.enter, info.users, info.remain);
  // Stored even when only the time has changed, since the dialog shows that as well.
  f.v.info = info;
  f.v.info_at = f.now;
  if (!open) panes.open(kDialogPane, 205.0f, 20.0f, 230.0f, 267.0f);
}

// Ends the whole attempt: the player is told, the request and the machine's turn are dropped, the
// dialog goes and the talk is closed with the server. Clearing enter matters, because state_record
// ignores records for as long as it is set.
void refusal(Frame& f, std::uint8_t code) {
  const std::uint32_t text = refusal_text(code);
  ORV_LOG(info, kLog, "vhoskar: enter refused ({}): game text {}", code, text);
  f.world.resource_mut<ui::Asks>().tell(item_info::game_text(text));
  f.v.enter.reset();
  stop_machine(f.world);
  f.v.info.reset();
  f.world.resource_mut<ui::Panes>().close(kDialogPane);
  if (const auto* server = f.world.get_resource<net::Server>()) net::send_talk_end(*server);
}

void event_state(Frame& f, std::uint8_t sub, std::uint8_t state, std::uint8_t detail) {
  f.v.state = state;
  f.v.detail = detail;
  // Only sets the wish; apply_tower_walk_map compares it with tower_applied and changes the tiles.
  f.v.tower_open = state == 4 && (detail == 1 || detail == 2);
  if (auto* mirror = f.world.get_resource_mut<VhoskarState>()) *mirror = VhoskarState{f.v.tower_open, state, detail};
  // Sub code 2 only reports the current state, so it leaves the info box as it was and sends no
  // BattleEnd. Sub code 3 is a real change and does both.
  if (sub == 3) {
    if (state == 2 && detail == 16 && f.map == kTowerMap) f.world.write(siege_war::NyratheFx::BattleEnd);
    f.v.info_box = info_box_after_change(state, detail);
  }
  ORV_LOG(info, kLog, "vhoskar: state {} detail {} ({}), info box {}, tower {}", state, detail,
          sub == 2 ? "current" : "change", f.v.info_box, f.v.tower_open ? "open" : "closed");
}

void battle_result(Frame& f, std::uint8_t byte) {
  // A 0 counts in any state, other values only in state 3, where just 1 means success. A 1 in
  // state 2 changes nothing, while a 2 in state 3 shows the failure picture.
  if (byte == 0 || f.v.state == 3) {
    f.v.result = byte == 1;
    f.v.result_at = f.now;
  }
  const char* shown = !f.v.result ? "none" : *f.v.result ? "Success_vhoskr" : "Failure_vhoskr";
  ORV_LOG(info, kLog, "vhoskar: battle result {} in state {}: {}", byte, f.v.state, shown);
}

// Reads its bytes without checks; update_vhoskar has already compared the length with kMinLength
// for this sub code.
void d1_packet(Frame& f, std::span<const std::uint8_t> p) {
  const std::uint8_t sub = p[3];
  switch (sub) {
    case 0: state_record(f, p); break;
    case 1: refusal(f, p[4]); break;
    case 2:
    case 3: event_state(f, sub, p[4], p[5]); break;
    case 4: battle_result(f, p[4]); break;
    case 5:
      // Milliseconds cut to whole seconds: 90500 becomes 90. The arrival time is stored with it,
      // since the info box counts down from that moment.
      f.v.time_limit = net::le32(p, 4) / 1000;
      f.v.time_limit_at = f.now;
      ORV_LOG(info, kLog, "vhoskar: time limit {} s", f.v.time_limit);
      break;
    case 6: {
      const bool storm = p[6] == 0;
      ORV_LOG(info, kLog, "vhoskar: Nyrathe's wide attack {}", storm ? "storm" : "stone rain");
      // The effect is written only on the tower map, though the packet is logged on any.
      if (f.map == kTowerMap) f.world.write(storm ? siege_war::NyratheFx::Storm : siege_war::NyratheFx::StoneRain);
      break;
    }
    case 7:
      if (p[4] != f.v.monsters || p[5] != f.v.players) ORV_LOG(info, kLog, "vhoskar: {} monsters, {} players", p[4], p[5]);
      f.v.monsters = p[4];
      f.v.players = p[5];
      break;
    default: break;
  }
}

}  // namespace

std::string debug_form(const Info& i) {
  return fmt::format("Info {{ state: {}, detail: {}, enter: {}, users: {}, remain: {} }}", i.state, i.detail, i.enter,
                     i.users, i.remain);
}

std::uint32_t refusal_text(std::uint8_t code) {
  switch (code) {
    // These codes follow the text numbers in order, so 2 gives 2172. Code 4 has no case and falls
    // to 2170 like any unknown one.
    case 0: case 1: case 2: return 2170 + code;
    case 3: return 2173;
    case 5: return 569;
    case 6: return 2175;
    case 7: return 2176;
    default: return 2170;
  }
}

// Handles map switches first, then the expiry of the result, then the packets. A packet read in
// the same update as a switch is therefore applied after the reset and is not lost.
void update_vhoskar(engine::World& world) {
  Vhoskar& v = world.resource_mut<Vhoskar>();
  const std::uint16_t map = current_map(world);
  const float now = world.resource<engine::Time>().elapsed_secs;

  bool switched = false;
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) switched = true;
  if (switched) {
    // A switch brings a fresh walk map, so an open tower has to be laid over it again.
    v.tower_applied = false;
    v.result.reset();
    v.result_at = 0.0f;
    v.info.reset();
    v.enter.reset();
    // On arrival at the tower both flags are kept, so a state received before the switch still
    // counts.
    if (map != kTowerMap) {
      v.tower_open = false;
      v.info_box = false;
    }
    world.resource_mut<ui::Panes>().close(kDialogPane);
  }
  // The fade-in takes 3.6 of these seconds, which leaves the picture at full strength for five.
  if (v.result && now - v.result_at > 8.6f) {
    v.result.reset();
    v.result_at = 0.0f;
  }

  // Copied out first: the refusal writes to other resources while the events are read.
  std::vector<std::vector<std::uint8_t>> packets;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&e); raw != nullptr && raw->bytes.size() >= 3 && raw->bytes[0] == 0xC1)
      if (raw->bytes[2] == 0x46 || raw->bytes[2] == 0xD1) packets.push_back(raw->bytes);
  Frame f{world, v, now, map};
  for (const auto& p : packets) {
    if (p[2] == 0x46) {
      if (v.tower_open) v.tower_applied = false;  // the server laid its walls over the map again
      continue;
    }
    // The order matters: the sub code is read only once the packet has four bytes, and it is
    // limited to 7 before it indexes the table of lengths.
    if (p.size() < 4 || p[3] > 7 || p.size() < kMinLength[p[3]]) continue;
    d1_packet(f, p);
  }
}

}  // namespace orv::vhoskar
