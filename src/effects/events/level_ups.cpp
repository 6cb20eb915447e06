#include "effects/events/level_ups.hpp"

#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "effects/events/event_state.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/context.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"

#include <string>
#include <variant>
#include <vector>

namespace orv::effects {
namespace {

constexpr const char* kLevelUpSound = "Sound/pLevelUp.wav";
constexpr std::uint32_t kLevelBurstGap = 9;  // ticks between two of the hero's bursts, less one

void queue_hero_level(LevelUps& ups, std::uint16_t level) {
  if (level <= ups.level) {
    ORV_LOG(info, kLog, "effects: level {} again (points only), no burst", level);
    return;
  }
  ups.level = level;
  // A full queue gives up its newest waiting level: the oldest keep their turn, the newest
  // arriving one is always kept.
  if (ups.queue.size() >= LevelUps::kMostQueued) ups.queue.pop_back();
  ups.queue.push_back(level);
  ORV_LOG(info, kLog, "effects: level up to {} (queued {})", level, ups.queue.size() - 1);
}

void burst_at_character(engine::World& world, FxContext& ctx, std::uint16_t index) {
  const auto* actors = world.get_resource<actors::Actors>();
  if (actors == nullptr) return;
  const auto entity = actors->find(index);
  if (!entity || !world.alive(*entity)) return;
  const auto* place = world.get<engine::Transform>(*entity);
  const auto* actor = world.get<actors::Actor>(*entity);
  if (place == nullptr || actor == nullptr || !actors::look_present(actor->look)) return;
  spawn_flare_pillar(ctx, place->translation, 0);
  world.write(audio::SfxAt{kLevelUpSound, place->translation});
  ORV_LOG(info, kLog, "effects: {} levels up", actor->name);
}

}  // namespace

std::optional<std::uint16_t> level_up_character(std::span<const std::uint8_t> p) {
  if (p.size() < 6 || p[0] != 0xC1 || p[2] != 0x48 || p[5] != 0x10) return std::nullopt;
  return static_cast<std::uint16_t>(((p[3] & 0x7Fu) << 8) | p[4]);
}

void level_up_bursts(engine::World& world) {
  LevelUps& ups = world.init_resource<LevelUps>();
  std::vector<std::uint16_t> characters;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* entered = std::get_if<net::EnteredWorld>(&event)) {
      ups.level = static_cast<std::uint16_t>(entered->level);
    } else if (const auto* up = std::get_if<net::LevelUp>(&event)) {
      queue_hero_level(ups, up->level);
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      if (const auto index = level_up_character(raw->bytes)) characters.push_back(*index);
    }
  }

  // Everything below waits for the world and its hero; the hero's levels stay queued meanwhile.
  if (!world_or_showcase(world) || !world.has_resource<Scene>()) return;
  std::optional<glm::vec3> hero_at;
  for (auto [e, player, place] : world.query<const player::Player, const engine::Transform>()) {
    hero_at = place.translation;
  }
  if (!hero_at) return;

  FxContext ctx = fx_context(world, nullptr);
  for (const std::uint16_t index : characters) burst_at_character(world, ctx, index);

  const Clock* clock = world.get_resource<Clock>();
  const std::uint32_t due = clock != nullptr ? clock->ticks_due : 0;
  for (std::uint32_t n = 0; n < due; ++n) {
    if (ups.countdown > 0) {
      --ups.countdown;
      continue;
    }
    if (ups.queue.empty()) continue;
    const std::uint16_t level = ups.queue.front();
    ups.queue.pop_front();
    ups.countdown = kLevelBurstGap;
    spawn_flare_pillar(ctx, *hero_at, 0);
    world.write(audio::Sfx{kLevelUpSound});
    ORV_LOG(info, kLog, "effects: level burst {}", level);
  }
}

void add_level_up_systems(engine::App& app) {
  app.add_message<audio::Sfx>();
  app.add_message<audio::SfxAt>();
  // Not in the main set: that one stands still outside the world, and the session's events must
  // be read every frame. After the clock, so the ticks due are this frame's.
  app.add_systems(engine::Update, level_up_bursts).after(EffectSystems::Clock).before(EffectSystems::Main);
}

}  // namespace orv::effects
