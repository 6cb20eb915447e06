#pragma once
// Clearing every running effect at once: on leaving the world, at the end of the showcase and on
// a map switch.
namespace engine {
class World;
}

namespace orv::effects {

// The system: despawns the effect entities (and the effect models and batch entities), empties
// the scene's sprite, ribbon and per-tick lists and its batch table, puts back the tints effects
// had laid on models, forgets the state bytes and ends the vanishing fades. Logs
// "effects: cleared {}" with the number of effects and records when there were any.
void clear_effects(engine::World& world);
// The same, keeping the hero's state bytes (a map switch keeps the hero's buffs).
void clear_effects_keep_hero_buffs(engine::World& world);

}  // namespace orv::effects
