// Fire of the monsters' swings: the inferno and its scorch, fire from the sky, the fire ring, the
// hell circles and the thrown fire rock.
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::effects {
namespace {

// The ground under (x, y), or `fallback` while no terrain is loaded.
float attack_ground_at(const FxContext& ctx, float x, float y, float fallback) {
  // A height list shorter than 256 * 256 = 65536 entries counts as no terrain, so the lookup never
  // runs on a partly filled map.
  if (ctx.map == nullptr || ctx.map->terrain.heights.size() < 256u * 256u) return fallback;
  return terrain::terrain_height_at(ctx.map->terrain, x, y);
}

}  // namespace

// Returns the model, or nothing when none was made, so that a caller such as spawn_inferno_scorch
// can tie it to an effect with a lifetime.
std::optional<engine::Entity> spawn_inferno(FxContext& ctx, const AttackFrame& swing, float alpha, glm::vec3 offset) {
  return spawn_effect_model_animated(ctx, "Skill/Inferno01.bmd", attack_place(swing.anchor, swing.facing, 0.9f), 1,
                                     kEveryMesh, alpha, 0.5f, offset, 0);
}

void spawn_inferno_scorch(FxContext& ctx, const AttackFrame& swing, float alpha, glm::vec3 offset, std::int32_t life) {
  const auto model = spawn_inferno(ctx, swing, alpha, offset);
  queue_fx_spawn(ctx, KindPart::of(FxKind::FlareScorch), life, swing.anchor, {0.0f, -1.0f, 0.0f}, std::nullopt, model);
}

void spawn_sky_fire(FxContext& ctx, const AttackFrame& swing) {
  const glm::vec3 a = swing.anchor;
  // The fire lands in a square reaching 512 units to each side of the anchor; a draw of 0.5 hits
  // the centre. The height is the anchor's own, not the terrain's at that point.
  const float x = a.x + 1024.0f * fx_rand_unit() - 512.0f;
  const float y = a.y + 1024.0f * fx_rand_unit() - 512.0f;
  spawn_fire_model(ctx, {x, y, a.z});
  play_at(ctx, "Sound/eMeteorite.wav", a);
}

void spawn_fire_ring(FxContext& ctx, const AttackFrame& swing) {
  const glm::vec3 a = swing.anchor;
  // One draw tints the whole ring and its ground light alike. With u0 at 0.5 the colour is (0.85,
  // 0.085, 0).
  const float c = 0.7f + 0.3f * swing.u0;
  const glm::vec3 colour{c, 0.1f * c, 0.0f};
  for (int i = 0; i < 18; ++i) {
    Sprite flame;
    flame.texture = "Effect/Fire01.OZJ";
    flame.sheet = Sheet{4, 1, 23, 6};
    flame.life = 24;
    flame.pos = a;
    // Eighteen flames at 20 degree steps close the full circle, so the count and the step must
    // change together. Each flame's speed is drawn separately, from 3.2 to 4.7, which makes the
    // edge ragged.
    flame.velocity = (3.2f + 1.5f * fx_rand_unit()) * turn_about_z({0.0f, -1.0f, 0.0f}, 20.0f * static_cast<float>(i));
    flame.damping = 1.0f;
    flame.rise = 0.0f;
    flame.rise_accel = 0.04f;
    flame.size = 1.28f + 0.63f * fx_rand_unit();
    // Shrinking by 0.04 over 24 ticks takes off 0.96, so even the smallest flame of 1.28 keeps
    // some size to its end.
    flame.grow = -0.04f;
    flame.angle = 360.0f * fx_rand_unit();
    flame.spin = 5.0f;
    flame.colour = colour;
    push_sprite(ctx.scene, std::move(flame));
  }
  ctx.scene.ground_lights.push_back({a.x, a.y, ctx.scene.current_tick, colour, 2.0f});
  play_at(ctx, "Sound/eMeteorite.wav", a);
}

void spawn_hell_circles(FxContext& ctx, const AttackFrame& swing, glm::vec3 dir) {
  const glm::vec3 a = swing.anchor;
  // The circles lie on the terrain rather than at the owner's height; without terrain the anchor's
  // height serves. Both models and their effects use this point.
  const glm::vec3 ground{a.x, a.y, attack_ground_at(ctx, a.x, a.y, a.z)};
  const engine::Transform place = attack_place(ground, swing.facing, 0.9f);
  ModelLook outer;
  outer.glow = 1;
  outer.glow_mesh = 0;
  outer.alpha = 4.5f;
  const auto circle = spawn_effect_model(ctx, "Skill/Circle01.bmd", place, outer);
  queue_fx_spawn(ctx, KindPart::of(FxKind::FadingModel), 45, ground, dir, std::nullopt, circle);
  ModelLook inner;
  inner.glow = 1;
  inner.glow_mesh = 0;
  inner.alpha = 0.0f;
  const auto quake = spawn_effect_model(ctx, "Skill/Circle02.bmd", place, inner);
  queue_fx_spawn(ctx, KindPart::of(FxKind::QuakeField), 40, ground, dir, std::nullopt, quake);
  play_at(ctx, "Sound/sHellFire.wav", ground);
}

void spawn_fire_rock(FxContext& ctx, const AttackFrame& swing, glm::vec3 dir) {
  // The rock leaves from bone 6 of the owner's model, so model and effect both start at that point
  // instead of the anchor.
  const glm::vec3 at = attack_bone_point(swing, 6, {60.0f, 30.0f, 0.0f});
  const auto model = spawn_effect_model_animated(ctx, "Skill/Fire01.bmd", attack_place(at, swing.facing, 0.9f), 1, 1, 0.55f,
                                                 0.3f, glm::vec3(0.0f), 0);
  const engine::Entity rock =
      queue_fx_spawn(ctx, KindPart::of(FxKind::BouncingFireRock), 40, at, dir, std::nullopt, model);
  // The throw is 30 along the direction plus 5 upwards: a direction of (0, -1, 0) gives (0, -30,
  // 5).
  ctx.commands.entity(rock).insert(Fall{{30.0f * dir.x, 30.0f * dir.y, 30.0f * dir.z + 5.0f}});
}

}  // namespace orv::effects
