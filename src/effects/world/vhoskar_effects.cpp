// The Vhoskar maps' ambience (folders 39 and 40), by object type: thunder, water spray and mist,
// clouds, flickering bolts and beams, lightning models, smoke, puffs, and cloud banks that stay
// around an object while the hero is near.
#include "effects/kinds/kind_outputs.hpp"
#include "effects/kinds/kind_turns.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/world/ambience.hpp"
#include "engine/core/transform.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace orv::effects {
namespace {

constexpr float kVhoskarThird = 1.0f / 3.0f;
constexpr float kVhoskarSixth = 1.0f / 6.0f;
constexpr float kVhoskarDim = 0.98039216f;
constexpr std::string_view kVhoskarBoltTexture = "Effect/JointThunder01.OZJ";
constexpr std::string_view kVhoskarBoltHead = "Effect/flare01.OZJ";

float vhoskar_u() { return fx_rand_unit(); }
// For a whole n this gives a whole number from 0 to n - 1: n = 8 with a draw of 0.6 gives 4. Every
// call spends a new draw, so reordering calls changes which value gets which number.
float vhoskar_floor(float n) { return std::floor(n * vhoskar_u()); }

// A float turned into a life: NaN gives 0, values beyond the range its ends.
std::int32_t vhoskar_life_of(float v) {
  // NaN fails both comparisons below, so it has to be caught by itself; converting NaN or an
  // out-of-range value to an integer is undefined in C++. Otherwise the fraction is cut: 35.9
  // gives 35.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// A lightning ribbon of the ambience: world anchor, no fade, no head sprite, scrolling texture.
Joint vhoskar_bolt(JointKind kind, std::uint64_t max_points, float width, glm::vec3 colour, std::int32_t life,
                   glm::vec3 head, glm::vec3 direction, float speed) {
  Joint j = joint_of(kind, kVhoskarBoltTexture, kVhoskarBoltHead, max_points, width, colour, life, head, direction, speed);
  j.scroll = 1;
  return j;
}

// For SeekFlicker joints: the target goes in slots 0 to 2, the largest turn in 3 and the jitter in
// 4.
void vhoskar_set_seek_params(Joint& j, glm::vec3 target, float max_turn, float jitter) {
  j.params[0] = target.x;
  j.params[1] = target.y;
  j.params[2] = target.z;
  j.params[3] = max_turn;
  j.params[4] = jitter;
}

// For Flicker joints the same slots mean other things: end in 0 to 2, step in 3 to 5, jitter in 6
// to 8, end jitter in 9 to 11. The joint's kind and its setter must therefore match.
void vhoskar_set_flicker_params(Joint& j, glm::vec3 end, glm::vec3 step, glm::vec3 jitter, glm::vec3 end_jitter) {
  const std::array<glm::vec3, 4> parts{end, step, jitter, end_jitter};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    j.params[3 * i] = parts[i].x;
    j.params[3 * i + 1] = parts[i].y;
    j.params[3 * i + 2] = parts[i].z;
  }
}

void vhoskar_thunder_flash(FxContext& ctx, const AmbienceEmitter& e, float wave) {
  const glm::vec3 a = e.anchor;
  Sprite s = sprite_of("Effect/Thunder01.OZJ", 2, a);
  s.size = (vhoskar_floor(8.0f) + 6.0f) * 1.5f * 0.1f;
  s.angle = vhoskar_floor(360.0f);
  s.spin = 20.0f;
  s.colour = glm::vec3(wave);
  push_sprite(ctx.scene, s);

  if (!(vhoskar_u() < 0.05f)) return;
  const float u4 = vhoskar_floor(100.0f);
  const float u5 = vhoskar_floor(50.0f);
  const float u6 = vhoskar_floor(80.0f);
  const float u7 = vhoskar_floor(50.0f);
  // The start lies 50 to 149 units to the negative x side and the end 0 to 79 to the positive, so
  // the bolt is at least 50 units long and has a direction.
  const glm::vec3 start{a.x - 50.0f - u4, a.y - u5, a.z + 10.0f};
  const glm::vec3 end{a.x + u6, a.y + u7, a.z + 10.0f};
  Joint j = vhoskar_bolt(JointKind::SeekFlicker, 5, 40.0f, glm::vec3(1.0f), 10, start,
                         unit_or(end - start, glm::vec3(1.0f, 0.0f, 0.0f)), 80.0f);
  vhoskar_set_seek_params(j, end, 110.0f, 32.0f);
  push_joint(ctx.scene, std::move(j));
}

void vhoskar_water_spray(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarSixth)) return;
  // Type 10 sprays from the fixed height 410 whatever the object's own z is; type 52 uses the
  // object's.
  const float base = e.type == 10 ? 410.0f : e.position.z;
  const float ox = vhoskar_floor(18.0f) - 9.0f;
  const float oz = vhoskar_floor(18.0f) - 9.0f;
  const float rise = vhoskar_floor(4.0f) * 0.1f + 0.8f;
  const float size = (vhoskar_floor(10.0f) + 15.0f) * e.scale * 0.02f;
  const float angle = vhoskar_floor(360.0f);
  Sprite s = sprite_of("Effect/waterFall3.OZJ", 60, {e.position.x + ox, e.position.y, base + oz});
  s.rise = rise;
  s.rise_accel = 0.01f;
  s.size = size;
  s.angle = angle;
  s.dim = 0.97f;
  push_sprite(ctx.scene, s);
}

// The drift of a cloud: its speed v, its offset from the object, its life and when it fades.
struct VhoskarDrift {
  float v = 0.0f;
  glm::vec3 offset{0.0f};
  float life = 0.0f;   // min(500 / (v sqrt 2), 500)
};

// v lies between 0.6 and 1.68 and cannot be 0, so the division is defined. Moving by v in both x
// and y covers v sqrt 2 a step, which makes life the time for 500 units: v = 1.2 gives about 295,
// while v = 0.6 would give 589 and is capped at 500.
VhoskarDrift vhoskar_drift() {
  VhoskarDrift d;
  d.v = (vhoskar_floor(10.0f) + 5.0f) * 0.12f;
  d.offset.x = vhoskar_floor(400.0f) - 200.0f;
  d.offset.y = vhoskar_floor(400.0f) - 200.0f;
  d.offset.z = vhoskar_floor(400.0f) - 200.0f;
  d.life = std::min(500.0f / (d.v * std::numbers::sqrt2_v<float>), 500.0f);
  return d;
}

void vhoskar_clouds(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarThird)) return;
  const VhoskarDrift d = vhoskar_drift();
  const float size = (vhoskar_floor(15.0f) + 10.0f) / 15.0f + e.scale;
  Sprite s = sprite_of("Effect/clouds.OZJ", vhoskar_life_of(d.life), e.position + d.offset);
  // The drift is turned by the object's rotation, so the clouds of one object all move the same
  // way.
  s.velocity = e.rotation * glm::vec3(d.v, d.v, 0.0f);
  s.size = size;
  s.colour = glm::vec3(0.15f);
  // Taking off the time for 300 units leaves the time for the other 200: about 118 at v = 1.2. At
  // the capped v = 0.6 it is 500 - 354 = 146.
  s.fade_out = std::max(d.life - 300.0f / (d.v * std::numbers::sqrt2_v<float>), 1.0f);
  s.fade_in = 15;
  s.blend = 1;
  push_sprite(ctx.scene, s);
}

void vhoskar_dark_clouds(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarThird)) return;
  const float shade = vhoskar_floor(3.0f);
  // Type 50 is bluish and type 51 reddish, both in three shades: the blue is 0.02, 0.03 or 0.04,
  // the red 0.01, 0.02 or 0.03.
  const glm::vec3 colour = e.type == 50 ? glm::vec3(0.0f, 0.01f, 0.02f + 0.01f * shade)
                                        : glm::vec3(0.01f + 0.01f * shade, 0.0f, 0.0f);
  const VhoskarDrift d = vhoskar_drift();
  const float size = e.scale + (vhoskar_floor(15.0f) + 15.0f) / 30.0f;
  const float spin = 0.5f + vhoskar_u();
  Sprite s = sprite_of("Effect/clouds.OZJ", vhoskar_life_of(d.life), e.position + d.offset);
  s.velocity = e.rotation * glm::vec3(d.v, d.v, 0.0f);
  s.size = size;
  s.spin = spin;
  s.colour = colour;
  push_sprite(ctx.scene, s);
}

void vhoskar_water_mist(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarThird)) return;
  const std::int32_t life = 20 + static_cast<std::int32_t>(vhoskar_floor(10.0f));
  const float ox = vhoskar_floor(80.0f) - 40.0f;
  const float oy = vhoskar_floor(80.0f) - 40.0f;
  const float oz = vhoskar_floor(80.0f);
  const float rise = (vhoskar_floor(10.0f) + 20.0f) * 0.1f;
  const float size = (vhoskar_floor(32.0f) + 50.0f) * 0.01f;
  Sprite s = sprite_of("Effect/water.OZJ", life, e.position + glm::vec3(ox, oy, oz));
  s.rise = rise;
  s.size = size;
  s.grow = -0.013f;
  s.colour = glm::vec3(0.4f, 0.6f, 0.7f);
  s.dim = kVhoskarDim;
  push_sprite(ctx.scene, s);
}

void vhoskar_flicker_bolt(FxContext& ctx, const AmbienceEmitter& e) {
  const glm::vec3 p = e.position;
  // Only jitter has a starting value here; a branch must set head, step and end_jitter itself,
  // since a glm vector may be left uninitialised.
  glm::vec3 head, step, jitter{0.0f}, end_jitter;
  if (e.type == 54) {
    if (!(vhoskar_u() < 0.05f)) return;
    const float hx = vhoskar_floor(10.0f) - 5.0f;
    const float hy = vhoskar_floor(10.0f) - 5.0f;
    // Type 54 starts 1100 units above the object and steps down 20 at a time, whereas 56 and 65
    // run level along x and y; the end is the object's position in all three cases.
    head = {p.x + hx, p.y + hy, p.z + 1100.0f};
    step = {0.0f, 0.0f, -20.0f};
    jitter = {5.0f, 5.0f, 0.0f};
    end_jitter = {5.0f, 5.0f, 0.0f};
  } else if (e.type == 56) {
    if (!(vhoskar_u() < 0.1f)) return;
    head = {p.x - 50.0f, p.y, p.z};
    step = {21.0f, 0.0f, 0.0f};
    end_jitter = {0.0f, 10.0f, 10.0f};
  } else {
    if (!(vhoskar_u() < 0.1f)) return;
    head = {p.x, p.y - 350.0f, p.z};
    step = {0.0f, 20.0f, 0.0f};
    end_jitter = {10.0f, 0.0f, 10.0f};
  }
  const float width = vhoskar_floor(10.0f) + 30.0f;
  // normalize needs a step that is not zero, which all three branches give. The joint's own speed
  // is 0; the movement is passed as the step in its params.
  Joint j = vhoskar_bolt(JointKind::Flicker, 50, width, glm::vec3(1.0f), 20, head, glm::normalize(step), 0.0f);
  vhoskar_set_flicker_params(j, p, step, jitter, end_jitter);
  j.fade = true;
  j.fade_start = 4;
  j.fade_divisor = 1.2f;
  push_joint(ctx.scene, std::move(j));
}

void vhoskar_lightning_model(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < 0.2f)) return;
  const float ox = vhoskar_floor(40.0f) - 20.0f;
  const float oy = vhoskar_floor(40.0f) - 20.0f;
  const float oz = vhoskar_floor(40.0f) - 20.0f;
  const float tau = 2.0f * std::numbers::pi_v<float>;
  const float ax = tau * vhoskar_u();
  const float ay = tau * vhoskar_u();
  const float az = tau * vhoskar_u();
  const float k = 0.3f + 0.002f * vhoskar_floor(100.0f);
  const glm::quat turn = glm::angleAxis(ax, glm::vec3(1.0f, 0.0f, 0.0f)) * glm::angleAxis(ay, glm::vec3(0.0f, 1.0f, 0.0f)) *
                         glm::angleAxis(az, glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec3 at = e.position + glm::vec3(ox, oy, oz);

  ModelLook look;
  look.glow = 1;
  look.glow_mesh = kEveryMesh;
  look.alpha = 0.0f;
  look.colour_offset = glm::vec3(0.8f, 0.8f, 1.0f);
  // The optional is handed on as it is, and the flare below is drawn even if no model was spawned.
  const std::optional<engine::Entity> model =
      spawn_effect_model(ctx, "Effect/lightning_type01.bmd", engine::Transform{at, turn, glm::vec3(k)}, look);
  queue_fx_spawn(ctx, KindPart::of(FxKind::FlashModel), 12, at, glm::vec3(0.0f, -1.0f, 0.0f), std::nullopt, model);

  Sprite s = sprite_of("Effect/flare01.OZJ", 1, at);
  s.size = 2.0f;
  s.colour = glm::vec3(0.5f, 0.5f, 0.7f);
  push_sprite(ctx.scene, s);
}

struct VhoskarBank {
  std::uint32_t sprites = 10;
  glm::vec3 colour{0.1f};
  std::uint8_t blend = 0;
  bool spins = true;        // type 46 never spins
  bool alternates = false;  // type 11 spins forward and backward by turns
};

VhoskarBank vhoskar_bank_of(std::uint16_t type) {
  switch (type) {
    case 1: return {10, {0.0f, 0.03f, 0.04f}, 0, true, false};
    case 49: return {10, {0.0f, 0.06f, 0.1f}, 0, true, false};
    case 11: return {10, glm::vec3(0.1f), 0, true, true};
    case 46: return {20, glm::vec3(0.25f), 1, false, false};
    default: return {10, glm::vec3(0.1f), 0, true, false};  // 50
  }
}

void vhoskar_cloud_bank(FxContext& ctx, AmbienceEmitter& e, std::uint32_t index) {
  // The emitter's own flag lets the bank be filled once; without it each call would add another 10
  // or 20 sprites.
  if (e.bank_built) return;
  e.bank_built = true;
  const VhoskarBank bank = vhoskar_bank_of(e.type);
  const auto next_spin = [&e, &bank] {
    // r is drawn even for a bank that does not spin, so type 46 spends random numbers like the
    // others. At scale 1 the spin lies between 0.8 and 1.03.
    const float r = (vhoskar_floor(30.0f) / 100.0f + e.scale) * 0.8f;
    return bank.spins ? r : 0.0f;
  };
  float spin = next_spin();
  for (std::uint32_t i = 0; i < bank.sprites; ++i) {
    const float ox = vhoskar_floor(500.0f) - 250.0f;
    const float oy = vhoskar_floor(500.0f) - 250.0f;
    const float oz = vhoskar_floor(20.0f);
    const float size = (vhoskar_floor(20.0f) + 180.0f) * 0.01f;
    const float angle = vhoskar_floor(100.0f) / 100.0f;
    Sprite s = sprite_of("Effect/clouds.OZJ", 50,
                         {e.position.x + ox, e.position.y + oy, e.position.z + 20.0f + oz});
    s.spare = index;
    s.size = size;
    s.angle = angle;
    // For type 11, sprites 0, 2 and 4 turn forward and 1, 3 and 5 backward.
    s.spin = bank.alternates && i % 2 == 1 ? -spin : spin;
    s.colour = bank.colour;
    s.blend = bank.blend;
    push_sprite(ctx.scene, s);
    if (i + 1 < bank.sprites) spin = next_spin();
  }
}

void vhoskar_object_bolt(FxContext& ctx, const AmbienceEmitter& e, std::uint8_t vhoskar_flag) {
  if (!(vhoskar_u() < 0.2f)) return;
  // Bit 0 of the flag silences type 74 only; type 47 ignores it. The chance is drawn first, so a
  // draw is spent either way.
  if (e.type == 74 && (vhoskar_flag & 1) != 0) return;
  const float width = 15.0f * e.scale;
  const glm::vec3 step = e.rotation * glm::vec3(0.0f, width / 1.3f, 0.0f);
  // The floor would give 0 for widths below 8; the lower bound of 1 keeps some jitter on thin
  // bolts.
  const float j = std::max(std::floor(width * 0.125f), 1.0f);
  Joint bolt = vhoskar_bolt(JointKind::Flicker, 30, width, glm::vec3(1.0f, 1.0f, 1.2f), 5, e.position,
                            unit_or(step, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f);
  // 30 points make 29 steps, which is where the end lies. At scale 1 the width is 15, the step
  // 11.5 and the end about 335 units along the object's own y axis; the jitter is floor(1.875) =
  // 1.
  vhoskar_set_flicker_params(bolt, e.position + 29.0f * step, step, glm::vec3(j), glm::vec3(0.0f));
  push_joint(ctx.scene, std::move(bolt));
}

void vhoskar_puffs(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarThird)) return;
  const float vx = (vhoskar_floor(10.0f) - 5.0f) * 0.4f;
  const float rise = (vhoskar_floor(10.0f) + 5.0f) * 0.2f + 1.0f;
  Sprite s = sprite_of("Effect/fantaB.OZJ", 24, e.position);
  s.velocity = e.rotation * glm::vec3(vx, 0.0f, 0.0f);
  s.damping = 0.95f;
  s.rise = rise;
  s.size = e.scale;
  s.grow = -0.02f;
  s.fade_out = 25.0f;
  push_sprite(ctx.scene, s);
}

void vhoskar_smoke(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarThird)) return;
  const float size = vhoskar_floor(50.0f) * 0.01f + e.scale;
  const std::int32_t base = vhoskar_life_of(10.0f * e.scale);
  // The clamp can return the largest integer, and adding 60 to that would overflow, which is
  // undefined for signed numbers. A scale of 1.5 gives 15 + 60 = 75.
  const std::int32_t life = base > std::numeric_limits<std::int32_t>::max() - 60 ? std::numeric_limits<std::int32_t>::max()
                                                                                 : base + 60;
  // Size enters the rise, so bigger smoke starts out faster: at scale 1, from 5.25 to about 8.2.
  const float rise = ((vhoskar_floor(30.0f) + 50.0f) * 0.05f + size) * 1.5f;
  const float angle = vhoskar_floor(360.0f);
  Sprite s = sprite_of("Effect/smoke01.OZJ", life, e.position);
  s.rise = rise;
  s.rise_accel = -0.075f;
  s.size = size;
  s.angle = angle;
  s.colour = glm::vec3(0.3f);
  s.dim = kVhoskarDim;
  s.size_mul = 1.01f;
  push_sprite(ctx.scene, s);
}

void vhoskar_seeking_beam(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(vhoskar_u() < kVhoskarThird)) return;
  // The lower bound of 1 keeps the division by width below away from zero. Jitter falls as width
  // grows: width 10 gives 51.2, width 20 gives 25.6.
  const float width = std::max(10.0f * e.scale, 1.0f);
  const glm::vec3 down = e.rotation * glm::vec3(0.0f, -1.0f, 0.0f);
  Joint j = vhoskar_bolt(JointKind::SeekFlicker, 30, width, glm::vec3(1.0f), 2, e.position, down, 3.0f * width);
  vhoskar_set_seek_params(j, e.position, width + 25.0f, 512.0f / width);
  push_joint(ctx.scene, std::move(j));
}

// Type numbers belong to their folder: 54 is a falling bolt here and a beam in vhoskar_high, so a
// case cannot be moved from one switch to the other.
void vhoskar_low(FxContext& ctx, AmbienceEmitter& e, const AmbienceTick& tick) {
  switch (e.type) {
    case 8: vhoskar_thunder_flash(ctx, e, tick.wave); break;
    case 10:
    case 52: vhoskar_water_spray(ctx, e); break;
    case 48: vhoskar_clouds(ctx, e); break;
    case 50:
    case 51: vhoskar_dark_clouds(ctx, e); break;
    case 53: vhoskar_water_mist(ctx, e); break;
    case 54:
    case 56:
    case 65: vhoskar_flicker_bolt(ctx, e); break;
    case 55: vhoskar_lightning_model(ctx, e); break;
    default: break;
  }
}

// Takes the emitter's index and a writable emitter for the cloud banks, which store the index in
// their sprites and set bank_built.
void vhoskar_high(FxContext& ctx, AmbienceEmitter& e, std::uint32_t index, const AmbienceTick& tick) {
  switch (e.type) {
    case 1:
    case 11:
    case 46:
    case 49:
    case 50: vhoskar_cloud_bank(ctx, e, index); break;
    case 32: vhoskar_water_mist(ctx, e); break;
    case 47:
    case 74: vhoskar_object_bolt(ctx, e, tick.vhoskar_flag); break;
    case 48: vhoskar_clouds(ctx, e); break;
    case 52: vhoskar_puffs(ctx, e); break;
    case 53: vhoskar_smoke(ctx, e); break;
    case 54: vhoskar_seeking_beam(ctx, e); break;
    default: break;
  }
}

}  // namespace

// Does nothing for any other folder, and types without a case draw nothing either.
void run_vhoskar_emitter(FxContext& ctx, AmbienceEmitter& emitter, std::uint32_t index, const AmbienceTick& tick) {
  if (tick.folder == 39) vhoskar_low(ctx, emitter, tick);
  if (tick.folder == 40) vhoskar_high(ctx, emitter, index, tick);
}

}  // namespace orv::effects
