/*
 * Turns effect descriptions into entities: the helpers fill an Fx and pass it to queue_fx, which
 * spawns it through the context's commands. Random numbers come from the shared generator.
 */
#include "effects/spawn.hpp"

#include "effects_core/shared_rng.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "world/terrain_map.hpp"

namespace orv::effects {

std::uint32_t fx_rand_next() { return shared_rng_next(); }
float fx_rand_unit() { return shared_rng_draw(); }

// The age is reset here, so a reused Fx starts fresh. Without a map, or with a null root, the
// entity gets no parent.
engine::Entity queue_fx(FxContext& ctx, Fx fx) {
  fx.age = 0;
  // The tag is read now because the Fx is moved into the entity further down. Parts with tag 0 or
  // 1 also get a Flight component.
  const bool flight = fx.part.tag() < 2;
  auto spawned = ctx.commands.spawn(engine::Transform::from_translation(fx.pos), engine::Visibility::Inherited);
  if (ctx.map && !ctx.map->root.is_null()) spawned.insert(engine::ChildOf{ctx.map->root});
  spawned.insert(std::move(fx));
  if (flight) spawned.insert(Flight{});
  return spawned.id();
}

// An empty owner or second is stored as it is.
engine::Entity queue_fx_spawn(FxContext& ctx, const KindPart& part, std::int32_t life, glm::vec3 pos, glm::vec3 dir,
                              std::optional<engine::Entity> owner, std::optional<engine::Entity> second) {
  Fx fx;
  fx.part = part;
  fx.owner = owner;
  fx.second = second;
  fx.life = life;
  fx.pos = pos;
  fx.dir = dir;
  return queue_fx(ctx, std::move(fx));
}

// Filled in with the spawn calls.
engine::Entity spawn_sprite_particle(FxContext& ctx, std::string_view, glm::vec3 point, std::uint8_t sub,
                                     std::optional<Retexture>, float) {
  return queue_fx_spawn(ctx, KindPart::of(FxKind::Particle, sub), 32, point, {0, -1, 0}, std::nullopt, std::nullopt);
}
engine::Entity spawn_fire_model(FxContext& ctx, glm::vec3 point) {
  return queue_fx_spawn(ctx, KindPart::of(FxKind::SlantMeteor), 40, point, {0, -1, 0}, std::nullopt, std::nullopt);
}
void fade_effect_model(engine::World&, engine::Entity, float) {}
void set_model_opacity(engine::World&, engine::Entity, float) {}
std::uint8_t monster_series_rank(std::uint16_t) { return 255; }
void spawn_flare_pillar(FxContext&, glm::vec3, std::uint8_t) {}

}  // namespace orv::effects
