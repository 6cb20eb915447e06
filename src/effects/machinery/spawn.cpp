/*
 * Effects are built as an Fx record, then queued through the context's commands with a transform
 * and, where a map root exists, a parent. Models are spawned first and their entity is stored in
 * the record's second slot, which ties the effect to what it shows. Opacity changes go the other
 * way, from a model entity through its Still record to the bright materials. Random values come
 * from one shared generator, so adding, dropping or reordering a draw shifts the values of every
 * later one.
 */
#include "effects/machinery/spawn.hpp"

#include "assets/models/animated.hpp"

#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orv::effects {

std::uint32_t fx_rand_next() { return shared_rng_next(); }
float fx_rand_unit() { return shared_rng_draw(); }

engine::Entity queue_fx(FxContext& ctx, Fx fx) {
  fx.age = 0;
  // Read before fx is moved into the entity below; afterwards the tag could no longer be relied
  // on.
  const bool flight = fx.part.tag() < 2;
  auto spawned = ctx.commands.spawn(engine::Transform::from_translation(fx.pos), engine::Visibility::Inherited);
  // Without a map, or with a null root, the effect is still queued, just without a parent.
  if (ctx.map && !ctx.map->root.is_null()) spawned.insert(engine::ChildOf{ctx.map->root});
  spawned.insert(std::move(fx));
  if (flight) spawned.insert(Flight{});
  return spawned.id();
}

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

// Takes six draws, or four when sub is 1, because the drift block is then skipped. Each draw has
// its own named local, which fixes the order; C++ leaves the evaluation order of function
// arguments open.
engine::Entity spawn_sprite_particle(FxContext& ctx, std::string_view model_path, glm::vec3 point, std::uint8_t sub,
                                     std::optional<Retexture> retexture, float size) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  // Between 0.8 and 1.1 times the requested size.
  const float scale = (0.8f + 0.3f * u1) * size;
  const float spin = 2.0f * std::numbers::pi_v<float> * u2;
  engine::Transform placed = engine::Transform::from_translation(point);
  placed.rotation = glm::angleAxis(spin, glm::vec3(0.0f, 0.0f, 1.0f));
  placed.scale = glm::vec3(scale);
  ModelLook look;
  if (retexture) {
    look.texture = retexture->texture;
    look.light = LightOption::fixed(retexture->light);
  }
  const std::optional<engine::Entity> model = spawn_effect_model(ctx, model_path, placed, look);

  // Speeds grow with the square root of size, so a size of 4 doubles them. The clamp keeps a
  // negative size from producing NaN.
  const float root = std::sqrt(std::max(size, 0.0f));
  Fx fx;
  fx.part = KindPart::of(FxKind::Particle, sub);
  if (sub != 1) {  // the drifting modes; sub 1 only rises
    const float u3 = fx_rand_unit();
    const float u4 = fx_rand_unit();
    const float b = 2.0f * std::numbers::pi_v<float> * u3;
    // The vector has unit length in the ground plane, so the horizontal speed is 6.4 to 31.9 times
    // root in a random direction.
    fx.vel = root * (6.4f + 25.5f * u4) * glm::vec3(-std::sin(b), std::cos(b), 0.0f);
  }
  const float u5 = fx_rand_unit();
  const float u6 = fx_rand_unit();
  // The cast truncates, giving 32 to 46 ticks.
  fx.life = static_cast<std::int32_t>(32.0f + 15.0f * u5);
  fx.vz = root * (8.0f + 15.0f * u6);
  // May be empty if no model was spawned; the effect is queued all the same.
  fx.second = model;
  fx.pos = point;
  fx.dir = {0.0f, -1.0f, 0.0f};
  return queue_fx(ctx, std::move(fx));
}

// The first draw sets the sideways offset (130 to 161), the second the scale (1.0 to 1.7). The
// effect starts at the model's raised, shifted position rather than at the given point.
engine::Entity spawn_fire_model(FxContext& ctx, glm::vec3 point) {
  const float h = 130.0f + 31.0f * fx_rand_unit();
  const float scale = 1.0f + 0.7f * fx_rand_unit();
  engine::Transform placed = engine::Transform::from_translation({point.x + h, point.y, point.z + 400.0f});
  placed.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  placed.scale = glm::vec3(scale);
  const std::optional<engine::Entity> model =
      spawn_effect_model_animated(ctx, "Skill/Fire01.bmd", placed, 1, 1, 0.55f, 0.3f, glm::vec3(1.0f), 0);
  return queue_fx_spawn(ctx, KindPart::of(FxKind::SlantMeteor), 40, placed.translation, {0.0f, -1.0f, 0.0f},
                        std::nullopt, model);
}

namespace {

// The materials whose colour follows the model's opacity (the bright ones); the plain ones keep
// the ground light they were built with.
template <class Fn>
void for_each_material(engine::World& world, const Still& still, Fn&& fn) {
  // A missing material store, or a handle whose material is gone, is skipped silently.
  auto* store = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (!store) return;
  for (const auto& handle : still.bright) {
    if (engine::StandardMaterial* material = store->get_mut(handle)) fn(*material);  // marks it modified
  }
}

}  // namespace

// Negative levels count as 0, while levels above 1 are kept and can brighten a coloured material
// until its channels reach 1. A model without Still gets only the Fade part.
void fade_effect_model(engine::World& world, engine::Entity model, float level) {
  const float a = std::max(level, 0.0f);
  // The parts: the model is drawn blended at the level, replacing any earlier fade.
  if (world.alive(model)) {
    if (assets::Fade* fade = world.get_mut<assets::Fade>(model)) {
      // Current and target are set together, so no gradual change remains pending.
      fade->current = a;
      fade->target = a;
    } else {
      world.insert(model, assets::Fade{a, a, 1.25f});
    }
  }
  // Looked up only after the insert above, so no component pointer is held while the entity's
  // components change.
  Still* still = world.get_mut<Still>(model);
  if (!still) return;
  still->alpha = a;
  const Still look = *still;
  for_each_material(world, look, [&](engine::StandardMaterial& m) {
    // Dark models fade through alpha on white, the others by scaling their colour at full alpha. A
    // channel of 0.8 at level 0.5 becomes 0.4; at level 1.5 it would be 1.2 and is capped to 1.
    if (look.dark) {
      m.base_color = engine::Color::linear_rgba(1.0f, 1.0f, 1.0f, std::min(a, 1.0f));
    } else {
      m.base_color = engine::Color::linear_rgba(std::min(look.colour.r * a, 1.0f), std::min(look.colour.g * a, 1.0f),
                                                std::min(look.colour.b * a, 1.0f), 1.0f);
    }
  });
}

// Unlike fade_effect_model, this leaves the Fade component alone and caps the factor at 1 before
// multiplying: a channel of 0.8 at x = 1.5 stays 0.8. Still keeps the uncapped value. Dark
// materials change only in alpha and keep their present colour.
void set_model_opacity(engine::World& world, engine::Entity model, float x) {
  const float part = std::max(x, 0.0f);
  const float material = std::min(part, 1.0f);
  Still* still = world.get_mut<Still>(model);
  if (!still) return;
  still->alpha = part;
  const Still look = *still;
  for_each_material(world, look, [&](engine::StandardMaterial& m) {
    if (look.dark) {
      m.base_color.a = material;
    } else {
      m.base_color = engine::Color::linear_rgba(std::min(look.colour.r * material, 1.0f),
                                                std::min(look.colour.g * material, 1.0f),
                                                std::min(look.colour.b * material, 1.0f), 1.0f);
    }
  });
}

// Ranks follow from the offset within each number range. 160 and 161 continue the first range as 6
// and 7, and 174 to 197 holds three runs of eight, so 185 gives 11 % 8 = 3. The last five numbers
// have no regular order and use a table: 333 gives 2.
std::uint8_t monster_series_rank(std::uint16_t monster) {
  if (monster >= 144 && monster <= 149) return static_cast<std::uint8_t>(monster - 144);
  if (monster >= 160 && monster <= 161) return static_cast<std::uint8_t>(monster - 160 + 6);
  if (monster >= 174 && monster <= 197) return static_cast<std::uint8_t>((monster - 174) % 8);
  if (monster >= 260 && monster <= 267) return static_cast<std::uint8_t>(monster - 260);
  if (monster >= 268 && monster <= 274) return static_cast<std::uint8_t>(monster - 268);
  if (monster == 275) return 8;
  static constexpr std::array<std::uint8_t, 5> k331{3, 4, 2, 0, 5};
  if (monster >= 331 && monster <= 335) return k331[monster - 331];
  return 255;
}

namespace {

// Takes two draws, one for a spread of -1250 to 1250 and one for a rate of 2.0 to 4.5. The sign is
// applied to the rate alone, so rising and falling flares otherwise share the same setup.
void push_pillar_flare(Scene& scene, glm::vec3 start, float sign) {
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  Joint j;
  j.anchor = Anchor::world();
  j.kind = JointKind::Circling;
  j.params = {start.x, start.y, start.z, 40.0f, 0.0f, 2500.0f * u1 - 1250.0f, 5.0f, 1.0f, (2.0f + 2.5f * u2) * sign};
  j.texture = "Effect/Flare.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 20;
  j.fade = false;
  j.head_mode = 2;
  j.width = 40.0f;
  j.colour = glm::vec3(1.0f);
  j.life = 50;
  j.head = start;
  j.direction = {0.0f, 0.0f, 1.0f};
  push_joint(scene, std::move(j));
}

}  // namespace

// Pushes 15 flares, or 30 when falling ones are included, straight into the scene, while the glow
// is queued as an entity. Rising and falling flares alternate, which fixes the order of their
// draws.
void spawn_flare_pillar(FxContext& ctx, glm::vec3 point, std::uint8_t mode) {
  const bool falling = mode != 0 && mode != 2;
  for (int i = 0; i < 15; ++i) {
    push_pillar_flare(ctx.scene, point, 1.0f);
    if (falling) push_pillar_flare(ctx.scene, point + glm::vec3(0.0f, 0.0f, 200.0f), -1.0f);
  }
  KindPart part = KindPart::of(FxKind::EnergyGather);
  part.set_vec3(4, {0.4f, 0.6f, 1.0f});
  queue_fx_spawn(ctx, part, 20, point, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
}

}  // namespace orv::effects
