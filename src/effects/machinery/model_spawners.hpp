#pragma once
// Model effects with their animating Fx: ice shards, stone rings and bursts, thrown items,
// falling blasts, staff rings, the piercing twist, turned models, and texture scrolling.
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/spawn.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::effects {

void spawn_ice_shard(FxContext& ctx, glm::vec3 point, glm::vec3 direction, float strength);
void spawn_stone_ring(FxContext& ctx, glm::vec3 centre);
void spawn_stone_burst(FxContext& ctx, glm::vec3 point);
void spawn_item_model_burst(FxContext& ctx, glm::vec3 point, glm::vec3 direction, std::optional<ItemRef> item);
void spawn_ground_flare(FxContext& ctx, float ground_x, float ground_y, glm::vec3 target);
void spawn_falling_blast(FxContext& ctx, float ground_x, float ground_y);
void spawn_staff_ring(FxContext& ctx, glm::vec3 point, glm::vec3 direction);
void spawn_piercing_twist(FxContext& ctx, glm::vec3 point, glm::vec3 direction);
// A model turned about the vertical by `angle` degrees and scaled by `size`, with an Fx of the
// given kind part; returns the Fx entity.
engine::Entity spawn_rotated_model(FxContext& ctx, std::string_view model_path, glm::vec3 point, std::uint8_t glow,
                                   const KindPart& part, std::int32_t life, float angle, float size);
// Shifts the texture of every material of an effect model by `shift` (scrolling fire, smoke).
void scroll_effect_model_texture(engine::World& world, engine::Entity model, float shift);

}  // namespace orv::effects
