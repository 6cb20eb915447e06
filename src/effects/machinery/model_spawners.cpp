/*
 * Spawns effects that pair a model, a trailing joint or both with the Fx that animates them. Most
 * functions take the same path: random draws give a start point, the visual is queued first, the
 * Fx then holds it as its second entity, and a Fall or Trail is added to the Fx entity that comes
 * back. A model that could not be spawned leaves that slot empty and the Fx is queued all the
 * same. Joints go into the scene directly, and an Fx refers to one by its id.
 */
#include "effects/machinery/model_spawners.hpp"

#include "audio_core/sfx.hpp"
#include "effects/kinds/kind_outputs.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <numbers>

namespace orv::effects {
namespace {

constexpr float kFullTurnRadians = 2.0f * std::numbers::pi_v<float>;
const glm::vec3 kAhead{0.0f, -1.0f, 0.0f};
const glm::vec3 kDown{0.0f, 0.0f, -1.0f};

// The axis must have unit length, because glm::angleAxis does not normalise it.
glm::quat axis_turn(glm::vec3 axis, float radians) { return glm::angleAxis(radians, axis); }

glm::vec3 yawed(glm::vec3 v, float radians) { return axis_turn({0.0f, 0.0f, 1.0f}, radians) * v; }

// The shortest rotation taking unit a onto b: none when they agree, a half turn about an axis
// across a when they are opposite. A direction that cannot be normalised turns nothing.
glm::quat rotation_arc(glm::vec3 a, glm::vec3 b) {
  const float length = glm::length(b);
  // Zero, infinite and NaN lengths leave here, before the division could carry NaN into the
  // rotation.
  if (!(length > 0.0f) || !std::isfinite(length)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  b /= length;
  // Only b was normalised, so a must already be a unit vector, as kAhead is.
  const float d = glm::dot(a, b);
  // Vectors that nearly agree or oppose have a cross product close to zero, which gives no usable
  // axis, and rounding can push d past 1, where acos returns NaN. Both ends are handled before the
  // general case.
  if (d >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (d <= -1.0f + 1e-6f) {
    // For kAhead this axis is (0, 0, -1), so a reversed heading turns about the vertical. The
    // second try is for an a that lies along x itself, where the first product is zero.
    glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), a);
    return axis_turn(glm::normalize(axis), std::numbers::pi_v<float>);
  }
  return axis_turn(glm::normalize(glm::cross(a, b)), std::acos(d));
}

engine::Transform placed(glm::vec3 at, glm::quat rotation, float scale) {
  return engine::Transform{at, rotation, glm::vec3(scale)};
}

ModelLook glowing(std::uint8_t glow_mesh, float alpha) {
  ModelLook look;
  look.glow = 1;
  look.glow_mesh = glow_mesh;
  look.alpha = alpha;
  return look;
}

// Each call takes one draw, so two calls in a row may pick different stones.
std::string_view stone_model() { return fx_rand_unit() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd"; }

// A tail dragged behind a falling object: the driven joint at `at`, heading down.
std::uint32_t push_falling_tail(FxContext& ctx, std::string_view texture, std::uint64_t points, glm::vec3 at) {
  // The joint has no speed of its own. The caller puts the returned id into a Trail, which is what
  // ties the head to the falling effect.
  Joint j;
  j.kind = JointKind::Driven;
  j.texture = texture;
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = points;
  j.head_mode = 2;
  j.width = 100.0f;
  j.colour = glm::vec3(1.0f);
  j.life = 2;
  j.head = at;
  j.direction = kDown;
  j.speed = 0.0f;
  return push_joint(ctx.scene, std::move(j));
}

// The fall of a flare or blast: D units a tick, leaning 20 degrees about x.
void add_fall_and_tail(FxContext& ctx, engine::Entity fx, std::uint32_t joint) {
  // A draw of 1 gives d = 100 and a fall of about (0, 34.2, -94.0) a tick; a draw of 0 gives half
  // of that.
  const float d = 50.0f + 50.0f * fx_rand_unit();
  const float lean = glm::radians(20.0f);
  ctx.commands.entity(fx).insert(Fall{{0.0f, d * std::sin(lean), -d * std::cos(lean)}}, Trail{joint});
}

}  // namespace

// Strength scales size and lift directly but speed by its square root: strength 4 makes a shard
// four times as large and only twice as fast. The direction argument is merely stored in dir; the
// flight itself follows the random heading.
void spawn_ice_shard(FxContext& ctx, glm::vec3 point, glm::vec3 direction, float strength) {
  // Named locals fix the order of the draws, which C++ leaves open between arguments of one call.
  // u0 is used twice, so the model and its velocity are turned by the same angle.
  const float u0 = fx_rand_unit();
  const float u1 = fx_rand_unit();
  const glm::vec3 at{point.x, point.y, point.z + 50.0f * strength};
  const auto model = spawn_effect_model(
      ctx, "Skill/Ice02.bmd", placed(at, axis_turn({0.0f, 0.0f, 1.0f}, kFullTurnRadians * u0), strength * (0.8f + 0.3f * u1)),
      glowing(0, 0.3f));
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  const float u4 = fx_rand_unit();
  const float root = std::sqrt(strength);
  Fx fx;
  fx.part = KindPart::of(FxKind::SmokingDebris);
  fx.second = model;
  // The cast cuts the fraction: a draw of 0.5 gives 39.5, so 39 ticks.
  fx.life = static_cast<std::int32_t>(32.0f + 15.0f * u3);
  fx.pos = at;
  fx.dir = direction;
  // At strength 1 a draw of 0.5 gives a level speed of 19.15; the upward part is kept apart in vz.
  fx.vel = root * (6.4f + 25.5f * u2) * yawed({0.0f, 1.0f, 0.0f}, kFullTurnRadians * u0);
  fx.vz = root * (8.0f + 15.0f * u4);
  const engine::Entity e = queue_fx(ctx, std::move(fx));
  // The shard's own transform starts at the origin; the animator places it from pos.
  ctx.commands.entity(e).insert(engine::Transform{});
}

void spawn_stone_ring(FxContext& ctx, glm::vec3 centre) {
  for (int i = 0; i < 8; ++i) {
    // Eight points 45 degrees apart on a circle of radius 220 at the centre's height: i = 0 lies
    // at (0, -220) from it and i = 2 at (220, 0).
    const glm::vec3 point = centre + yawed({0.0f, -220.0f, 0.0f}, glm::radians(45.0f * static_cast<float>(i)));
    spawn_explosion(ctx, point);
    const std::string_view rising = stone_model();
    spawn_sprite_particle(ctx, rising, point, 1, std::nullopt, 1.0f);
    const std::string_view thrown = stone_model();
    spawn_sprite_particle(ctx, thrown, point, 0, std::nullopt, 1.0f);
  }
}

void spawn_stone_burst(FxContext& ctx, glm::vec3 point) {
  for (int i = 0; i < 6; ++i) {
    const std::string_view stone = stone_model();
    spawn_sprite_particle(ctx, stone, point, 0, std::nullopt, 1.0f);
  }
  const glm::vec3 raised = point + glm::vec3(0.0f, 0.0f, 80.0f);
  push_explosion_sheet(ctx.scene, raised, 1.0f);
}

// The Fx runs with or without an item; without one it has no visual to place.
void spawn_item_model_burst(FxContext& ctx, glm::vec3 point, glm::vec3 direction, std::optional<ItemRef> item) {
  const glm::quat q = rotation_arc(kAhead, direction);
  std::optional<engine::Entity> model;
  // The item starts at scale 0, so nothing of it shows until its root is given a size.
  if (item) model = spawn_item_model_effect(ctx, *item, placed(point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.0f), 1.0f);
  // The offset turns with the heading: along kAhead it stays (-25, -80, 0), and for a direction of
  // (1, 0, 0) it becomes (80, -25, 0).
  const glm::vec3 start = point + q * glm::vec3(-25.0f, -80.0f, 0.0f);
  const engine::Entity fx =
      queue_fx_spawn(ctx, KindPart::of(FxKind::RageBlow), 20, start, direction, std::nullopt, model);
  // Here Fall holds the original point rather than a velocity, since pos already starts at the
  // offset place.
  ctx.commands.entity(fx).insert(Fall{point});
}

void spawn_ground_flare(FxContext& ctx, float ground_x, float ground_y, glm::vec3 target) {
  const float h = ground_at(ctx, ground_x, ground_y);
  const float u0 = fx_rand_unit();
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  // The start lies 200 to 300 units along x, up to 50 either way in y and 500 to 800 above the
  // ground; three draws of 0.5 give (+250, 0, +650).
  const glm::vec3 pos{ground_x + 200.0f + 100.0f * u0, ground_y - 50.0f + 100.0f * u1, h + 500.0f + 300.0f * u2};
  KindPart part = KindPart::of(FxKind::PoisonBlast);
  // The target fills bytes 4 to 15 of the kind part as three floats, so no other parameter of this
  // kind may use them.
  part.set_vec3(4, target);
  const engine::Entity fx = queue_fx_spawn(ctx, part, 40, pos, kAhead, std::nullopt, std::nullopt);
  const std::uint32_t joint = push_falling_tail(ctx, "Effect/Flare.OZJ", 20, pos);
  add_fall_and_tail(ctx, fx, joint);
}

void spawn_falling_blast(FxContext& ctx, float ground_x, float ground_y) {
  const float h = ground_at(ctx, ground_x, ground_y);
  const float u0 = fx_rand_unit();
  const float u1 = fx_rand_unit();
  const float u2 = fx_rand_unit();
  const float u3 = fx_rand_unit();
  // Same spread as the ground flare, but the height starts lower, from 300 to 800 above the
  // ground. Model, Fx and tail all take this one point, so they begin together.
  const glm::vec3 pos{ground_x + 200.0f + 100.0f * u0, ground_y - 50.0f + 100.0f * u1, h + 300.0f + 500.0f * u2};
  const auto model = spawn_effect_model(
      ctx, "Skill/Blast01.bmd", placed(pos, axis_turn({0.0f, 1.0f, 0.0f}, glm::radians(20.0f)), 1.0f + 0.7f * u3),
      glowing(0, 1.0f));
  const engine::Entity fx = queue_fx_spawn(ctx, KindPart::of(FxKind::MeteorBlast), 30, pos, kAhead, std::nullopt, model);
  const std::uint32_t joint = push_falling_tail(ctx, "Effect/JointLaser01.OZJ", 10, pos);
  add_fall_and_tail(ctx, fx, joint);
}

void spawn_staff_ring(FxContext& ctx, glm::vec3 point, glm::vec3 direction) {
  // All 18 staffs start at this one point, and only their headings differ: 18 steps of 20 degrees
  // close the circle.
  const glm::vec3 at{point.x, point.y, point.z + 280.0f};
  const glm::quat tilt = axis_turn({1.0f, 0.0f, 0.0f}, glm::radians(20.0f));
  for (int g = 0; g < 18; ++g) {
    const glm::vec3 d = yawed(direction, glm::radians(20.0f * static_cast<float>(g)));
    // The tilt stands on the right, so it acts first, in the staff's own frame, and the turn to
    // the heading comes after. Swapped, the lean would be about the world's x axis for every
    // staff.
    const auto model =
        spawn_effect_model(ctx, "Item/Staff09.bmd", placed(at, rotation_arc(kAhead, d) * tilt, 1.0f), glowing(kEveryMesh, 1.0f));
    const engine::Entity fx = queue_fx_spawn(ctx, KindPart::of(FxKind::FallingStaff), 30, at, d, std::nullopt, model);
    // A level heading of (0, -1, 0) gives (0, -80, -10), so the staffs sink as they spread.
    ctx.commands.entity(fx).insert(Fall{{80.0f * d.x, 80.0f * d.y, 80.0f * d.z - 10.0f}});
  }
}

void spawn_piercing_twist(FxContext& ctx, glm::vec3 point, glm::vec3 direction) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // Four helices share centre, axis and radius and differ only in their starting angle: 0, 90, 180
  // and 240 degrees.
  for (const float phase : {0.0f, kPi / 2.0f, kPi, 4.0f * kPi / 3.0f}) {
    Joint j;
    j.kind = JointKind::Helix;
    j.sub = 0;
    // Centre, axis, radius, radius factor, angle, advance, sub-steps, angle step.
    j.params = {point.x, point.y, point.z, direction.x, direction.y, direction.z, 18.0f, 1.0f,
                phase,   23.333334f, 3.0f, 0.5235988f};
    j.texture = "Effect/Flare02.OZJ";
    j.head_texture = "Effect/flare01.OZJ";
    j.max_points = 50;
    j.fade = true;
    j.fade_start = 15;
    j.fade_divisor = 1.5f;
    j.head_mode = 2;
    j.width = 40.0f;
    j.colour = {1.0f, 0.5f, 0.0f};
    j.life = 30;
    j.head = point;
    j.direction = direction;
    push_joint(ctx.scene, std::move(j));
  }
  ModelLook look;
  look.skip_first = true;
  const auto model = spawn_effect_model(ctx, "Skill/Piercing.bmd", placed(point, rotation_arc(kAhead, direction), 1.0f), look);
  // The Fx gets the same 30 ticks of life as the four joints above.
  queue_fx_spawn(ctx, KindPart::of(FxKind::PiercingShot), 30, point, direction, std::nullopt, model);
  ctx.world.write(audio::SfxAt{"Sound/sAquaFlash.wav", point});
}

engine::Entity spawn_rotated_model(FxContext& ctx, std::string_view model_path, glm::vec3 point, std::uint8_t glow,
                                   const KindPart& part, std::int32_t life, float angle, float size) {
  ModelLook look;
  look.glow = glow;
  look.glow_mesh = 0;
  // With alpha 0 a glowing mesh gets a black colour, which adds nothing to the picture until the
  // alpha is raised. Meshes drawn with their ordinary material do not use this value.
  look.alpha = 0.0f;
  const auto model =
      spawn_effect_model(ctx, model_path, placed(point, axis_turn({0.0f, 0.0f, 1.0f}, glm::radians(angle)), size), look);
  // queue_fx_spawn adds the kind-0/1 marker itself.
  return queue_fx_spawn(ctx, part, life, point, kAhead, std::nullopt, model);
}

// Sets the shift rather than adding to it: two calls with 0.2 leave 0.2, so a caller that scrolls
// must pass a growing value. A model whose spawn is still queued has no Still yet, and the call
// then does nothing.
void scroll_effect_model_texture(engine::World& world, engine::Entity model, float shift) {
  const Still* still = world.get<Still>(model);
  auto* materials = world.get_resource_mut<engine::Assets<engine::StandardMaterial>>();
  if (still == nullptr || materials == nullptr) return;
  const engine::UvTransform moved = engine::UvTransform::from_scale_translation({1.0f, 1.0f}, {shift, 0.0f});
  // These handles were made for this model alone, so other copies of it do not scroll along.
  for (const auto& handle : still->plain) {
    if (materials->get(handle) == nullptr) continue;  // gone from the store
    materials->get_mut(handle)->uv_transform = moved;
  }
}

}  // namespace orv::effects
