// Lightning on the two event worlds (with thunder in the enhanced look) and the sea monster that
// swims under the Nethrine maps.
#include "ambience/ambience.hpp"
#include "ambience/scene.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_builder.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "orv/models/bmd_files.hpp"
#include "world/options.hpp"
#include "world/terrain/frame_lights.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ambience {
namespace {

// The one flash that can be lit at a time; a new one overwrites it. `ends_ms` is on the elapsed
// clock in milliseconds, not a duration.
struct Flash {
  bool lit = false;
  glm::vec3 at{0.0f};
  glm::vec3 colour{0.0f};
  float radius = 0.0f;
  float ends_ms = 0.0f;
};

// `ticks` carries the unspent fraction of a tick from frame to frame. The far negative
// `last_thunder_ms` lets the first thunder pass its 3000 ms gap.
struct LightningState {
  float ticks = 0.0f;
  Rng rng;
  float last_thunder_ms = -1e9f;
  Flash flash;
};

// `last_spawn` is in elapsed seconds, unlike the lightning's milliseconds; its start value lets
// the first spawn pass the 4 s wait.
struct MonsterState {
  float last_spawn = -1e9f;
  Rng rng;
};

constexpr const char* kMonsterModel = "Monster/Monster34.bmd";

}  // namespace

void event_lightning(engine::World& world) {
  auto& state = world.local<LightningState>();
  seed_if_unset(state.rng, 0x2468ACE1u);
  const auto* time = world.get_resource<engine::Time>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::optional<Hero> hero = find_hero(world);
  if (!time || !map || !hero) return;
  const float now = time->elapsed_secs * 1000.0f;
  const glm::vec3 h = hero->transform.translation;
  const std::uint32_t folder = map->record.folder;
  state.ticks += 25.0f * time->delta_secs;
  while (state.ticks >= 1.0f) {
    state.ticks -= 1.0f;
    if (folder == 10) {
      // Flashes come only in the first second of every four, at 40% per tick: about 10 in the 25
      // ticks of that second.
      if (std::fmod(now, 4000.0f) < 1000.0f && state.rng.next() < 0.4f) {
        const float u1 = state.rng.next(), u2 = state.rng.next(), u3 = state.rng.next();
        const float w = 0.4f + 1.1f * u1;
        state.flash = {true, glm::vec3(h.x + 1200.0f * u2 - 600.0f, h.y + 1200.0f * u3 - 600.0f, h.z),
                       glm::vec3(0.2f * w, 0.3f * w, 0.5f * w), 12.0f, now + 40.0f};
        // The gap exceeds the one-second window but is short enough to have passed when the next
        // window opens, so thunder sounds at most once per window.
        if (world::enhanced_effects(world) && now - state.last_thunder_ms > 3000.0f) {
          ORV_LOG(info, kLog, "ambience: Ombrath Court thunder (enhanced)");
          world.write(audio::SfxAt{"Sound/eThunder.wav", state.flash.at});
          state.last_thunder_ms = now;
        }
        continue;
      }
    } else if (folder == 11) {
      // 2% per tick is one flash in 50 ticks, or about every two seconds.
      if (state.rng.next() < 0.02f) {
        const float u1 = state.rng.next(), u2 = state.rng.next();
        const float w = 0.2f + 0.15f * u1;
        state.flash = {true, glm::vec3(h.x + 300.0f * u2 - 150.0f, h.y, h.z), glm::vec3(0.3f * w, 0.3f * w, 0.081f * w), 2.0f,
                       now + 40.0f};
        continue;
      }
    }
    state.flash.lit = state.flash.lit && state.flash.ends_ms > now;
  }
  // The end time is tested again here because a frame without a whole tick never reaches the
  // expiry in the loop.
  if (state.flash.lit && state.flash.ends_ms > now)
    world.init_resource<world::TerrainLights>().lights.push_back(
        {state.flash.at.x, state.flash.at.y, state.flash.colour, state.flash.radius});
}

// Moves and ages the living monsters first, then may spawn one more from the count of those that
// remain. Speeds, turns and life are all counted in ticks of 1/25 s, with `f` the ticks in this
// frame.
void sea_monster_system(engine::World& world) {
  auto& state = world.local<MonsterState>();
  seed_if_unset(state.rng, 0xBA4A0001u);
  const auto* time = world.get_resource<engine::Time>();
  const auto* map = world.get_resource<world::TerrainMap>();
  const std::optional<Hero> hero = find_hero(world);
  if (!time || !map || !hero || map->record.map < 24 || map->record.map > 29) return;
  const float f = 25.0f * time->delta_secs;
  const glm::vec3 h = hero->transform.translation;
  auto cmd = world.commands();
  std::size_t alive = 0;
  for (auto [e, monster, place] : world.query<Zavadod, engine::Transform>()) {
    monster.heading += monster.turn * f;
    // Reverses the turn about once in five ticks, so the path weaves instead of circling.
    if (state.rng.next() < f / 5.0f) monster.turn = -monster.turn;
    if (monster.life < 20.0f) {
      // The flag makes the fade start once. The last 20 ticks last 0.8 s, and 0.8 * 1.25 = 1, the
      // whole way from 1 to 0.
      if (!monster.fading) {
        monster.fading = true;
        cmd.entity(e).insert(assets::Fade{1.0f, 0.0f, 1.25f});
      }
    }
    if (monster.fading) {
      monster.speed += 12.5f * f;
      monster.pitch += 2.0f * f;
    }
    monster.life -= f;
    const float a = glm::radians(monster.heading);
    place.translation += glm::vec3(std::cos(a), std::sin(a), 0.0f) * monster.speed * f;
    // Movement has heading 0 along +x while the model at yaw 0 faces -y, hence the 90 degrees
    // added.
    place.rotation = glm::angleAxis(glm::radians(monster.heading + 90.0f), glm::vec3(0, 0, 1)) *
                     glm::angleAxis(glm::radians(monster.pitch), glm::vec3(1, 0, 0));
    if (monster.life <= 0.0f || glm::length(glm::vec2(place.translation - h)) >= 3000.0f) cmd.entity(e).despawn();
    else ++alive;
  }
  const float now = time->elapsed_secs;
  // With `alive` at most 1 here, no more than two swim together. Once 4 s have passed, the chance
  // of f / 10 gives a mean wait of 10 ticks, 0.4 s.
  if (alive > 1 || now - state.last_spawn < 4.0f || !(state.rng.next() < f / 10.0f)) return;
  auto ctx = assets::asset_context(world, "ambience::sea_monster_system");
  if (!ctx) return;
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, kMonsterModel);
  if (!model) return;
  // Set only after the model was read, so a failed read does not start the 4 s wait.
  state.last_spawn = now;
  const float scale = (std::floor(3.0f * state.rng.next()) + 6.0f) * 0.05f + 2.5f;
  // Gives 46 to 75 degrees. From a start 1000 to 1199 below the hero in x and 301 to 500 below in
  // y, that leads it toward and past the hero.
  const float heading = 90.0f - std::floor(30.0f * state.rng.next()) - 15.0f;
  const float x = h.x - 1000.0f - std::floor(200.0f * state.rng.next());
  const float y = h.y + std::floor(200.0f * state.rng.next()) - 500.0f;
  const float turn = std::floor(3.0f * state.rng.next()) - 1.5f;
  // Gives 10 to 19 units per tick: a draw of 0.5 makes (5 + 10) * 0.04 * 25 = 15.
  const float speed = (std::floor(10.0f * state.rng.next()) + 10.0f) * 0.04f * 25.0f;
  engine::Transform place = engine::Transform::from_translation({x, y, h.z - 800.0f});
  place.scale = glm::vec3(scale);
  auto e = cmd.spawn(place, engine::Visibility::Inherited, Zavadod{heading, turn, speed, 200.0f, 0.0f, false});
  if (const auto root = map_root(world, *map)) e.insert(engine::ChildOf{*root});
  e.insert(one_part_model(*ctx, cmd, e.id(), model, kMonsterModel, 12.5f));
  ORV_LOG(info, kLog, "ambience: Zavadod under Nethrine's sea at ({:.0f}, {:.0f}, {:.0f}) (hero z {}), scale {:.2f}, heading {}°, {} a tick",
          x, y, h.z - 800.0f, h.z, scale, heading, speed);
}

}  // namespace orv::ambience
