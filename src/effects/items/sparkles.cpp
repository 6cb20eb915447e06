/*
 * Adds small sprites to the scene for three sources: items on the ground, gilded characters and
 * glowing points of cloth. Each system does nothing without a clock, a due tick or a scene, and
 * otherwise repeats its work for every tick due, so a slow frame gets as many rounds as several
 * quick ones. Ground items follow a fixed rhythm set by tick and item index, gilded sparks come by
 * chance, and cloth glows are pushed again each tick.
 */
#include "effects/items/sparkles.hpp"

#include "actors/actor.hpp"
#include "actors/names/marks.hpp"
#include "cloth/cloth.hpp"
#include "drops/drops.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/schedule.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace orv::effects {
namespace {

// Items one index apart twinkle this many ticks apart, each every 48 ticks.
constexpr std::uint32_t kTwinkleStride = 7;
constexpr std::uint32_t kTwinklePeriod = 48;

Sprite twinkle_sprite(glm::vec3 at, float amplitude, float angle, float spin) {
  Sprite s;
  s.anchor = Anchor::world();
  s.texture = "Effect/Shiny01.OZJ";
  s.pulse = Pulse{amplitude, 0.0f, 0};
  s.life = 18;
  s.pos = at;
  s.damping = 1.0f;
  s.size = 1.0f;
  s.angle = angle;
  s.spin = spin;
  s.colour = glm::vec3(1.0f);
  return s;
}

struct TwinkleMemory {
  bool announced = false;
};

struct GroundItemAt {
  std::uint32_t tile_x = 0;
  std::uint32_t tile_y = 0;
  std::uint16_t index = 0;
};

}  // namespace

bool drop_twinkles_in(std::uint32_t tick, std::uint32_t index) {
  // Index 0 twinkles at tick 48, index 1 at 41 and index 2 at 34. As 7 and 48 share no factor, 48
  // neighbouring indices all get different ticks; drops of the same index twinkle together.
  return (tick + kTwinkleStride * index) % kTwinklePeriod == 0;
}

void push_drop_twinkle(Scene& scene, float centre_x, float centre_y, float ground) {
  const float a = 2.0f * std::numbers::pi_v<float> * fx_rand_unit();
  // The radius stays between 16 and 48, inside the half width of 50 of a tile, so a twinkle does
  // not leave its item's tile. Three draws of 0.5 put it 32 to the side and 62 above the ground.
  const float r = 16.0f + 32.0f * fx_rand_unit();
  const float lift = 46.0f + 32.0f * fx_rand_unit();
  const glm::vec3 at{centre_x + r * std::cos(a), centre_y + r * std::sin(a), ground + lift};
  push_sprite(scene, twinkle_sprite(at, 1.0f, 0.0f, 0.0f));
  // The second sprite shares the point but is turned by 45 degrees, weaker and spinning, which
  // crosses the first one's rays.
  push_sprite(scene, twinkle_sprite(at, 0.75f, 45.0f, -12.0f));
}

void maybe_push_gilded_spark(Scene& scene, engine::Entity entity) {
  // About 8 calls in 100 go on. A miss uses one random draw and a hit five, so the shared sequence
  // moves on by different amounts.
  if (fx_rand_unit() >= 0.08f) return;
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  const float u5 = fx_rand_unit();
  Sprite s;
  s.anchor = Anchor::of_entity(entity);
  s.texture = "Effect/Shiny01.OZJ";
  s.pulse = Pulse{0.15f, 0.3f, 0};
  s.life = 45;
  // Relative to the entity, as the anchor is the entity itself: up to 30 to each side and 10 to 50
  // up.
  s.pos = {60.0f * u2 - 30.0f, 60.0f * u3 - 30.0f, 40.0f * u4 + 10.0f};
  s.damping = 1.0f;
  s.rise = 0.8f + 0.7f * u5;
  s.rise_accel = -0.03f;
  s.size = 0.4f;
  s.colour = {0.7f, 0.56f, 0.21f};
  s.fade_out = 15.0f;
  push_sprite(scene, s);
}

void twinkle_drops(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  std::vector<GroundItemAt> items;
  for (auto [e, drop] : world.query<const drops::Drop>()) items.push_back({drop.tile_x, drop.tile_y, drop.index});
  if (items.empty()) return;
  TwinkleMemory& memory = world.local<TwinkleMemory>();
  // Logged the first time there are drops, then not again while this memory lasts.
  if (!memory.announced) {
    memory.announced = true;
    ORV_LOG(info, kLog, "effects: drops on the ground twinkle ({} now)", items.size());
  }
  Scene& scene = world.resource_mut<Scene>();
  const auto* map = world.get_resource<world::TerrainMap>();
  for (std::uint32_t k = 1; k <= clock->ticks_due; ++k) {
    // The count already includes the ticks due, so this walks back over them: count 100 with 3 due
    // gives 98, 99 and 100. Testing just the last would lose twinkles that fall on the others.
    const std::uint32_t tick = clock->tick_count - clock->ticks_due + k;
    for (const GroundItemAt& item : items) {
      if (!drop_twinkles_in(tick, item.index)) continue;
      // Tiles are 100 units wide and the half moves to the centre: tile 10 gives 1050.
      const float cx = (static_cast<float>(item.tile_x) + 0.5f) * 100.0f;
      const float cy = (static_cast<float>(item.tile_y) + 0.5f) * 100.0f;
      const float ground = map != nullptr ? terrain::terrain_height_at(map->terrain, cx, cy) : 0.0f;
      push_drop_twinkle(scene, cx, cy, ground);
    }
  }
}

void sparkle_gilded(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  std::vector<engine::Entity> gilded;
  for (auto [e, mark, hero, actor] :
       world.query<const actors::Gilded, engine::Maybe<const player::Player>, engine::Maybe<const actors::Actor>>()) {
    // The mark alone is not enough; the entity must also be the hero or an actor.
    if (hero != nullptr || actor != nullptr) gilded.push_back(e);
  }
  if (gilded.empty()) return;
  Scene& scene = world.resource_mut<Scene>();
  for (std::uint32_t k = 0; k < clock->ticks_due; ++k) {
    for (const engine::Entity e : gilded) maybe_push_gilded_spark(scene, e);
  }
}

void spark_cloths(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || clock->ticks_due == 0 || !world.has_resource<Scene>()) return;
  Scene& scene = world.resource_mut<Scene>();
  for (std::uint32_t k = 0; k < clock->ticks_due; ++k) {
    for (auto [e, worn] : world.query<const cloth::Cloth>()) {
      for (const cloth::ClothGlow& point : worn.glows) {
        Sprite s;
        s.anchor = Anchor::world();
        s.texture = "Effect/flare01.OZJ";
        // The glow lasts one tick, so it has to be pushed again on each, and it vanishes with the
        // cloth.
        s.life = 1;
        s.pos = point.position;
        s.damping = 1.0f;
        s.size = point.size;
        s.colour = glm::vec3(point.strength);
        push_sprite(scene, s);
      }
    }
  }
}

void add_sparkle_systems(engine::App& app) {
  app.add_systems(engine::Update, {twinkle_drops, spark_cloths}).in_set(EffectSystems::Main);
  // The order matters: after the clock, so the ticks due are this frame's, and before the sprite
  // update, so new sparks are in the list when it runs.
  app.add_systems(engine::Update, sparkle_gilded)
      .run_if(screen::in_screen(screen::Screen::World))
      .after(advance_effect_clock)
      .before(update_sprites);
}

}  // namespace orv::effects
