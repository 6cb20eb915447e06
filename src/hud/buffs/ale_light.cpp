/*
 * Works out from network events when the ale ends, and turns that time into a light on the hero
 * and an entry in BuffClock. light_ale runs the whole path in a frame: note_ale_event moves
 * ale.until, the bag's ale slots are listed again, and the light and clock are then brought in
 * line with until. The events come before the new list, so a falling count is compared with the
 * bag as listed in the previous frame.
 */
#include "hud/buffs/ale_light.hpp"

#include "assets/shading/model_lighting.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "hud/log_target.hpp"
#include "hud_core/buff_clocks.hpp"
#include "inventory/inventory.hpp"
#include "player_core/hero_control.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace orv::hud {
namespace {

constexpr std::uint16_t kSpeedRise = 20;
constexpr orv::Rgb kAleColour{0.9f, 0.5f, 0.5f};
constexpr std::uint8_t kAleGroup = 14, kAleIndex = 9;

// Drinking again sets the full 80 s from now; the time still left is not added.
void ale_drunk_again(Ale& ale, std::uint8_t slot, float now) {
  ale.until = now + kAleSecs;
  ORV_LOG(info, kLog, "hud: ale drunk again from slot {}, {}s from now", slot, kAleSecs);
}

// Points into ale.slots, so the result holds only until the list is next changed. Null means the
// slot held no ale.
const std::pair<std::uint8_t, std::uint8_t>* listed_ale_slot(const Ale& ale, std::uint8_t slot) {
  const auto it = std::ranges::find_if(ale.slots, [slot](const auto& s) { return s.first == slot; });
  return it == ale.slots.end() ? nullptr : &*it;
}

// Rounds down, 79.6 to 79. The test comes first because converting a negative float to an unsigned
// type is undefined.
std::uint32_t ale_whole_secs(float secs) { return secs > 0.0f ? static_cast<std::uint32_t>(secs) : 0u; }

void stamp_ale_clock(engine::World& world, double now, std::uint32_t secs) {
  if (auto* clocks = world.get_resource_mut<BuffClock>()) clocks->clocks[kAleBuff] = ClockEntry{now, secs};
}

}  // namespace

void note_ale_event(Ale& ale, const net::NetEvent& event, float now) {
  if (const auto* speeds = std::get_if<net::Speeds>(&event)) {
    // The first speeds only set the baseline, as there is nothing to compare them with yet.
    if (ale.speeds_seen) {
      // Both speeds must move by exactly 20 in the same message: 100 and 50 becoming 120 and 70
      // starts the ale, while 120 and 50 changes nothing. The sums are computed as int, so they do
      // not wrap at 65535.
      if (speeds->attack == ale.attack + kSpeedRise && speeds->magic == ale.magic + kSpeedRise) ale.until = now + kAleSecs;
      else if (speeds->attack + kSpeedRise == ale.attack && speeds->magic + kSpeedRise == ale.magic) ale.until = 0.0f;
    }
    ale.attack = speeds->attack;
    ale.magic = speeds->magic;
    ale.speeds_seen = true;
    return;
  }
  const auto* raw = std::get_if<net::Raw>(&event);
  // Four bytes are the least that the reads of p[2] and p[3] below need; longer packets check
  // their own size.
  if (raw == nullptr || raw->bytes.size() < 4 || raw->bytes[0] != 0xC1) return;
  const std::vector<std::uint8_t>& p = raw->bytes;
  const std::uint8_t code = p[2];
  // A smaller count is taken as a drink only while an ale already runs. Otherwise the rise in
  // speed has to start it.
  if (code == 0x2A && p.size() >= 5 && now < ale.until) {
    // An item's count changed: an ale stack shrank.
    if (const auto* held = listed_ale_slot(ale, p[3]); held && p[4] < held->second) ale_drunk_again(ale, p[3], now);
  } else if (code == 0x28 && now < ale.until) {
    // An item left its slot: the last ale of a stack.
    if (listed_ale_slot(ale, p[3])) ale_drunk_again(ale, p[3], now);
  } else if (code == 0x29 && p.size() >= 6 && p[3] == 0x00) {
    // The seconds left come low byte first: 0x2C, 0x01 is 44 + 256 = 300.
    ale.until = now + static_cast<float>(p[4] | (p[5] << 8));
  }
}

void light_ale(engine::World& world) {
  Ale& ale = world.init_resource<Ale>();
  const engine::Time* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) note_ale_event(ale, event, now);

  ale.slots.clear();
  if (const auto* bag = world.get_resource<inventory::Inventory>())
    for (const auto& [slot, item] : bag->items)
      if (item.group == kAleGroup && item.index == kAleIndex) ale.slots.emplace_back(slot, item.durability);

  const auto hero = world.single<const player::Player>();
  if (!hero) return;
  const engine::Entity e = std::get<0>(*hero);
  // The light on the hero doubles as the memory of whether the ale was already shown, so a newly
  // spawned hero is lit again while time remains.
  const bool lit = world.has<assets::AbilityLight>(e);
  const float until = ale.until;
  if (!lit && now < until) {
    const std::uint32_t secs = ale_whole_secs(until - now);
    ORV_LOG(info, kLog, "hud: ale lights the hero (0.9, 0.5, 0.5) for {}s", secs);
    world.insert(e, assets::AbilityLight{kAleColour});
    stamp_ale_clock(world, now, secs);
  } else if (lit && now < until) {
    const BuffClock* clocks = world.get_resource<BuffClock>();
    if (clocks == nullptr) return;
    const auto it = clocks->clocks.find(kAleBuff);
    const double end = it == clocks->clocks.end() ? 0.0 : it->second.start + it->second.duration.value_or(0);
    // The clock holds whole seconds, so its end may fall short of until by nearly one: 79.6 s left
    // is stored as 79. The tolerance of 1 s keeps that from stamping the clock every frame, while
    // a renewed ale still passes it.
    if (it == clocks->clocks.end() || std::abs(end - static_cast<double>(until)) > 1.0) {
      const std::uint32_t secs = ale_whole_secs(until - now);
      ORV_LOG(info, kLog, "hud: ale's time left now {}s", secs);
      stamp_ale_clock(world, now, secs);
    }
  } else if (lit) {
    ORV_LOG(info, kLog, "hud: ale light off");
    world.remove<assets::AbilityLight>(e);
    if (auto* clocks = world.get_resource_mut<BuffClock>()) clocks->clocks.erase(kAleBuff);
  }
}

void reset_ale(engine::World& world) {
  // Clears speeds_seen too, so the next session's first speeds are a baseline again and not a
  // change.
  if (auto* ale = world.get_resource_mut<Ale>()) *ale = Ale{};
}

void clear_ability_lights(engine::World& world) {
  // The carriers are collected first, because removing the component changes the set the query
  // walks over.
  std::vector<engine::Entity> lit;
  for (auto [e] : world.query<>(engine::With<assets::AbilityLight>{})) lit.push_back(e);
  for (engine::Entity e : lit) world.remove<assets::AbilityLight>(e);
}

}  // namespace orv::hud
