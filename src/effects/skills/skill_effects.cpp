/*
 * Turns one skill cast into its visible and audible effects. spawn_skill_effect works out the
 * cast's directions once, packs them into a Cast and hands it to the spark row or, through
 * dispatch, to the row of the skill number. Rows push sprites and joints straight into the scene,
 * and spawn models that they attach to queued effect records, which carry a life, a direction and
 * a small block of numbers. No state is kept here between casts, but the rows share one random
 * generator, so the order of draws is part of the result. A skill number without a row does
 * nothing.
 */
#include "effects/skills/skill_effects.hpp"

#include "actors/messages/arrow_nocks.hpp"
#include "assets/shading/model_lighting.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/items/bone_points.hpp"
#include "effects/log_target.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/model_spawners.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace orv::effects {
namespace {

constexpr glm::vec3 kUp{0.0f, 0.0f, 1.0f};
// The heading that counts as no turn. That is why face_turn adds 90 degrees: for d = (1, 0, 0)
// atan2 gives 0, and the resulting quarter turn carries (0, -1, 0) onto (1, 0, 0).
constexpr glm::vec3 kSouth{0.0f, -1.0f, 0.0f};

// What every row of the dispatch reads.
struct Cast {
  // Both references are borrowed from the arguments of spawn_skill_effect, so a Cast must not
  // outlive that call.
  FxContext& ctx;
  const SkillCast& in;
  glm::vec3 c;       // the caster's position
  // Where the caster looks, flattened to the ground. It differs from `dir` when the target is off
  // to one side.
  glm::vec3 face;
  // Towards the target point if there is one, otherwise the same as `face`. Unit length with z at
  // 0.
  glm::vec3 dir;
  // Points to the right of dir seen from above: dir (1, 0, 0) gives (0, -1, 0).
  glm::vec3 perp;    // (dir.y, -dir.x, 0)
  glm::quat turn;    // (0, -1, 0) onto dir
};

// Each call advances the shared generator. Draws that feed one expression belong in named locals
// first, because C++ does not fix the order in which function arguments are evaluated, while
// declarators in one declaration run left to right.
float u() { return fx_rand_unit(); }

// The axis must already be unit length, as angleAxis does not normalise it.
glm::quat about(glm::vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// The turn about the vertical taking (0, -1, 0) onto a ground direction.
glm::quat face_turn(glm::vec3 d) { return glm::angleAxis(std::atan2(d.y, d.x) + glm::half_pi<float>(), kUp); }

engine::Transform place(glm::vec3 at, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), float scale = 1.0f) {
  engine::Transform t = engine::Transform::from_translation(at);
  t.rotation = rotation;
  t.scale = glm::vec3(scale);
  return t;
}

ModelLook glow_look(std::uint8_t glow, std::uint8_t mesh, float alpha, glm::vec3 offset = glm::vec3(0.0f)) {
  ModelLook look;
  look.glow = glow;
  look.glow_mesh = mesh;
  look.alpha = alpha;
  look.colour_offset = offset;
  return look;
}

// The result is empty when the model cannot be spawned. Rows pass it on as it is, so the effect
// record is still queued, only without a model.
std::optional<engine::Entity> animated(Cast& k, const char* path, const engine::Transform& t, std::uint8_t glow,
                                       std::uint8_t mesh, float alpha, float speed, glm::vec3 offset = glm::vec3(0.0f)) {
  return spawn_effect_model_animated(k.ctx, path, t, glow, mesh, alpha, speed, offset, 0);
}

// The record always gets `dir` as its direction; rows that need another one call queue_fx_spawn
// themselves. Mind the order of the last two arguments: here the model comes before the owner, in
// queue_fx_spawn the owner comes first.
engine::Entity fx(Cast& k, KindPart part, std::int32_t life, glm::vec3 at, std::optional<engine::Entity> second = {},
                  std::optional<engine::Entity> owner = {}) {
  return queue_fx_spawn(k.ctx, part, life, at, k.dir, owner, second);
}

KindPart colour_part(FxKind kind, glm::vec3 colour) { return KindPart::of(kind).set_vec3(4, colour); }

void sound(Cast& k, const char* path, glm::vec3 at) { k.ctx.world.write(audio::SfxAt{path, at}); }

std::string monster_text(std::optional<std::uint16_t> m) { return m ? fmt::format("Some({})", *m) : "None"; }

// Ranks 7 to 254 hide the effect; 255 and anything below 7 show it. A cast without a monster
// number is never hidden.
bool series_hides(std::optional<std::uint16_t> monster) {
  if (!monster) return false;
  const std::uint8_t rank = monster_series_rank(*monster);
  return rank >= 7 && rank <= 254;
}

// Looks at the right hand only. An unknown look and an empty hand both give nothing, and callers
// must cope with that.
std::optional<ItemRef> weapon(const SkillCast& in) {
  if (!in.look || !(*in.look)[actors::kRightHand].present()) return std::nullopt;
  const actors::GearSlot& s = (*in.look)[actors::kRightHand];
  return ItemRef{s.index, s.group, s.level, false};
}

std::string item_text(const std::optional<ItemRef>& item) {
  return item ? fmt::format("item {}/{}", item->group, item->index) : std::string("none");
}

// Fills the fields most rows share and leaves the rest at their defaults; rows set the extras on
// the returned joint before pushing it.
Joint joint(JointKind kind, std::string_view texture, std::uint64_t max_points, float width, glm::vec3 colour,
            std::int32_t life, glm::vec3 head, glm::vec3 direction, float speed) {
  Joint j;
  j.kind = kind;
  j.texture = texture;
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = max_points;
  j.width = width;
  j.colour = colour;
  j.life = life;
  j.head = head;
  j.direction = direction;
  j.speed = speed;
  return j;
}

// Sets the switch and both of its numbers together, so a joint cannot end up fading with leftover
// values.
void fade(Joint& j, std::int32_t count, float divisor) {
  j.fade = true;
  j.fade_start = count;
  j.fade_divisor = divisor;
}

// Writes from params[0] upwards and leaves later entries alone. Order is the only link to what
// each number means for the joint's kind, and more than 16 values fail to compile.
template <std::size_t N>
void payload(Joint& j, const std::array<float, N>& values) {
  static_assert(N <= 16);
  for (std::size_t i = 0; i < N; ++i) j.params[i] = values[i];
}

// ---- rows

void lightning_sparks(Cast& k, glm::vec3 t) {
  const glm::vec3 p = t + glm::vec3(0.0f, 0.0f, 100.0f);
  Sprite flash;
  flash.texture = "Effect/Spark03.OZJ";
  flash.life = 2;
  flash.pos = p;
  flash.grow = -0.5f;
  push_sprite(k.ctx.scene, std::move(flash));
  for (int i = 0; i < 20; ++i) {
    const float u1 = u(), u2 = u(), u3 = u(), u4 = u(), u5 = u();
    // The angle gives a unit vector in the ground plane, so the sparks leave evenly in all
    // directions at 2 to 3.9 sideways, with the upward part kept apart in `rise`.
    const float a = glm::two_pi<float>() * u1;
    Sprite s;
    s.texture = "Effect/Spark02.OZJ";
    // The cast drops the fraction: u3 = 0.5 gives 31.5, so a life of 31.
    s.life = static_cast<std::int32_t>(24.0f + 15.0f * u3);
    s.pos = p;
    s.velocity = (2.0f + 1.9f * u2) * glm::vec3(-std::sin(a), std::cos(a), 0.0f);
    s.rise = 6.0f + 15.0f * u4;
    s.rise_accel = -2.0f;
    s.size = 0.4f + 0.3f * u5;
    s.fade_out = 16.0f;
    s.bounce = true;
    push_sprite(k.ctx.scene, std::move(s));
  }
}

void poison(Cast& k) {
  if (!k.in.target_point) return;
  const glm::vec3 t = *k.in.target_point;
  std::optional<engine::Entity> model;
  // Casts by monsters go without the model, yet the glow record below is queued for them too.
  if (!k.in.monster) model = animated(k, "Skill/Poison01.bmd", place(t, k.turn), 1, 1, 4.0f, 0.3f);
  fx(k, KindPart::of(FxKind::GlowModel), 40, t, model);
  for (int i = 0; i < 10; ++i) {
    // The first three draws shape the direction, the next three the start point, and the last two
    // speed and size.
    const float u0 = u(), u1 = u(), u2 = u(), u3 = u(), u4 = u(), u5 = u(), u6 = u(), u7 = u();
    const glm::vec3 d = smoke_puff_direction(u0, u1, u2);
    Sprite s;
    s.texture = "Effect/smoke01.OZJ";
    s.life = 50;
    s.pos = t + glm::vec3(-32.0f + 64.0f * u3, -32.0f + 64.0f * u4, 32.0f + 63.0f * u5);
    s.velocity = (40.0f + 7.0f * u6) * d;
    s.damping = 0.4f;
    s.size = 0.8f + 0.31f * u7;
    s.grow = 0.05f;
    s.colour = {0.5f, 1.0f, 0.8f};
    s.fade_out = 50.0f;
    push_sprite(k.ctx.scene, std::move(s));
  }
}

void meteor(Cast& k) {
  if (!k.in.target_point) return;
  const float ux = u();
  // The rock starts 130 to 161 to the +x side and 400 up, whatever way the caster faces. Seen from
  // there the target lies 18 to 22 degrees off the vertical, which the 20 degree tilt about y
  // below matches. Changing the offset without the tilt would make the rock lean away from its
  // path.
  const glm::vec3 at = *k.in.target_point + glm::vec3(130.0f + 31.0f * ux, 0.0f, 400.0f);
  const float scale = 1.0f + 0.7f * u();
  const auto model =
      animated(k, "Skill/Fire01.bmd", place(at, about({0.0f, 1.0f, 0.0f}, 20.0f), scale), 1, 1, 0.55f, 0.3f, glm::vec3(1.0f));
  fx(k, KindPart::of(FxKind::SlantMeteor), 40, at, model);
}

void fire_ball(Cast& k) {
  const glm::vec3 at = k.c + glm::vec3(0.0f, 0.0f, 120.0f);
  const float scale = 0.8f + 0.3f * u();
  const auto model = animated(k, "Skill/Fire01.bmd", place(at, k.turn, scale), 1, 1, 0.0f, 0.3f, glm::vec3(1.0f));
  // The owner slot carries the target here, not the caster.
  fx(k, KindPart::of(FxKind::FireOrb), 60, at, model, k.in.target);
  ORV_LOG(info, kLog, "effects: fire ball born, its rock {}", model ? "ready" : "missing");
}

// Prefers the cast's other point, then the target point, then the caster's own position. It always
// yields a point, so rows using it also show something without a target, unlike poison, meteor and
// ice, which return early.
glm::vec3 spot(const Cast& k) { return k.in.other_point.value_or(k.in.target_point.value_or(k.c)); }

void ice(Cast& k) {
  if (!k.in.target_point) return;
  const glm::vec3 t = *k.in.target_point;
  const auto model = animated(k, "Skill/Ice01.bmd", place(t, k.turn, 0.8f), 1, 0, 1.0f, 1.0f, glm::vec3(1.0f));
  fx(k, KindPart::of(FxKind::SmokeScorch), 50, t, model);
  for (int i = 0; i < 5; ++i) spawn_ice_shard(k.ctx, t, k.dir, 1.0f);
}

// Runs along `face` instead of `dir`, for the model and the record alike, so the storm leaves
// where the caster looks even if the target is elsewhere. The height comes from the terrain, not
// from the caster.
void storm(Cast& k) {
  const glm::vec3 at{k.c.x, k.c.y, ground_at(k.ctx, k.c.x, k.c.y)};
  const auto model =
      animated(k, "Skill/Storm01.bmd", place(at, face_turn(k.face), 0.9f), 1, 0, 5.9f, 0.3f, glm::vec3(1.0f));
  queue_fx_spawn(k.ctx, KindPart::of(FxKind::StormSweep), 59, at, k.face, std::nullopt, model);
}

// Four headings a quarter turn apart, each with a wide and a narrow joint, make eight joints.
// Monster 760 changes only the narrow ones, to width 34 and red.
void spirits(Cast& k) {
  const bool hunger = k.in.monster == std::uint16_t{760};
  if (hunger) ORV_LOG(info, kLog, "twins: Xelvorn's Hunger casts Grim Wraith");
  for (int n = 0; n < 4; ++n) {
    const float angle = 90.0f * static_cast<float>(n);
    const glm::vec3 p = k.c + glm::vec3(0.0f, 0.0f, 100.0f);
    const glm::vec3 d = rotate_by_quat(about(kUp, angle), kSouth);
    for (int wide = 1; wide >= 0; --wide) {
      Joint j = joint(JointKind::Spirit, "Effect/JointSpirit01.OZJ", 6, wide ? 80.0f : (hunger ? 34.0f : 20.0f),
                      (!wide && hunger) ? glm::vec3(1.0f, 0.12f, 0.05f) : glm::vec3(1.0f), 49, p, d, 70.0f);
      // Scan flag, position, pitch 0, yaw, pitch and yaw speeds 0, the steering target.
      payload(j, std::array<float, 11>{static_cast<float>(wide), p.x, p.y, p.z, 0.0f, angle, 0.0f, 0.0f, k.c.x, k.c.y, k.c.z});
      j.target = k.in.caster;
      j.colour_mode = wide ? 1 : 0;
      // The push has to come before the model's record, because the id it returns is what ties the
      // two together. The joint is moved from here and must not be read afterwards.
      const std::uint32_t id = push_joint(k.ctx.scene, std::move(j));
      // Only the wide joint of each pair gets a model, so four models in all.
      if (!wide) continue;
      ModelLook look = glow_look(1, kEveryMesh, 1.0f);
      look.dark = true;
      const auto model = spawn_effect_model(k.ctx, "Skill/Laser01.bmd", place(p, glm::quat(1, 0, 0, 0), 1.3f), look);
      fx(k, KindPart::of(FxKind::PoseTableModel).set_u32(4, id), 60, k.c, model);
    }
  }
}

// Both circles lie at terrain height. The first starts at alpha 4.5 and the second at 0, so the
// record of the second has to raise it before it can be seen.
void circles(Cast& k) {
  const glm::vec3 at{k.c.x, k.c.y, ground_at(k.ctx, k.c.x, k.c.y)};
  const auto first = spawn_effect_model(k.ctx, "Skill/Circle01.bmd", place(at, k.turn, 0.9f), glow_look(1, 0, 4.5f));
  fx(k, KindPart::of(FxKind::FadingModel), 45, at, first);
  const auto second = spawn_effect_model(k.ctx, "Skill/Circle02.bmd", place(at, k.turn, 0.9f), glow_look(1, 0, 0.0f));
  fx(k, KindPart::of(FxKind::QuakeField), 40, at, second);
}

void smoke_bolts(Cast& k) {
  const bool three = k.in.monster == std::uint16_t{25};
  // The straight offset must stay first: every caster but monster 25 leaves the loop after one
  // bolt. The offset turns only the model; the record's direction stays `dir` for all three.
  for (const float off : {0.0f, 10.0f, -10.0f}) {
    const auto model =
        spawn_effect_model(k.ctx, "Skill/Magic02.bmd", place(k.c, k.turn * about(kUp, off), 0.9f), glow_look(1, 0, 2.0f));
    fx(k, KindPart::of(FxKind::SmokeBolt), 20, k.c, model);
    if (!three) break;
  }
}

void light_line(Cast& k) {
  const glm::vec3 colour{0.5f, 0.7f, 1.0f};
  glm::vec3 s = k.c + 90.0f * k.dir + 20.0f * k.perp;
  // Replaces the height instead of adding to it, so the line runs level at 100 above the caster.
  s.z = k.c.z + 100.0f;
  // The sprites stand 50 apart, the last one 19 x 50 = 950 beyond the start.
  for (int i = 0; i < 20; ++i) {
    Sprite sp;
    sp.texture = "Effect/Spark03.OZJ";
    sp.life = 20;
    sp.pos = s + 50.0f * static_cast<float>(i) * k.dir;
    sp.size = 16.0f;
    sp.colour = colour;
    push_sprite(k.ctx.scene, std::move(sp));
  }
  fx(k, colour_part(FxKind::LightLine, colour), 20, s);
}

void inferno(Cast& k) {
  spawn_stone_ring(k.ctx, k.c);
  const auto model =
      animated(k, "Skill/Inferno01.bmd", place(k.c, k.turn, 0.9f), 1, kEveryMesh, 0.75f, 0.5f, glm::vec3(0.8f));
  // The record's direction is fixed, while the model turns with the cast.
  queue_fx_spawn(k.ctx, KindPart::of(FxKind::FlareScorch), 15, k.c, kSouth, std::nullopt, model);
}

bool shows_no_energy_ball(std::uint16_t m) {
  static constexpr std::uint16_t kQuiet[] = {20, 37, 46, 61, 63, 66, 69, 70, 73, 75, 77, 81, 87, 89, 93, 95,
                                             99, 112, 116, 118, 122, 124, 128, 130, 141, 143, 293, 760, 761};
  // A number is quiet if it is listed or lies in 162 to 173, both ends included: 165 is quiet, 174
  // is not.
  return std::ranges::find(kQuiet, m) != std::end(kQuiet) || (m >= 162 && m <= 173);
}

// Monster 19 throws a snowball, quiet or hidden monsters show nothing, and everyone else,
// including casters without a monster number, sends out the orb.
void energy_ball(Cast& k) {
  if (k.in.monster == std::uint16_t{19}) {
    const glm::vec3 at = k.c + 40.0f * k.dir + glm::vec3(0.0f, 0.0f, 150.0f);
    ModelLook look = glow_look(0, 0, 1.0f, {0.4f, 0.48f, 0.58f});
    const auto model = spawn_effect_model(k.ctx, "Skill/Snow01.bmd", place(at, k.turn, 0.55f), look);
    const auto e = fx(k, KindPart::of(FxKind::FallingSnowball), 20, at, model, k.in.target);
    // Gives the queued record its starting motion, 40 along the ground towards `dir` and 10
    // upwards, so it must go on the entity that fx returned.
    k.ctx.commands.entity(e).insert(Fall{{40.0f * k.dir.x, 40.0f * k.dir.y, 10.0f}});
    ORV_LOG(info, kLog, "effects: monster {} throws a snowball", monster_text(k.in.monster));
    return;
  }
  // The presence test has to come first, as the list check dereferences the number.
  if (k.in.monster && (shows_no_energy_ball(*k.in.monster) || series_hides(k.in.monster))) return;
  ORV_LOG(info, kLog, "effects: monster {} casts an energy ball", monster_text(k.in.monster));
  fx(k, KindPart::of(FxKind::ThunderOrb), 20, k.c + glm::vec3(0.0f, 0.0f, 100.0f), std::nullopt, k.in.target);
}

// Without a target point the light gathers at the caster's position, though the owner is still the
// target. When at_target is false both belong to the caster.
void gather(Cast& k, glm::vec3 colour, bool at_target) {
  const glm::vec3 at = at_target ? k.in.target_point.value_or(k.c) : k.c;
  fx(k, colour_part(FxKind::EnergyGather, colour), 20, at, std::nullopt, at_target ? k.in.target : k.in.caster);
}

void blizzard(Cast& k) {
  const glm::vec3 p = spot(k);
  const float g = ground_at(k.ctx, p.x, p.y);
  for (int n = 0; n < 10; ++n) {
    const float ux = u(), uy = u(), uz = u();
    // Centred 100 to the +x side of the spot. The height spread grows with n: the first block
    // starts at exactly 600 above the ground, the last anywhere from 600 to 1050, so the blocks do
    // not land together.
    const glm::vec3 at{p.x - 50.0f + 300.0f * ux, p.y - 150.0f + 300.0f * uy, g + 600.0f + 50.0f * n * uz};
    const auto model = spawn_effect_model(k.ctx, "Skill/blizzard.bmd", place(at, glm::quat(1, 0, 0, 0), 0.5f),
                                          glow_look(1, kEveryMesh, 0.0f));
    const auto e = fx(k, KindPart::of(FxKind::FrostBlast), static_cast<std::int32_t>(15.0f + 15.0f * u()), at, model);
    // Drawn after the life in the statement above, giving a fall speed of 30 to 60 downwards.
    k.ctx.commands.entity(e).insert(Fall{{0.0f, 0.0f, -(30.0f + 30.0f * u())}});
  }
}

void whirl(Cast& k) {
  const auto item = weapon(k.in);
  // Group 3 weapons whirl at 180; other weapons and an empty hand use 150.
  const float radius = (item && item->group == 3) ? 180.0f : 150.0f;
  ORV_LOG(info, kLog, "effects: whirling cut whirls {} at {}", item_text(item), radius);
  // One alpha for each of the five copies, the later ones fainter. The loop bound and this array
  // must change together.
  constexpr std::array<float, 5> kAlphas{1.0f, 1.0f, 0.6f, 0.5f, 0.4f};
  const float facing = glm::degrees(std::atan2(k.dir.y, k.dir.x));
  for (int i = 0; i < 5; ++i) {
    std::optional<engine::Entity> model;
    // The copy is born at scale 0 and shows nothing until its scale is changed. With no weapon the
    // slash records below still run, without models.
    if (item) model = spawn_item_model_effect(k.ctx, *item, place(k.c, glm::quat(1, 0, 0, 0), 0.0f), kAlphas[i]);
    KindPart part = KindPart::of(FxKind::TwistingSlash);
    part.set_f32(4, facing).set_i32(8, i).set_f32(12, radius);
    // Each copy lives one longer than the one before, 25 up to 29, so they go out one after
    // another.
    fx(k, part, 25 + i, k.c, model, k.in.caster);
  }
}

void blossom(Cast& k) {
  for (int i = 0; i < 36; ++i) {
    const float theta = 10.0f * static_cast<float>(i);
    const float s = std::sin(glm::radians(theta)), c = std::cos(glm::radians(theta));
    // The constants are cos and sin of 10 degrees: each ring joint heads outwards and 10 degrees
    // down. At theta = 0 the direction is (0, -0.985, -0.174).
    Joint ring = joint(JointKind::Straight, "Effect/JointSpirit01.OZJ", 3, 60.0f, glm::vec3(0.5f), 20,
                       k.c + glm::vec3(0.0f, 0.0f, 100.0f), {0.9848077f * s, -0.9848077f * c, -0.17364816f}, 50.0f);
    fade(ring, 10, 1.2f);
    ring.head_mode = 1;
    ring.head_colour = glm::vec3(1.0f, 0.5f, 0.1f);
    ring.head_size = 4.0f;
    ring.acceleration = 5.0f;
    push_joint(k.ctx.scene, std::move(ring));
    const float u1 = u(), u2 = u(), u3 = u(), u4 = u();
    // Starts 100 below the caster, at a random place within 100 on either axis, and rises. The
    // life is truncated before 1 is taken off: u3 = 0.5 gives 49.5, then 49, then 48.
    Joint column = joint(JointKind::Column, "Effect/Flare.OZJ", 20, 40.0f, glm::vec3(1.0f),
                         static_cast<std::int32_t>(25.0f + 49.0f * u3) - 1,
                         {k.c.x - 100.0f + 200.0f * u1, k.c.y - 100.0f + 200.0f * u2, k.c.z - 100.0f}, kUp,
                         35.0f + 19.0f * u4);
    payload(column, std::array<float, 1>{25.0f});
    push_joint(k.ctx.scene, std::move(column));
  }
  fx(k, KindPart::of(FxKind::GlowCircle).set_f32(4, 2.0f + 2.0f * u()).set_f32(8, 0.0f), 40, k.c);
  fx(k, KindPart::of(FxKind::GlowCircle).set_f32(4, 2.0f + 2.0f * u()).set_f32(8, 200.0f), 40, k.c);
}

void fire_bolt(Cast& k) {
  fx(k, KindPart::of(FxKind::FireBolt), 10, k.c + 20.0f * k.dir + glm::vec3(0.0f, 0.0f, 50.0f));
  // Points to the left of dir, so a positive turn about it tips the heading downwards: v ends up 5
  // to 24 degrees below level.
  const glm::vec3 axis{-k.dir.y, k.dir.x, 0.0f};
  const glm::vec3 base = k.c + 20.0f * k.dir + glm::vec3(0.0f, 0.0f, 60.0f);
  for (int j = 0; j < 40; ++j) {
    const float u1 = u(), u2 = u(), u3 = u(), u4 = u(), u5 = u();
    const glm::vec3 v = rotate_by_quat(about(axis, 5.0f + 19.0f * u1), k.dir);
    glm::vec3 side{v.y, -v.x, 0.0f};
    // Normalising a zero vector would give NaN, so a heading with no ground part falls back to the
    // x axis.
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
    // The quaternions apply from the inside out: first up to 10 degrees of yaw either way, then up
    // to 10 of pitch about `side`, which was taken from v before the yaw.
    const glm::vec3 heading =
        glm::normalize(rotate_by_quat(about(side, -10.0f + 20.0f * u4), rotate_by_quat(about(kUp, -10.0f + 20.0f * u3), v)));
    // Even sparks start 20 to the right of the line, odd ones 30 to the left. The life is
    // truncated to a few ticks.
    Joint s = joint(JointKind::Straight, "Effect/Spark01.OZJ", 2, 2.0f, glm::vec3(1.0f),
                    static_cast<std::int32_t>(4.0f + 3.0f * u2), base + (j % 2 == 0 ? 20.0f : -30.0f) * k.perp, heading,
                    16.0f + 19.0f * u5);
    fade(s, 99, 1.4f);
    s.acceleration = 0.3f;
    push_joint(k.ctx.scene, std::move(s));
  }
}

// Either hand will do. Presence is tested before the group, so the number left in an empty slot
// cannot count as a bow.
bool holds_bow(const std::optional<actors::GearLook>& look) {
  if (!look) return false;
  const auto& a = (*look)[actors::kRightHand];
  const auto& b = (*look)[actors::kLeftHand];
  return (a.present() && a.group == 4) || (b.present() && b.group == 4);
}

void penetration(Cast& k) {
  const bool bow = holds_bow(k.in.look);
  if (bow) {
    combat::ArrowShot shot;
    shot.map = k.ctx.map;
    // Dereferencing the look is allowed only because holds_bow has just found a bow in it.
    shot.gear = actors::shot_gear(*k.in.look);
    shot.shooter_at = k.c;
    shot.shooter = k.in.caster;
    shot.direction = {k.dir.x, k.dir.y};
    // Without a time resource the shot keeps its default shot time.
    if (const auto* time = k.ctx.world.get_resource<engine::Time>()) shot.shot_time = time->elapsed_secs;
    shot.kind = combat::ArrowKind::Through;
    combat::spawn_arrow(k.ctx.commands, shot);
  }
  // The coils, the model and the bolt all start here, with or without a bow; the bow only adds the
  // arrow.
  const glm::vec3 s = k.c + 60.0f * k.dir + glm::vec3(0.0f, 0.0f, 135.0f);
  for (const float phase : {0.0f, 1.570796f, 3.141593f, 4.18879f}) {
    Joint j = joint(JointKind::Helix, "Effect/Flare02.OZJ", 50, 20.0f, glm::vec3(0.5f), 30, s, k.dir, 0.0f);
    // The leading byte 1 is the joint's sub byte (a full coil); the coil's numbers follow.
    j.sub = 1;
    payload(j, std::array<float, 12>{s.x, s.y, s.z, k.dir.x, k.dir.y, k.dir.z, 18.0f, 1.0f, phase, 23.333334f, 3.0f,
                                     0.5235988f});
    fade(j, 15, 1.5f);
    push_joint(k.ctx.scene, std::move(j));
  }
  const auto model = spawn_effect_model(k.ctx, "Skill/Piercing.bmd", place(s, k.turn), glow_look(1, 0, 1.0f));
  // Built by hand because `vel` has to carry a point here, and the fx helper has no argument for
  // that.
  Fx bolt;
  bolt.part = KindPart::of(FxKind::PierceBolt);
  bolt.life = 30;
  bolt.pos = s;
  bolt.dir = k.dir;
  bolt.second = model;
  bolt.vel = k.c;  // the start point the bolt measures from
  queue_fx(k.ctx, std::move(bolt));
  sound(k, "Sound/eBow.wav", k.c);
  sound(k, "Sound/sAquaFlash.wav", k.c);
  ORV_LOG(info, kLog, "effects: penetration flies from {:.1f} up, {} its bolt", s.z - k.c.z, bow ? "with" : "without");
}

void blade_ring(Cast& k) {
  // Comes before the sound, so a hidden monster is silent as well.
  if (series_hides(k.in.monster)) return;
  sound(k, "Sound/sKnightSkill3.wav", k.c);
  const glm::vec3 h = k.c + glm::vec3(0.0f, 0.0f, 100.0f);
  // The same angle face_turn uses, in degrees: 0 for (0, -1, 0) and 90 for (1, 0, 0). The ring
  // then starts 75 further on, so a cast along +x starts at 165.
  const float a = glm::degrees(std::atan2(k.dir.x, -k.dir.y));
  Joint j = joint(JointKind::Ring, "Effect/motion_blur_r2.OZJ", 18, 150.0f, glm::vec3(0.66f), 20, h, kUp, 0.0f);
  payload(j, std::array<float, 6>{h.x, h.y, h.z, a + 75.0f, 145.0f, -11.0f});
  j.flat = 1;
  push_joint(k.ctx.scene, std::move(j));
  fx(k, KindPart::of(FxKind::SparkSphere, 1), 20, k.c, std::nullopt, k.in.caster);
}

void smoke_shells(Cast& k) {
  // Five shells fan out 20 degrees apart. As with the bolts, only the models are turned; all five
  // records keep `dir`.
  for (const float off : {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f}) {
    ModelLook look = glow_look(1, 0, 2.0f);
    look.skip_first = true;
    const auto model = spawn_effect_model(k.ctx, "Skill/Magic02.bmd", place(k.c, k.turn * about(kUp, off), 0.9f), look);
    fx(k, KindPart::of(FxKind::SmokeShell), 20, k.c, model);
  }
}

void dark_spear(Cast& k) {
  const glm::vec3 p = k.c + glm::vec3(0.0f, 0.0f, 130.0f);
  sound(k, "Sound/sDarkSpear.wav", p);
  const auto spear =
      spawn_effect_model(k.ctx, "Skill/m_Piercing.bmd", place(p, k.turn, 2.0f), glow_look(1, kEveryMesh, 1.0f));
  fx(k, KindPart::of(FxKind::WaveEmitter).set_f32(4, 1.0f), 10, p, spear);
  for (int wave = 0; wave < 2; ++wave) {
    const float u1 = u(), u2 = u(), u3 = u();
    const glm::vec3 w = p + glm::vec3(-50.0f + 100.0f * u1, -50.0f + 100.0f * u2, 0.0f);
    // Used both as the model's scale and as the record's first number below, so the two agree at
    // birth.
    const float s = 0.1f + 0.5f * u3;
    // The right factor applies first: the ring is tipped 90 degrees about its own x axis, then
    // turned towards the target. Swapping the two would tip it about the world's x axis.
    const auto model = spawn_effect_model(k.ctx, "Skill/m_waves.bmd", place(w, k.turn * about({1, 0, 0}, 90.0f), s),
                                          glow_look(1, kEveryMesh, 1.0f));
    KindPart part = KindPart::of(FxKind::WaveRing);
    part.set_f32(4, s).set_f32(8, 0.01f).set_f32(12, 0.07f).set_f32(16, 2.0f).set_f32(20, 1.5f).set_f32(24, 1.0f)
        .set_f32(28, 0.0f);
    queue_fx_spawn(k.ctx, part, 15, w, kSouth, std::nullopt, model);
    // Two beams for each of the two waves, four in all, each picking its colour by a coin toss.
    for (int n = 0; n < 2; ++n) {
      const float u4 = u(), u5 = u();
      Joint j = joint(JointKind::Beam, "Effect/Piercing.OZJ", 30, 70.0f + 39.0f * u5,
                      u4 < 0.5f ? glm::vec3(1.0f, 0.8f, 0.6f) : glm::vec3(1.0f), 10, p, k.dir, 20.0f);
      payload(j, std::array<float, 1>{20.0f});
      fade(j, 99, 1.4f);
      push_joint(k.ctx.scene, std::move(j));
    }
  }
}

// Both models start at the same point and differ only in the sign of the side number in their
// records. `at` places the models alone; the records sit at the caster.
void ostrane_models(Cast& k, glm::vec3 at) {
  for (const float side : {35.0f, -35.0f}) {
    const auto model = spawn_effect_model(k.ctx, "Skill/OstRaneSkill.bmd", place(at, k.turn * about({1, 0, 0}, 45.0f), 0.2f),
                                          glow_look(1, kEveryMesh, 1.0f, {1.0f, 0.6f, 0.3f}));
    fx(k, KindPart::of(FxKind::SideGrowModel).set_f32(4, side).set_f32(8, 0.1f), 10, k.c, model, k.in.caster);
  }
}

void fire_bursts(Cast& k) {
  glm::vec3 at = k.c + 40.0f * k.dir;
  at.z = k.c.z + 100.0f;
  // Left, forward and right of the cast, the left trail twice as high as the others. The target is
  // passed as owner, so here queue_fx_spawn takes it before the empty model slot.
  const std::array<std::pair<glm::vec3, float>, 3> trails{{{{-k.dir.y, k.dir.x, 0.0f}, 160.0f},
                                                           {k.dir, 80.0f},
                                                           {{k.dir.y, -k.dir.x, 0.0f}, 80.0f}}};
  for (const auto& [d, height] : trails) {
    KindPart part = KindPart::of(FxKind::FireBurstTrail);
    part.set_f32(4, 10.0f).set_f32(8, 2.0f).set_f32(12, height);
    queue_fx_spawn(k.ctx, part, 20, at, d, k.in.target, std::nullopt);
  }
  ostrane_models(k, k.c + 40.0f * k.dir + glm::vec3(0.0f, 0.0f, 100.0f));
  sound(k, "Sound/eFirebustBoom.wav", k.c);
}

void earthshake(Cast& k) {
  const bool ice_mode = k.in.monster == std::uint16_t{704};
  if (ice_mode) ORV_LOG(info, kLog, "effects: the Zezu Diri's Earthshake, ice blue, no lava cracks");
  const auto* map = k.ctx.map;
  for (int i = 0; i < 3; ++i) {
    // Rings of 150, 300 and 450 with six places each, 60 degrees apart from a random start. A
    // place that is skipped draws no more random values, so the terrain affects the sequence that
    // follows.
    const float radius = 150.0f * static_cast<float>(i + 1);
    const float start = 360.0f * u();
    for (int place_no = 0; place_no < 6; ++place_no) {
      const float a = glm::radians(start + 60.0f * static_cast<float>(place_no));
      const float x = k.c.x + radius * std::cos(a);
      const float y = k.c.y + radius * std::sin(a);
      const std::int32_t tx = orv::terrain::tile_of(x);
      const std::int32_t ty = orv::terrain::tile_of(y);
      // The map is 256 tiles a side; a negative index would wrap to a huge one in the unsigned sum
      // below.
      if (tx < 0 || ty < 0 || tx > 255 || ty > 255) continue;
      if (map != nullptr) {
        // Tiles are stored row by row: tx = 10, ty = 2 is entry 522. Places with an attribute of 2
        // or more get no stone, and neither do places beyond the grid's end. Without a map, stones
        // go down unchecked.
        const std::size_t at = static_cast<std::size_t>(tx) + 256u * static_cast<std::size_t>(ty);
        if (at >= map->terrain.attributes.size() || map->terrain.attributes[at] >= 2) continue;
      }
      const char* path = u() < 0.5f ? "Skill/GroundStone.bmd" : "Skill/GroundStone2.bmd";
      const float u1 = u(), u2 = u();
      const glm::vec3 stone_at{x, y, ground_at(k.ctx, x, y)};
      const auto model = animated(k, path, place(stone_at, about(kUp, 360.0f * u1), 1.0f + 0.49f * u2), 0, 0, 1.0f, 0.3f);
      if (model && ice_mode) k.ctx.commands.entity(*model).insert(assets::GroundLight{{0.25f, 0.6f, 2.6f}});
      // Outer rings go sooner: lives of 40, 36 and 32.
      fx(k, KindPart::of(FxKind::GlowSmoke, ice_mode ? 1 : 0), 40 - 4 * i, stone_at, model);
    }
    fx(k, KindPart::of(FxKind::ShockwaveRing, ice_mode ? 1 : 0).set_f32(4, 20.0f - 10.0f * static_cast<float>(i)), 30, k.c);
  }
  // Monster 704 leaves this part out; its stones and shock rings use their own variant instead.
  if (!ice_mode) fx(k, KindPart::of(FxKind::RageBlow, 2), 12, k.c + 80.0f * k.dir + 25.0f * k.perp);
}

// Both circles start at alpha 0 and live for 250, with fixed light colours that do not depend on
// the ground they lie on.
void thunder_circles(Cast& k) {
  const glm::vec3 at{k.c.x, k.c.y, ground_at(k.ctx, k.c.x, k.c.y)};
  ModelLook first = glow_look(1, 0, 0.0f);
  first.texture = "Skill/magic_b.OZJ";
  first.light = LightOption::fixed({0.5f, 0.5f, 1.0f});
  fx(k, KindPart::of(FxKind::FadeInOutModel), 250, at, spawn_effect_model(k.ctx, "Skill/Circle01.bmd", place(at, k.turn), first));
  ModelLook second = glow_look(1, 0, 0.0f);
  second.light = LightOption::fixed({0.1f, 0.1f, 1.0f});
  fx(k, KindPart::of(FxKind::ThunderStorm), 250, at, spawn_effect_model(k.ctx, "Skill/Circle02.bmd", place(at, k.turn), second));
}

void burst(Cast& k) {
  const glm::vec3 h = k.c + glm::vec3(0.0f, 0.0f, 150.0f);
  const glm::vec3 pink{1.0f, 0.8f, 1.0f};
  Joint core = joint(JointKind::Burst, "Effect/NSkill.OZJ", 30, 250.0f, pink, 20, h, k.dir, 3.0f);
  payload(core, std::array<float, 3>{1.0f, 0.0f, 0.0f});
  push_joint(k.ctx.scene, std::move(core));
  for (int n = 0; n < 4; ++n) {
    // Only the first two bolts draw. u = 0.5 gives floor(1.5) = 1, so a life of 23 and a second
    // number of 3; the last two always have 20 and 0.
    const float extra = n < 2 ? std::floor(3.0f * u()) : 0.0f;
    const std::array<std::array<float, 3>, 4> rows{{{180.0f, 20.0f, 1.0f}, {-180.0f, -20.0f, 1.0f},
                                                    {0.0f, 20.0f, 0.0f}, {0.0f, -20.0f, 0.0f}}};
    Joint j = joint(JointKind::Burst, "Effect/JointThunder01.OZJ", 30, 100.0f, pink,
                    n < 2 ? static_cast<std::int32_t>(extra) + 22 : 20, h, k.dir, 3.0f);
    payload(j, std::array<float, 6>{1.0f, n < 2 ? extra + 2.0f : 0.0f, 1.0f, 80.0f, rows[n][0], rows[n][1]});
    j.scroll = 1;
    push_joint(k.ctx.scene, std::move(j));
  }
}

// Places its models with the caster's full rotation and sends its records along `face`, so the
// target's position plays no part.
void endless_arrows(Cast& k) {
  struct Arrow {
    const char* path;
    std::int32_t life;
    std::uint8_t sub;
    glm::vec3 light;
  };
  constexpr std::array<Arrow, 4> kArrows{{{"Skill/arrowsre02.bmd", 40, 0, {1, 1, 1}},
                                          {"Skill/arrowsre03.bmd", 40, 0, {1, 1, 1}},
                                          {"Skill/arrowsre04.bmd", 40, 0, {1, 1, 1}},
                                          {"Skill/arrowsre05.bmd", 15, 1, {1.0f, 0.5f, 0.3f}}}};
  for (const Arrow& a : kArrows) {
    const auto model = animated(k, a.path, place(k.c, k.in.caster_transform.rotation), 1, kEveryMesh, 1.0f, 0.3f);
    if (model) k.ctx.commands.entity(*model).insert(assets::GroundLight{{a.light.x, a.light.y, a.light.z}});
    queue_fx_spawn(k.ctx, KindPart::of(FxKind::HandBoneEffect, a.sub), a.life, k.c, k.face, k.in.caster, model);
  }
  // A last record with variant 2 and no model, tied to the caster like the others.
  queue_fx_spawn(k.ctx, KindPart::of(FxKind::HandBoneEffect, 2), 40, k.c, k.face, k.in.caster, std::nullopt);
  ORV_LOG(info, kLog, "effects: endless arrow cast at [{}, {}]", orv::terrain::tile_of(k.c.x), orv::terrain::tile_of(k.c.y));
}

void flame_howl(Cast& k) {
  // Pairs of an angle in degrees and a sideways offset with the same sign: the scream turned 10
  // degrees left also starts 80 further left, so the three spread without crossing.
  constexpr std::array<std::pair<float, float>, 3> kScreams{{{0.0f, 0.0f}, {10.0f, 80.0f}, {-10.0f, -80.0f}}};
  for (const auto& [a, o] : kScreams) {
    const glm::quat r = k.turn * about(kUp, a);
    const glm::vec3 d = rotate_by_quat(r, kSouth);
    // In the caster's frame forward is -y, so -60 puts the start 60 ahead, at a height of 135. The
    // offset is turned with r, which keeps it in line with d.
    const glm::vec3 m = k.c + rotate_by_quat(r, glm::vec3(o - 10.0f, -60.0f, 135.0f));
    // Ground height under the start point, not under the caster, raised by 3 so the crawling joint
    // stays above the surface on slopes.
    const float g = ground_at(k.ctx, m.x, m.y) + 3.0f;
    Joint j = joint(JointKind::Crawler, "Effect/inferno.OZJ", 13, 150.0f, glm::vec3(1.0f), 20, {m.x, m.y, g}, d, 8.0f);
    payload(j, std::array<float, 1>{4.5f});
    fade(j, 5, 1.3f);
    push_joint(k.ctx.scene, std::move(j));
    const float u1 = u(), u2 = u();
    Sprite s;
    s.texture = "Effect/PoundingBall.OZJ";
    s.life = 30;
    s.pos = {m.x + 20.0f * d.x, m.y + 20.0f * d.y, g - 25.0f + 20.0f * d.z};
    s.damping = 1.0f;
    s.rise = 5.0f;
    s.size = 0.64f + 0.63f * u1;
    s.grow = 0.19f;
    s.angle = 360.0f * u2;
    s.colour = glm::vec3(1.5f);
    s.fade_out = 30.0f;
    push_sprite(k.ctx.scene, std::move(s));
    const glm::vec3 low{m.x, m.y, g + 20.0f};
    const auto lick = spawn_effect_model(k.ctx, "Skill/darkfirescrem02.bmd", place(low, r, 0.9f),
                                         glow_look(0, 0, 1.0f, glm::vec3(1.0f)));
    // The record's number repeats the model's scale, 0.9 here and 2.3 for the large flame below;
    // change them in pairs.
    queue_fx_spawn(k.ctx, KindPart::of(FxKind::CreepingFlame, 0).set_f32(4, 0.9f), 19, low, d, std::nullopt, lick);
    const auto flame = spawn_effect_model(k.ctx, "Skill/darkfirescrem01.bmd", place(m, r, 2.3f),
                                          glow_look(1, kEveryMesh, 1.0f, glm::vec3(1.0f)));
    // Only reports the gap; the record is queued all the same.
    if (!flame) ORV_LOG(warn, kLog, "effects: flame howl's darkfirescrem01.bmd missing");
    queue_fx_spawn(k.ctx, KindPart::of(FxKind::CreepingFlame, 1).set_f32(4, 2.3f), 19, m, d, std::nullopt, flame);
  }
  ORV_LOG(info, kLog, "effects: flame howl, three screams out");
}

// Numbers 19 to 23 never arrive here, as spawn_skill_effect handles them first. Rows that need a
// target point return quietly without one.
void dispatch(Cast& k) {
  const std::uint16_t s = k.in.skill;
  switch (s) {
    case 1: return poison(k);
    case 2: return meteor(k);
    case 4: return fire_ball(k);
    case 5: fx(k, KindPart::of(FxKind::FlamePatch), 40, spot(k)); return;
    case 7: return ice(k);
    case 8: return storm(k);
    case 9: return spirits(k);
    case 10: return circles(k);
    case 11: return smoke_bolts(k);
    case 12: return light_line(k);
    case 13: {
      const glm::vec3 p = spot(k);
      spawn_falling_blast(k.ctx, p.x, p.y);
      spawn_falling_blast(k.ctx, p.x, p.y);
      return;
    }
    case 14: return inferno(k);
    case 17: return energy_ball(k);
    // 26 to 28 gather at the target, 29 to 37 at the caster.
    case 26: return gather(k, {0.4f, 0.6f, 1.0f}, true);
    case 27: return gather(k, {0.4f, 1.0f, 0.6f}, true);
    case 28: return gather(k, {1.0f, 0.6f, 0.4f}, true);
    case 29: return gather(k, {0.8f, 0.15f, 0.5f}, false);
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: return gather(k, {1.0f, 0.6f, 0.4f}, false);
    case 37:
      gather(k, {0.4f, 0.7f, 1.0f}, false);
      ORV_LOG(info, kLog, "ice_elemental: summoned, the ice-blue circle at {}", vec_text(k.c));
      return;
    case 38: {
      const glm::vec3 p = spot(k);
      spawn_ground_flare(k.ctx, p.x, p.y, {0.1f, 1.0f, 0.0f});
      spawn_ground_flare(k.ctx, p.x, p.y, {0.1f, 1.0f, 0.0f});
      return;
    }
    case 39: return blizzard(k);
    case 40:
      // Copies the scene's nova count as it stands at this moment; later changes do not reach the
      // record.
      fx(k, KindPart::of(FxKind::SpiritRing).set_i32(4, k.ctx.scene.nova_count), 45, k.c);
      sound(k, "Sound/eHellFire2_2.wav", k.c);
      return;
    case 41: return whirl(k);
    case 42: {
      const auto item = weapon(k.in);
      ORV_LOG(info, kLog, "effects: wrathful strike throws {}", item_text(item));
      spawn_item_model_burst(k.ctx, k.c, k.dir, item);
      return;
    }
    // Carries two entities: the target inside the record's numbers and the caster as its owner.
    case 43: fx(k, KindPart::of(FxKind::FireScream).set_entity(8, k.in.target), 12, k.c, std::nullopt, k.in.caster); return;
    case 47: fx(k, KindPart::of(FxKind::LanceVolley), 13, k.c, std::nullopt, k.in.caster); return;
    case 48: return blossom(k);
    case 49: return fire_bolt(k);
    // Shows nothing; the row only leaves a log line.
    case 50: ORV_LOG(info, kLog, "effects: boss skill of monster {}", monster_text(k.in.monster)); return;
    case 52: return penetration(k);
    case 55: return blade_ring(k);
    case 56: return smoke_shells(k);
    case 60: case 66: return dark_spear(k);
    case 61: return fire_bursts(k);
    case 62: return earthshake(k);
    case 63: return thunder_circles(k);
    case 64: return ostrane_models(k, k.c + glm::vec3(0.0f, 0.0f, 120.0f));
    case 65: return burst(k);
    case 77: return endless_arrows(k);
    case 78: return flame_howl(k);
    default: return;
  }
}

}  // namespace

glm::vec3 cast_facing(const engine::Transform& caster) {
  glm::vec3 f = rotate_by_quat(caster.rotation, kSouth);
  // The tilt is dropped before normalising, so a leaning caster still gets a unit heading. One
  // facing straight up or down has no ground part left and gets (0, -1, 0).
  f.z = 0.0f;
  const float len = glm::length(f);
  return len > 1e-6f ? f / len : kSouth;
}

glm::vec3 cast_direction(const engine::Transform& caster, std::optional<glm::vec3> target_point) {
  if (target_point) {
    // Height is ignored: a caster at (100, 100) and a target at (400, 500) give (300, 400), length
    // 500, so (0.6, 0.8, 0). A target on the caster's own spot has no direction and falls through
    // to the facing.
    const glm::vec3 d{target_point->x - caster.translation.x, target_point->y - caster.translation.y, 0.0f};
    const float len = glm::length(d);
    if (len > 1e-6f) return d / len;
  }
  return cast_facing(caster);
}

void spawn_skill_effect(FxContext& ctx, const SkillCast& cast) {
  const glm::vec3 dir = cast_direction(cast.caster_transform, cast.target_point);
  // An aggregate, so the values must follow the order of Cast's fields. `dir` and `perp` share a
  // type, and a swap would compile.
  Cast k{ctx, cast, cast.caster_transform.translation, cast_facing(cast.caster_transform), dir,
         {dir.y, -dir.x, 0.0f}, face_turn(dir)};
  // Returns even without a target point, so these skills then show nothing at all.
  if (cast.skill >= 19 && cast.skill <= 23) {
    if (cast.target_point) lightning_sparks(k, *cast.target_point);
    return;
  }
  dispatch(k);
}

}  // namespace orv::effects
