/*
 * Runs the events' scenery: flares over the keep maps, statues held still or rising, and a sky
 * show of meteors and dragons. The sky flags and the rise records come from the shared Events
 * resource; records are used up here, while the flags are only read. Flyers carry their own speed
 * and remaining life, so run_sky_show moves and removes them before it decides what to add.
 * Flares, meteors and dragons draw from one shared random source, so a change in the number of
 * draws shifts what the others get.
 */
#include "events/scenery.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "audio_core/sfx.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "events/event_models.hpp"
#include "events/log_target.hpp"
#include "monsters/monster_look.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/frame_lights.hpp"
#include "world/terrain/terrain_map.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects_core/clock.hpp"
#include "effects_core/event_messages.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "events/event_frame.hpp"
#include "events/events.hpp"
#include "player_core/hero_control.hpp"

namespace orv::events {
namespace {

constexpr std::uint16_t kGoldenDragonClass = 79;
constexpr std::uint16_t kRedStatueClass = 158;

}  // namespace

void spark_over_keep(engine::World& world) {
  if (!is_keep_map(current_map_of(world))) return;
  const auto* clock = world.get_resource<effects::Clock>();
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!clock || !hero) return;
  const glm::vec3 at = std::get<1>(*hero).translation;
  // One chance for each effect step due, not for each frame, so the rate of flares does not follow
  // the frame rate.
  for (std::uint32_t step = 0; step < clock->ticks_due; ++step) {
    if (effects::shared_rng_draw() >= 0.25f) continue;
    const float u1 = effects::shared_rng_draw(), u2 = effects::shared_rng_draw(), u3 = effects::shared_rng_draw();
    // The flares lean to one side of the hero: draws of 0 and 1 give -300 and +600 in x and y, and
    // 250 and 300 up.
    world.write(effects::Flare{{at.x + 900.0f * u1 - 300.0f, at.y + 900.0f * u2 - 300.0f, at.z + 250.0f + 50.0f * u3}});
  }
}

namespace {

float elapsed(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

float frame_secs(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->delta_secs : 0.0f;
}

// The last frame of action 0 less a hair: where a statue stands still.
float statue_frame(const assets::Animated& model) {
  if (!model.model || model.model->actions.empty()) return 0.0f;
  const bmd::BmdAction& a = model.model->actions[0];
  // Locked positions take one frame off: 20 locked keys count as 19, and the statue stands at
  // 17.99, just short of the last frame.
  const float frames = std::max(static_cast<float>(a.key_count) - (a.lock_positions ? 1.0f : 0.0f), 1.0f);
  return frames - 1.0f - 0.01f;
}

}  // namespace

// Each statue either plays action 0 towards its still frame or is pinned there. A record starts
// the rise once; later runs leave it alone until the frame reaches the still one, then stop it
// with speed 0.
void raise_statues(engine::World& world) {
  Events* ev = world.get_resource_mut<Events>();
  const float now = elapsed(world);
  std::vector<std::pair<engine::Entity, bool>> marked;  // with: the red tint of class 158
  for (auto [e, actor, model] : world.query<actors::Actor, assets::Animated>()) {
    if (actor.kind != actors::ActorKind::Monster || actor.class_number < 152 || actor.class_number > 158) continue;
    const float still = statue_frame(model);
    const std::uint16_t index = actor.index;
    if (ev) {
      auto record = std::find_if(ev->rises.begin(), ev->rises.end(), [index](const RiseRecord& r) { return r.index == index; });
      if (record != ev->rises.end()) {
        ORV_LOG(info, kLog, "events: {}{}", record->name, record->rises ? " rises" : "");
        actor.name = record->name;
        if (record->rises) {
          // The blend must take the old action and frame before the lines below overwrite them.
          model.blend = assets::ActionBlend{model.action, model.frame};
          model.action = 0;
          model.frame = 0.0f;
          model.speed = 3.75f;
          model.looping = false;
        }
        marked.emplace_back(e, actor.class_number == kRedStatueClass);
        // A record serves once: erased here, it cannot restart the rise on the next frame.
        ev->rises.erase(record);
        if (model.action == 0 && model.speed > 0.0f && model.frame < still) continue;
      }
    }
    if (model.action == 0 && model.speed > 0.0f && model.frame < still) continue;  // a rise plays
    if (model.action != 0 || model.frame != still || model.speed != 0.0f) {
      model.action = 0;
      model.frame = still;
      model.speed = 0.0f;
      model.looping = false;
      model.blend.reset();
    }
  }
  for (const auto& [e, red] : marked) {
    world.insert(e, Statue{});
    if (red) world.insert(e, assets::Tint{{1.0f, 0.1f, 0.1f}});  // the class-158 statue stands in red
  }
  // Records whose actor has not turned up within 5 s are dropped; one received at 10 goes at 15.
  if (ev) std::erase_if(ev->rises, [&](const RiseRecord& r) { return now - r.received >= 5.0f; });
}

void run_sky_show(engine::World& world) {
  float& next_meteor = world.local<float>();
  const Events* ev = world.get_resource<Events>();
  const std::uint8_t sky = ev ? ev->sky_bits : 0;
  const float dt = frame_secs(world);
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto height_at = [&](float x, float y) {
    return map && map->terrain.heights.size() >= terrain::kCells ? terrain::terrain_height_at(map->terrain, x, y) : 0.0f;
  };
  // Counts living dragons only, so one whose life ends this frame frees its place at once.
  int bobbing = 0;
  std::vector<engine::Entity> gone;
  for (auto [e, flyer, place] : world.query<Flyer, engine::Transform>()) {
    flyer.life -= dt;
    if (flyer.life <= 0.0f || sky == 0) {
      gone.push_back(e);
      continue;
    }
    place.translation.x += flyer.vx * dt;
    place.translation.y += flyer.vy * dt;
    place.translation.z += flyer.vz * dt;
    if (flyer.bob) {
      ++bobbing;
      flyer.angle += place.scale.x * 0.05f * 25.0f * dt;
      // The height is set outright, 300 to 400 above the ground: a sine of 0 gives 400, of 1 or -1
      // gives 300.
      place.translation.z = height_at(place.translation.x, place.translation.y) + 300.0f - 100.0f * std::abs(std::sin(flyer.angle)) + 100.0f;
    }
  }
  auto commands = world.commands();
  for (engine::Entity e : gone) commands.entity(e).despawn();
  // Flyers are cleared above first, so switching the flags off empties the sky even without a
  // hero.
  if (sky == 0) return;
  const auto hero = world.single<const engine::Transform>(engine::With<player::Player>{});
  if (!hero) return;
  const glm::vec3 at = std::get<1>(*hero).translation;
  world.init_resource<world::TerrainLights>().lights.push_back({at.x, at.y, {-0.3f, -0.3f, -0.2f}, 16.0f});
  const float now = elapsed(world);
  if (now > next_meteor) {
    // Counted from now, so a long frame or a pause brings one meteor, not a burst.
    next_meteor = now + 1.6f;
    world.write(audio::Sfx{"Sound/eMeteorite.wav"});
    const float u1 = effects::shared_rng_draw(), u2 = effects::shared_rng_draw();
    engine::Transform placement = engine::Transform::from_translation({at.x + 600.0f * u1 - 200.0f, at.y + 400.0f * u2 + 200.0f, 300.0f});
    placement.scale = glm::vec3(0.3f);
    // The meteor flies level, 300 a second along -y for 3.2 s, 960 in all.
    if (const auto meteor = spawn_event_model(world, commands, "Skill/Fire01.bmd", placement, 7.5f, 0, std::nullopt))
      commands.entity(*meteor).insert(Flyer{false, 0.0f, 0.0f, -300.0f, 0.0f, 3.2f});
  }
  // The chance grows with frame time and free places: with no dragon and a frame of 0.04 s it is
  // 0.04 * 5 * 25 / 300, about 0.017; with four dragons it is 0.0033. At five the draw is skipped.
  if (bobbing >= 5 || effects::shared_rng_draw() >= dt * static_cast<float>(5 - bobbing) * 25.0f / 300.0f) return;
  // The scale also sets speed and bobbing: 0.7 flies 700 a second and moves the bob angle on by
  // 0.875 a second.
  const float s = 0.6f + 0.2f * effects::shared_rng_draw();
  const float u1 = effects::shared_rng_draw(), u2 = effects::shared_rng_draw();
  engine::Transform placement = engine::Transform::from_translation({at.x + 600.0f * u1 - 100.0f, at.y + 400.0f * u2 + 200.0f, 300.0f});
  placement.scale = glm::vec3(s, s, 1.0f);
  const float angle = effects::shared_rng_draw() * 6.2831853f;
  const float life = 128.0f + 127.0f * effects::shared_rng_draw();
  // Sky bit 3: the golden dragons, in the built-in look of monster class 79.
  const bool golden = (sky & 0x08) != 0;
  const LookSpec look = golden ? monsters::monster_look(kGoldenDragonClass) : LookSpec{};
  if (const auto dragon = spawn_event_model(world, commands, "Monster/Monster32.bmd", placement, 12.5f, 7, std::nullopt, look))
    commands.entity(*dragon).insert(Flyer{true, angle, 0.0f, -40.0f * 25.0f * s, 0.0f, life});
  ORV_LOG(info, kLog, "events: sky dragon {}", golden ? "golden" : "red");
}

}  // namespace orv::events
