#pragma once
// The small calls every effect system spawns effects with: the effect entity itself, the sprite
// particle, the fire model, model fades, the monster series rank, the flare pillar, and the one
// random generator all effect code draws from (in a fixed order: the order is part of the look).
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::effects {

// The shared generator: the next xorshift state, and (state mod 10000) / 10000.
std::uint32_t fx_rand_next();
float fx_rand_unit();

// Queues an effect entity: `fx` as given (age 0), a transform at fx.pos with identity rotation
// and scale 1, inherited visibility, child of the map root; kinds 0 and 1 also get Flight.
// Returns the reserved entity.
engine::Entity queue_fx(FxContext& ctx, Fx fx);
// The same with the usual fields: velocity and vz 0.
engine::Entity queue_fx_spawn(FxContext& ctx, const KindPart& part, std::int32_t life, glm::vec3 pos, glm::vec3 dir,
                              std::optional<engine::Entity> owner, std::optional<engine::Entity> second);

// A model shown with another texture and lit by a fixed colour.
struct Retexture {
  std::string_view texture;
  glm::vec3 light{1.0f};
};

// One drifting particle: a kind-2 effect carrying a small model (sub 1: rises only).
engine::Entity spawn_sprite_particle(FxContext& ctx, std::string_view model_path, glm::vec3 point, std::uint8_t sub,
                                     std::optional<Retexture> retexture, float size);
// One fire model above and beside a point, as a kind-13 effect.
engine::Entity spawn_fire_model(FxContext& ctx, glm::vec3 point);
// Fades an effect model: its parts' fade value and its materials' colour (Still's look).
void fade_effect_model(engine::World& world, engine::Entity model, float level);
// Sets an effect model's opacity: parts take max(x, 0), materials min(max(x, 0), 1).
void set_model_opacity(engine::World& world, engine::Entity model, float x);
// The rank of a monster within its event series, 255 for none.
std::uint8_t monster_series_rank(std::uint16_t monster);
// A column of rising (and, unless mode is 0 or 2, falling) flare ribbons and a kind-9 glow.
void spawn_flare_pillar(FxContext& ctx, glm::vec3 point, std::uint8_t mode);

}  // namespace orv::effects
