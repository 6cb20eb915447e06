#pragma once
// The animator: every effect entity advanced once a tick and handed to the step of its kind, its
// visual placed at its position and the effect removed when its time is over; after the frame's
// ticks the queued explosion points become sounds.
#include "effects/machinery/context.hpp"

#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace engine {
class World;
}
namespace orv::world {
struct TerrainMap;
}
namespace orv::actors {
struct Actors;
}

namespace orv::effects {

struct Buffs;
struct Fx;

// The system: Clock.ticks_due ticks over every Fx entity, then the explosion sounds.
void animate_effects(engine::World& world);

// The step of a kind tag (kind_step in the program; tests hand in their own).
using StepLookup = KindStep (*)(std::uint8_t tag);
// The system's body with the given steps.
void animate_effects_with(engine::World& world, StepLookup steps);

// The entities whose server state bytes hold 57: the hero for index 512, the others through Actors
// (indexes without an entity are skipped).
std::unordered_set<engine::Entity> entities_with_state_57(const Buffs& buffs, const actors::Actors* actors,
                                                          std::optional<engine::Entity> hero);

// The tick's look at the ground and the owner for an effect at `pos` (life and draw left to the
// caller): tiles clamped to 0..254, corner heights from the map (0 without one).
FxPass pass_for(glm::vec3 pos, const world::TerrainMap* map);

// The bookkeeping before an effect's step in a tick: age and life, the tick's draw, the ground
// and the owner, and the end flag (left to the step for the kinds that decide their own end).
FxPass begin_effect_tick(const engine::World& world, Fx& fx, const world::TerrainMap* map);

// One tick over the given effects, in the given order; `gone` collects the effects ended so far
// this frame (and is skipped).
void run_effect_tick(FxFrame& frame, const std::vector<engine::Entity>& effects, std::unordered_set<engine::Entity>& gone,
                     StepLookup steps);

// Whether a kind places its visual itself (the animator then leaves it alone).
bool places_own_visual(std::uint8_t kind);

}  // namespace orv::effects
