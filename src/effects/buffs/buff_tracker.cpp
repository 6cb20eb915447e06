/*
 * Keeps the Buffs resource in step with the network: effect lists by object number and, apart from
 * them, skill stages. track_buffs gathers the events that matter and applies them in arrival
 * order; raw packets go through on_buff_raw, which picks the layout by head and kind, while
 * leaving view, deaths and the start of skill 58 erase entries. skill_stage_of reads a stage back.
 */
#include "effects/buffs/buff_systems.hpp"
#include "effects/log_target.hpp"
#include "effects/skills/cast_release.hpp"

#include "effects_core/buffs.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orv::effects {
namespace {

using Bytes = std::span<const std::uint8_t>;

// ((b[i] & 0x7F) << 8) | b[i + 1]: an object number as most packets carry it.
std::uint32_t buff_number_be(Bytes p, std::size_t i) { return ((p[i] & 0x7Fu) << 8) | p[i + 1]; }
// The same with the bytes the other way round (character records, nova stages).
std::uint32_t buff_number_le(Bytes p, std::size_t i) { return ((p[i + 1] & 0x7Fu) << 8) | p[i]; }

std::string buff_packet_hex(Bytes p) {
  std::string out = "[";
  for (std::size_t i = 0; i < p.size(); ++i) out += fmt::format("{}{:02X}", i ? ", " : "", p[i]);
  return out + "]";
}

// Moves b to the end of the list, once.
void buff_set(std::vector<std::uint8_t>& list, std::uint8_t b) {
  std::erase(list, b);
  list.push_back(b);
}
void buff_clear(std::vector<std::uint8_t>& list, std::uint8_t b) { std::erase(list, b); }

// A packet of a kind this tracker reads, too short for what it must carry: its step changes
// nothing and writes none of its own lines.
bool buff_packet_short(Bytes p, std::size_t need) { return p.size() < need; }

// The kind is in byte 2 for heads C1 and C3 and in byte 3 for C2. Each branch checks the length
// before it reads its fields and leaves the lists as they are if the packet is short.
void on_buff_raw(Buffs& buffs, Bytes p) {
  if (p.size() < 3) return;
  const std::uint8_t head = p[0];
  const bool c1 = head == 0xC1;
  const bool c2 = head == 0xC2;
  if (c1 && (p[2] == 0x07 || p[2] == 0x1B || p[2] == 0x2D)) {
    ORV_LOG(debug, kLog, "buff packet {}", buff_packet_hex(p));
  }
  if (c1 && p[2] == 0x07) {
    if (buff_packet_short(p, 7)) return;
    // Bytes 0x81 0x2C give 300: the top bit of the first is masked off, so a number with it set
    // and one without it name the same object.
    const std::uint32_t object = buff_number_be(p, 4);
    const bool on = p[3] != 0;
    const std::uint8_t effect = p[6];
    ORV_LOG(info, kLog, "effects: buff {} {} for {}", effect, on ? "on" : "off", object);
    auto& list = buffs.by_index[object];
    if (on) buff_set(list, effect);
    else buff_clear(list, effect);
    return;
  }
  if (c1 && p[2] == 0x1B) {
    if (buff_packet_short(p, 7)) return;
    const std::uint32_t skill = (static_cast<std::uint32_t>(p[3]) << 8) | p[4];
    // 0 stands for a skill without a buff, and then by_index is not touched, so no empty list is
    // made.
    const std::uint8_t effect = buff_of_skill(static_cast<std::uint16_t>(skill)).value_or(0);
    if (effect != 0) buff_clear(buffs.by_index[buff_number_be(p, 5)], effect);
    return;
  }
  if (c1 && p[2] == 0x2D) {
    if (buff_packet_short(p, 17)) return;
    // This kind is applied to the hero's list without reading an object number; byte 8 removes on
    // exactly 1, and any other value adds.
    auto& list = buffs.by_index[kHeroNumber];
    if (p[8] == 1) buff_clear(list, p[16]);
    else buff_set(list, p[16]);
    return;
  }
  if ((c1 || head == 0xC3) && p[2] == 0xBA) {
    // Every stage packet is logged whole, also one too short to carry a stage.
    ORV_LOG(info, kLog, "effects: skill stage {}", buff_packet_hex(p));
    if (buff_packet_short(p, 7)) return;
    const std::uint8_t skill = p[5];
    const std::uint8_t stage = p[6];
    std::uint32_t object = 0;
    // The two skills carry the number in opposite byte order: 300 comes as 2C 01 for 58 and as 01
    // 2C for 40. Other skills store no stage.
    if (skill == 58) object = buff_number_le(p, 3);
    else if (skill == 40) object = buff_number_be(p, 3);
    else return;
    buffs.stages[object] = stage;
    return;
  }
  if (!c2 || p.size() < 4) return;
  if (p[3] == 0x12) {
    if (buff_packet_short(p, 54)) return;
    const std::size_t n = p[53];
    // The count comes from the packet, so the length is checked again before subspan, which must
    // not reach past the end: 3 effects need 57 bytes.
    if (buff_packet_short(p, 54 + n)) return;
    const Bytes effects = p.subspan(54, n);
    const std::uint32_t object = buff_number_le(p, 4);
    if (object == kHeroNumber) {
      // The hero's effects are added to the list already kept; for another object the record
      // replaces the list, so nothing stays from an earlier use of the number.
      auto& list = buffs.by_index[kHeroNumber];
      for (const std::uint8_t b : effects) buff_set(list, b);
    } else {
      buffs.by_index[object].assign(effects.begin(), effects.end());
    }
    return;
  }
  if (p[3] == 0x1F) {
    if (buff_packet_short(p, 25)) return;
    if (p[4] == 0) return;  // no record in it
    const std::size_t n = p[24];
    if (buff_packet_short(p, 25 + n)) return;
    const Bytes effects = p.subspan(25, n);
    const std::uint32_t object = buff_number_be(p, 5);
    ORV_LOG(info, kLog, "effects: summon {} comes with buffs [{}]", object, fmt::join(effects, ", "));
    buffs.by_index[object].assign(effects.begin(), effects.end());
  }
}

// Whether the tracker reads this event at all.
bool buff_event_matters(const net::NetEvent& e) {
  return std::holds_alternative<net::Raw>(e) || std::holds_alternative<net::OutOfView>(e) ||
         std::holds_alternative<net::Killed>(e) || std::holds_alternative<net::SkillUsed>(e);
}

}  // namespace

void track_buffs(engine::World& world) {
  // Copied out so that the reading is over before Buffs is created or changed; a frame without
  // such events returns without touching it.
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    if (buff_event_matters(e)) events.push_back(e);
  }
  if (events.empty()) return;
  Buffs& buffs = world.init_resource<Buffs>();
  world.resource_mut<Buffs>();  // marked changed for every event read, as readers expect
  for (const net::NetEvent& e : events) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, net::Raw>) {
            on_buff_raw(buffs, v.bytes);
          } else if constexpr (std::is_same_v<T, net::OutOfView>) {
            for (const std::uint16_t index : v.indexes) buffs.by_index.erase(index);
          } else if constexpr (std::is_same_v<T, net::Killed>) {
            if (v.victim) buffs.by_index.erase(*v.victim);  // the hero's list is never dropped here
          } else if constexpr (std::is_same_v<T, net::SkillUsed>) {
            // Forgets the stage of the previous cast; a stage packet later in the same frame is
            // applied after this and is kept.
            if (v.skill == 58) {
              buffs.stages.erase(v.caster);
              ORV_LOG(info, kLog, "effects: nova begins on {}", v.caster);
            }
          }
        },
        e);
  }
}

std::optional<std::uint8_t> skill_stage_of(const engine::World& world, std::uint16_t key) {
  const Buffs* buffs = world.get_resource<Buffs>();
  return buffs ? buffs->stage_of(key) : std::nullopt;
}

}  // namespace orv::effects
