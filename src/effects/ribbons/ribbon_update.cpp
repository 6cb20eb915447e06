/*
 * Advances the scene's ribbons tick by tick. update_ribbons runs step_ribbons once per due tick;
 * that calls the rule for each ribbon's kind through a table, then the shared tail step. Rules
 * write to the lists in RibbonTick rather than to the scene, and the lists are merged after the
 * walk, so the ribbon list does not grow while it is being walked. Sounds and scans gather in
 * RibbonFrameOut and are written to the world after the last tick. The helpers below supply the
 * vector turns and sprite templates the rules use.
 */
#include "effects/ribbons/ribbon_update.hpp"

#include "effects/machinery/records.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/models/posing.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orv::effects {
namespace {

// Serves as a texture and as a marker: step_ribbons compares against it to tell explosions from
// ordinary sprites.
constexpr std::string_view kExplosionSheet = "Effect/Explotion01.OZJ";

// Indexed by the number of Joint::kind, so the order must match that enumeration. Every rule has
// the same signature, so a swapped pair would compile and run the wrong motion.
constexpr std::array<RibbonKindRule, 22> kRibbonRules{
    ribbon_bolt,   ribbon_spirit,  ribbon_homing,  ribbon_buff_orbit, ribbon_straight,     ribbon_driven,
    ribbon_homing_point, ribbon_dive, ribbon_column, ribbon_helix,  ribbon_beam,         ribbon_ring,
    ribbon_circling, ribbon_weave, ribbon_line,    ribbon_flicker,    ribbon_seek_flicker, ribbon_swirl,
    ribbon_wisp,   ribbon_firefly, ribbon_burst,   ribbon_crawler,
};

// The lists a tick collects, kept between ticks.
struct TickLists {
  std::vector<Sprite> sprites;
  std::vector<GroundLightRec> lights;
  std::vector<Joint> joints;
};

// Runs after the kind's rule, on the head and speed it left. `life` is the value from before the
// rule, which may since have changed j.life.
void ribbon_common_tail(Joint& j, std::int32_t life, std::optional<TailPoint> point, RibbonTick& t) {
  j.speed += j.acceleration;
  if (j.fade && life < j.fade_start) j.colour /= j.fade_divisor;
  if (j.head_mode != 2) {
    float size = j.head_size.value_or(0.0f);
    // Head mode 1 swells over the last 20 ticks: life 10 adds 2, life 0 adds 4.
    if (j.head_mode == 1) size += static_cast<float>(std::max(20 - life, 0)) / 5.0f;
    // The head colour is not changed from tick to tick, so its fade is worked out whole. With fade
    // start 10 and divisor 1.2, life 8 gives 1.2 to the power -2, about 0.69, matching the two
    // divisions j.colour has had by then.
    const float a =
        j.fade ? std::pow(j.fade_divisor, -static_cast<float>(std::max(j.fade_start - life, 0))) : 1.0f;
    t.sprites.push_back(
        one_tick_sprite(j.anchor, j.head_texture, j.head, size, j.head_colour.value_or(glm::vec3(0.0f)) * a));
  }
  if (point) j.tail.push_front_within(*point, j.max_points);
  if (j.mid_sprite != 0 && !j.tail.empty()) {
    const glm::vec3 mid = j.tail[j.tail.size() / 2].position;
    // Darkens with absolute height: nothing is taken off up to z 50, 0.5 at z 100 and 1 at z 150.
    const float k = std::max((mid.z - 50.0f) * 0.01f, 0.0f);
    t.sprites.push_back(one_tick_sprite(j.anchor, j.texture, mid, 0.7f, glm::max(j.colour - k, glm::vec3(0.0f))));
  }
}

}  // namespace

std::optional<glm::vec3> RibbonTick::position_of(std::optional<engine::Entity> entity) const {
  if (!entity || world == nullptr || !world->alive(*entity)) return std::nullopt;
  const engine::Transform* tf = world->get<engine::Transform>(*entity);
  if (tf == nullptr) return std::nullopt;
  return tf->translation;
}

float RibbonTick::ground(float x, float y) const { return ground_height_at(heights, x, y); }

void RibbonTick::light(float x, float y, glm::vec3 colour, float range) {
  lights.push_back(GroundLightRec{x, y, tick, colour, range});
}

void RibbonTick::sound(std::string_view path, glm::vec3 at) {
  // The path is copied into a string because the event outlives this call and the view might not.
  if (frame != nullptr) frame->sounds.push_back(audio::SfxAt{std::string(path), at});
}

// A zero vector makes the inverse infinite, and components whose squares overflow make it 0. Both
// give the fallback, as does a vector that is not a number.
glm::vec3 ribbon_unit_or(glm::vec3 v, glm::vec3 fallback) {
  const float inverse = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!std::isfinite(inverse) || !(inverse > 0.0f)) return fallback;
  return v * inverse;
}

glm::vec3 ribbon_turn_toward(glm::vec3 d, glm::vec3 v, float degrees) { return bmd::orient_along_direction(d, v, degrees); }

// The axis must already have unit length, since angleAxis does not normalise it.
glm::vec3 ribbon_rotate(glm::vec3 v, glm::vec3 axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis) * v;
}

// The side axis is taken from the direction before either turn. Each draw maps 0..1 onto the
// range: with 50 degrees, a draw of 0.25 gives -25.
glm::vec3 ribbon_jitter(glm::vec3 d, float degrees) {
  const glm::vec3 side = ribbon_unit_or(glm::vec3(d.y, -d.x, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  const float t1 = 2.0f * degrees * fx_rand_unit() - degrees;
  const float t2 = 2.0f * degrees * fx_rand_unit() - degrees;
  const glm::vec3 turned = ribbon_rotate(ribbon_rotate(d, glm::vec3(0.0f, 0.0f, 1.0f), t1), side, t2);
  return ribbon_unit_or(turned, turned);
}

Sprite one_tick_sprite(const Anchor& anchor, std::string_view texture, glm::vec3 point, float size,
                       glm::vec3 colour) {
  Sprite s;
  s.anchor = anchor;
  s.texture = texture;
  s.life = 1;
  s.pos = point;
  s.size = size;
  s.colour = colour;
  return s;
}

Sprite ribbon_sparkle(const Anchor& anchor, std::string_view texture, glm::vec3 point, float size, glm::vec3 colour) {
  Sprite s = one_tick_sprite(anchor, texture, point, size, colour);
  s.angle = 360.0f * fx_rand_unit();
  return s;
}

// The size of 0 passed here is a placeholder. Size is drawn before angle, and swapping them would
// change what each gets from the random sequence.
Sprite ribbon_fire(const Anchor& anchor, glm::vec3 point) {
  Sprite s = one_tick_sprite(anchor, "Effect/Fire01.OZJ", point, 0.0f, glm::vec3(1.0f));
  s.life = 24;
  s.size = 1.28f + 0.63f * fx_rand_unit();
  s.angle = 360.0f * fx_rand_unit();
  s.sheet = Sheet{4, 1, 23, 6};
  s.rise_accel = 0.04f;
  s.grow = -0.04f;
  s.spin = 5.0f;
  return s;
}

Sprite ribbon_thunder_flash(const Anchor& anchor, glm::vec3 point) {
  Sprite s = one_tick_sprite(anchor, "Effect/Thunder01.OZJ", point, 0.0f, glm::vec3(1.0f));
  s.life = 2;
  s.size = 0.6f + 0.7f * fx_rand_unit();
  s.angle = 360.0f * fx_rand_unit();
  s.spin = 20.0f;
  return s;
}

Sprite ribbon_smoke(const Anchor& anchor, glm::vec3 point) {
  Sprite s = one_tick_sprite(anchor, "Effect/smoke01.OZJ", point, 0.0f, glm::vec3(1.0f));
  s.life = 16;
  s.size = 0.48f + 0.31f * fx_rand_unit();
  s.rise = 1.0f;
  s.grow = 0.05f;
  s.fade_out = 1.0f;
  s.dim = 8.0f;
  return s;
}

// Inside step_ribbons only the position of this sprite survives, as a blast point.
Sprite ribbon_explosion(const Anchor& anchor, glm::vec3 point) {
  Sprite s = one_tick_sprite(anchor, kExplosionSheet, point, 0.6f, glm::vec3(1.0f));
  s.life = 20;
  s.sheet = Sheet{4, 4, 20, 2};
  return s;
}

void step_ribbons(Scene& scene, std::uint32_t tick, const RibbonInputs& in, RibbonFrameOut& out) {
  scene.current_tick = tick;
  if (!scene.pose_table.empty()) scene.pose_table.clear();
  // The tick's lists keep their memory from tick to tick.
  thread_local TickLists kept_lists;
  RibbonTick t;
  // Swapping takes over the storage of the previous tick on this thread; the swaps at the end hand
  // it back.
  t.sprites.swap(kept_lists.sprites);
  t.lights.swap(kept_lists.lights);
  t.joints.swap(kept_lists.joints);
  t.world = in.world;
  t.buffs = in.buffs;
  t.heights = in.heights;
  t.tick = tick;
  t.scene = &scene;
  t.frame = &out;
  // One walk: each ribbon steps, then a finished one goes once drawn and the others close up
  // behind it in their order. No live one is ever dropped.
  std::vector<Joint>& joints = scene.joints;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < joints.size(); ++at) {
    Joint& j = joints[at];
    j.age += 1;
    j.life -= 1;
    const std::int32_t life = j.life;
    const auto kind = static_cast<std::size_t>(j.kind);
    // Checked before the table is indexed, which would otherwise read past its end.
    if (kind >= kRibbonRules.size()) std::abort();  // a kind no spawner gives: a violated assumption
    const std::optional<TailPoint> point = kRibbonRules[kind](j, life, t);
    ribbon_common_tail(j, life, point, t);
    // Several ticks may run between two draws, so a ribbon that ends among them stays until it has
    // been seen once. Its tail is handed to the scene before the slot is overwritten or erased.
    if (j.life < 0 && j.drawn) {
      spare_tail(scene, j.tail);
      continue;
    }
    // Skipped while nothing has been removed, since the ribbon would be moved onto itself.
    if (kept != at) joints[kept] = std::move(j);
    ++kept;
  }
  joints.erase(joints.begin() + static_cast<std::ptrdiff_t>(kept), joints.end());
  scene.ground_lights.insert(scene.ground_lights.end(), t.lights.begin(), t.lights.end());
  for (Sprite& s : t.sprites) {
    if (s.texture == kExplosionSheet) {
      scene.blast_points.push_back(s.pos);
    } else {
      push_sprite(scene, std::move(s));
    }
  }
  // Appending during the walk could reallocate the list and leave `j` dangling. Added here, new
  // ribbons take their first step on the next tick, with any tail, age or drawn mark cleared.
  for (Joint& j : t.joints) {
    j.tail.clear();
    j.age = 0;
    j.drawn = false;
    push_joint(scene, std::move(j));
  }
  // Emptied before being handed back, or the next tick would emit these entries again; clearing
  // keeps the capacity.
  t.sprites.clear();
  t.lights.clear();
  t.joints.clear();
  kept_lists.sprites.swap(t.sprites);
  kept_lists.lights.swap(t.lights);
  kept_lists.joints.swap(t.joints);
}

void step_ribbons(Scene& scene, std::uint32_t tick, std::span<const float> heights) {
  RibbonInputs in;
  in.heights = heights;
  RibbonFrameOut out;
  step_ribbons(scene, tick, in, out);
}

void update_ribbons(engine::World& world) {
  const Clock* clock = world.get_resource<Clock>();
  if (clock == nullptr || !world.has_resource<Scene>()) return;
  RibbonFrameOut out;
  if (clock->ticks_due > 0) {
    const world::TerrainMap* map = world.get_resource<world::TerrainMap>();
    RibbonInputs in;
    in.world = &world;
    in.buffs = world.get_resource<Buffs>();
    in.heights = map ? std::span<const float>(map->terrain.heights) : std::span<const float>();
    Scene& scene = world.resource_mut<Scene>();
    const std::uint32_t n = clock->ticks_due;
    const std::uint32_t count = clock->tick_count;
    // tick_count already includes the due ticks: a count of 100 with 3 due stamps them 98, 99 and
    // 100.
    for (std::uint32_t k = 1; k <= n; ++k) step_ribbons(scene, count - n + k, in, out);
  }
  for (audio::SfxAt& s : out.sounds) world.write(std::move(s));
  for (const siege_war::SpiritScan& s : out.scans) world.write(s);
}

}  // namespace orv::effects
