#pragma once
// Little points of light kept on things in the world, made of sprite records alone: items lying
// on the ground twinkle every 48 ticks, gilded models now and then give off a rising gold spark,
// and the spark points the cloth module finds on capes and robes show as one-tick flares.
#include "effects/machinery/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// True when the ground item with server index `index` twinkles in tick `tick`.
bool drop_twinkles_in(std::uint32_t tick, std::uint32_t index);
// The two sprites of one twinkle around the centre of a tile whose ground is at `ground`; draws
// three values.
void push_drop_twinkle(Scene& scene, float centre_x, float centre_y, float ground);
// One gold spark rising from an entity; draws one value, and four more when it sparks (8 %).
void maybe_push_gilded_spark(Scene& scene, engine::Entity entity);

// Systems: each runs its body once per effect tick due.
void twinkle_drops(engine::World& world);
void sparkle_gilded(engine::World& world);
void spark_cloths(engine::World& world);

void add_sparkle_systems(engine::App& app);

}  // namespace orv::effects
