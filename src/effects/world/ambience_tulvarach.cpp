// The Tulvarach map's ambience (folder 32): butterflies out of the flowers, falling water and
// rising smoke.
#include "effects/kinds/kind_outputs.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/world/ambience.hpp"
#include "engine/core/transform.hpp"

#include <cmath>

namespace orv::effects {
namespace {

constexpr float kTulvarachThird = 1.0f / 3.0f;
// The same number as kButterflyTicks, by which the pass counts a butterfly as alive; the two
// belong together, or the limit would no longer match the butterflies in flight.
constexpr std::int32_t kTulvarachButterflyLife = 250;

// Type 1 gives variant 0, type 44 variant 1 and type 45 variant 2.
std::uint8_t tulvarach_flower_variant(std::uint16_t type) { return type == 1 ? 0 : type == 44 ? 1 : 2; }

void tulvarach_butterfly(FxContext& ctx, const AmbienceEmitter& e) {
  // The model has a fixed size of 0.25; the flower's scale goes into the flight speed below
  // instead.
  engine::Transform placed{e.position, e.rotation, glm::vec3(0.25f)};
  const std::optional<engine::Entity> model = spawn_effect_model_animated(
      ctx, "Object1/Butterfly01.bmd", placed, 0, 0, 0.0f, 0.3f, glm::vec3(1.0f), 1);
  const std::uint8_t side = fx_rand_unit() < 0.5f ? 1 : 0;

  // The butterfly's flight reads the turn side at byte 2, its speed at 12 and its base rotation
  // (x, y, z, w) from 16.
  KindPart part = KindPart::of(FxKind::Firefly, tulvarach_flower_variant(e.type));
  part.set_u8(2, side)
      .set_f32(12, 5.0f * e.scale)
      .set_f32(16, e.rotation.x)
      .set_f32(20, e.rotation.y)
      .set_f32(24, e.rotation.z)
      .set_f32(28, e.rotation.w);
  Fx fx;
  fx.part = part;
  fx.second = model;
  fx.life = kTulvarachButterflyLife;
  fx.pos = e.position;
  fx.dir = glm::vec3(0.0f, -1.0f, 0.0f);
  // The flower's rotation travels here a second time, x, y and z in vel and w in vz, besides the
  // copy in the part's bytes.
  fx.vel = glm::vec3(e.rotation.x, e.rotation.y, e.rotation.z);
  fx.vz = e.rotation.w;
  queue_fx(ctx, fx);
}

// Spawns a drop in about one tick of three. The random draws stand in separate statements, which
// fixes their order; as arguments of one call their order would be open.
void tulvarach_waterfall(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(fx_rand_unit() < kTulvarachThird)) return;
  const glm::vec3 down = e.rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  // Whole steps from -20 to 19 across and -10 to 14 in height. The offset is along the world axes,
  // whereas the fall direction turns with the object.
  const float ox = std::floor(40.0f * fx_rand_unit()) - 20.0f;
  const float oz = std::floor(25.0f * fx_rand_unit()) - 10.0f;
  // 15 to 24 times 0.02, so 0.3 to 0.48 for an object of scale 1.
  const float size = (std::floor(10.0f * fx_rand_unit()) + 15.0f) * e.scale * 0.02f;
  const float angle = std::floor(360.0f * fx_rand_unit());
  Sprite s = sprite_of("Effect/waterFall3.OZJ", 60, e.position + glm::vec3(ox, 0.0f, oz));
  s.velocity = down;
  s.drift = 0.05f * down;
  s.size = size;
  s.grow = 0.005f;
  s.angle = angle;
  s.dim = 0.97f;
  push_sprite(ctx.scene, s);
}

void tulvarach_smoke(FxContext& ctx, const AmbienceEmitter& e) {
  if (!(fx_rand_unit() < kTulvarachThird)) return;
  // Starts between 6.0 and 9.1, and the negative rise_accel below works against it.
  const float rise = (std::floor(32.0f * fx_rand_unit()) + 60.0f) * 0.1f;
  const float size = (std::floor(64.0f * fx_rand_unit()) + 64.0f) * e.scale * 0.005f;
  const float angle = std::floor(360.0f * fx_rand_unit());
  Sprite s = sprite_of("Effect/smoke01.OZJ", 60, e.position);
  s.velocity = glm::vec3(0.0f);
  s.rise = rise;
  s.rise_accel = -0.1f;
  s.size = size;
  s.grow = 0.04f;
  s.angle = angle;
  s.colour = glm::vec3(1.08f, 0.6f, 0.6f);
  s.fade_out = 60.0f;
  push_sprite(ctx.scene, s);
}

}  // namespace

void run_tulvarach_emitter(FxContext& ctx, const AmbienceEmitter& emitter, AmbienceTick& tick) {
  switch (emitter.type) {
    case 1:
    case 44:
    case 45:
      // All flowers share the phase, so they try in the same tick, in file order. With 62
      // butterflies alive free is 2: the first two near flowers spawn and the others wait 102
      // ticks for the next try.
      if (tick.phase == 0 && tick.spawned < tick.free) {
        tulvarach_butterfly(ctx, emitter);
        ++tick.spawned;
      }
      break;
    case 3: tulvarach_waterfall(ctx, emitter); break;
    case 53: tulvarach_smoke(ctx, emitter); break;
    default: break;
  }
}

}  // namespace orv::effects
