// Things that fall from the monsters' swings: the bleeding monster's drops and the frost shower.
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"

#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"

#include <cmath>

namespace orv::effects {

// Adds four falling drops, each with a short-lived blood sprite at the same point. The table calls
// this in every tick for its monster, so any change to the count or the lives multiplies over the
// whole swing.
void spawn_blood_drops(FxContext& ctx, const AttackFrame& swing) {
  for (int i = 0; i < 4; ++i) {
    glm::vec3 offset;
    offset.x = 32.0f * fx_rand_unit() - 16.0f;
    offset.y = 32.0f * fx_rand_unit() - 16.0f;
    offset.z = 32.0f * fx_rand_unit() - 16.0f;
    // The offset scatters the drops around bone 2. Without a posed owner the offset is ignored,
    // and all four start from the single point 100 above the anchor.
    const glm::vec3 at = attack_bone_point(swing, 2, offset);
    Sprite drop;
    drop.texture = "Object8/drop01.OZJ";
    // A draw of 0.75 gives 37 ticks, about three times as long as the blood sprite below.
    drop.life = static_cast<std::int32_t>(std::floor(30.0f + 10.0f * fx_rand_unit()));
    drop.pos = at;
    drop.velocity.x = 4.0f * fx_rand_unit() - 2.0f;
    drop.velocity.y = 4.0f * fx_rand_unit() - 2.0f;
    drop.velocity.z = 0.5f + 0.5f * fx_rand_unit();
    drop.size = 0.12f + 0.15f * fx_rand_unit();
    drop.grow = 0.002f;
    push_sprite(ctx.scene, std::move(drop));
    Sprite blood;
    blood.texture = "Effect/blood.OZT";
    blood.sheet = Sheet{2, 2, 12, 3};
    blood.life = 12;
    blood.pos = at;
    blood.size = 0.4f + 0.2f * fx_rand_unit();
    blood.colour = {0.1f, 0.0f, 0.0f};
    blood.blend = 2;
    push_sprite(ctx.scene, std::move(blood));
  }
}

void spawn_frost_shower(FxContext& ctx, const AttackFrame& swing, const Fx& fx) {
  // Over the target, or 200 ahead of where the swing began.
  glm::vec3 centre = fx.pos + 200.0f * fx.dir;
  if (swing.target_at) centre = *swing.target_at;
  for (int i = 0; i < 20; ++i) {
    glm::vec3 at;
    at.x = centre.x + 200.0f * fx_rand_unit();
    at.y = centre.y + 200.0f * fx_rand_unit() - 100.0f;
    // The start heights are staggered by the remainder of i: every fifth ball starts exactly 500
    // up, and those with remainder 4 up to 200 higher for a full draw.
    at.z = centre.z + 500.0f + 50.0f * fx_rand_unit() * static_cast<float>(i % 5);
    ModelLook look;
    look.glow = 1;
    look.glow_mesh = kEveryMesh;
    // The ball starts at alpha 0, in step with the fade-in value of 0 that the part gets below.
    look.alpha = 0.0f;
    engine::Transform place = engine::Transform::from_translation(at);
    place.scale = glm::vec3(0.5f);
    const auto ball = spawn_effect_model(ctx, "Skill/blizzard.bmd", place, look);
    KindPart part = KindPart::of(FxKind::FrostBlast);
    part.set_f32(4, 0.0f);  // fade-in value
    // A draw of 0.5 gives a life of 22 ticks; the separate draw for the fall gives a speed of 45
    // downward at the same value.
    const auto life = static_cast<std::int32_t>(std::floor(15.0f + 14.0f * fx_rand_unit()));
    const engine::Entity frost = queue_fx_spawn(ctx, part, life, at, fx.dir, std::nullopt, ball);
    ctx.commands.entity(frost).insert(Fall{{0.0f, 0.0f, -(30.0f + 30.0f * fx_rand_unit())}});
  }
  // Played once for the whole shower, at its centre rather than at each ball.
  play_at(ctx, "Sound/eMeteorite.wav", centre);
}

}  // namespace orv::effects
